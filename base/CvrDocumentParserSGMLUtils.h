#pragma once
// Text routines for HTML and XML documents built on the tokenizer and the regular-expression
// layer: character-entity conversions, removal of characters XML forbids, link-scheme tests,
// whitespace, comment and tag cleaners, and small tag and attribute finders.
//
// Regular-expression positions are UTF-8 byte values; they are converted to UTF-16 positions
// before they index a text, so non-ASCII text before a tag never shifts an edit.

#include "base/CvrDocumentParserSGML.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrXPALTables.h"

namespace hv {

class TvrRegex_Base;

class TvrSgmlDocUtilities {
 public:
  TvrSgmlDocUtilities() = delete;

  // ---- the five predefined entities: & < > " ' ----

  static void PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  // "&lt;" for "<" and so on; any other character is reported and gives "".
  static String PatchInText_PreDefinedEntity_FromCharToName(Char AChar);
  // Each replacement runs over the whole text in the order & < > " ', so "&" goes first.
  static String PatchInText_PreDefinedEntities_FromCharsToNames(const String& AInput);
  // In the same order: "&amp;lt;" ends as "<".
  static String PatchInText_PreDefinedEntities_FromNamesToChars(const String& AInput);
  static String PatchInText_PreDefinedEntities_FromCodesToChars(const String& AInput);
  // Names to characters, then each of the five written as its name exactly once.
  static String PatchInText_PreDefinedEntities_FromCharsToNames_SimpleVerify(const String& AInput);
  // "&#60;" (1 to 3 digits) of one of the five codes to its name; ACharSetOrg is not used.
  static String PatchInText_PreDefinedEntities_FromCodesToNames(const String& AInput, TvrxCharset ACharSetOrg);

  // Decodes character references by group: the five core names, the Latin-1 and typographic
  // names, decimal codes 32-127 (AIncludeCodesAscii, or only the five with AIncludeCodesCore),
  // 160-255 (AIncludeCodesExtended) and 256-999 (always). Codes below 128 are emitted only for
  // charsets that hold ASCII as is (UTF-7/8, ISO-646, ISO-8859-x, Windows-125x); hexadecimal
  // references and anything not decoded stay as written.
  static String PatchInText_HTML__Convert__ToChars(const String& AInput, TvrxCharset ACharSetOrg,
                                                   bool AIncludeNamesCore, bool AIncludeNamesExtended,
                                                   bool AIncludeCodesAscii, bool AIncludeCodesCore,
                                                   bool AIncludeCodesExtended);
  // Every group decoded, then the five characters written as names: text for UTF-8 XML.
  static String PatchInText_HTML__Convert__ToChars__All__ThenEnsureEntitiesForUTF8XML(const String& AInput,
                                                                                      TvrxCharset ACharSetOrg);
  // Without U+0000-U+0008, U+000B, U+000C, U+000E-U+001F; tab, LF and CR stay.
  static String PatchInText__Strip__InvalidXMLChars(const String& AInput);

  // ---- link schemes: leading whitespace skipped, letters compared without case, whitespace
  // allowed before the ":" ----

  // AIsMailto tells whether it is a mail link; the result is the address after the colon (and
  // the whitespace after it), right-trimmed; "" for other links.
  static String CheckIsMailtoEmailAndExtract(const String& ALink, bool& AIsMailto);
  static bool CheckIsMailtoEmail(const String& ALink);
  static bool CheckIsUsenet(const String& ALink);  // news:
  static bool CheckIsFTP(const String& ALink);     // ftp: or ftps:
  static bool CheckIsTelnet(const String& ALink);
  static bool CheckIsTel(const String& ALink);  // "telnet:" is not "tel:"
  static bool CheckIsSMS(const String& ALink);
  static bool CheckIsCallTo(const String& ALink);
  static bool CheckIsGEO(const String& ALink);
  static bool CheckIsMarket(const String& ALink);

  // ---- cleaners ----

  // One line with single blanks.
  static String Sgml_RemoveInTextPure_Ignorable_WhiteSpaces(const String& AText);
  // One line with single blanks, then "< " to "<" and " >" to ">" once each.
  static String Sgml_RemoveInText_Ignorable_WhiteSpaces(const String& AText);
  // Lines kept (CR LF), empty lines and blank runs removed, blanks inside "< " and " >" dropped.
  static String Sgml_RemoveInText_Duplicate_WhiteSpacesEx(const String& AText);
  // Comments removed by a regular expression that keeps style and script blocks.
  static String Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(const String& AText);
  // Comments removed by a regular expression.
  static String Sgml_RemoveInText_Ignorable_Comments_Light_CompleteButBuggy(const String& AText);
  // Every closed comment token of the tokenizer removed.
  static String Sgml_RemoveInText_Ignorable_Comments_Light(const String& AText);
  // Every "<" ... ">" span removed; a ">" before the next "<" stops the removal.
  static String Sgml_RemoveInText_Tags(const String& AText);

  // ---- tags and attributes ----

  // True when the tokenizer finds a tag, end tag, declaration, CDATA section, processing
  // instruction or comment.
  static bool TestTextContains_HTML(const String& AInput);
  static TvrDynStringArray SearchInTag_ForAttributes_ExtractNames(const String& ATag, bool ACaseSensitive);
  static String CleanAttributeValue(const String& AAttrVal);
  // After the first tag ATagFind: when no tag ACheckTag follows anywhere, AAddTag is inserted
  // right after it and the answer is true.
  static bool Sgml_ChangeInText_FindTag_CheckAddTagInside(const String& ATagFind, const String& ACheckTag,
                                                          String& AText, const String& AAddTag);
  // The value of attribute AAttrFind of the first tag ATagFind; with AInsertEmptyAttrIfNone a
  // missing attribute is inserted as AAttrFind="" after the tag name.
  static String Sgml_GetInText_FindTag_FindAttrVal(const String& ATagFind, const String& AAttrFind, String& AText,
                                                   bool AInsertEmptyAttrIfNone);
  // Every tag whose name begins with ATagFind removed (end tags are kept).
  static String Sgml_GetInText_FindTag_RemoveAll_ButBuggy(const String& ATagFind, const String& AText);
};

class TvrSgmlDocCallbacks {
 public:
  // The replacement for a match of the complete comment cleaner: a style block (group 2) or a
  // script block (group 4) is kept, a comment removed.
  String Sgml_RemoveInText_Ignorable_Comments(TvrRegex_Base& ARegex);
};

}  // namespace hv
