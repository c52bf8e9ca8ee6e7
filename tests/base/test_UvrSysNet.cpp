/*
 * Tests the HTTP response code table, content-type header parsing, the page extension list and the
 * URL helpers. The code tests check that enum members and numbers map both ways, that unknown
 * numbers fall back to rcUnknownResult and that each HTTP status has a distinct phrase. The URL
 * tests are tables of inputs with the expected result of each predicate or part extractor, so a
 * single row shows how the helpers differ on the same text.
 */
#include "base/UvrSysNet.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

using enum TvrHttpResponseCode;

TEST(HttpResponseCode, NumbersAndMembers) {
  // Every member is found again by its number, and no two members share a number.
  std::set<Integer> seen;
  // Walks every enum value by index, so HttpResponseCodeCount must equal the number of members for
  // the round trip to cover them all.
  for (int i = 0; i < HttpResponseCodeCount; ++i) {
    const auto code = static_cast<TvrHttpResponseCode>(i);
    const Integer n = GetNumberOfHttpResponseCode(code);
    EXPECT_TRUE(seen.insert(n).second) << n;
    EXPECT_EQ(GetHttpResponseCodeFromNumber(n), code) << n;
  }
  // Members outside HTTP have zero or negative numbers; rc999 is the highest.
  const struct {
    TvrHttpResponseCode code;
    Integer number;
  } cases[] = {{rcDeveloperDebug, -17},
               {rcTimeoutConnect, -5},
               {rcUnknownResult, -2},
               {rcNoRequest, -1},
               {rcVirtualItem, 0},
               {rc100, 100},
               {rc226, 226},
               {rc300, 300},
               {rc417, 417},
               {rc420, 420},
               {rc451, 451},
               {rc511, 511},
               {rc999, 999}};
  for (const auto& c : cases) EXPECT_EQ(GetNumberOfHttpResponseCode(c.code), c.number);
  // 418 and 425 lie inside the HTTP range but have no member, so they map to rcUnknownResult like
  // out-of-range numbers.
  for (Integer unknown : {418, 209, 299, -18, 1000, 425})
    EXPECT_EQ(GetHttpResponseCodeFromNumber(unknown), rcUnknownResult) << unknown;
}

TEST(HttpResponseCode, Texts) {
  const struct {
    Integer number;
    const char16_t* text;
  } cases[] = {
      {0, u"rcVirtualItem"},
      {-17, u"rcDeveloperDebug"},
      {-5, u"rcTimeoutConnect"},
      {-1, u"rcNoRequest"},
      {-2, u"rcUnknownResult"},
      {418, u"rcUnknownResult"},
      {999, u""},
      {200, u"OK"},
      {203, u"Non-Authoritative Information"},
      {302, u"Moved Temporarily (Found)"},
      {414, u"Request-URI Too Long"},
      {424, u"Failed Dependency "},
      {450, u"Blocked by Windows Parental Controls"},
      {503, u"Service Temporarily Unavailable"},
      {506, u"Variant Also Negotiates "},
      {511, u"Network Authentication Required"},
  };
  // Non-HTTP members and unknown numbers return a member name as text, rc999 an empty string, and
  // phrases are compared exactly as stored, trailing spaces included.
  for (const auto& c : cases) EXPECT_EQ(GetTextOfHttpNumber(c.number), c.text) << c.number;
  EXPECT_EQ(GetTextOfHttpResponseCode(rc999), u"");
  EXPECT_EQ(GetTextOfHttpResponseCode(rcNoRequest), u"rcNoRequest");
  EXPECT_EQ(GetTextOfHttpResponseCode(rc404), u"Not Found");
  // Every HTTP status has its own phrase.
  std::set<String> phrases;
  // The loop stops before rc999, whose text is empty, and relies on the HTTP members being
  // consecutive from rc100.
  for (int i = static_cast<int>(rc100); i < static_cast<int>(rc999); ++i) {
    const String text = GetTextOfHttpResponseCode(static_cast<TvrHttpResponseCode>(i));
    EXPECT_TRUE(phrases.insert(text).second) << Utf16ToUtf8(text);
    EXPECT_NE(text, u"rcUnknownResult");
  }
}

