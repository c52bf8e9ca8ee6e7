/*
 * Turns loose text labels into the library's enum members: charset names, MIME type strings, file
 * extensions and language tags, plus the code page behind each charset. Each parser lowers only
 * A..Z before comparing, so other letters must match the tables exactly. It then picks a family by
 * the label's first part and looks up the exact member in a small constant table, falling back to
 * a catch-all member for that family when the later part is not listed. LookUp scans (text,
 * member) pairs, while LookUpRun turns a position in a list of texts into the member that many
 * places after a given first member, so such lists must follow the enum's declaration order.
 */
#include "base/UvrSysStrXPALTables.h"

#include "base/UvrSysNet.h"
#include "base/UvrSysStr.h"

#include <algorithm>
#include <array>
#include <span>

namespace hv {

namespace {

// Looks `key` up in a table of (text, value) pairs.
template <typename T, size_t N>
bool LookUp(const std::array<std::pair<StringView, T>, N>& table, StringView key, T& value) {
  // Linear scan in table order; the first pair whose text equals the key wins, and on a miss
  // `value` keeps whatever the caller put there.
  for (const auto& [text, v] : table) {
    if (text == key) {
      value = v;
      return true;
    }
  }
  return false;
}

// Members first..first+count-1 matched, in order, by the texts of `names`.
template <typename E>
bool LookUpRun(std::span<const StringView> names, E first, StringView key, E& value) {
  // Exact, case-sensitive match; the callers lower-case the whole input before splitting it, so
  // keys arrive lower-case.
  const auto it = std::find(names.begin(), names.end(), key);
  if (it == names.end()) return false;
  // The member comes from ordinal arithmetic: for the ISO list the key "3" sits at index 2, giving
  // the member two places after csIso8859_1. This holds only while the enum declares those members
  // consecutively, in the same order as `names`.
  value = static_cast<E>(static_cast<int>(first) + static_cast<int>(it - names.begin()));
  return true;
}

}  // namespace

// Only A..Z change, through LowerCaseAsciiChar, so the length stays the same and non-ASCII letters
// keep their case.
String LowerCaseAsciiStr(StringView text) {
  String out(text);
  for (Char& c : out) c = LowerCaseAsciiChar(c);
  return out;
}

// ---- Charsets ----

TvrxCharset GetCharsetFromStr(const String& name) {
  using enum TvrxCharset;
  // "ISO-8859-15" becomes the parts "iso", "8859" and "15". Parts after the third are never read,
  // and most families look only at the first two.
  const TvrDynStringArray parts = SplitStrToDynStrArr(LowerCaseAsciiStr(name), u"-", false);
  const String first = parts.size() > 0 ? parts[0] : String();
  const String second = parts.size() > 1 ? parts[1] : String();
  const String third = parts.size() > 2 ? parts[2] : String();
  if (first.empty()) return cs__Unknown;

  TvrxCharset cs = cs__Unknown;
  if (first == u"utf") {
    static constexpr std::array<std::pair<StringView, TvrxCharset>, 4> utf{
        {{u"7", csUtf7}, {u"8", csUtf8}, {u"16", csUtf16}, {u"32", csUtf32}}};
    // UTF with an unlisted or missing width, e.g. "utf-9" or a bare "utf", gives the family member
    // csUtf.
    return LookUp(utf, second, cs) ? cs : csUtf;
  }
  if (first == u"iso") {
    if (second == u"646") return csIso646;
    // Any ISO name other than 646 and 8859 gives csIso.
    if (second != u"8859") return csIso;
    static constexpr StringView parts8859[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"};
    if (LookUpRun<TvrxCharset>(parts8859, csIso8859_1, third, cs)) return cs;
    // The run covers parts 1 to 10 only, so "15" is tested on its own: "iso-8859-15" gives
    // csIso8859_15, while "iso-8859-11" or a bare "iso-8859" gives csIso8859.
    return third == u"15" ? csIso8859_15 : csIso8859;
  }
  if (first == u"windows") {
    static constexpr StringView pages[] = {u"1250", u"1251", u"1252", u"1253", u"1254",
                                           u"1255", u"1256", u"1257", u"1258"};
    // "windows-1252" is at index 2 and gives the member two after csWindows1250; any other page
    // gives csWindows.
    return LookUpRun<TvrxCharset>(pages, csWindows1250, second, cs) ? cs : csWindows;
  }
  if (first == u"cp") {
    static constexpr StringView pages[] = {u"932", u"936", u"949", u"950"};
    return LookUpRun<TvrxCharset>(pages, csCp932, second, cs) ? cs : csCp;
  }
  if (first == u"koi8") {
    if (second == u"r") return csKoi8_r;
    if (second == u"u") return csKoi8_u;
    return csKoi8;
  }
  // Only "euc-kr" has a member of its own; every other EUC name gives the family csEuc.
  if (first == u"euc") return second == u"kr" ? csEuc_kr : csEuc;
  // "us" without "ascii" has no family to fall back to and stays unknown.
  if (first == u"us") return second == u"ascii" ? csUsAscii : cs__Unknown;
  static constexpr std::array<std::pair<StringView, TvrxCharset>, 4> single{
      {{u"big5", csBig5}, {u"gbk", csGbk}, {u"shift_jis", csShift_jis}, {u"macintosh", csMacintosh}}};
  // These names are matched on the first part alone. "shift_jis" stays whole because only "-"
  // splits, and "big5-hkscs" is judged by "big5".
  return LookUp(single, first, cs) ? cs : cs__Unknown;
}

uint32_t GetCodePageOfCharset(TvrxCharset charset) {
  // Indexed by the member's ordinal, so the rows must keep the enum's order and hold CharsetCount
  // entries in all. A 0 marks a member that has no single page, as at the head of the csWindows
  // and csCp rows.
  static constexpr std::array<uint32_t, CharsetCount> pages{
      0,     0,     65000, 65001, 1200,  1201,  0,     0,     0,     0,  // cs__Unknown .. csIso8859
      28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28600, 28605,  // csIso8859_1 .. _15
      0,     1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258,          // csWindows ..
      0,     932,   936,   949,   950,                                              // csCp ..
      0,     21866, 20866, 0,     51949,                                            // csKoi8 .. csEuc_kr
      20127, 950,   936,   932,   10000};                                           // csUsAscii ..
  // The ordinal is used unchecked, so only declared members may be passed.
  return pages[static_cast<size_t>(charset)];
}

// ---- MIME types ----

TvrxMimeType GetMimeTypeFromStr(const String& text) {
  using enum TvrxMimeType;
  // An empty input answers mt__None, which differs from mt__Unknown; blank input such as "  " is
  // trimmed to nothing, has no slash and so ends as mt__Unknown.
  if (text.empty()) return mt__None;
  const String s = TrimStr(LowerCaseAsciiStr(text));
  const size_t slash = s.find(u'/');
  // Without a slash the type is empty, so a bare "html" matches no family below.
  const StringView type = slash == String::npos ? StringView() : StringView(s).substr(0, slash);
  StringView subtype = slash == String::npos ? StringView(s) : StringView(s).substr(slash + 1);
  // Parameters are cut at the first ";": "Text/HTML; charset=UTF-8" gives the type "text" and the
  // subtype "html".
  subtype = subtype.substr(0, subtype.find(u';'));

  TvrxMimeType mt = mt__Unknown;
  if (type == u"text") {
    static constexpr std::array<std::pair<StringView, TvrxMimeType>, 8> table{
        {{u"plain", mtText_Plain},
         {u"html", mtText_Html},
         {u"xml", mtText_Xml},
         {u"sgml", mtText_Sgml},
         {u"css", mtText_Css},
         {u"javascript", mtText_Javascript},
         {u"vnd.wap.wmlscript", mtText_VndWapWmlScript},
         {u"vnd.wap.wml", mtText_VndWapWml}}};
    // An unlisted text subtype still counts as text (mt__Unknown_Text), whereas an unlisted
    // application subtype gives plain mt__Unknown.
    return LookUp(table, subtype, mt) ? mt : mt__Unknown_Text;
  }
  if (type == u"application") {
    static constexpr StringView names[] = {u"xml",
                                           u"xhtml+xml",
                                           u"rss+xml",
                                           u"rdf+xml",
                                           u"javascript",
                                           u"x-javascript",
                                           u"json",
                                           u"ld+json",
                                           u"java",
                                           u"java-archive",
                                           u"x-jar",
                                           u"vnd.wap.wmlscriptc",
                                           u"vnd.wap.wmlc",
                                           u"ms-powerpoint",
                                           u"vnd.ms-powerpoint",
                                           u"vnd.openxmlformats-officedocument.presentationml.presentation",
                                           u"vnd.openxmlformats-officedocument.presentationml.slideshow",
                                           u"vnd.ms-excel",
                                           u"vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                           u"msword",
                                           u"vnd.openxmlformats-officedocument.wordprocessingml.document",
                                           u"rtf",
                                           u"postscript",
                                           u"pdf",
                                           u"zip",
                                           u"x-zip-compressed",
                                           u"x-rar-compressed",
                                           u"x-ace-compressed",
                                           u"x-7z-compressed",
                                           u"x-tar",
                                           u"octet-stream",
                                           u"vnd.android.package-archive",
                                           u"x-shockwave-flash",
                                           u"x-font-ttf",
                                           u"x-font-woff",
                                           u"mp4",
                                           u"ogg",
                                           u"x-wav",
                                           u"x-midi"};
    // Ties the list length to the enum range, so adding a member without its name, or the reverse,
    // fails to compile; a swap of two names would still compile.
    static_assert(std::size(names) ==
                  static_cast<size_t>(mtApplication_XMidi) - static_cast<size_t>(mtApplication_Xml) + 1);
    if (LookUpRun<TvrxMimeType>(names, mtApplication_Xml, subtype, mt)) return mt;
    // The crawler's private markers for content it could not classify.
    if (subtype == u"x-kestobot-unknown-binary") return mt__Unknown_Binary;
    if (subtype == u"x-kestobot-unknown-text") return mt__Unknown_Text;
    return mt__Unknown;
  }
  if (type == u"font") {
    if (subtype == u"ttf") return mtFont_TTF;
    if (subtype == u"woff") return mtFont_Woff;
    return mt__Unknown;
  }
  if (type == u"image") {
    static constexpr StringView names[] = {
        u"tiff", u"x-icon", u"vnd.microsoft.icon", u"png",    u"webp", u"gif",
        u"jpeg", u"bmp",    u"vnd.wap.wbmp",       u"svg+xml"};
    static_assert(std::size(names) ==
                  static_cast<size_t>(mtImage_SvgXml) - static_cast<size_t>(mtImage_Tiff) + 1);
    // Unlisted image subtypes, like unlisted video and audio ones, are taken as binary content.
    return LookUpRun<TvrxMimeType>(names, mtImage_Tiff, subtype, mt) ? mt : mt__Unknown_Binary;
  }
  if (type == u"video") {
    static constexpr StringView names[] = {u"mpeg",      u"mp4",      u"m4v",   u"x-m4v",     u"divx",
                                           u"3gpp",      u"3gpp2",    u"ogg",   u"quicktime", u"msvideo",
                                           u"x-msvideo", u"x-ms-wmv", u"x-flv", u"rm",        u"ram"};
    static_assert(std::size(names) ==
                  static_cast<size_t>(mtVideo_Ram) - static_cast<size_t>(mtVideo_Mpeg) + 1);
    return LookUpRun<TvrxMimeType>(names, mtVideo_Mpeg, subtype, mt) ? mt : mt__Unknown_Binary;
  }
  if (type == u"audio") {
    static constexpr StringView names[] = {
        u"vnd.rn-realaudio", u"mp4", u"x-mp4", u"x-m4a", u"mp4a-latm", u"ogg", u"mp3", u"x-mp3", u"mpeg",
        u"x-mpeg",           u"wav", u"x-wav", u"midi",  u"x-midi"};
    static_assert(std::size(names) ==
                  static_cast<size_t>(mtAudio_XMidi) - static_cast<size_t>(mtAudio_VndRnRealaudio) + 1);
    return LookUpRun<TvrxMimeType>(names, mtAudio_VndRnRealaudio, subtype, mt) ? mt : mt__Unknown_Binary;
  }
  // Any other top-level type, and any input without a slash, ends here.
  return mt__Unknown;
}

TvrxMimeType GetMimeTypeFromFileExt(const String& extension) {
  using enum TvrxMimeType;
  String ext = TrimStr(extension);
  // An empty or blank extension is treated as a page and answers mtText_Html.
  if (ext.empty()) return mtText_Html;
  ext = LowerCaseAsciiStr(ext);
  // The dot is optional on input: "PNG" becomes ".png" and maps to mtImage_Png.
  if (ext.front() != u'.') ext.insert(ext.begin(), u'.');
  const TvrDynStringArray& pages = PageExtensionsArr();
  // Page extensions are tested before the table, so an extension found in PageExtensionsArr
  // answers mtText_Html whatever the table says.
  if (std::find(pages.begin(), pages.end(), ext) != pages.end()) return mtText_Html;
  static constexpr std::array<std::pair<StringView, TvrxMimeType>, 13> table{
      {{u".css", mtText_Css},
       {u".js", mtText_Javascript},
       {u".png", mtImage_Png},
       {u".webp", mtImage_Webp},
       {u".jpg", mtImage_Jpeg},
       {u".jpeg", mtImage_Jpeg},
       {u".bmp", mtImage_Bmp},
       {u".gif", mtImage_Gif},
       {u".pdf", mtApplication_Pdf},
       {u".rtf", mtApplication_Rtf},
       {u".doc", mtApplication_MsWord},
       {u".xls", mtApplication_VndMsExcel},
       {u".zip", mtApplication_Zip}}};
  TvrxMimeType mt = mt__Unknown;
  // Extensions in neither list give mt__Unknown.
  return LookUp(table, ext, mt) ? mt : mt__Unknown;
}

// ---- Language tags ----

namespace {

using enum TvrxLanguageCode;

struct LanguagePlain {
  StringView language;
  TvrxLanguageCode member;
};
// Matched only when both parts equal the first two parts of the normalised tag.
struct LanguageRegion {
  StringView language;
  StringView region;
  TvrxLanguageCode member;
};

// One row per bare language subtag; "nn" and "nb" both map to lcNorwegian here.
constexpr LanguagePlain kLanguages[] = {
    {u"en", lcEnglish},    {u"nl", lcDutch},     {u"da", lcDanish},     {u"nn", lcNorwegian},
    {u"nb", lcNorwegian},  {u"sv", lcSwedish},   {u"fi", lcFinnish},    {u"fr", lcFrench},
    {u"de", lcGerman},     {u"he", lcHebrew},    {u"hu", lcHungarian},  {u"it", lcItalian},
    {u"pl", lcPolish},     {u"cs", lcCzech},     {u"ro", lcRomanian},   {u"sl", lcSlovenian},
    {u"es", lcSpanish},    {u"ca", lcCatalan},   {u"ar", lcArabic},     {u"el", lcGreek},
    {u"tr", lcTurkish},    {u"bg", lcBulgarian}, {u"zh", lcChinese},    {u"ja", lcJapanese},
    {u"ko", lcKorean},     {u"th", lcThai},      {u"vi", lcVietnamese}, {u"ur", lcUrdu},
    {u"pt", lcPortuguese}, {u"ru", lcRussian},   {u"uk", lcUkrainian},  {u"lv", lcLatvian},
    {u"lt", lcLithuanian}, {u"et", lcEstonian},
};

// Scanned before kLanguages, so a listed pair wins over its bare language; an unlisted pair such
// as "en-xx" falls back to lcEnglish.
constexpr LanguageRegion kRegions[] = {
    {u"en", u"us", lcEnglish_US},
    {u"en", u"gb", lcEnglish_GB},
    {u"en", u"ie", lcEnglish_Ireland},
    {u"en", u"in", lcEnglish_India},
    {u"en", u"za", lcEnglish_SouthAfrica},
    {u"en", u"ca", lcEnglish_Canada},
    {u"en", u"au", lcEnglish_Australia},
    {u"en", u"nz", lcEnglish_NewZealand},
    {u"en", u"sg", lcEnglish_Singapore},
    {u"en", u"hk", lcEnglish_HongKong},
    {u"en", u"cn", lcEnglish_China__NO},
    {u"en", u"es", lcEnglish_Spain__NO},
    {u"en", u"it", lcEnglish_Italy__NO},
    {u"en", u"fr", lcEnglish_France__NO},
    {u"en", u"de", lcEnglish_Germany__NO},
    {u"en", u"gg", lcEnglish_Guernsey__NO},
    {u"en", u"je", lcEnglish_Jersey__NO},
    {u"en", u"gl", lcEnglish_Greenland__NO},
    {u"nl", u"be", lcDutch_Belgium},
    {u"nl", u"nl", lcDutch_TheNetherlands},
    {u"da", u"dk", lcDanish_Denmark},
    {u"da", u"gl", lcDanish_Greenland__NO},
    {u"nn", u"no", lcNorwegianNynorsk_Norway},
    {u"nb", u"no", lcNorwegianBokmaal_Norway},
    {u"sv", u"se", lcSwedish_Sweden},
    {u"sv", u"fi", lcSwedish_Finland},
    {u"fi", u"fi", lcFinnish_Finland},
    {u"fr", u"ca", lcFrench_Canada},
    {u"fr", u"be", lcFrench_Belgium},
    {u"fr", u"fr", lcFrench_France},
    {u"fr", u"gb", lcFrench_GB__NO},
    {u"de", u"de", lcGerman_German},
    {u"de", u"at", lcGerman_Austria},
    {u"de", u"ch", lcGerman_Switzerland},
    {u"he", u"il", lcHebrew_Israel},
    {u"hu", u"hu", lcHungarian_Hungary},
    {u"it", u"it", lcItalian_Italy},
    {u"pl", u"pl", lcPolish_Poland},
    {u"cs", u"cz", lcCzech_CzechRepublic},
    {u"ro", u"ro", lcRomanian_Romania},
    {u"sl", u"si", lcSlovenian_Slovenia},
    {u"es", u"co", lcSpanish_Colombia},
    {u"es", u"mx", lcSpanish_Mexico},
    {u"es", u"es", lcSpanish_Spain},
    {u"es", u"us", lcSpanish_US},
    {u"es", u"gb", lcSpanish_GB__NO},
    {u"ca", u"es", lcCatalan_Spain},
    {u"ar", u"sa", lcArabic_SaudiArabia},
    {u"el", u"gr", lcGreek_Greece},
    {u"tr", u"tr", lcTurkish_Turkey},
    {u"bg", u"bg", lcBulgarian_Bulgaria},
    {u"zh", u"cn", lcChinese_China},
    {u"zh", u"tw", lcChinese_Taiwan},
    {u"zh", u"hk", lcChinese_HongKong},
    {u"zh", u"sg", lcChinese_Singapore},
    {u"ja", u"jp", lcJapanese_Japan},
    {u"ko", u"kr", lcKorean_Korea},
    {u"th", u"th", lcThai_Thailand},
    {u"vi", u"vn", lcVietnamese_Vietnam},
    {u"ur", u"pk", lcUrdu_Pakistan},
    {u"pt", u"br", lcPortuguese_Brazil},
    {u"pt", u"pt", lcPortuguese_Portugal},
    {u"ru", u"ru", lcRussian_Russia},
    {u"uk", u"ua", lcUkrainian_Ukraine},
    {u"lv", u"lv", lcLatvian_Latvia},
    {u"lt", u"lt", lcLithuanian_Lithuania},
    {u"et", u"ee", lcEstonian_Estonia},
};

}  // namespace

TvrxLanguageCode GetLanguageCodeFromStr(const String& tag) {
  // An accept list such as "de-DE,de;q=0.9" is reduced to "de-de", which gives lcGerman_German.
  String s = LowerCaseAsciiStr(tag);
  // Of an accept list only the first entry counts; a list opened by "," keeps what follows.
  if (const size_t comma = s.find(u','); comma != String::npos)
    s = comma == 0 ? s.substr(1) : s.substr(0, comma);
  // After these steps "en_GB" splits like "en-GB", and because spaces are removed, "en - gb" reads
  // as "en-gb" too.
  std::replace(s.begin(), s.end(), u'_', u'-');
  std::erase(s, u' ');
  // A quality suffix is not removed: "en-US;q=0.9" leaves the region "us;q=0.9", which no row
  // matches, so the result is lcEnglish.
  const TvrDynStringArray parts = SplitStrToDynStrArr(s, u"-", false);
  const String language = parts.size() > 0 ? parts[0] : String();
  const String region = parts.size() > 1 ? parts[1] : String();
  const String third = parts.size() > 2 ? parts[2] : String();

  // "false" and an empty tag answer lc__None, while "true" below answers lc__Unknown.
  if (language.empty() || language == u"false") return lc__None;
  if (language == u"x" && region == u"default") return lc__X_Default;
  // These special forms are tested before the tables because "lt" is also a plain language row;
  // "lt-sr-sp" would otherwise give lcLithuanian, while "lt" alone or "lt-lt" still reaches the
  // tables.
  if (language == u"true") return lc__Unknown;
  // Serbian in the old two-prefix form ("Lt-sr-SP", "Cy-sr-SP").
  if ((language == u"lt" || language == u"cy") && region == u"sr")
    return third == u"sp" ? (language == u"lt" ? lcSerbianLatin_Serbia : lcSerbianCyrillic_Serbia)
                          : lcSerbian;
  // "cy" outside the Serbian form has no member of its own here.
  if (language == u"cy") return lc__Unknown;

  // Pairs first, then the bare language, so "zh-tw" gives lcChinese_Taiwan but "zh-hans-cn" has
  // the region "hans" and gives lcChinese.
  for (const LanguageRegion& row : kRegions)
    if (row.language == language && row.region == region) return row.member;
  for (const LanguagePlain& row : kLanguages)
    if (row.language == language) return row.member;
  // A language absent from both tables, e.g. "xx-yy", gives lc__Unknown.
  return lc__Unknown;
}

}  // namespace hv
