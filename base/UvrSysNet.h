#pragma once
// Pure text helpers of the web side: the request outcome and its status number and display text,
// the Content-Type header, the extensions that count as web pages, and URL tests and splitters.
// Nothing here touches the network or the disk. The crawler data model is declared in
// UvrSysNetUriInfo.h, included here.

#include "base/UvrSysDeclars.h"
#include "base/UvrSysNetDeclars.h"
#include "base/UvrSysNetUriInfo.h"
#include "base/UvrSysStrXPALTables.h"

namespace hv {

// ---- Request outcomes ----

// -2 and every number that no member carries give rcUnknownResult.
TvrHttpResponseCode GetHttpResponseCodeFromNumber(Integer number);
// Own outcomes are -17..-1, rcVirtualItem is 0, the others carry the number of their name.
Integer GetNumberOfHttpResponseCode(TvrHttpResponseCode code);
// The reason phrase of an HTTP status (exactly as shown to users, trailing blanks included), the
// member name of an own outcome, "" for 999 and "rcUnknownResult" for any other number.
String GetTextOfHttpNumber(Integer number);
String GetTextOfHttpResponseCode(TvrHttpResponseCode code);

// ---- Content type ----

// The file extensions (lower case, with dot) whose documents are web pages.
const TvrDynStringArray& PageExtensionsArr();
void InitOnce_PageExtensionsArr();

// "text/html; charset=UTF-8" -> mtText_Html, csUtf8. The charset value is taken as it stands.
TvrContentType GetContentTypeFromStr(const String& text);

// ---- URL tests (letters compare without regard to case) ----

// "http://x", "https://x"; with allowWww also "www.xy" (a "www." after the scheme must meet the
// same rule). Leading blanks and control characters are skipped.
bool UrlIsHttp(const String& text, bool allowWww);
bool UrlIsFtp(const String& text);
// Any address a reader would click on: www. (with allowWww), //host, news:, http(s), ftp(s),
// telnet and gopher; at least one character must follow the head.
bool UrlIsWebLink(const String& text, bool allowWww);
// A UNC path, a file:// address, a drive path ("C:\x") or an absolute "/path".
bool UrlIsDiskPath(const String& text);

// ---- URL parts (1-based positions; results keep the case of the input) ----

// Scheme, host and port: "http://host:8/a/b" -> "http://host:8" (+ "/" when slashedIfPath).
String UrlGetRoot(const String& url, bool requireScheme, bool slashedIfPath, bool slashedIfNoPath);
// The address up to and including the last "/" of its path; the whole address when it already
// names a folder; "" when no "/" follows the host.
String UrlGetDir(const String& url, bool onlySlashEndsDir);
// The folder of an address or path with its separator; a last segment without "." counts as a
// folder and gets defaultSep when the text has no separator of its own.
String UrlGetDir_Slashed(const String& urlOrPath, Char defaultSep);
String UrlIncludeTrailingSlash(const String& text, bool acceptBackslash);
// Trimmed and cut at the first "?", "#" and "@".
String UrlStripQueryFragment(const String& text);
String UrlGetFileName(const String& text);
String UrlGetFileNameExt(const String& text);
// The extension (with dot) of the document the address names; "" when it names none.
String UrlGetDocExt(const String& url);
String UrlGetPathExt(const String& text);
String UrlGetExt(const String& text);
// "*" + the document extension, or "/" when there is none.
String UrlGetExtPattern(const String& url);
// The explicit port of an http(s) address that has a path; -1 otherwise.
Integer UrlGetPort(const String& url);
// "http:" or "https:" as written, or "".
String UrlGetHttpScheme(const String& text);

// A query value percent-encoded as UTF-8: only letters, digits and "-._~" stay as they are.
String UrlEncode_QueryValue(const String& AValue);

}  // namespace hv
