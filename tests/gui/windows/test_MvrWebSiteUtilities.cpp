/*
 * Checks the web page fetcher helpers: choosing a fetcher class from an address's scheme,
 * extensions, trailing slashes and header lookup, parsing HTTP response headers into codes,
 * redirect targets, content facts and robots flags, turning transport states into response codes,
 * decoding raw bytes through the charset pipeline, and fetching from disk, a loopback HTTP server
 * and a fake FTP server. Classes come in families: each scheme has a Root class and a Direct class
 * that does the work, and Do__CreateObject_* builds the Direct one. The header tests share one
 * fetcher whose result address is set first, so relative Location values resolve against it and
 * each parse replaces the previous code and target.
 */
#include "gui/windows/MvrWebSiteUtilities.h"

#include "support/FakeFtpServer.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"

#include "base/UvrSysStr.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

using RC = TvrHttpResponseCode;
using H = TvrWebPageContentFetcherHelper;
using F = TvrUriInfo_StateFlags;

// ---- choosing the class ----

TEST(FetcherHelper, ClassByScheme) {
  // The HTTP root is also the default family passed to the Direct lookups below; an empty string
  // and plain words fall back to it, as the last two cases show.
  const auto http = TvrWebPageContentFetcher_HttpPaths__Root::StaticClass();
  // Each case pairs an address with its expected Root class and the Direct class that fetches;
  // schemes with no fetcher of their own, such as mailto, news, tel, telnet and market, get the
  // plain base class as Direct. A leading blank and an upper-case scheme are still recognised.
  struct Case {
    String path;
    TvrWebPageContentFetcherClass root, direct;
  } cases[] = {
      {u"https://example.com/a", http, TvrWebPageContentFetcher_HttpPaths__WinInet::StaticClass()},
      {u"www.example.com", http, TvrWebPageContentFetcher_HttpPaths__WinInet::StaticClass()},
      {u"/home/u/page.html", TvrWebPageContentFetcher_DiskPaths__Root::StaticClass(),
       TvrWebPageContentFetcher_DiskPaths____Core::StaticClass()},
      {u"file:///home/u/page.html", TvrWebPageContentFetcher_DiskPaths__Root::StaticClass(),
       TvrWebPageContentFetcher_DiskPaths____Core::StaticClass()},
      {u"FTP://host/x", TvrWebPageContentFetcher_FtpPaths__Root::StaticClass(),
       TvrWebPageContentFetcher_FtpPaths____Core::StaticClass()},
      {u" mailto:a@b.c", TvrWebPageContentFetcher_EmailPaths__Root::StaticClass(),
       TvrWebPageContentFetcher::StaticClass()},
      {u"news:comp.lang", TvrWebPageContentFetcher_UsenetPaths__Root::StaticClass(),
       TvrWebPageContentFetcher::StaticClass()},
      {u"tel:+1", TvrWebPageContentFetcher_TelPaths__Root::StaticClass(),
       TvrWebPageContentFetcher::StaticClass()},
      {u"telnet:h", TvrWebPageContentFetcher_TelnetPaths__Root::StaticClass(),
       TvrWebPageContentFetcher::StaticClass()},
      {u"market://details", TvrWebPageContentFetcher_MarketPaths__Root::StaticClass(),
       TvrWebPageContentFetcher::StaticClass()},
      {u"", http, TvrWebPageContentFetcher_HttpPaths__WinInet::StaticClass()},
      {u"just words", http, TvrWebPageContentFetcher_HttpPaths__WinInet::StaticClass()},
  };
  // Root is asked with no default and Direct with the HTTP default; the created object must report
  // the same class as the Direct lookup.
  for (const auto& c : cases) {
    EXPECT_EQ(H::Do__GetClass__Root(c.path, nullptr), c.root) << Utf16ToUtf8(c.path);
    EXPECT_EQ(H::Do__GetClass__Direct(c.path, http), c.direct) << Utf16ToUtf8(c.path);
    EXPECT_EQ(H::Do__CreateObject_NoOptions(c.path, http)->ClassType(), c.direct);
  }
  // A default class of the same family is used as given; of another family it is not.
  const auto native = TvrWebPageContentFetcher_HttpPaths__NativeOS::StaticClass();
  // NativeOS belongs to the HTTP family (its Root is the HTTP root, checked last), so it is kept
  // for an http address but replaced by the disk core class for a disk path.
  EXPECT_EQ(H::Do__GetClass__Direct(u"http://x/", native), native);
  EXPECT_EQ(H::Do__GetClass__Direct(u"/tmp/x", native),
            TvrWebPageContentFetcher_DiskPaths____Core::StaticClass());
  // A default class also steers an address without a scheme: plain words with a disk default land
  // in the disk family instead of HTTP.
  EXPECT_EQ(H::Do__GetClass__Root(u"words", TvrWebPageContentFetcher_DiskPaths____Core::StaticClass()),
            TvrWebPageContentFetcher_DiskPaths__Root::StaticClass());
  EXPECT_EQ(native->Root(), http);
}

