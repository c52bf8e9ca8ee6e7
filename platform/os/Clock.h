#pragma once
// The clock service lives in the run-time layer, where the date parsers reach it; units written
// against this place keep building.
#include "platform/rtl/Clock.h"
