/*
 * Maps the fetcher's request outcomes to status numbers and display texts through one table
 * indexed by ordinal, parses a Content-Type header into a MIME type and charset, and tests and
 * splits web addresses and disk paths as plain text. The URL functions run ASCII prefix tests
 * through HasAt and HttpSchemeLen on a lowered copy of the input, and most of them cut their
 * results from the original, so results keep its case. The splitters build on each other:
 * UrlGetExt lets the UrlIs tests classify the text and then picks UrlGetDocExt, UrlGetPathExt or
 * UrlGetFileNameExt, and UrlGetFileName starts from UrlStripQueryFragment.
 */
#include "base/UvrSysNet.h"

#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/PercentEncoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <algorithm>
#include <array>

namespace hv {

namespace {

using enum TvrHttpResponseCode;

// One table row: the outcome, the status number reported for it, and its display text, which is
// the member name for the negative numbers and for 0.
struct ResponseCodeRow {
  TvrHttpResponseCode code;
  Integer number;
  StringView text;
};

// In declaration order, so that a member's row is at its ordinal.
constexpr std::array<ResponseCodeRow, HttpResponseCodeCount> kResponseCodes{{
    {rcDeveloperDebug, -17, u"rcDeveloperDebug"},
    {rcCommErrorConReset, -16, u"rcCommErrorConReset"},
    {rcCommErrorSocketSSLVersion, -15, u"rcCommErrorSocketSSLVersion"},
    {rcRedirectNoSlashDirRoot, -14, u"rcRedirectNoSlashDirRoot"},
    {rcAjaxSnapshotRedirect, -13, u"rcAjaxSnapshotRedirect"},
    {rcCommErrorChunkedWrong, -12, u"rcCommErrorChunkedWrong"},
    {rcMetaRefreshRedirect, -11, u"rcMetaRefreshRedirect"},
    {rcCommErrorSocket, -10, u"rcCommErrorSocket"},
    {rcRedirectIndexFileDirRoot, -9, u"rcRedirectIndexFileDirRoot"},
    {rcRedirectCanonical, -8, u"rcRedirectCanonical"},
    {rcCommErrorDecompress, -7, u"rcCommErrorDecompress"},
    {rcTimeoutRead, -6, u"rcTimeoutRead"},
    {rcTimeoutConnect, -5, u"rcTimeoutConnect"},
    {rcCommError, -4, u"rcCommError"},
    {rcTimeoutGeneric, -3, u"rcTimeoutGeneric"},
    {rcUnknownResult, -2, u"rcUnknownResult"},
    {rcNoRequest, -1, u"rcNoRequest"},
    {rcVirtualItem, 0, u"rcVirtualItem"},
    {rc100, 100, u"Continue"},
    {rc101, 101, u"Switching Protocols"},
    {rc102, 102, u"Processing"},
    {rc200, 200, u"OK"},
    {rc201, 201, u"Created"},
    {rc202, 202, u"Accepted"},
    {rc203, 203, u"Non-Authoritative Information"},
    {rc204, 204, u"No Content"},
    {rc205, 205, u"Reset Content"},
    {rc206, 206, u"Partial Content"},
    {rc207, 207, u"Multi-Status"},
    {rc208, 208, u"Already Reported"},
    {rc226, 226, u"IM Used"},
    {rc300, 300, u"Multiple Choices"},
    {rc301, 301, u"Moved Permanently"},
    {rc302, 302, u"Moved Temporarily (Found)"},
    {rc303, 303, u"See Other"},
    {rc304, 304, u"Not Modified"},
    {rc305, 305, u"Use Proxy"},
    {rc306, 306, u"Switch Proxy"},
    {rc307, 307, u"Temporary Redirect"},
    {rc308, 308, u"Permanent Redirect"},
    {rc400, 400, u"Bad Request"},
    {rc401, 401, u"Unauthorized"},
    {rc402, 402, u"Payment Required"},
    {rc403, 403, u"Forbidden"},
    {rc404, 404, u"Not Found"},
    {rc405, 405, u"Method Not Allowed"},
    {rc406, 406, u"Not Acceptable"},
    {rc407, 407, u"Proxy Authentication Required"},
    {rc408, 408, u"Request Timeout"},
    {rc409, 409, u"Conflict"},
    {rc410, 410, u"Gone"},
    {rc411, 411, u"Length Required"},
    {rc412, 412, u"Precondition Failed"},
    {rc413, 413, u"Request Entity Too Large"},
    {rc414, 414, u"Request-URI Too Long"},
    {rc415, 415, u"Unsupported Media Type"},
    {rc416, 416, u"Requested Range Not Satisfiable"},
    {rc417, 417, u"Expectation Failed"},
    {rc420, 420, u"Enhance Your Calm"},
    {rc421, 421, u"Misdirected Request"},
    {rc422, 422, u"Unprocessable Entity"},
    {rc423, 423, u"Locked"},
    {rc424, 424, u"Failed Dependency "},
    {rc426, 426, u"Upgrade Required"},
    {rc428, 428, u"Precondition Required"},
    {rc429, 429, u"Too Many Requests"},
    {rc431, 431, u"Request Header Fields Too Large"},
    {rc450, 450, u"Blocked by Windows Parental Controls"},
    {rc451, 451, u"Unavailable For Legal Reasons"},
    {rc500, 500, u"Internal Server Error"},
    {rc501, 501, u"Not Implemented"},
    {rc502, 502, u"Bad Gateway"},
    {rc503, 503, u"Service Temporarily Unavailable"},
    {rc504, 504, u"Gateway Timeout"},
    {rc505, 505, u"HTTP Version Not Supported"},
    {rc506, 506, u"Variant Also Negotiates "},
    {rc507, 507, u"Insufficient Storage"},
    {rc508, 508, u"Loop Detected"},
    {rc509, 509, u"Bandwidth Limit Exceeded"},
    {rc510, 510, u"Not Extended"},
    {rc511, 511, u"Network Authentication Required"},
    {rc999, 999, u""},
}};

// Evaluated at compile time by the static_assert below, so reordering either the enumeration or
// the table stops the build instead of giving GetNumberOfHttpResponseCode the wrong row.
constexpr bool RowsInDeclarationOrder() {
  for (size_t i = 0; i < kResponseCodes.size(); ++i)
    if (static_cast<size_t>(kResponseCodes[i].code) != i) return false;
  return true;
}
static_assert(RowsInDeclarationOrder());

// A linear scan over the 82 rows. The numbers in the table are all distinct, so the first match is
// the only one. A number that no row carries, such as 418, gives null.
const ResponseCodeRow* FindRowOfNumber(Integer number) {
  const auto it = std::find_if(kResponseCodes.begin(), kResponseCodes.end(),
                               [&](const ResponseCodeRow& r) { return r.number == number; });
  return it == kResponseCodes.end() ? nullptr : &*it;
}

// True when `lower` (already folded) has `prefix` at `at`.
bool HasAt(const String& lower, size_t at, StringView prefix) {
  // The length test runs first, so substr is only reached when the prefix fits; e.g. at 5 in a
  // 7-unit text with a 4-unit prefix gives false without comparing.
  return lower.size() >= at + prefix.size() && StringView(lower).substr(at, prefix.size()) == prefix;
}

// Length of a leading "http://" or "https://" of the folded text; 0 when there is none.
size_t HttpSchemeLen(const String& lower) {
  if (HasAt(lower, 0, u"http://")) return 7;
  if (HasAt(lower, 0, u"https://")) return 8;
  return 0;
}

// Counts the leading units at or below U+0020, which covers the space, tab, line breaks and every
// other control code. The result is the index of the first visible unit, or the size when there is
// none.
size_t SkipBlanksAndControls(const String& text) {
  size_t i = 0;
  while (i < text.size() && text[i] <= u' ') ++i;
  return i;
}

// Cut before the first "?", "#" or "@".
String CutQueryFragment(const String& s) { return s.substr(0, s.find_first_of(u"?#@")); }

}  // namespace

// ---- Request outcomes ----

TvrHttpResponseCode GetHttpResponseCodeFromNumber(Integer number) {
  const ResponseCodeRow* row = FindRowOfNumber(number);
  return row ? row->code : rcUnknownResult;
}

Integer GetNumberOfHttpResponseCode(TvrHttpResponseCode code) {
  // Indexes by ordinal without a search; RowsInDeclarationOrder keeps the row and the member in
  // step.
  return kResponseCodes[static_cast<size_t>(code)].number;
}

String GetTextOfHttpNumber(Integer number) {
  const ResponseCodeRow* row = FindRowOfNumber(number);
  // A number that no row carries reuses the text of the rcUnknownResult row, so both outcomes read
  // the same.
  return String(row ? row->text : kResponseCodes[static_cast<size_t>(rcUnknownResult)].text);
}

String GetTextOfHttpResponseCode(TvrHttpResponseCode code) {
  // Goes through the number: every row's number is distinct, so the lookup finds the row of code
  // itself, e.g. rc404 -> 404 -> "Not Found".
  return GetTextOfHttpNumber(GetNumberOfHttpResponseCode(code));
}

// ---- Content type ----

const TvrDynStringArray& PageExtensionsArr() {
  // A function-local static, built once on the first call; later calls return the same list.
  static const TvrDynStringArray list{
      u".htm",   u".html",  u".xhtml", u".ssi",    u".shtm", u".shtml", u".jhtml", u".phtml",
      u".mhtml", u".chtml", u".vml",   u".php",    u".php3", u".php4",  u".php5",  u".php6",
      u".asp",   u".aspx",  u".ascx",  u".ashx",   u".axd",  u".cfc",   u".cfm",   u".cfml",
      u".cms",   u".ece",   u".do",    u".dt",     u".nl",   u".var",   u".jsp",   u".jspa",
      u".jspx",  u".jsf",   u".bml",   u".pl",     u".pm",   u".py",    u".cgi",   u".nsf",
      u".xsp",   u".mvc",   u".txt",   u".action", u".web",  u".dll",   u".form"};
  return list;
}

// Discards the reference; its only effect is to build the static list in PageExtensionsArr before
// any later user reaches it.
void InitOnce_PageExtensionsArr() { (void)PageExtensionsArr(); }

// Worked example: "Text/HTML; Charset=UTF-8" lowers to "text/html; charset=utf-8". semi is 9, mime
// is "text/html", "charset=" is found at 11, and the value runs from 19 to the end, giving
// "utf-8".
TvrContentType GetContentTypeFromStr(const String& text) {
  const String s = LowerCaseAsciiStr(text);
  const size_t semi = s.find(u';');
  String mime = s.substr(0, semi);
  // Drops leading spaces only. When mime is all spaces, find_first_not_of gives npos and min
  // clamps it to the size, which empties mime. Trailing spaces stay.
  mime.erase(0, std::min(mime.size(), mime.find_first_not_of(u' ')));
  TvrContentType ct;
  ct.MimeType = GetMimeTypeFromStr(mime);
  // Searching from the first ";" skips the MIME part. Without any ";" the whole text is searched.
  const size_t from = semi == String::npos ? 0 : semi;
  const size_t cs = s.find(u"charset=", from);
  if (cs != String::npos) {
    const size_t valueStart = cs + 8;
    // With no later ";", the find gives npos and the count becomes huge, which substr clamps to
    // the end of the text.
    ct.Charset = GetCharsetFromStr(s.substr(valueStart, s.find(u';', valueStart) - valueStart));
  }
  return ct;
}

// ---- URL tests ----

bool UrlIsHttp(const String& text, bool allowWww) {
  // Only leading blanks and controls are skipped; trailing ones stay and count toward the length
  // rules below.
  const String lower = LowerCaseAsciiStr(StringView(text).substr(SkipBlanksAndControls(text)));
  // "www." must be followed by a character other than "." and at least one more.
  auto wwwHostAt = [&](size_t at) { return lower.size() >= at + 6 && lower[at + 4] != u'.'; };
  if (const size_t at = HttpSchemeLen(lower); at > 0) {
    if (lower.size() <= at) return false;
    return HasAt(lower, at, u"www.") ? wwwHostAt(at) : true;
  }
  return allowWww && HasAt(lower, 0, u"www.") && wwwHostAt(0);
}

bool UrlIsFtp(const String& text) { return HasAt(LowerCaseAsciiStr(TrimStr(text)), 0, u"ftp://"); }

bool UrlIsWebLink(const String& text, bool allowWww) {
  const String lower = LowerCaseAsciiStr(StringView(text).substr(SkipBlanksAndControls(text)));
  if (allowWww && HasAt(lower, 0, u"www.")) return lower.size() > 4;
  // A protocol-relative "//" counts only when a letter or digit follows, so "//" alone and "///"
  // fail.
  if (HasAt(lower, 0, u"//")) return lower.size() > 2 && IsCharAsciiLetterOrDigit(lower[2]);
  static constexpr StringView heads[] = {u"news:",   u"http://",   u"https://", u"ftp://",
                                         u"ftps://", u"telnet://", u"gopher://"};
  // The first matching head decides; e.g. "news:" needs one more unit, as in "news:x".
  for (StringView head : heads)
    if (HasAt(lower, 0, head)) return lower.size() > head.size();
  return false;
}

bool UrlIsDiskPath(const String& text) {
  const String s = LowerCaseAsciiStr(TrimStr(text));
  if (HasAt(s, 0, u"\\\\") || HasAt(s, 0, u"file://")) return true;
  if (s.size() >= 3 && IsCharAsciiLetter(s[0]) && s[1] == u':' && s[2] == u'\\') return true;
  // Local documents on this system are absolute "/" paths; "//host" stays a network reference.
  return HasAt(s, 0, u"/") && !HasAt(s, 0, u"//");
}

// ---- URL parts ----

String UrlGetRoot(const String& url, bool requireScheme, bool slashedIfPath, bool slashedIfNoPath) {
  const String lower = LowerCaseAsciiStr(url);
  size_t prefix = HttpSchemeLen(lower);
  if (prefix == 0 && HasAt(lower, 0, u"ftp://")) prefix = 6;
  if (prefix == 0 && HasAt(lower, 0, u"//")) prefix = 2;
  // With requireScheme, text without any of these heads gives "", e.g. "host/a".
  if (prefix == 0 && requireScheme) return String();
  // Without a scheme the first unit belongs to the root, so that "/a/b" gives "/a". A "/" inside
  // the query or fragment is no path: the host ends at the first "/", "?" or "#".
  const size_t searchFrom = prefix > 0 ? prefix : 1;
  // Example: for "//host?q=/x" the search starts at 2 and stops at "?", so hasPath is false and
  // slashedIfNoPath decides the trailing "/". With no "/", "?" or "#" at all, substr takes the
  // whole url.
  const size_t end = url.find_first_of(u"/?#", searchFrom);
  const bool hasPath = end != String::npos && url[end] == u'/';
  return url.substr(0, end) + ((hasPath ? slashedIfPath : slashedIfNoPath) ? u"/" : u"");
}

String UrlGetDir(const String& url, bool onlySlashEndsDir) {
  // Backslashes become "/" only in the work copy. std::replace keeps the length, so positions
  // found in work still cut url correctly.
  String work = LowerCaseAsciiStr(url);
  std::replace(work.begin(), work.end(), u'\\', u'/');
  size_t at = 0;
  static constexpr StringView schemes[] = {u"ftp://", u"ftps://", u"http://", u"https://"};
  for (StringView scheme : schemes)
    if (HasAt(work, 0, scheme)) at = scheme.size();
  // A drive letter such as "c:" is skipped like a scheme. A following "//", or one at 0 as in
  // "//host/a", marks a host that the next search steps over.
  if (at == 0 && work.size() >= 2 && IsCharAsciiLetter(work[0]) && work[1] == u':') at = 2;
  if (HasAt(work, at, u"//")) at += 2;
  const size_t hostEnd = work.find(u'/', at);
  if (hostEnd == String::npos) return String();
  const String path = CutQueryFragment(work.substr(hostEnd));
  const size_t lastSlash = path.rfind(u'/');
  // A path that ends in "/" already names a folder, and url is returned as given, query and all.
  if (lastSlash + 1 == path.size()) return url;
  if (!onlySlashEndsDir && path.find(u'.', lastSlash) == String::npos) return url;
  return url.substr(0, hostEnd + lastSlash + 1);
}

String UrlGetDir_Slashed(const String& urlOrPath, Char defaultSep) {
  const String s = TrimStr(urlOrPath);
  if (s.empty()) return s;
  const size_t schemeEnd = s.find(u"://");
  // "://" counts as a scheme end only when it starts before index 6, so a scheme has at most five
  // letters, as "https" does. A later "://" stays in rest.
  const size_t headLen = (schemeEnd != String::npos && schemeEnd < 6) ? schemeEnd + 3 : 0;
  const String head = s.substr(0, headLen);
  const String rest = CutQueryFragment(s.substr(headLen));
  const size_t sep = rest.find_last_of(u"/\\");
  // Text that already ends in a separator comes back as it is, minus its query and fragment.
  if (sep != String::npos && sep + 1 == rest.size()) return head + rest;
  const bool lastHasDot = rest.find(u'.', sep == String::npos ? 0 : sep) != String::npos;
  if (lastHasDot && sep != String::npos && sep > 0) return head + rest.substr(0, sep + 1);
  return head + rest + (sep != String::npos ? rest[sep] : defaultSep);
}

String UrlIncludeTrailingSlash(const String& text, bool acceptBackslash) {
  // Empty text gives "/". A trailing backslash counts only with acceptBackslash.
  if (!text.empty() && (text.back() == u'/' || (acceptBackslash && text.back() == u'\\'))) return text;
  return text + u"/";
}

String UrlStripQueryFragment(const String& text) { return CutQueryFragment(TrimStr(text)); }

String UrlGetFileName(const String& text) {
  // Query, fragment and anything from "@" on are cut before the name is sought.
  const String s = UrlStripQueryFragment(text);
  const String lower = LowerCaseAsciiStr(s);
  size_t at = HttpSchemeLen(lower);
  if (HasAt(lower, at, u"www.")) at += 4;
  const bool isAddress = at > 0;
  const size_t sep = s.find_last_of(u"/\\");
  if (sep == String::npos || sep < at) return isAddress ? String() : s.substr(at);
  return s.substr(sep + 1);
}

String UrlGetFileNameExt(const String& text) {
  const String name = UrlGetFileName(text);
  // Takes the last dot, so "a.tar.gz" gives ".gz"; a name without a dot gives "".
  const size_t dot = name.rfind(u'.');
  return dot == String::npos ? String() : name.substr(dot);
}

String UrlGetDocExt(const String& url) {
  // Without an http(s) head the search starts at 0, so the first "/" of any text ends the host;
  // e.g. "h/a.php?x" gives ".php".
  const size_t hostEnd = url.find(u'/', HttpSchemeLen(LowerCaseAsciiStr(url)));
  if (hostEnd == String::npos) return String();
  return UrlGetPathExt(CutQueryFragment(url.substr(hostEnd)));
}

String UrlGetPathExt(const String& text) {
  const size_t dot = text.rfind(u'.');
  const size_t slash = text.rfind(u'/');
  // A dot before the last "/" belongs to a folder, so "/a.b/c" gives "". Only "/" counts as a
  // separator here.
  if (dot == String::npos || (slash != String::npos && slash > dot)) return String();
  return text.substr(dot);
}

String UrlGetExt(const String& text) {
  if (UrlIsHttp(text, true)) return UrlGetDocExt(text);
  if (UrlIsFtp(text)) return UrlGetPathExt(text);
  if (UrlIsDiskPath(text)) {
    // Disk paths come in both separator styles, and "C:name.ext" names a file on a drive.
    const String path = TrimStr(text);
    const size_t p = path.find_last_of(u"./\\:");
    // If a separator or drive colon comes after the last dot, there is no extension; e.g.
    // "C:\dir.x\file" gives "".
    return (p != String::npos && path[p] == u'.') ? path.substr(p) : String();
  }
  const String ext = UrlGetDocExt(text);
  return ext.empty() ? UrlGetFileNameExt(text) : ext;
}

String UrlGetExtPattern(const String& url) {
  const String ext = UrlGetDocExt(url);
  return ext.empty() ? String(u"/") : u"*" + ext;
}

Integer UrlGetPort(const String& url) {
  const size_t at = HttpSchemeLen(LowerCaseAsciiStr(url));
  if (at == 0) return -1;
  const size_t colon = url.find(u':', at);
  if (colon == String::npos) return -1;
  const size_t slash = url.find(u'/', at);
  if (slash == String::npos || slash < colon) return -1;
  const String digits = url.substr(colon + 1, slash - colon - 1);
  // A port is plain decimal digits within the TCP range.
  if (digits.empty() || !AllCharsInSet(digits, u"0123456789")) return -1;
  // A value that fails to parse, or that is above 65535, gives -1.
  const Integer port = StrToIntDef(digits, -1);
  return (port >= 0 && port <= 65535) ? port : -1;
}

String UrlGetHttpScheme(const String& text) {
  const String lower = LowerCaseAsciiStr(text);
  if (HasAt(lower, 0, u"http:")) return text.substr(0, 5);
  if (HasAt(lower, 0, u"https:")) return text.substr(0, 6);
  return String();
}

String UrlEncode_QueryValue(const String& AValue) {
  // Converts UTF-16 to UTF-8 bytes, percent-encodes those bytes, then converts back to UTF-16;
  // e.g. "é" becomes two %-escapes, one for each of its UTF-8 bytes.
  return Utf8ToUtf16(PercentEncodeBytes(Utf16ToUtf8(AValue)));
}

}  // namespace hv
