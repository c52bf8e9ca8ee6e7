/*
 * Checks the general native texts: which file type names a flag mask registers, and the English
 * values of the weekday, file type and save-question texts. RegisteredFileTypes builds a fresh
 * controller per mask. It then lists the keys of the file type section in the cached en-us
 * document, in registration order, joined by commas.
 */
#include "gui/language/UvrSysLan_TransCore_General.h"

#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

String RegisteredFileTypes(uint16_t AFlags) {
  TvrlgLanguageController c;
  SetNativeTexts_FileTypes(&c, u"UTF8_general.ini", AFlags);
  TStringList keys;
  c.TranslationDoc(c.EnsureCacheTrans(u"en-us|UTF8_general.ini", lgotGet))
      .ReadSection(u"StrsRes__MixedText__FileTypes", keys);
  return keys.CommaText();
}

TEST(TransCoreGeneral, FileTypeFlagsChooseTheNames) {
  // Mask 0 still registers the UTF-8 marker name, which every mask here ends with; 512 adds only
  // the HTML name.
  EXPECT_EQ(RegisteredFileTypes(0), u"UTF8Encoded__Value");
  EXPECT_EQ(RegisteredFileTypes(512), u"FileTypeHTML__Value,UTF8Encoded__Value");
  EXPECT_EQ(
      RegisteredFileTypes(3868),
      u"FileTypeCSV__Value,FileTypeTSV__Value,FileTypeSSV__Value,FileTypeXML__Value,FileTypeHTML__Value,"
      u"FileTypeText__Value,FileTypeBMP__Value,UTF8Encoded__Value");
  // Mask 1 registers the full set, including the short generic CSV name, the spreadsheet and
  // wildcard names that 3868 leaves out.
  EXPECT_EQ(
      RegisteredFileTypes(1),
      u"FileTypeCSV_GenericShort__Value,FileTypeCSV__Value,FileTypeTSV__Value,FileTypeSSV__Value,"
      u"FileTypeIni__Value,FileTypeSql__Value,FileTypeLog__Value,FileTypeXML__Value,FileTypeHTML__Value,"
      u"FileTypeText__Value,FileTypeBMP__Value,FileTypeXLS__Value,FileTypeXLSX__Value,"
      u"FileTypeExcelXML__Value,FileTypeDOT__Value,FileTypeWildcard__Value,FileTypeWildcardText__Value,"
      u"UTF8Encoded__Value");
}

TEST(TransCoreGeneral, WeekdaysAndTheSaveQuestion) {
  TvrlgLanguageController c;
  SetNativeTexts_WeekDays(&c, u"UTF8_general.ini");
  // Mask 1 is passed so the wildcard file type names exist for the lookups below.
  SetNativeTexts_FileTypes(&c, u"UTF8_general.ini", 1);
  SetNativeTexts_ManageFiles(&c, u"UTF8_general.ini");
  // The path value holds braces; the save question shows it unchanged, so text substituted for a
  // variable is not expanded again.
  c.AddTemplateVar(u"dynDirFilePathName", u"/data/week {1}.gtx", nullptr, true);
  auto text = [&](const Char* ASection, const Char* AKey) {
    return c.Get_TransResStr(u"UTF8_general.ini", ASection, AKey, u"", false);
  };
  EXPECT_EQ(text(kTransSect_DateTime, u"WeekDay1ISO"), u"Monday");
  EXPECT_EQ(text(kTransSect_DateTime, u"WeekDay7ISO"), u"Sunday");
  EXPECT_EQ(text(kTransSect_FileTypes, u"FileTypeXLSX"), u"Excel XSXL file");
  EXPECT_EQ(text(kTransSect_FileTypes, u"FileTypeWildcardText"), u"All text file kinds");
  EXPECT_EQ(text(kTransSect_ManageFiles, u"SaveFileChanges"), u"Save file \"/data/week {1}.gtx\" changes?");
}

}  // namespace
}  // namespace hv
