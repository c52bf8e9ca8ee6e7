#pragma once
// The library's shared English texts: weekday names, file-type names and the save-changes
// question, registered in the caller's translation file (the program uses "UTF8_general.ini").

#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>

namespace hv {

inline constexpr const Char* kTransSect_DateTime = u"__MixedText__DateTime";
inline constexpr const Char* kTransSect_FileTypes = u"__MixedText__FileTypes";
inline constexpr const Char* kTransSect_ManageFiles = u"__MixedText__ManageFiles";

// "WeekDay1ISO" "Monday" .. "WeekDay7ISO" "Sunday".
void SetNativeTexts_WeekDays(TvrlgLanguageController* AController, const String& ATransID);
// The key and the English name of an ISO weekday (1 = Monday .. 7 = Sunday); empty outside 1..7.
String WeekDayISO_Key(Integer AIsoDay);
String WeekDayISO_Native(Integer AIsoDay);

// The file-type names chosen by AFlags: bit 1 "FileTypeCSV_GenericShort", bit 2 "FileTypeCSV",
// bit 3 "FileTypeTSV", bit 4 "FileTypeSSV", bit 5 "FileTypeIni", bit 6 "FileTypeSql",
// bit 7 "FileTypeLog", bit 8 "FileTypeXML", bit 9 "FileTypeHTML", bit 10 "FileTypeText",
// bit 11 "FileTypeBMP", bit 12 "FileTypeXLS", bit 13 "FileTypeXLSX", bit 14 "FileTypeExcelXML",
// bit 15 "FileTypeDOT"; bit 0 all of them and the wildcard texts "FileTypeWildcard" and
// "FileTypeWildcardText". "UTF8Encoded" is registered always.
void SetNativeTexts_FileTypes(TvrlgLanguageController* AController, const String& ATransID, uint16_t AFlags);

// "SaveFileChanges" with the "__curly" variable "dynDirFilePathName" (the file's full name).
void SetNativeTexts_ManageFiles(TvrlgLanguageController* AController, const String& ATransID);

}  // namespace hv
