/*
 * Checks the lookup tables that turn charset names, MIME type texts, file extensions and language
 * tags into enum values, and charsets into Windows-style code page numbers. Each test runs an
 * array of inputs and expected results through one lookup function and, on failure, prints the
 * input, converting UTF-16 names to UTF-8 for the message. The code-page test also walks the
 * charset ordinals from 0 to CharsetCount - 1, requires the converters to support each nonzero
 * page, and decodes one sample byte per listed charset.
 */
#include "base/UvrSysStrXPALTables.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using enum TvrxCharset;
using enum TvrxMimeType;
using enum TvrxLanguageCode;

// Stored values are ordinals: members must sit where the charset table puts them.
static_assert(static_cast<int>(csIso8859_15) == 20 && static_cast<int>(csWindows1250) == 22 &&
              static_cast<int>(csCp) == 31 && static_cast<int>(csCP950) == 35 &&
              static_cast<int>(csUsAscii) == 41);

// Matching ignores ASCII letter case ("UTF-8" and "utf-8" agree). A name that fits a family but no
// listed member falls back to the family value: "iso-8859-16" and "iso-8859" both give csIso8859,
// "windows-874" gives csWindows and "euc-jp" gives csEuc. "us" matches nothing and gives
// cs__Unknown, while "us-ascii" is listed.
TEST(CharsetTable, NamesToCharsets) {
  const struct {
    const char16_t* name;
    TvrxCharset expected;
  } cases[] = {
      {u"UTF-8", csUtf8},
      {u"utf-7", csUtf7},
      {u"utf-16", csUtf16},
      {u"utf-16be", csUtf},  // second part "16be" is no known form
      {u"utf-32", csUtf32},
      {u"utf", csUtf},
      {u"ISO-8859-15", csIso8859_15},
      {u"iso-8859-1", csIso8859_1},
      {u"iso-8859-10", csIso8859_10},
      {u"iso-8859-16", csIso8859},
      {u"iso-8859", csIso8859},
      {u"iso-646", csIso646},
      {u"iso-2022-jp", csIso},
      {u"Windows-1252", csWindows1252},
      {u"windows-1258", csWindows1258},
      {u"windows-874", csWindows},
      {u"cp-950", csCP950},
      {u"cp-1252", csCp},
      {u"KOI8-R", csKoi8_r},
      {u"koi8-u", csKoi8_u},
      {u"koi8", csKoi8},
      {u"euc-kr", csEuc_kr},
      {u"euc-jp", csEuc},
      {u"us-ascii", csUsAscii},
      {u"us", cs__Unknown},
      {u"Shift_JIS", csShift_jis},
      {u"big5-hkscs", csBig5},
      {u"gbk", csGbk},
      {u"macintosh", csMacintosh},
      // Names are taken as they stand.
      {u"cp932", cs__Unknown},
      {u"utf8", cs__Unknown},
      {u"latin1", cs__Unknown},
      {u"", cs__Unknown},
      {u"-utf-8", cs__Unknown},
      {u" utf-8", cs__Unknown},
      {u"\"utf-8\"", cs__Unknown},
      // Only A-Z fold: a dotted capital I or a Kelvin sign never makes a known name.
      {u"\u0130so-8859-1", cs__Unknown},
      {u"\u212Aoi8-r", cs__Unknown},
  };
  // Utf16ToUtf8 turns the failing name into readable text for the gtest message.
  for (const auto& c : cases) EXPECT_EQ(GetCharsetFromStr(c.name), c.expected) << Utf16ToUtf8(c.name);
}

