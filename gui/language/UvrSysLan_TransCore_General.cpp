/*
 * Registers the library's shared English texts with a language controller: weekday names,
 * file-type names filtered by a bit mask, and the save-changes question. Each registration first
 * goes through ControllerAssigned, which reports a null controller and stops. The weekday table
 * serves both the registration and the two lookup functions, so a key and its English name always
 * come from the same entry.
 */
#include "gui/language/UvrSysLan_TransCore_General.h"

namespace hv {

namespace {

struct TText {
  const Char* Key;
  const Char* Text;
};

// Gives one place for the null check and its error report, which every SetNativeTexts_ function in
// this file starts with.
bool ControllerAssigned(const TvrlgLanguageController* AController) {
  if (AController) return true;
  Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
  return false;
}

// ISO weekday d is entry d - 1.
constexpr TText kWeekDays[] = {
    {u"WeekDay1ISO", u"Monday"},   {u"WeekDay2ISO", u"Tuesday"}, {u"WeekDay3ISO", u"Wednesday"},
    {u"WeekDay4ISO", u"Thursday"}, {u"WeekDay5ISO", u"Friday"},  {u"WeekDay6ISO", u"Saturday"},
    {u"WeekDay7ISO", u"Sunday"},
};

}  // namespace

void SetNativeTexts_WeekDays(TvrlgLanguageController* AController, const String& ATransID) {
  if (!ControllerAssigned(AController)) return;
  for (const TText& t : kWeekDays)
    AController->Set_TransResStr_Native(ATransID, kTransSect_DateTime, t.Key, t.Text, String());
}

String WeekDayISO_Key(Integer AIsoDay) {
  // For example, 3 reads entry 2, WeekDay3ISO. Both 0 and 8 give an empty string without touching
  // the table.
  return AIsoDay >= 1 && AIsoDay <= 7 ? String(kWeekDays[AIsoDay - 1].Key) : String();
}

String WeekDayISO_Native(Integer AIsoDay) {
  return AIsoDay >= 1 && AIsoDay <= 7 ? String(kWeekDays[AIsoDay - 1].Text) : String();
}

void SetNativeTexts_FileTypes(TvrlgLanguageController* AController, const String& ATransID, uint16_t AFlags) {
  if (!ControllerAssigned(AController)) return;
  // Entry i is chosen by bit i + 1.
  static const TText kTypes[] = {
      {u"FileTypeCSV_GenericShort", u"CSV file"},
      {u"FileTypeCSV", u"Comma separated values file"},
      {u"FileTypeTSV", u"Tab separated values file"},
      {u"FileTypeSSV", u"Semi colon separated values file"},
      {u"FileTypeIni", u"Ini file"},
      {u"FileTypeSql", u"SQL file"},
      {u"FileTypeLog", u"Log file"},
      {u"FileTypeXML", u"XML file"},
      {u"FileTypeHTML", u"HTML file"},
      {u"FileTypeText", u"Text file"},
      {u"FileTypeBMP", u"Bitmap image file"},
      {u"FileTypeXLS", u"Excel file"},
      {u"FileTypeXLSX", u"Excel XSXL file"},
      {u"FileTypeExcelXML", u"Excel XML file"},
      {u"FileTypeDOT", u"GraphViz DOT file"},
  };
  static const TText kWildcards[] = {
      {u"FileTypeWildcard", u"All file kinds"},
      {u"FileTypeWildcardText", u"All text file kinds"},
  };
  auto add = [&](const TText& t) {
    AController->Set_TransResStr_Native(ATransID, kTransSect_FileTypes, t.Key, t.Text, String());
  };
  // Bit 0 overrides the bits for single types. For example, AFlags 0x0006 sets bits 1 and 2, so
  // only CSV_GenericShort and CSV are registered, with no wildcard texts.
  const bool all = AFlags & 1u;
  // kTypes has 15 entries, so the shift reaches bit 15 at most and stays inside the 16-bit flags.
  for (unsigned i = 0; i < std::size(kTypes); ++i)
    if (all || (AFlags & (1u << (i + 1)))) add(kTypes[i]);
  if (all)
    for (const TText& t : kWildcards) add(t);
  add({u"UTF8Encoded", u"UTF8 encoded"});
}

void SetNativeTexts_ManageFiles(TvrlgLanguageController* AController, const String& ATransID) {
  if (!ControllerAssigned(AController)) return;
  // This is the one text here with a variable, so it is registered with the __curly template.
  AController->Set_TransResStr_Native(ATransID, kTransSect_ManageFiles, u"SaveFileChanges",
                                      u"Save file \"{dynDirFilePathName}\" changes?", u"__curly");
}

}  // namespace hv