TEST(ContentType, HeaderValues) {
  using enum TvrxMimeType;
  using enum TvrxCharset;
  const struct {
    const char16_t* header;
    TvrContentType expected;
  } cases[] = {
      {u"Text/HTML; Charset=UTF-8", {mtText_Html, csUtf8}},
      {u"text/plain", {mtText_Plain, cs__Unknown}},
      {u"  text/css;charset=ISO-8859-1;format=flowed", {mtText_Css, csIso8859_1}},
      {u"text/xml; format=x; charset=windows-1251", {mtText_Xml, csWindows1251}},
      {u"charset=koi8-r", {mt__Unknown, csKoi8_r}},
      {u"", {mt__None, cs__Unknown}},
  };
  // Type and charset names match regardless of case, leading spaces are skipped and the charset
  // may follow other parameters; an empty header gives mt__None, a header with only a charset
  // gives mt__Unknown.
  for (const auto& c : cases) EXPECT_EQ(GetContentTypeFromStr(c.header), c.expected) << Utf16ToUtf8(c.header);
}

TEST(ContentType, PageExtensionList) {
  InitOnce_PageExtensionsArr();
  const TvrDynStringArray& list = PageExtensionsArr();
  // The checks pin the size, three positions and that no extension appears twice.
  ASSERT_EQ(list.size(), 47u);
  EXPECT_EQ(list.front(), u".htm");
  EXPECT_EQ(list[42], u".txt");
  EXPECT_EQ(list.back(), u".form");
  EXPECT_EQ(std::set<String>(list.begin(), list.end()).size(), list.size());
}

TEST(UrlTests, Predicates) {
  const struct {
    const char16_t* text;
    bool http, httpWww, webLink, webLinkWww, ftp, disk;
  } cases[] = {
      // text                     http   +www   link   +www   ftp    disk
      {u"http://x", true, true, true, true, false, false},
      {u"  \tHTTPS://host/a", true, true, true, true, false, false},
      {u"http://", false, false, false, false, false, false},
      {u"http://www.", false, false, true, true, false, false},
      {u"http://www.ab", true, true, true, true, false, false},
      {u"http://www..ab", false, false, true, true, false, false},
      {u"www.x", false, false, false, true, false, false},
      {u"www.xy", false, true, false, true, false, false},
      {u"www.", false, false, false, false, false, false},
      {u"//host", false, false, true, true, false, false},
      {u"//-host", false, false, false, false, false, false},
      {u"news:comp", false, false, true, true, false, false},
      {u"FTP://h/f", false, false, true, true, true, false},
      {u"ftps://h/f", false, false, true, true, false, false},
      {u"gopher://h", false, false, true, true, false, false},
      {u"C:\\x", false, false, false, false, false, true},
      {u"C:/x", false, false, false, false, false, false},
      {u"\\\\server\\share", false, false, false, false, false, true},
      {u" FILE:///tmp/a.txt", false, false, false, false, false, true},
      {u"/home/u/a.htm", false, false, false, false, false, true},
      {u"relative/a.htm", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(UrlIsHttp(c.text, false), c.http);
    EXPECT_EQ(UrlIsHttp(c.text, true), c.httpWww);
    EXPECT_EQ(UrlIsWebLink(c.text, false), c.webLink);
    EXPECT_EQ(UrlIsWebLink(c.text, true), c.webLinkWww);
    EXPECT_EQ(UrlIsFtp(c.text), c.ftp);
    EXPECT_EQ(UrlIsDiskPath(c.text), c.disk);
  }
}

TEST(UrlParts, Port) {
  const struct {
    const char16_t* url;
    Integer port;
  } cases[] = {
      {u"http://host:8080/x", 8080}, {u"HTTPS://host:443/", 443}, {u"http://host:8080", -1},
      {u"https://host/x:1", -1},     {u"http://host/x", -1},      {u"http://host:/x", -1},
      {u"http://host:80a/x", -1},    {u"http://host:99999/", -1}, {u"http://host:-1/", -1},
      {u"ftp://host:21/x", -1},      {u"host:80/x", -1},
  };
  // A port comes back only for http or https, with digits after a colon in the host followed by a
  // slash; a missing slash, bad digits, 99999, -1 or another scheme give -1.
  for (const auto& c : cases) EXPECT_EQ(UrlGetPort(c.url), c.port) << Utf16ToUtf8(c.url);
}

TEST(UrlParts, Extensions) {
  const struct {
    const char16_t* url;
    const char16_t *docExt, *pattern, *ext;
  } cases[] = {
      // url                             UrlGetDocExt  UrlGetExtPattern  UrlGetExt
      {u"https://host/a/b.php?x=1.2", u".php", u"*.php", u".php"},
      {u"https://host/", u"", u"/", u""},
      {u"https://host.com", u"", u"/", u""},
      {u"http://h/a.b/c", u"", u"/", u""},
      {u"http://h/x.HTML#a.b", u".HTML", u"*.HTML", u".HTML"},
      {u"http://h/mail@x.org", u"", u"/", u""},
      {u"host/page.asp", u".asp", u"*.asp", u".asp"},
      {u"ftp://h/d.x/f.zip", u".zip", u"*.zip", u".zip"},
      {u"C:\\dir.d\\file", u"", u"/", u""},
      {u"/home/u/notes.txt", u".txt", u"*.txt", u".txt"},
      {u"page.htm", u"", u"/", u".htm"},
  };
  // The query and fragment are dropped before the extension is sought, and a dot in a folder, in
  // the host or after an @ gives none. UrlGetExtPattern returns '*' plus the extension, or '/'
  // when there is none, and a bare page.htm has no document extension, yet UrlGetExt still returns
  // .htm.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.url));
    EXPECT_EQ(UrlGetDocExt(c.url), c.docExt);
    EXPECT_EQ(UrlGetExtPattern(c.url), c.pattern);
    EXPECT_EQ(UrlGetExt(c.url), c.ext);
  }
  // UrlGetPathExt reads after the last dot of the last segment and keeps any query.
  EXPECT_EQ(UrlGetPathExt(u"a.b/c"), u"");
  EXPECT_EQ(UrlGetPathExt(u"a/b.c?d"), u".c?d");
}