// Zero means the charset has no single code page; this holds for the family values csUtf,
// csIso8859, csWindows and csKoi8, and also for csUtf32. Some charsets share a page: csBig5 and
// csCP950 both give 950, and csShift_jis and csCp932 both give 932.
TEST(CharsetTable, CodePages) {
  const struct {
    TvrxCharset cs;
    uint32_t page;
  } cases[] = {
      {cs__Unknown, 0},      {csUtf, 0},
      {csUtf7, 65000},       {csUtf8, 65001},
      {csUtf16, 1200},       {csUtf16BE, 1201},
      {csUtf32, 0},          {csIso8859, 0},
      {csIso8859_1, 28591},  {csIso8859_10, 28600},
      {csIso8859_15, 28605}, {csWindows, 0},
      {csWindows1250, 1250}, {csWindows1258, 1258},
      {csCp932, 932},        {csCP950, 950},
      {csKoi8, 0},           {csKoi8_u, 21866},
      {csKoi8_r, 20866},     {csEuc_kr, 51949},
      {csUsAscii, 20127},    {csBig5, 950},
      {csGbk, 936},          {csShift_jis, 932},
      {csMacintosh, 10000},
  };
  // The charset is printed as its ordinal, because the enum has no name printer here.
  for (const auto& c : cases) EXPECT_EQ(GetCodePageOfCharset(c.cs), c.page) << static_cast<int>(c.cs);
}

TEST(CharsetTable, CodePagesAreOnesTheConvertersKnow) {
  // Each int from 0 to CharsetCount - 1 is cast to TvrxCharset, so the loop visits every ordinal
  // in that range, including the family values that map to 0.
  for (int i = 0; i < CharsetCount; ++i) {
    const uint32_t page = GetCodePageOfCharset(static_cast<TvrxCharset>(i));
    // A page of 0 means no page, so those charsets are skipped instead of being passed to
    // IsCodePageSupported.
    if (page != 0) {
      EXPECT_TRUE(IsCodePageSupported(page)) << page;
    }
  }
  // A byte whose meaning differs between neighbouring code pages.
  const struct {
    TvrxCharset cs;
    const char* byte;
    const char16_t* text;
  } cases[] = {{csIso8859_15, "\xA4", u"\u20AC"},  {csIso8859_1, "\xA4", u"\u00A4"},
               {csKoi8_r, "\xC1", u"\u0430"},      {csKoi8_u, "\xA4", u"\u0454"},
               {csWindows1251, "\xC0", u"\u0410"}, {csMacintosh, "\x80", u"\u00C4"}};
  // Each case decodes a one-byte C string through the page mapped for its charset and compares the
  // result with one UTF-16 character. For example, byte A4 gives different characters under
  // csIso8859_15 and csIso8859_1.
  for (const auto& c : cases) {
    String out;
    // ASSERT ends the test when a page cannot decode, because comparing out would then say
    // nothing.
    ASSERT_TRUE(DecodeCodePage(GetCodePageOfCharset(c.cs), c.byte, out));
    EXPECT_EQ(out, c.text) << static_cast<int>(c.cs);
  }
}

