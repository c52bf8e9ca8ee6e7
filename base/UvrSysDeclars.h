#pragma once
// Declarations shared across the library and the program: dynamic arrays, small enumerations,
// the check hook and the start-up copy of the locale's format settings.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <vector>

namespace hv {

using TvrDynStringArray = std::vector<String>;
using TvrDynTypeStringStringArray = std::vector<TvrDynStringArray>;
using TvrDynTypeStringStringStringArray = std::vector<TvrDynTypeStringStringArray>;
using TvrDynCharArray = std::vector<Char>;
using TvrDynAnsiCharArray = std::vector<char>;
using TvrDynByteArray = std::vector<uint8_t>;
using TvrDynBooleanArray = std::vector<uint8_t>;  // one byte per value, like the stored form
using TvrDynIntegerArray = std::vector<Integer>;
using TvrDynDoubleArray = std::vector<double>;
using TvrDynDateTimeArray = std::vector<TDateTime>;
using TvrDynPointerArray = std::vector<void*>;
using TvrDynTHandleArray = std::vector<uintptr_t>;

enum class TvrPathDataAccessType : uint8_t { pdaNone, pdaMemory, pdaDisk, pdaHttp };
enum class TvrSimpleDataTypes : uint8_t { sdtUndefined, sdtString, sdtDateTime, sdtInt, sdtFloat };
using TvrSimpleDataTypesArr = std::vector<TvrSimpleDataTypes>;

// The check hook. Callers report a broken contract or a notable state here and then go on with
// their neutral result; the hook itself does nothing.
inline void Debug_ReportError(ExceptClass) {}
inline void Debug_ReportUnhandled(ExceptClass) {}
inline void Debug_Checkpoint() {}
inline void Debug_NoOp() {}

// Raises an exception of class `cls` with `msg`.
[[noreturn]] void RaiseErrorClassWithMsg(ExceptClass cls, const String& msg);

// The locale's format settings as they were at start-up; read, never written, by the library.
const TFormatSettings& LibFormatSettings();
// Replaces the copy (tests, and start-up when the platform settings are set explicitly).
void SetLibFormatSettings(const TFormatSettings& fs);

}  // namespace hv