TEST(UrlParts, RootsAndFolders) {
  // The third flag keeps the slash that starts the path, and the fourth appends one when the host
  // is followed by no slash.
  EXPECT_EQ(UrlGetRoot(u"http://Host:8/a/b", true, false, false), u"http://Host:8");
  EXPECT_EQ(UrlGetRoot(u"http://Host:8/a/b", true, true, false), u"http://Host:8/");
  // A "/" inside the query or fragment is no path: the host ends at "?" or "#".
  EXPECT_EQ(UrlGetRoot(u"https://h?q=/x", true, true, true), u"https://h/");
  EXPECT_EQ(UrlGetRoot(u"https://h?q=/x", true, true, false), u"https://h");
  EXPECT_EQ(UrlGetRoot(u"https://h#f?x", true, false, false), u"https://h");
  EXPECT_EQ(UrlGetRoot(u"ftp://h", true, false, true), u"ftp://h/");
  EXPECT_EQ(UrlGetRoot(u"//h/x", true, false, false), u"//h");
  // With the first flag set a path without a host has no root; with it cleared the first path
  // segment is returned.
  EXPECT_EQ(UrlGetRoot(u"/a/b", true, false, false), u"");
  EXPECT_EQ(UrlGetRoot(u"/a/b", false, false, false), u"/a");

  const struct {
    const char16_t* url;
    const char16_t *dirSlashOnly, *dirNoDotIsDir;
  } dirs[] = {
      {u"http://h/a/b.htm?x=1", u"http://h/a/", u"http://h/a/"},
      {u"http://h/a/b", u"http://h/a/", u"http://h/a/b"},
      {u"http://h/a/?q=1/2", u"http://h/a/?q=1/2", u"http://h/a/?q=1/2"},
      {u"http://h", u"", u""},
      {u"C:\\dir\\f.txt", u"C:\\dir\\", u"C:\\dir\\"},
      {u"\\\\srv\\share\\f.txt", u"\\\\srv\\share\\", u"\\\\srv\\share\\"},
  };
  // With true only the text up to the last slash is the folder; with false a last segment without
  // a dot counts as a folder too. A query after the last path slash is kept as it is, and a bare
  // host gives an empty result.
  for (const auto& c : dirs) {
    SCOPED_TRACE(Utf16ToUtf8(c.url));
    EXPECT_EQ(UrlGetDir(c.url, true), c.dirSlashOnly);
    EXPECT_EQ(UrlGetDir(c.url, false), c.dirNoDotIsDir);
  }

  const struct {
    const char16_t *in, *out;
  } slashed[] = {
      {u" http://h/a/b.htm?x ", u"http://h/a/"},
      {u"http://h/a/", u"http://h/a/"},
      {u"http://host.com", u"http://host.com/"},
      {u"http://h/a/b", u"http://h/a/b/"},
      {u"C:\\dir\\f.txt", u"C:\\dir\\"},
      {u"C:\\dir", u"C:\\dir\\"},
      {u"folder", u"folder/"},
      {u"", u""},
  };
  // The text is trimmed, a last segment with a dot is dropped and the given slash is appended,
  // while backslash paths get a backslash.
  for (const auto& c : slashed) EXPECT_EQ(UrlGetDir_Slashed(c.in, u'/'), c.out) << Utf16ToUtf8(c.in);
  EXPECT_EQ(UrlGetDir_Slashed(u"folder", u'\\'), u"folder\\");

  // The flag decides whether a backslash counts as a trailing slash; otherwise a slash is added
  // after it, and an empty text becomes '/'.
  EXPECT_EQ(UrlIncludeTrailingSlash(u"a\\", true), u"a\\");
  EXPECT_EQ(UrlIncludeTrailingSlash(u"a\\", false), u"a\\/");
  EXPECT_EQ(UrlIncludeTrailingSlash(u"", false), u"/");
}