// Empty text gives mt__None, but text of spaces only gives mt__Unknown. Surrounding spaces, ASCII
// case and parameters after ';' are ignored. A known top-level type with an unlisted subtype falls
// back by type: text/rtf gives mt__Unknown_Text, and image/jpg and video/avi give
// mt__Unknown_Binary. font/otf, model/vrml and application/x-unheard-of give plain mt__Unknown.
TEST(MimeTable, TextsToMimeTypes) {
  const struct {
    const char16_t* text;
    TvrxMimeType expected;
  } cases[] = {
      {u"", mt__None},
      {u"   ", mt__Unknown},
      {u"text/html; charset=utf-8", mtText_Html},
      {u"TEXT/HTML; CHARSET=UTF-8", mtText_Html},
      {u"  text/plain  ", mtText_Plain},
      {u"text/vnd.wap.wml", mtText_VndWapWml},
      {u"text/rtf", mt__Unknown_Text},
      {u"text/html ;charset=utf-8", mt__Unknown_Text},  // the cut subtype is not trimmed again
      {u"html", mt__Unknown},
      {u"application/xml", mtApplication_Xml},
      {u"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
       mtApplication_VndOpenxmlformatsOfficedocumentWordprocessingmlDocument},
      {u"application/x-midi", mtApplication_XMidi},
      {u"application/x-kestobot-unknown-binary", mt__Unknown_Binary},
      {u"application/x-kestobot-unknown-text", mt__Unknown_Text},
      {u"application/x-unheard-of", mt__Unknown},
      {u"font/woff", mtFont_Woff},
      {u"font/otf", mt__Unknown},
      {u"image/tiff", mtImage_Tiff},
      {u"image/svg+xml", mtImage_SvgXml},
      {u"image/jpg", mt__Unknown_Binary},
      {u"video/x-ms-wmv", msVideo_XMsWmv},
      {u"video/ram", mtVideo_Ram},
      {u"video/avi", mt__Unknown_Binary},
      {u"audio/vnd.rn-realaudio", mtAudio_VndRnRealaudio},
      {u"audio/x-midi", mtAudio_XMidi},
      {u"model/vrml", mt__Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMimeTypeFromStr(c.text), c.expected) << Utf16ToUtf8(c.text);
}

// Extensions are trimmed, may carry a leading dot and ignore case. The empty extension, spaces
// only, and extensions such as .txt, .PHP or form give mtText_Html. Unlisted ones such as .xyz and
// also .docx give mt__Unknown.
TEST(MimeTable, FileExtensions) {
  const struct {
    const char16_t* ext;
    TvrxMimeType expected;
  } cases[] = {
      {u"", mtText_Html},
      {u"  ", mtText_Html},
      {u".txt", mtText_Html},
      {u"  .PHP ", mtText_Html},
      {u"form", mtText_Html},
      {u"PDF", mtApplication_Pdf},
      {u".jpg", mtImage_Jpeg},
      {u"jpeg", mtImage_Jpeg},
      {u".css", mtText_Css},
      {u".doc", mtApplication_MsWord},
      {u".xls", mtApplication_VndMsExcel},
      {u".xyz", mt__Unknown},
      {u".docx", mt__Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMimeTypeFromFileExt(c.ext), c.expected) << Utf16ToUtf8(c.ext);
}

// A tag may use '-' or '_' between parts, with spaces around the separator. The first entry of a
// comma list is used, and a leading comma is skipped. An unknown region falls back to the bare
// language (fr-XX gives lcFrench). The Lt- and Cy- prefixes pick the Serbian script variants, but
// cy-gb matches nothing. "false", the empty tag and a tag starting with '-' give lc__None, while
// "true" and qq-QQ give lc__Unknown.
TEST(LanguageTable, TagsToLanguageCodes) {
  const struct {
    const char16_t* tag;
    TvrxLanguageCode expected;
  } cases[] = {
      {u"en-US", lcEnglish_US},
      {u"en-gl", lcEnglish_Greenland__NO},
      {u"de_AT", lcGerman_Austria},
      {u"fr-XX", lcFrench},
      {u"fr", lcFrench},
      {u"en-us,de;q=0.5", lcEnglish_US},
      {u",de-ch", lcGerman_Switzerland},
      {u"zh_TW", lcChinese_Taiwan},
      {u"en - gb", lcEnglish_GB},
      {u"x-default", lc__X_Default},
      {u"x-other", lc__Unknown},
      {u"nn-NO", lcNorwegianNynorsk_Norway},
      {u"nb-no", lcNorwegianBokmaal_Norway},
      {u"nb", lcNorwegian},
      {u"he-il", lcHebrew_Israel},
      {u"cs-CZ", lcCzech_CzechRepublic},
      {u"sl-si", lcSlovenian_Slovenia},
      {u"lt-LT", lcLithuanian_Lithuania},
      {u"Lt-sr-SP", lcSerbianLatin_Serbia},
      {u"Cy-sr-SP", lcSerbianCyrillic_Serbia},
      {u"lt-sr", lcSerbian},
      {u"cy-gb", lc__Unknown},
      {u"et-EE", lcEstonian_Estonia},
      {u"false", lc__None},
      {u"", lc__None},
      {u"-us", lc__None},
      {u"true", lc__Unknown},
      {u"qq-QQ", lc__Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLanguageCodeFromStr(c.tag), c.expected) << Utf16ToUtf8(c.tag);
}

}  // namespace
}  // namespace hv
