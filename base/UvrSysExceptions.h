#pragma once
// The library's error family. The classes add nothing to the platform exception but their
// place in the tree; code tells them apart by class only.

#include "platform/rtl/Exceptions.h"

namespace hv {

HV_DECLARE_EXCEPTION(EvrException, Exception)
HV_DECLARE_EXCEPTION(EvrNotSupportedInOS, EvrException)
HV_DECLARE_EXCEPTION(EvrParamWrong, EvrException)
HV_DECLARE_EXCEPTION(EvrParamOutOfValidRangeError, EvrParamWrong)
HV_DECLARE_EXCEPTION(EvrParamsOutOfValidRangeError, EvrParamWrong)
HV_DECLARE_EXCEPTION(EvrParamsMisMatchError, EvrException)
HV_DECLARE_EXCEPTION(EvrMissingRequiredHandler, EvrException)
HV_DECLARE_EXCEPTION(EvrPointerRefNotAssigned, EvrException)
HV_DECLARE_EXCEPTION(EvrValueOutOfValidRangeError, EvrException)
HV_DECLARE_EXCEPTION(EvrValueOutOfUsualRangeError, EvrException)
HV_DECLARE_EXCEPTION(EvrValuesMisMatchError, EvrException)
HV_DECLARE_EXCEPTION(EvrOperationNotPossible, EvrException)
HV_DECLARE_EXCEPTION(EvrReturnValueOutOfValidRangeError, EvrException)

}  // namespace hv