TEST(UrlParts, FileNamesAndSchemes) {
  const struct {
    const char16_t *text, *name, *ext;
  } cases[] = {
      {u" http://h/dir/Page.HTM?x=a.b#c ", u"Page.HTM", u".HTM"},
      {u"https://www.h.com", u"", u""},
      {u"www.h.com", u"", u""},
      {u"http://h/dir/", u"", u""},
      {u"dir\\file.tar.gz", u"file.tar.gz", u".gz"},
      {u"readme", u"readme", u""},
      {u"a.b/readme", u"readme", u""},
  };
  // A host alone or a path ending in a slash has no file name; the extension is only the part
  // after the last dot, and a dot in a folder does not count.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(UrlGetFileName(c.text), c.name);
    EXPECT_EQ(UrlGetFileNameExt(c.text), c.ext);
  }
  EXPECT_EQ(UrlStripQueryFragment(u" a/b#c?d "), u"a/b");
  // An '@' ends the text as well, so only the part before it remains.
  EXPECT_EQ(UrlStripQueryFragment(u"ftp://user@h/x"), u"ftp://user");
  // Only an http or https scheme is returned, with its colon and original case, whether or not
  // slashes follow.
  EXPECT_EQ(UrlGetHttpScheme(u"HTTP://x"), u"HTTP:");
  EXPECT_EQ(UrlGetHttpScheme(u"https:x"), u"https:");
  EXPECT_EQ(UrlGetHttpScheme(u"ftp://x"), u"");
}

TEST(UvrSysNet, QueryValuesArePercentEncodedAsUtf8) {
  // Unreserved characters stay, while everything else, space and '+' included, becomes %XX for
  // each of its UTF-8 bytes, so a character outside the BMP turns into four escapes.
  EXPECT_EQ(UrlEncode_QueryValue(u"Az09-._~ /?&=#%+\u00C4\u20AC\U0001F600"),
            u"Az09-._~%20%2F%3F%26%3D%23%25%2B%C3%84%E2%82%AC%F0%9F%98%80");
}

}  // namespace
}  // namespace hv