TEST(FetcherHelper, ExtensionsSlashesAndHeaderLookup) {
  const auto http = TvrWebPageContentFetcher_HttpPaths__Root::StaticClass();
  // The extension stops before the query and keeps its letter case; a mailto address has none.
  EXPECT_EQ(H::Do__GetExt(u"http://h/a/b.php?x=1", http), u".php");
  EXPECT_EQ(H::Do__GetExt(u"/tmp/notes.TXT", nullptr), u".TXT");
  EXPECT_EQ(H::Do__GetExt(u"mailto:a@b.c", TvrWebPageContentFetcher_EmailPaths__Root::StaticClass()), u"");
  // A trailing slash is appended for HTTP and disk paths; a scheme without folders gives an empty
  // string.
  EXPECT_EQ(H::Do__ExplicitSlash(u"http://h/a", http), u"http://h/a/");
  EXPECT_EQ(H::Do__ExplicitSlash(u"/tmp/dir", nullptr), u"/tmp/dir/");
  EXPECT_EQ(H::Do__ExplicitSlash(u"mailto:a@b.c", TvrWebPageContentFetcher_EmailPaths__Root::StaticClass()),
            u"");

  TStringList list;
  // Both the "Name: value" and the "Name=value" line forms are found, and the value comes back
  // without the blank after the separator.
  list.SetText(u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX=1\r\n");
  EXPECT_EQ(H::Do__RetrieveHeader(list, u"Content-Type"), u"text/html");
  EXPECT_EQ(H::Do__RetrieveHeader(list, u"X"), u"1");
  EXPECT_EQ(H::Do__RetrieveHeader(list, u"content-type"), u"") << "exact letter case";
}

// ---- response headers ----

class HeaderParsing : public ::testing::Test {
 protected:
  // Init runs once before use; the result address is the base that relative redirect targets
  // resolve against.
  void SetUp() override {
    f.Init_OnceWithOptionsOrNot();
    f.SetCurrentResultURI(u"https://host/x/y.php");
  }
  TvrWebPageContentFetcher_HttpPaths____Core f;
};

TEST_F(HeaderParsing, StatusAndRedirectTargets) {
  // An absolute path keeps scheme and host, a relative one resolves against the folder /x/, a
  // scheme-relative one takes the https scheme of the result address, and a full address is kept
  // with its letter case.
  struct Case {
    String location, target;
  } cases[] = {
      {u"/a/b.html", u"https://host/a/b.html"},
      {u"img/c.png", u"https://host/x/img/c.png"},
      {u"//cdn/d", u"https://cdn/d"},
      {u"HTTP://other/e", u"HTTP://other/e"},
  };
  for (const auto& c : cases) {
    // Lines end in a bare LF here; each parse overwrites the code and the redirect target of the
    // previous case.
    f.ParseResponseHeaders(u"HTTP/1.1 301 Moved\nLocation: " + c.location + u"\n");
    EXPECT_EQ(f.ResponseCode(), RC::rc301);
    EXPECT_EQ(f.CurrentRedirectURI(), c.target) << Utf16ToUtf8(c.location);
  }
  // The stored header text is that of the last parse only, with its line ends turned into CRLF.
  EXPECT_EQ(f.ResponseHeadersText(), u"HTTP/1.1 301 Moved\r\nLocation: HTTP://other/e\r\n");

  // A fresh fetcher with following switched off: the lower-case location header still yields a
  // 302, but no redirect target is set and the result-redirect address stays the request's own.
  TvrWebPageContentFetcher_HttpPaths____Core noFollow;
  noFollow.SetCurrentResultURI(u"https://host/x/y.php");
  noFollow.SetAllowFollowRedirects(false);
  noFollow.ParseResponseHeaders(u"HTTP/1.1 302 Found\r\nlocation: /z");
  EXPECT_EQ(noFollow.ResponseCode(), RC::rc302);
  EXPECT_EQ(noFollow.CurrentRedirectURI(), u"");
  EXPECT_EQ(noFollow.CurrentResultRedirectURI(), u"https://host/x/y.php");

  // A status line without a number leaves the code from the last parse in place.
  f.ParseResponseHeaders(u"garbage status\r\n");
  EXPECT_EQ(f.ResponseCode(), RC::rc301) << "a status that is no number changes nothing";
}

TEST_F(HeaderParsing, ContentFactsRobotsAndCanonical) {
  // One response with every header the parser reads: type with charset, length, language, an HTTP
  // date, a download filename, robots directives and a canonical Link.
  f.ParseResponseHeaders(
      u"HTTP/1.0 200 OK\r\n"
      u"Content-Type: text/html; charset=windows-1252\r\n"
      u"Content-Length: 1234\r\n"
      u"Content-Language: de-AT\r\n"
      u"Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      u"Content-Disposition: attachment; filename=\"r.pdf\"\r\n"
      u"X-Robots-Tag: noindex, nofollow\r\n"
      u"Link: <HTTPS://Host/Canon>; rel=\"canonical\"\r\n");
  EXPECT_EQ(f.ResponseCode(), RC::rc200);
  EXPECT_EQ(f.MimeTypeOrg(), TvrxMimeType::mtText_Html);
  EXPECT_EQ(f.CharSetOrg(), TvrxCharset::csWindows1252);
  EXPECT_EQ(f.ResponseSize(), 1234);
  EXPECT_EQ(f.LanguageCodeOrg(), GetLanguageCodeFromStr(u"de-AT"));
  // The HTTP date becomes a date-time value, compared exactly.
  EXPECT_DOUBLE_EQ(f.ResponseLastModified(), EncodeDateTime(1994, 11, 6, 8, 49, 37, 0));
  // The filename from Content-Disposition is kept as an alternative name of the page.
  EXPECT_EQ(f.FCurrentAlternativeURIs, TvrDynStringArray{u"r.pdf"});
  // Each X-Robots-Tag directive sets its own override flag; noarchive was not sent, so it stays
  // clear.
  auto flags = f.StateFlags();
  EXPECT_TRUE(flags.Contains(F::uisf_Override_NoIndex__P));
  EXPECT_TRUE(flags.Contains(F::uisf_Override_NoFollow__P));
  EXPECT_FALSE(flags.Contains(F::uisf_Override_NoArchive__P));
  EXPECT_TRUE(flags.Contains(F::uisf_Override_HasCanonical__P));
  // The canonical Link becomes the redirect target, folded to lower case in full, path included.
  EXPECT_EQ(f.CurrentRedirectURI(), u"https://host/canon");

  TvrWebPageContentFetcher_HttpPaths____Core g;
  // A Link with another rel is no canonical, and a robots line addressed to a named agent still
  // applies when no agent names are configured.
  g.ParseResponseHeaders(
      u"HTTP/1.1 200 OK\r\nLink: <x>; rel=\"next\"\r\nX-Robots-Tag: otherbot: noarchive\r\n");
  EXPECT_FALSE(g.StateFlags().Contains(F::uisf_Override_HasCanonical__P));
  EXPECT_TRUE(g.StateFlags().Contains(F::uisf_Override_NoArchive__P))
      << "without settings every agent counts";
  EXPECT_EQ(g.CurrentRedirectURI(), u"");

  // With agent names configured only lines for those names count, matched without regard to case
  // (OurBot against ourbot), so the otherbot line is ignored.
  TvrWebSiteLinksFetcher_Options o;
  o.UserAgent_RobotsNames = {u"ourbot"};
  auto h = H::Do__CreateObject_WithOptions(u"http://x/", nullptr, &o);
  // The cast reaches ParseResponseHeaders, which is called on the HTTP core class throughout this
  // file.
  static_cast<TvrWebPageContentFetcher_HttpPaths____Core&>(*h).ParseResponseHeaders(
      u"HTTP/1.1 200 OK\r\nX-Robots-Tag: otherbot: noarchive\r\nX-Robots-Tag: OurBot: nosnippet\r\n");
  EXPECT_FALSE(h->StateFlags().Contains(F::uisf_Override_NoArchive__P));
  EXPECT_TRUE(h->StateFlags().Contains(F::uisf_Override_NoSnippet__P));
}

// The states give the response code; the transport's reason is kept for the user, and a request
// that came back with nothing at all is one without an answer.
TEST_F(HeaderParsing, TransportStatesBecomeResponseCodes) {
  using IF = TvrInetFailure;
  // Each case sets transport states, a failure reason and raw header text, then expects the
  // response code and the failure that is kept.
  struct Case {
    std::vector<TvrWrapInet_HeadOrGetOrPostHttp_ResState> states;
    IF failure;
    String headers;
    RC code;
    IF kept;
  } cases[] = {
      {{wi_HGP_HTTP_decompresserror, wi_HGP_HTTP_reseterror}, IF::Decompress, u"HTTP/1.1 200 OK",
       RC::rcCommErrorDecompress, IF::Decompress},
      {{wi_HGP_HTTP_connecttimeout, wi_HGP_HTTP_connecterror}, IF::TimedOut, u"", RC::rcTimeoutConnect, IF::TimedOut},
      {{wi_HGP_HTTP_connecterror}, IF::HostNotFound, u"", RC::rcCommError, IF::HostNotFound},
      {{wi_HGP_HTTP_reseterror}, IF::ConnectionBroken, u"", RC::rcCommErrorConReset, IF::ConnectionBroken},
      {{}, IF::None, u"  \r\n", RC::rcCommError, IF::NoAnswer},
      {{}, IF::None, u"HTTP/1.1 404 Not Found", RC::rc404, IF::None},
  };
  // The decompress state outranks even a 200 status line, the time-out outranks the connect error
  // sent with it, and blank text with no state is a communication error whose failure becomes
  // NoAnswer; a real status with no state passes through.
  for (const auto& c : cases) {
    TvrWebPageContentFetcher_HttpPaths____Core g;
    TvrWrapInet_HeadOrGetOrPostHttp_Result r;
    for (auto s : c.states) r.States.Include(s);
    r.Failure = c.failure;
    r.StrData = c.headers;
    g.HandleTransportResult(r, true);
    EXPECT_EQ(g.ResponseCode(), c.code) << Utf16ToUtf8(c.headers);
    EXPECT_EQ(g.Failure(), c.kept) << Utf16ToUtf8(c.headers);
  }
}

// ---- the charset pipeline ----

struct Decoded {
  // The decoded text and the charset the pipeline settled on.
  String text;
  TvrxCharset charset;
};

// Runs raw bytes through DecodeContentStream with a starting charset and MIME type; the output
// holds UTF-16 units ending in a zero, which is checked and stripped.
Decoded DecodeBytes(const std::string& bytes, TvrxCharset charset, TvrxMimeType mime,
                    const String& url = u"") {
  TvrMemoryStream raw, out, temp;
  // An empty input writes nothing, leaving an empty stream.
  if (!bytes.empty()) raw.WriteBuffer(bytes.data(), Int64(bytes.size()));
  // Rewinds so decoding starts at the first byte.
  raw.SetPosition(0);
  TvrContentType ct{mime, charset};
  // Passed by pointer so the pipeline can report the charset it actually used.
  TvrxCharset cs = charset;
  DecodeContentStream(raw, out, temp, &cs, &ct, url);
  const Char* p = static_cast<const Char*>(out.Memory());
  // The size is in bytes at two per UTF-16 unit; even empty input yields one unit, the terminator.
  size_t units = size_t(out.Size() / 2);
  EXPECT_GE(units, 1u);
  EXPECT_EQ(p[units - 1], 0) << "zero terminator";
  return {String(p, units - 1), cs};
}

TEST(CharsetPipeline, ByteOrderMarksWin) {
  using CS = TvrxCharset;
  // A UTF-8 byte order mark wins over the windows-1252 passed in, and the rest decodes as UTF-8.
  auto r = DecodeBytes(
      "\xEF\xBB\xBF"
      "caf\xC3\xA9",
      CS::csWindows1252, TvrxMimeType::mtText_Html);
  EXPECT_EQ(r.text, u"caf\u00E9");
  EXPECT_EQ(r.charset, CS::csUtf8);
  // Big-endian and little-endian UTF-16 marks give the same two characters.
  r = DecodeBytes(std::string("\xFE\xFF\x00\x41\x00\xE9", 6), CS::cs__Unknown, TvrxMimeType::mtText_Plain);
  EXPECT_EQ(r.text, u"A\u00E9");
  r = DecodeBytes(std::string("\xFF\xFE\x41\x00\xE9\x00", 6), CS::cs__Unknown, TvrxMimeType::mtText_Plain);
  EXPECT_EQ(r.text, u"A\u00E9");
  // A little-endian UTF-32 mark; a character outside the basic plane ends up as a surrogate pair
  // in the String.
  r = DecodeBytes(std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00\x00\xF6\x01\x00", 12), CS::cs__Unknown,
                  TvrxMimeType::mtText_Plain);
  EXPECT_EQ(r.text, u"A\U0001F600");
  EXPECT_EQ(r.charset, CS::csUtf32);
  // The big-endian UTF-32 mark is recognised as well.
  r = DecodeBytes(std::string("\x00\x00\xFE\xFF\x00\x00\x00\x42", 8), CS::cs__Unknown,
                  TvrxMimeType::mtText_Plain);
  EXPECT_EQ(r.text, u"B");
}

TEST(CharsetPipeline, DeclarationsInsideTheDocument) {
  using CS = TvrxCharset;
  const std::string meta =
      "<html><head><meta charset=\"windows-1252\"></head><body>caf\xE9 \x80</body></html>";
  // With no charset given, the meta charset is followed; the byte 0x80 turns into the euro sign
  // only under windows-1252, so finding it shows the meta was obeyed.
  auto r = DecodeBytes(meta, CS::cs__Unknown, TvrxMimeType::mtText_Html, u"http://h/page.html");
  EXPECT_EQ(r.charset, CS::csWindows1252);
  EXPECT_NE(r.text.find(u"caf\u00E9 \u20AC"), String::npos) << Utf16ToUtf8(r.text);

  // The http-equiv form is found with upper-case attribute names, even with no MIME type known.
  const std::string equiv =
      "<head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\"></head>\xB1";
  r = DecodeBytes(equiv, CS::cs__Unknown, TvrxMimeType::mt__None, u"");
  EXPECT_EQ(r.charset, CS::csIso8859_2);
  EXPECT_EQ(r.text.back(), u'\u0105');

  // An XML declaration's encoding is followed for an XML type.
  const std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>";
  r = DecodeBytes(xml, CS::cs__Unknown, TvrxMimeType::mtText_Xml, u"");
  EXPECT_EQ(r.charset, CS::csIso8859_1);
  EXPECT_NE(r.text.find(u"\u00E9"), String::npos);

  // A declaration after the body starts, a header's charset, a UTF-16 claim without a mark, and
  // a document type outside the page list are not followed.
  r = DecodeBytes("<body><meta charset=\"windows-1252\">\xC3\xA9", CS::cs__Unknown,
                  TvrxMimeType::mtText_Html);
  // The meta sits inside body, so it is ignored and the bytes decode as UTF-8.
  EXPECT_EQ(r.charset, CS::csUtf8);
  // A charset passed in by the caller wins over the meta.
  r = DecodeBytes("<meta charset=\"windows-1252\">\xC3\xA9", CS::csUtf8, TvrxMimeType::mtText_Html);
  EXPECT_EQ(r.text.back(), u'\u00E9') << "the header's charset is decided";
  // A meta claiming UTF-16 over bytes without a mark is ignored, so the text decodes unchanged as
  // UTF-8.
  r = DecodeBytes("<meta charset=\"utf-16\">ab", CS::cs__Unknown, TvrxMimeType::mtText_Html);
  EXPECT_EQ(r.charset, CS::csUtf8);
  EXPECT_EQ(r.text, u"<meta charset=\"utf-16\">ab");
  // A plain-text type at a .txt address is not scanned for declarations.
  r = DecodeBytes("<meta charset=\"windows-1252\">\xC3\xA9", CS::cs__Unknown, TvrxMimeType::mtText_Plain,
                  u"http://h/notes.txt");
  EXPECT_EQ(r.charset, CS::csUtf8);
}

TEST(CharsetPipeline, DefaultsByType) {
  using CS = TvrxCharset;
  // With no mark and no declaration the pipeline guesses: ASCII interleaved with zeros is UTF-16,
  // bytes that form no valid UTF-8 fall to ISO-8859-1, and empty input gives empty text.
  auto r = DecodeBytes(std::string("a\0b\0c\0d\0", 8), CS::cs__Unknown, TvrxMimeType::mt__Unknown_Binary);
  EXPECT_EQ(r.charset, CS::csUtf16) << "ASCII interleaved with zeros";
  EXPECT_EQ(r.text, u"abcd");
  r = DecodeBytes("\xE9t\xE9", CS::cs__Unknown, TvrxMimeType::mt__Unknown_Binary);
  EXPECT_EQ(r.charset, CS::csIso8859_1);
  EXPECT_EQ(r.text, u"\u00E9t\u00E9");
  r = DecodeBytes("", CS::cs__Unknown, TvrxMimeType::mtText_Html);
  EXPECT_EQ(r.text, u"");
}

// ---- disk ----

TEST(DiskFetcher, FoldersFilesAndMissingPaths) {
  // Scratch layout: a folder holding index.htm and other.html, and a three-byte file with a zero
  // byte in the middle.
  test::ScratchDir dir;
  ForceFolders(dir / u"site");
  std::ofstream(dir.Path() / "site" / "index.htm") << "x";
  std::ofstream(dir.Path() / "site" / "other.html") << "y";
  std::ofstream(dir.Path() / "page.txt", std::ios::binary) << std::string("a\0b", 3);

  // Asking about a folder gives 200, an HTML type, and only index.htm as the alternative name, so
  // other.html is not picked.
  auto f = H::Do__CreateObject_NoOptions(dir / u"site", nullptr);
  f->InfoRequest(dir / u"site");
  EXPECT_EQ(f->ResponseCode(), RC::rc200);
  EXPECT_EQ(f->MimeTypeOrg(), TvrxMimeType::mtText_Html);
  EXPECT_EQ(f->FCurrentAlternativeURIs, TvrDynStringArray{u"index.htm"});
  // InfoRequest marks the fetcher as having made an info request.
  EXPECT_TRUE(f->StateFlags().Contains(F::uisf_Status_RequestInfo_P));

  String content;
  GetWebPageContentStr(u"file://" + (dir / u"page.txt"), content);
  EXPECT_EQ(content, u"a b") << "an embedded zero becomes a blank";
  auto g = H::Do__CreateObject_NoOptions(dir / u"page.txt", nullptr);
  EXPECT_EQ(g->FullRequestGetStr(dir / u"page.txt"), u"a b");
  EXPECT_EQ(g->ResponseCode(), RC::rc200);
  // The size is the file's byte count, and a last-modified time is filled in.
  EXPECT_EQ(g->ResponseSize(), 3);
  EXPECT_GT(g->ResponseLastModified(), 1.0);

  // A missing file gives empty text, 404, and a null char pointer.
  EXPECT_EQ(g->FullRequestGetStr(dir / u"missing.txt"), u"");
  EXPECT_EQ(g->ResponseCode(), RC::rc404);
  EXPECT_EQ(g->FullRequestGetCharPtr(dir / u"missing.txt"), nullptr);

  // The mailto Direct class is the base fetcher, which makes no request.
  std::unique_ptr<TvrWebPageContentFetcher> mail = H::Do__CreateObject_NoOptions(u"mailto:a@b.c", nullptr);
  EXPECT_EQ(mail->FullRequestGetStr(u"mailto:a@b.c"), u"");
  EXPECT_EQ(mail->ResponseCode(), RC::rcNoRequest);
}

// ---- HTTP through the fetcher ----

TEST(HttpFetcher, GetWebPageContentStrDecodesAndReportsHeaders) {
  // The header gives no charset and the body declares windows-1252 only in a meta, so the accented
  // letter shows only if the meta is followed.
  std::string body = "<html><head><meta charset=\"windows-1252\"></head><body>caf\xE9</body></html>";
  test::TestHttpServer server({"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body});
  TStringList headers;
  String content;
  // The fragment #top is not sent, as the request line below shows, and the agent string goes into
  // User-Agent.
  GetWebPageContentStr(Utf8ToUtf16(server.Url("/p.html#top")), &headers, u"Agent/1", content, 1000);
  EXPECT_NE(content.find(u"caf\u00E9"), String::npos);
  // The returned header list uses ':' as its separator and holds three entries for this response.
  EXPECT_EQ(headers.NameValueSeparator(), u':');
  EXPECT_EQ(headers.Count(), 3);
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].substr(0, 20), "GET /p.html HTTP/1.1");
  EXPECT_NE(reqs[0].find("\r\nUser-Agent: Agent/1\r\n"), std::string::npos);

  TvrWebPageContentFetcher_HttpPaths__WinInet w;
  w.Init_OnceWithOptionsOrNot();
  w.SetTimeOutRequest_Connect(1000);
  w.SetTimeOutRequest_ContentRead(1000);
  // MakeCallOptions derives transport options: HTTPS in any letter case sets Secure, the time-outs
  // are copied, and the proxy port defaults to 8080.
  auto o = w.MakeCallOptions(u"HTTPS://h/a");
  EXPECT_TRUE(o.Secure);
  EXPECT_EQ(o.TimeOut_Connect, 1000);
  EXPECT_EQ(o.TimeOut_ContentRead, 1000);
  EXPECT_EQ(o.ProxyPort, 8080);
  // A connect time-out of 0 becomes -1 in the options.
  w.SetTimeOutRequest_Connect(0);
  EXPECT_EQ(w.MakeCallOptions(u"http://h/").TimeOut_Connect, -1);

  TvrWebPageContentFetcher_HttpPaths__WinInet post;
  post.Init_OnceWithOptionsOrNot();
  // The POST goes to the same server and comes back with 200 as well.
  post.FullRequestPostStr(Utf8ToUtf16(server.Url("/form")), u"a=1", false);
  EXPECT_EQ(server.Requests().back().substr(0, 10), "POST /form");
  EXPECT_EQ(post.ResponseCode(), RC::rc200);
}

TEST(HttpFetcher, HeadAndFailures) {
  // The server answers the first request with a 404 and resets the second connection.
  test::TestHttpServer server({"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", "RESET"});
  TvrWebPageContentFetcher_HttpPaths__WinInet f;
  f.Init_OnceWithOptionsOrNot();
  f.InfoRequest(Utf8ToUtf16(server.Url("/gone")));
  EXPECT_EQ(f.ResponseCode(), RC::rc404);
  // ResponseText is the standard text for the code.
  EXPECT_EQ(f.ResponseText(), GetTextOfHttpNumber(404));
  EXPECT_TRUE(f.StateFlags().Contains(F::uisf_Status_RequestInfo_P));
  // A reset gives empty text and the code rcCommErrorConReset.
  EXPECT_EQ(f.FullRequestGetStr(Utf8ToUtf16(server.Url("/r"))), u"");
  EXPECT_EQ(f.ResponseCode(), RC::rcCommErrorConReset);
}

// A HEAD to a server that takes the request and never answers ends at the read time-out, not when
// the server lets the connection go (here after its 5 s receive limit, which would show as a
// communication error instead of a time-out).
TEST(HttpFetcher, HeadToAServerThatNeverAnswersEndsAtTheReadTimeOut) {
  // The server reads the whole request header, then waits for the client to hang up without ever
  // answering.
  test::LoopbackServer server([](test::TestConn& c) {
    if (c.ReadUntil("\r\n\r\n").empty()) return;
    char byte;
    ::recv(c.Fd(), &byte, 1, 0);  // until the client hangs up
  });
  TvrWebPageContentFetcher_HttpPaths__WinInet f;
  f.Init_OnceWithOptionsOrNot();
  f.SetTimeOutRequest_ContentRead(1000);
  f.InfoRequest(u"http://127.0.0.1:" + Utf8ToUtf16(std::to_string(server.Port())) + u"/silent");
  // The read time-out that ended the request is reported as rcTimeoutConnect.
  EXPECT_EQ(f.ResponseCode(), RC::rcTimeoutConnect);
}

// ---- FTP through the fetcher ----

TEST(FtpFetcher, ExistenceByListing) {
  // Two files in /pub; existence is decided by listing the folder.
  test::FakeFtpServer server;
  server.AddFile("/pub", "file.zip");
  server.AddFile("/pub", "other file.zip");
  const String root = u"ftp://127.0.0.1:" + Utf8ToUtf16(std::to_string(server.Port()));
  TvrWebPageContentFetcher_FtpPaths____Core f;
  f.Init_OnceWithOptionsOrNot();
  // Query and fragment are dropped before the name is looked up.
  f.InfoRequest(root + u"/pub/file.zip?x#y");
  EXPECT_EQ(f.ResponseCode(), RC::rc200);
  f.InfoRequest(root + u"/pub/zip");
  EXPECT_EQ(f.ResponseCode(), RC::rc404) << "a name that only ends a listed name";
  f.InfoRequest(root + u"/nothere/file.zip");
  EXPECT_EQ(f.ResponseCode(), RC::rc404) << "a missing folder";

  // A name with a blank is found; the full request gives 200 with empty text and an empty raw
  // stream, and both listed names become alternatives.
  EXPECT_EQ(f.FullRequestGetStr(root + u"/pub/other file.zip"), u"");
  EXPECT_EQ(f.ResponseCode(), RC::rc200);
  EXPECT_EQ(f.FCurrentAlternativeURIs.size(), 2u);
  EXPECT_EQ(f.ContentStreamRaw().Size(), 0);

  // The port of a listener that closes at the end of the block, so nothing answers there
  // afterwards.
  uint16_t closed;
  {
    test::TestListener l;
    closed = l.Port();
  }
  // The old value shows that a failed fetch clears the content without throwing.
  String content = u"stale";
  EXPECT_NO_THROW(
      GetWebPageContentStr(u"ftp://127.0.0.1:" + Utf8ToUtf16(std::to_string(closed)) + u"/a", content));
  EXPECT_EQ(content, u"");
  // InfoRequest to the closed port gives rcCommError.
  TvrWebPageContentFetcher_FtpPaths____Core g;
  g.InfoRequest(u"ftp://127.0.0.1:" + Utf8ToUtf16(std::to_string(closed)) + u"/a");
  EXPECT_EQ(g.ResponseCode(), RC::rcCommError);
}

}  // namespace
}  // namespace hv
