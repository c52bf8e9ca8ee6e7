/*
 * Fetches a page, file or FTP listing for a URI through fetcher classes that share one base. Each
 * class has a static info record with its name, its scheme root class and a creator.
 * TvrWebPageContentFetcherHelper picks a root from the path's form, maps it to a concrete class,
 * creates it and applies options. A request first runs the base method, which records the URI and
 * a state flag and empties the stream to fill. The subclass then fills the raw stream and the
 * FOverride_* results. DecodeRawToText turns the raw bytes into a zero-terminated UTF-16 text
 * stream, which TextStreamStr reads back as a String.
 */
#include "gui/windows/MvrWebSiteUtilities.h"

#include "base/CvrDocumentParserSGML.h"
#include "base/CvrDocumentParserSGMLUtils.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "gui/windows/UvrIndyWrappers.h"
#include "platform/os/Files.h"
#include "platform/rtl/Utf.h"

#include <charconv>
#include <cstring>

namespace hv {

// ---- class values ----------------------------------------------------------------------------------

#define HV_FETCHER_CLASS_INFO(Class, RootClass, Creator)                                                     \
  TvrWebPageContentFetcherClass Class::StaticClass() {                                                       \
    static const TvrWebPageContentFetcherClassInfo info{u"" #Class, [] { return RootClass::StaticClass(); }, \
                                                        Creator};                                            \
    return &info;                                                                                            \
  }
// Wraps make_unique of the class in a lambda that returns it as a unique_ptr to the base, the
// creator type every info record stores.
#define HV_CREATOR(Class) [] { return std::unique_ptr<TvrWebPageContentFetcher>(std::make_unique<Class>()); }

// The parent's info names the parent itself as its root, so Root() on it returns the same pointer.
TvrWebPageContentFetcherClass TvrWebPageContentFetcherParent::StaticClass() {
  static const TvrWebPageContentFetcherClassInfo info{
      u"TvrWebPageContentFetcherParent", [] { return TvrWebPageContentFetcherParent::StaticClass(); },
      [] { return std::unique_ptr<TvrWebPageContentFetcher>(std::make_unique<TvrWebPageContentFetcher>()); }};
  return &info;
}

// The base fetcher is its own root, as each class made with HV_SCHEME_ROOT_INFO below is;
// IsRootClass depends on this self-reference.
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher, TvrWebPageContentFetcher,
                      HV_CREATOR(TvrWebPageContentFetcher))
#define HV_SCHEME_ROOT_INFO(Class) HV_FETCHER_CLASS_INFO(Class, Class, HV_CREATOR(Class))
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_EmailPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_UsenetPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_TelnetPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_TelPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_SMSPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_CallToPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_GEOPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_MarketPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_HttpPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_DiskPaths__Root)
HV_SCHEME_ROOT_INFO(TvrWebPageContentFetcher_FtpPaths__Root)
#undef HV_SCHEME_ROOT_INFO
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher_HttpPaths____Core, TvrWebPageContentFetcher_HttpPaths__Root,
                      HV_CREATOR(TvrWebPageContentFetcher_HttpPaths____Core))
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher_HttpPaths__NativeOS, TvrWebPageContentFetcher_HttpPaths__Root,
                      HV_CREATOR(TvrWebPageContentFetcher_HttpPaths__NativeOS))
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher_HttpPaths__WinInet, TvrWebPageContentFetcher_HttpPaths__Root,
                      HV_CREATOR(TvrWebPageContentFetcher_HttpPaths__WinInet))
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher_DiskPaths____Core, TvrWebPageContentFetcher_DiskPaths__Root,
                      HV_CREATOR(TvrWebPageContentFetcher_DiskPaths____Core))
HV_FETCHER_CLASS_INFO(TvrWebPageContentFetcher_FtpPaths____Core, TvrWebPageContentFetcher_FtpPaths__Root,
                      HV_CREATOR(TvrWebPageContentFetcher_FtpPaths____Core))
#undef HV_FETCHER_CLASS_INFO
#undef HV_CREATOR

namespace {

// A class is a root when its info's Root() returns the class itself; nullptr is never a root.
bool IsRootClass(TvrWebPageContentFetcherClass c) { return c && c->Root() == c; }

// Units above 127 become '?', which makes from_chars fail on them, and the whole text must be
// consumed. So "200" gives 200, while "200 OK", " 200" and "" all give def.
Integer ParseInt(StringView s, Integer def) {
  std::string ascii;
  for (Char c : s) ascii.push_back(c < 128 ? char(c) : '?');
  Integer value = def;
  auto [p, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (ec != std::errc() || p != ascii.data() + ascii.size()) return def;
  return value;
}

// An npos position keeps the whole string, so callers can pass a find() result unchecked.
String Before(const String& s, size_t at) { return at == String::npos ? s : s.substr(0, at); }

// The text of a memory stream of UTF-16 units, up to its zero terminator.
String StreamUnits(TMemoryStream& s) {
  // The byte size is halved, so an odd trailing byte is ignored; a stream with no memory gives an
  // empty string.
  const Char* p = static_cast<const Char*>(s.Memory());
  size_t n = size_t(s.Size()) / 2;
  if (!p) return {};
  size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return String(p, len);
}

}  // namespace

// ---- the base fetcher ---------------------------------------------------------------------------------

TvrWebPageContentFetcher::TvrWebPageContentFetcher() {
  // Starts with empty results and streams that hold no storage.
  Init_ClearResults_Info();
  Init_ClearResults_SizeCapacity();
}

TvrWebPageContentFetcher::~TvrWebPageContentFetcher() = default;

// With no options, only the redirect, compression, persistence and plain-transport modes are set;
// timeouts and user agent keep whatever setters gave them.
void TvrWebPageContentFetcher::Init_OnceWithOptionsOrNot() {
  if (!FOptionsRefPtr) {
    FAllowFollowRedirects = true;
    FDynMode_Compression = false;
    FDynMode_Persistent = false;
    FDynMode_IOHandlerConfig = TvrSysNetIOHandlerConfig::snic_nocrypt;
    return;
  }
  const auto& o = *FOptionsRefPtr;
  FOption_TimeOutRequest_Connect = o.TimeOut_Connect;
  FOption_TimeOutRequest_ConentRead = o.TimeOut_ContentRead;
  FAllowFollowRedirects = o.AllowFollowRedirects;
  SetAllowCookies(o.AllowCookies);
  FOption_UserAgent = o.UserAgent_Primary_NC;
  FDynMode_Persistent = o.ConnectUsePersistent;
  FDynMode_Compression = o.AllowGZipDeflate;
  // A non-empty ScanAllLinkSSL_ToolPath selects snic_crypt_undefined, which ListingRequest takes
  // as the start of the TLS range and maps to SSLv23.
  FDynMode_IOHandlerConfig = o.ScanAllLinkSSL_ToolPath.empty()
                                 ? TvrSysNetIOHandlerConfig::snic_nocrypt
                                 : TvrSysNetIOHandlerConfig::snic_crypt_undefined;
}

// Resets the per-request results. Unlike Init_ClearResults_SizeCapacity, the streams are only
// rewound and keep their size and memory until a request sets the size to 0.
void TvrWebPageContentFetcher::Init_ClearResults_Info() {
  FCurrentResultURI.clear();
  FCurrentAlternativeURIs.clear();
  FCurrentRedirectURI.clear();
  FOverride_ContentTypeOrg = {};
  FOverride_LanguageCodeOrg = {};
  FOverride_ResponseHeadersText.clear();
  FOverride_ResponseSize = 0;
  FOverride_ResponseLastModified = 0;
  FOverride_StateFlags = {};
  FOverride_ResponseCode = TvrHttpResponseCode::rcNoRequest;
  FOverride_Failure = TvrInetFailure::None;
  FCurrentTempStream.SetPosition(0);
  FCurrentContentStreamRaw.SetPosition(0);
  FCurrentContentStreamStr_Native.SetPosition(0);
}

// Releases the streams' contents entirely; each new request begins again from zero size.
void TvrWebPageContentFetcher::Init_ClearResults_SizeCapacity() {
  FCurrentTempStream.Clear();
  FCurrentContentStreamRaw.Clear();
  FCurrentContentStreamStr_Native.Clear();
}

// Overwrites the bytes the streams hold now without changing their sizes; a stream without memory
// is skipped.
void TvrWebPageContentFetcher::Init_ClearResults_ZeroFillCapacity() {
  for (TvrMemoryStream* s :
       {&FCurrentTempStream, &FCurrentContentStreamRaw, &FCurrentContentStreamStr_Native})
    if (s->Memory()) std::memset(s->Memory(), 0, size_t(s->Size()));
}

// Changing the auto-switch setting also drops any switch to native that an earlier SSL failure had
// made permanent.
void TvrWebPageContentFetcher::SetAdjust_DynModeSwitch_OnFailSSL_AutoSwitchToNativeIfApplicable(
    bool AAutoSwitch) {
  FDynMode_OnFailSSL_AutoSwitchToNativeIfApplicable = AAutoSwitch;
  FDynDerived_OnFailSSL__DetectedSwitchToNative_NowMadePermanent = false;
}

// Per-request settings: the download limit returns to 0 and the referer, which MakeCallOptions
// passes on, is cleared.
void TvrWebPageContentFetcher::Request_Begin() {
  FDynModePerRequest_MaxBytesDownload = 0;
  FDynModePerRequest_Referer.clear();
}

// Subclasses call this first and then do the real lookup, so the flag stays set whatever the
// lookup finds.
void TvrWebPageContentFetcher::InfoRequest(const String& AURI) {
  FCurrentResultURI = AURI;
  FOverride_StateFlags.Include(TvrUriInfo_StateFlags::uisf_Status_RequestInfo_P);
}

// Empties the raw stream and hands it out for the caller to fill; size 0 plus position 0 also
// guards against stale bytes from an earlier request.
TvrMemoryStream* TvrWebPageContentFetcher::SpecialRoot_FullRequestGetStreamRef() {
  FOverride_StateFlags.Include(TvrUriInfo_StateFlags::uisf_Status_RequestFullGet_P);
  FCurrentContentStreamRaw.SetSize(0);
  FCurrentContentStreamRaw.SetPosition(0);
  return &FCurrentContentStreamRaw;
}

TvrMemoryStream* TvrWebPageContentFetcher::FullRequestGetStreamRef(const String& AURI) {
  FCurrentResultURI = AURI;
  return SpecialRoot_FullRequestGetStreamRef();
}

// The base version returns no text. GetCharPtrThroughStream calls it only for its effects: the
// URI, the full-get flag and an emptied text stream.
const Char* TvrWebPageContentFetcher::FullRequestGetCharPtr(const String& AURI) {
  FCurrentResultURI = AURI;
  FOverride_StateFlags.Include(TvrUriInfo_StateFlags::uisf_Status_RequestFullGet_P);
  FCurrentContentStreamStr_Native.SetSize(0);
  FCurrentContentStreamStr_Native.SetPosition(0);
  return nullptr;
}

String TvrWebPageContentFetcher::FullRequestGetStr(const String& AURI) {
  FCurrentResultURI = AURI;
  FOverride_StateFlags.Include(TvrUriInfo_StateFlags::uisf_Status_RequestFullGet_P);
  return {};
}

// Unlike the GET variants, the POST variants leave the state flags as they are.
TvrMemoryStream* TvrWebPageContentFetcher::FullRequestPostStreamRef(const String& AURI, const String&, bool) {
  FCurrentResultURI = AURI;
  FCurrentContentStreamRaw.SetSize(0);
  FCurrentContentStreamRaw.SetPosition(0);
  return &FCurrentContentStreamRaw;
}

const Char* TvrWebPageContentFetcher::FullRequestPostCharPtr(const String& AURI, const String&, bool) {
  FCurrentResultURI = AURI;
  return nullptr;
}

String TvrWebPageContentFetcher::FullRequestPostStr(const String& AURI, const String&, bool) {
  FCurrentResultURI = AURI;
  return {};
}

// The charset from the content type is passed in and may be changed by the decoder, and the result
// is written back so a later decode starts from it.
const Char* TvrWebPageContentFetcher::DecodeRawToText() {
  TvrxCharset charset = FOverride_ContentTypeOrg.Charset;
  DecodeContentStream(FCurrentContentStreamRaw, FCurrentContentStreamStr_Native, FCurrentTempStream, &charset,
                      &FOverride_ContentTypeOrg, FCurrentResultURI);
  FOverride_ContentTypeOrg.Charset = charset;
  // Fewer than 4 bytes means at most one UTF-16 unit, which leaves no text.
  if (FCurrentContentStreamStr_Native.Size() < 4) return nullptr;  // the terminator alone
  Char* p = static_cast<Char*>(FCurrentContentStreamStr_Native.Memory());
  // The last unit is the terminator; for "ab" the stream holds 6 bytes, giving 6/2-1 = 2 text
  // units.
  size_t units = size_t(FCurrentContentStreamStr_Native.Size()) / 2 - 1;
  // A zero inside the text would cut it short for every reader of the pointer.
  for (size_t i = 0; i < units; ++i)
    if (p[i] == 0) p[i] = u' ';
  return p;
}

// The qualified call avoids the overrides, which call back into this method, and so prevents
// endless recursion. The virtual stream request that follows does the transport and fills the raw
// stream for DecodeRawToText.
const Char* TvrWebPageContentFetcher::GetCharPtrThroughStream(const String& AURI) {
  TvrWebPageContentFetcher::FullRequestGetCharPtr(AURI);
  FullRequestGetStreamRef(AURI);
  return DecodeRawToText();
}

// Reads up to the first zero. After DecodeRawToText that is the terminator, because inner zeros
// have become blanks.
String TvrWebPageContentFetcher::TextStreamStr() { return StreamUnits(FCurrentContentStreamStr_Native); }

// ---- HTTP: text results and response handling -----------------------------------------------------------

const Char* TvrWebPageContentFetcher_HttpPaths____Core::FullRequestGetCharPtr(const String& AURI) {
  // Routes GET through the stream path, so a text result always comes from decoding the raw bytes.
  return GetCharPtrThroughStream(AURI);
}

// The pointer is dropped; the String is copied from the text stream that the call just filled.
String TvrWebPageContentFetcher_HttpPaths____Core::FullRequestGetStr(const String& AURI) {
  FullRequestGetCharPtr(AURI);
  return TextStreamStr();
}

const Char* TvrWebPageContentFetcher_HttpPaths____Core::FullRequestPostCharPtr(const String& AURI,
                                                                               const String& AParamsStr,
                                                                               bool AParamsBoundary) {
  // Records the URI only. The text stream is emptied next, because the base POST method does not
  // do that.
  TvrWebPageContentFetcher::FullRequestPostCharPtr(AURI, AParamsStr, AParamsBoundary);
  FCurrentContentStreamStr_Native.SetSize(0);
  // Virtual, so the WinInet override does the transport into the raw stream.
  FullRequestPostStreamRef(AURI, AParamsStr, AParamsBoundary);
  return DecodeRawToText();
}

String TvrWebPageContentFetcher_HttpPaths____Core::FullRequestPostStr(const String& AURI,
                                                                      const String& AParamsStr,
                                                                      bool AParamsBoundary) {
  FullRequestPostCharPtr(AURI, AParamsStr, AParamsBoundary);
  return TextStreamStr();
}

// The transport states are checked in a fixed order and the first one present sets the code. Empty
// header data then counts as a communication error.
void TvrWebPageContentFetcher_HttpPaths____Core::HandleTransportResult(
    const TvrWrapInet_HeadOrGetOrPostHttp_Result& AResult, bool AWithBody) {
  using RC = TvrHttpResponseCode;
  const auto& s = AResult.States;
  FOverride_Failure = AResult.Failure;
  if (s.Contains(wi_HGP_HTTP_decompresserror))
    FOverride_ResponseCode = RC::rcCommErrorDecompress;
  else if (s.Contains(wi_HGP_HTTP_connecttimeout))
    FOverride_ResponseCode = RC::rcTimeoutConnect;
  else if (s.Contains(wi_HGP_HTTP_connecterror))
    FOverride_ResponseCode = RC::rcCommError;
  else if (s.Contains(wi_HGP_HTTP_reseterror))
    FOverride_ResponseCode = RC::rcCommErrorConReset;
  else if (TrimStr(AResult.StrData).empty()) {
    FOverride_ResponseCode = RC::rcCommError;
    // Keeps a more specific failure that the transport already reported and only fills in NoAnswer
    // when none was given.
    if (FOverride_Failure == TvrInetFailure::None) FOverride_Failure = TvrInetFailure::NoAnswer;
  } else {
    // The body size is set from the stream first; a Content-Length header parsed next overwrites
    // it.
    if (AWithBody && FCurrentContentStreamRaw.Size() > 0)
      FOverride_ResponseSize = Integer(FCurrentContentStreamRaw.Size());
    ParseResponseHeaders(AResult.StrData);
  }
}

namespace {
// The value of a header line when its lower-case form starts with `name` and ":" or "=".
bool HeaderValue(const String& line, const String& lower, StringView name, String& value) {
  // The name must be matched in full and followed directly by ':' or '=', so "linked: x" does not
  // match "link" and "Location : x" fails. The value is cut from the original line, so its case is
  // kept.
  if (lower.size() <= name.size() || lower.compare(0, name.size(), name) != 0) return false;
  Char sep = lower[name.size()];
  if (sep != u':' && sep != u'=') return false;
  value = TrimStr(StringView(line).substr(name.size() + 1));
  return true;
}

// Any code whose number lies from 300 to 308 inclusive counts as a redirect.
bool IsRedirectCode(TvrHttpResponseCode c) {
  Integer n = GetNumberOfHttpResponseCode(c);
  return n >= 300 && n <= 308;
}
}  // namespace

// Headers are normalised to CR LF before splitting. The stored text is the one that
// ResponseHeadersText and GetWebPageContentStr see.
void TvrWebPageContentFetcher_HttpPaths____Core::ParseResponseHeaders(const String& AHeaders) {
  FOverride_ResponseHeadersText = AdjustLineBreaksInStr(AHeaders, u"\r\n");
  TvrDynStringArray lines = SplitStrToDynStrArr(FOverride_ResponseHeadersText, u"\r\n", false);
  bool first = true;
  for (const String& raw : lines) {
    String line = TrimStr(raw);
    if (line.empty()) continue;
    String lower = LowerCaseAsciiStr(line);
    // The first non-empty line is the status line. Its code must be parsed before the other
    // headers, because ResolveRedirect checks it.
    if (first) {
      first = false;
      TvrDynStringArray parts = SplitStrToDynStrArr(line, u" ", false);
      // "HTTP/1.1 301 Moved" gives "301". A line with a single part uses that part, cut at ':' or
      // '='.
      String code = parts.size() > 1 ? parts[1] : parts[0];
      size_t cut = code.find(u':');
      if (cut == String::npos) cut = code.find(u'=');
      Integer number = ParseInt(Before(code, cut), -1);
      // A code that does not parse gives -1 and leaves the previous response code in place.
      if (number >= 0) FOverride_ResponseCode = GetHttpResponseCodeFromNumber(number);
      continue;
    }
    String value;
    if (HeaderValue(line, lower, u"location", value)) {
      // Location is only resolved while redirects are allowed. A later Link header with rel
      // canonical overwrites the resolved target.
      if (FAllowFollowRedirects) ResolveRedirect(value);
    } else if (HeaderValue(line, lower, u"content-disposition", value)) {
      // Only the quoted filename form is taken: for attachment; filename="a.pdf", "a.pdf" is added
      // as an alternative URI.
      size_t at = value.find(u"filename=\"");
      if (at != String::npos) {
        size_t start = at + 10;
        size_t end = value.find(u'"', start);
        if (end != String::npos) FCurrentAlternativeURIs.push_back(value.substr(start, end - start));
      }
    } else if (HeaderValue(line, lower, u"last-modified", value)) {
      TDateTime t = IndyGmtToLocal(value);
      // Values below 1.0 are not stored, so a date that failed to convert keeps the earlier value.
      if (t >= 1.0) FOverride_ResponseLastModified = t;
    } else if (IsStrBeginningWith(u"content-", lower)) {
      if (HeaderValue(line, lower, u"content-type", value))
        FOverride_ContentTypeOrg = GetContentTypeFromStr(value);
      else if (HeaderValue(line, lower, u"content-length", value))
        FOverride_ResponseSize = ParseInt(value, 0);
      else if (HeaderValue(line, lower, u"content-language", value))
        FOverride_LanguageCodeOrg = GetLanguageCodeFromStr(value);
    } else if (HeaderValue(line, lower, u"x-robots-tag", value)) {
      ParseRobots(value);
    } else if (HeaderValue(line, lower, u"link", value)) {
      ParseLink(value);
    }
  }
}

// A protocol-relative target gets the current URI's scheme. Absolute http(s) targets are kept as
// they are. Root-relative ones are appended to the current root, other relative ones to the
// current directory with its slash, and an empty target clears the redirect.
void TvrWebPageContentFetcher_HttpPaths____Core::ResolveRedirect(const String& ATarget) {
  String target = ATarget;
  if (IsStrBeginningWith(u"//", target)) target = UrlGetHttpScheme(FCurrentResultURI) + target;
  String lower = LowerCaseAsciiStr(target);
  if (IsStrBeginningWith(u"http://", lower) || IsStrBeginningWith(u"https://", lower))
    FCurrentRedirectURI = target;
  else if (IsStrBeginningWith(u"/", target))
    FCurrentRedirectURI = UrlGetRoot(FCurrentResultURI, true, false, false) + target;
  else if (!target.empty())
    FCurrentRedirectURI = UrlIncludeTrailingSlash(UrlGetDir(FCurrentResultURI, true), false) + target;
  else
    FCurrentRedirectURI.clear();
  // With FixURLsWithWrongResponseCodeRedirect, a 3xx code whose target is the same URI is taken as
  // a plain 200 with no redirect, so the request does not loop on itself.
  if (FOptionsRefPtr && FOptionsRefPtr->FixURLsWithWrongResponseCodeRedirect &&
      IsRedirectCode(FOverride_ResponseCode) && FCurrentRedirectURI == FCurrentResultURI) {
    FCurrentRedirectURI.clear();
    FOverride_ResponseCode = TvrHttpResponseCode::rc200;
  }
}

// Matching works on a lower-cased copy. An "agent: directives" value only counts when the agent is
// one of the options' robot names, compared without case, so "otherbot: noindex" is ignored unless
// otherbot is listed.
void TvrWebPageContentFetcher_HttpPaths____Core::ParseRobots(const String& AValue) {
  String value = LowerCaseAsciiStr(AValue);
  size_t colon = value.find(u':');
  if (colon != String::npos) {
    String agent = TrimStr(StringView(value).substr(0, colon));
    value = value.substr(colon + 1);
    // Without options, any agent prefix is accepted; a value with no colon applies to every agent.
    if (FOptionsRefPtr) {
      bool named = false;
      for (const String& n : FOptionsRefPtr->UserAgent_RobotsNames)
        if (LowerCaseAsciiStr(n) == agent) named = true;
      if (!named) return;
    }
  }
  using F = TvrUriInfo_StateFlags;
  // Each directive is found by substring, so "noindex, nofollow" sets both flags.
  if (value.find(u"noindex") != String::npos) FOverride_StateFlags.Include(F::uisf_Override_NoIndex__P);
  if (value.find(u"nofollow") != String::npos) FOverride_StateFlags.Include(F::uisf_Override_NoFollow__P);
  if (value.find(u"noarchive") != String::npos) FOverride_StateFlags.Include(F::uisf_Override_NoArchive__P);
  if (value.find(u"nosnippet") != String::npos) FOverride_StateFlags.Include(F::uisf_Override_NoSnippet__P);
}

// Only the first <...> is read, and only the first rel=" after the ';' that follows it. The rel
// value must be exactly canonical, and any missing part ends the parse quietly.
void TvrWebPageContentFetcher_HttpPaths____Core::ParseLink(const String& AValue) {
  String v = LowerCaseAsciiStr(AValue);
  size_t lt = v.find(u'<');
  if (lt == String::npos) return;
  size_t gt = v.find(u'>', lt + 1);
  if (gt == String::npos) return;
  size_t semi = v.find(u';', gt + 1);
  if (semi == String::npos) return;
  size_t rel = v.find(u"rel=\"", semi + 1);
  if (rel == String::npos) return;
  size_t close = v.find(u'"', rel + 5);
  if (close == String::npos) return;
  if (v.substr(rel + 5, close - rel - 5) != u"canonical") return;
  FCurrentRedirectURI = v.substr(lt + 1, gt - lt - 1);
  FOverride_StateFlags.Include(TvrUriInfo_StateFlags::uisf_Override_HasCanonical__P);
}

// ---- HTTP: the transport --------------------------------------------------------------------------------

TvrWebPageContentFetcher_HttpPaths_CallOptions TvrWebPageContentFetcher_HttpPaths__WinInet::MakeCallOptions(
    const String& AAddress) const {
  TvrWebPageContentFetcher_HttpPaths_CallOptions o;
  o.URI = AAddress;
  o.Secure = IsStrBeginningWith(u"https://", LowerCaseAsciiStr(AAddress));
  o.UserAgent = FOption_UserAgent;
  o.Persistent = FDynMode_Persistent;
  o.AllowGZipDeflate = FDynMode_Compression;
  // Timeouts of zero or less are passed as -1.
  o.TimeOut_Connect = FOption_TimeOutRequest_Connect > 0 ? FOption_TimeOutRequest_Connect : -1;
  o.TimeOut_ContentRead = FOption_TimeOutRequest_ConentRead > 0 ? FOption_TimeOutRequest_ConentRead : -1;
  // The referer, authentication and proxy values are only sent when options are set; otherwise
  // they keep their defaults in the call options.
  if (FOptionsRefPtr) {
    const auto& r = *FOptionsRefPtr;
    o.Referer = FDynModePerRequest_Referer;
    o.AuthUsername = r.AuthUsername;
    o.AuthPassword = r.AuthPassword;
    o.RequestHeaderAcceptLanguage = r.RequestHeaderAcceptLanguage;
    o.RequestHeaderCustoms = r.RequestHeaderCustoms;
    o.ProxyServer = r.ProxyServer;
    o.ProxyPort = r.ProxyPort;
    o.ProxyUsername = r.ProxyUsername;
    o.ProxyPassword = r.ProxyPassword;
  }
  return o;
}

void TvrWebPageContentFetcher_HttpPaths__WinInet::Transport(const String& AVerb, const String& AURI,
                                                            const String& APostData) {
  // The fragment after '#' is never sent to the server.
  const auto o = MakeCallOptions(Before(AURI, AURI.find(u'#')));
  // HEAD gets no body stream, and HandleTransportResult then does not take the size from the
  // stream.
  const bool withBody = AVerb != u"HEAD";
  TvrWrapInet_HeadOrGetOrPostHttp_Result result;
  WrapInet_HeadOrGetOrPostHttp(AVerb, o.URI, o.Referer, result, o.ProxyPassword, o.ProxyUsername, o.ProxyPort,
                               o.ProxyServer, o.AllowGZipDeflate, o.RequestHeaderCustoms,
                               o.RequestHeaderAcceptLanguage, o.TimeOut_ContentRead, o.TimeOut_Connect,
                               APostData, withBody ? &FCurrentContentStreamRaw : nullptr, o.Persistent,
                               o.Secure, o.AuthPassword, o.AuthUsername, o.UserAgent, FAbortPredicate);
  HandleTransportResult(result, withBody);
}

// HEAD fetches the status and headers only.
void TvrWebPageContentFetcher_HttpPaths__WinInet::InfoRequest(const String& AURI) {
  TvrWebPageContentFetcher::InfoRequest(AURI);
  Transport(u"HEAD", AURI, u"");
}

TvrMemoryStream* TvrWebPageContentFetcher_HttpPaths__WinInet::FullRequestGetStreamRef(const String& AURI) {
  // The base call empties the raw stream first, so the GET body is not appended to an earlier one.
  TvrMemoryStream* s = TvrWebPageContentFetcher::FullRequestGetStreamRef(AURI);
  Transport(u"GET", AURI, u"");
  return s;
}

TvrMemoryStream* TvrWebPageContentFetcher_HttpPaths__WinInet::FullRequestPostStreamRef(
    const String& AURI, const String& AParamsStr, bool AParamsBoundary) {
  TvrMemoryStream* s = TvrWebPageContentFetcher::FullRequestPostStreamRef(AURI, AParamsStr, AParamsBoundary);
  // With a boundary nothing is sent: the returned stream stays empty and the response code stays
  // at rcNoRequest from the last info reset.
  if (!AParamsBoundary) Transport(u"POST", AURI, AParamsStr);  // multipart bodies are not supported
  return s;
}

// ---- disk
// ---------------------------------------------------------------------------------------------------

namespace {

String DiskPathOf(const String& AURI) {
  String lower = LowerCaseAsciiStr(AURI);
  if (!IsStrBeginningWith(u"file://", lower)) return AURI;
  String path = AURI.substr(7);
  if (IsStrBeginningWith(u"localhost/", LowerCaseAsciiStr(path))) path = path.substr(9);
  return path;
}

// Existing index files are added to the alternatives in this order.
constexpr const char16_t* kFolderIndexNames[] = {
    u"index.html",  u"index.htm", u"default.html",  u"default.htm",  u"main.html",    u"main.htm",
    u"home.html",   u"home.htm",  u"homepage.html", u"homepage.htm", u"welcome.html", u"welcome.htm",
    u"index.shtml", u"index.php", u"index.asp",     u"default.asp",  u"index.aspx",   u"default.aspx"};

}  // namespace

// A folder counts as an HTML page with status 200 and carries no content or date. Its alternatives
// are either every entry, with ScanAllEvenNoRefs, or the index names from kFolderIndexNames that
// exist in it.
bool TvrWebPageContentFetcher_DiskPaths____Core::FileFacts(const String& APath, bool AReadContent) {
  FOverride_Failure = TvrInetFailure::None;
  if (DirectoryExists(APath)) {
    FOverride_ResponseCode = TvrHttpResponseCode::rc200;
    FOverride_ContentTypeOrg.MimeType = TvrxMimeType::mtText_Html;
    String folder = UrlIncludeTrailingSlash(APath, false);
    FCurrentAlternativeURIs.clear();
    if (FOptionsRefPtr && FOptionsRefPtr->ScanAllEvenNoRefs) {
      std::vector<TFolderEntry> entries;
      if (ListFolder(folder, entries))
        for (const auto& e : entries) FCurrentAlternativeURIs.push_back(e.Name);
    } else {
      for (const char16_t* name : kFolderIndexNames)
        if (FileExists(folder + name)) FCurrentAlternativeURIs.push_back(name);
    }
    return true;
  }
  if (!FileExists(APath)) {
    FOverride_ResponseCode = TvrHttpResponseCode::rc404;
    // The status alone would read as a server's answer, though no server is involved.
    FOverride_Failure = TvrInetFailure::FileNotFound;
    return false;
  }
  if (AReadContent) {
    std::string bytes;
    // A file that exists but cannot be read gives 404 while the failure stays None, unlike a
    // missing file.
    if (!ReadFileBytes(APath, bytes)) {
      FOverride_ResponseCode = TvrHttpResponseCode::rc404;
      return false;
    }
    FCurrentContentStreamRaw.SetSize(0);
    FCurrentContentStreamRaw.SetPosition(0);
    // An empty file leaves the stream at size 0, and the reported size is 0.
    if (!bytes.empty()) FCurrentContentStreamRaw.WriteBuffer(bytes.data(), Int64(bytes.size()));
    FCurrentContentStreamRaw.SetPosition(0);
    FOverride_ResponseSize = Integer(bytes.size());
  }
  FOverride_ResponseCode = TvrHttpResponseCode::rc200;
  TDateTime modified = GetFileDateTime(APath, false);
  // As with HTTP, a date below 1.0 is not stored.
  if (modified >= 1.0) FOverride_ResponseLastModified = modified;
  FOverride_ContentTypeOrg.MimeType = GetMimeTypeFromFileExt(UrlGetFileNameExt(APath));
  return true;
}

// Checks the file and folder facts without reading the content.
void TvrWebPageContentFetcher_DiskPaths____Core::InfoRequest(const String& AURI) {
  TvrWebPageContentFetcher::InfoRequest(AURI);
  FileFacts(DiskPathOf(AURI), false);
}

TvrMemoryStream* TvrWebPageContentFetcher_DiskPaths____Core::FullRequestGetStreamRef(const String& AURI) {
  TvrMemoryStream* s = TvrWebPageContentFetcher::FullRequestGetStreamRef(AURI);
  // The base call has emptied the raw stream; FileFacts then fills it with the file's bytes.
  FileFacts(DiskPathOf(AURI), true);
  return s;
}

const Char* TvrWebPageContentFetcher_DiskPaths____Core::FullRequestGetCharPtr(const String& AURI) {
  return GetCharPtrThroughStream(AURI);
}

String TvrWebPageContentFetcher_DiskPaths____Core::FullRequestGetStr(const String& AURI) {
  FullRequestGetCharPtr(AURI);
  return TextStreamStr();
}

// ---- FTP
// ------------------------------------------------------------------------------------------------------

TvrWebPageContentFetcher_FtpPaths____Core::TvrWebPageContentFetcher_FtpPaths____Core()
    : FFTP(std::make_unique<TFtpClient>()) {}

// FFTP owns the client, and the connection it may hold open ends with it.
TvrWebPageContentFetcher_FtpPaths____Core::~TvrWebPageContentFetcher_FtpPaths____Core() = default;

namespace {
// True when a listing line names `name`: the line is the name, or ends with a blank and the name
// (the last column of a detailed listing), or names a link "name -> target".
bool ListingLineNames(const String& line, const String& name) {
  // For "-rw-r--r-- 1 u g 10 a.html" and the name "a.html", the line ends with " a.html". An empty
  // name matches nothing, so a URI with no document part always gives 404.
  if (name.empty()) return false;
  if (line == name) return true;
  const String tail = u" " + name;
  if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
    return true;
  return line.find(tail + u" -> ") != String::npos;
}

// Only the three explicit TLS versions are mapped one to one; every other configuration,
// snic_crypt_undefined included, uses SSLv23.
TFtpTlsMethod TlsMethodOf(TvrSysNetIOHandlerConfig c) {
  switch (c) {
    case TvrSysNetIOHandlerConfig::snic_crypt_TLSv1_0:
      return TFtpTlsMethod::TLSv1;
    case TvrSysNetIOHandlerConfig::snic_crypt_TLSv1_1:
      return TFtpTlsMethod::TLSv1_1;
    case TvrSysNetIOHandlerConfig::snic_crypt_TLSv1_2:
      return TFtpTlsMethod::TLSv1_2;
    default:
      return TFtpTlsMethod::SSLv23;
  }
}
}  // namespace

void TvrWebPageContentFetcher_FtpPaths____Core::ListingRequest(const String& AURI, bool AKeepLines) {
  FOverride_Failure = TvrInetFailure::None;
  TvrUriParts parts;
  // A URI that does not parse, or one without a host, is reported as 404 and no connection is
  // tried.
  if (!IndyUri_Parse(UrlStripQueryFragment(AURI), parts) || parts.Host.empty()) {
    FOverride_ResponseCode = TvrHttpResponseCode::rc404;
    return;
  }
  IFtpClient& ftp = *FFTP;
  // A missing or non-numeric port gives 21, and larger numbers are capped at 65535.
  uint16_t port = uint16_t(parts.Port.empty() ? 21 : std::min(ParseInt(parts.Port, 21), 65535));
  // The client is kept between requests. It is only disconnected and repointed when the host or
  // port changes, so requests to one server share a connection.
  if (ftp.Host() != parts.Host || ftp.Port() != port) {
    if (ftp.Connected()) ftp.Disconnect();
    ftp.SetHost(parts.Host);
    ftp.SetPort(port);
  }
  // TLS and timeout settings are only applied when the client really is a TFtpClient. Timeouts of
  // zero or less leave its own values in place.
  if (auto* real = dynamic_cast<TFtpClient*>(&ftp)) {
    auto& s = real->Settings();
    // Relies on the enum order: every configuration from snic_crypt_undefined onward uses TLS.
    s.UseTls = FDynMode_IOHandlerConfig >= TvrSysNetIOHandlerConfig::snic_crypt_undefined;
    s.TlsMethod = TlsMethodOf(FDynMode_IOHandlerConfig);
    if (FOption_TimeOutRequest_Connect > 0) s.ConnectTimeoutMs = FOption_TimeOutRequest_Connect;
    if (FOption_TimeOutRequest_ConentRead > 0) s.ReadTimeoutMs = FOption_TimeOutRequest_ConentRead;
  }
  try {
    if (!IndyFtp_ConnectWithFallbacks(ftp)) {
      FOverride_ResponseCode = TvrHttpResponseCode::rcCommError;
      FOverride_Failure = TvrInetFailure::ConnectFailed;
      return;
    }
  } catch (const Exception&) {
    FOverride_ResponseCode = TvrHttpResponseCode::rcCommError;
    FOverride_Failure = TvrInetFailure::ConnectFailed;
    return;
  }
  std::vector<String> lines;
  try {
    // A URI without a path lists the root folder "/".
    IndyFtp_ChangeDirForced(ftp, parts.Path.empty() ? String(u"/") : parts.Path, false);
    lines = ftp.List(u"", true);
  } catch (const EFtpReplyError&) {
    FOverride_ResponseCode = TvrHttpResponseCode::rc404;
    return;
  } catch (const Exception&) {
    FOverride_ResponseCode = TvrHttpResponseCode::rcCommError;
    FOverride_Failure = TvrInetFailure::ConnectionBroken;
    ftp.Disconnect();
    return;
  }
  bool found = false;
  for (const String& line : lines)
    if (ListingLineNames(line, parts.Document)) found = true;
  // Found means some listing line names the document; that decides between 200 and 404.
  FOverride_ResponseCode = found ? TvrHttpResponseCode::rc200 : TvrHttpResponseCode::rc404;
  // The lines are appended to the alternatives rather than replacing them, and only when the
  // document was found and the caller wants them.
  if (found && AKeepLines)
    FCurrentAlternativeURIs.insert(FCurrentAlternativeURIs.end(), lines.begin(), lines.end());
}

void TvrWebPageContentFetcher_FtpPaths____Core::InfoRequest(const String& AURI) {
  TvrWebPageContentFetcher::InfoRequest(AURI);
  // Only checks that the document is listed; no lines are kept.
  ListingRequest(AURI, false);
}

TvrMemoryStream* TvrWebPageContentFetcher_FtpPaths____Core::FullRequestGetStreamRef(const String& AURI) {
  TvrMemoryStream* s = TvrWebPageContentFetcher::FullRequestGetStreamRef(AURI);
  // Keeps the listing lines as alternatives; the raw stream stays empty.
  ListingRequest(AURI, true);
  return s;
}

const Char* TvrWebPageContentFetcher_FtpPaths____Core::FullRequestGetCharPtr(const String& AURI) {
  // Goes through the stream path like the other schemes, so the text comes from the raw stream.
  return GetCharPtrThroughStream(AURI);
}

String TvrWebPageContentFetcher_FtpPaths____Core::FullRequestGetStr(const String& AURI) {
  FullRequestGetCharPtr(AURI);
  return TextStreamStr();
}

// ---- choosing and creating fetchers
// ---------------------------------------------------------------------------

TvrWebPageContentFetcherClass TvrWebPageContentFetcherHelper::Do__GetClass__Root(
    const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass) {
  using U = TvrSgmlDocUtilities;
  // The order matters: the special schemes are checked before the web-link and disk-path tests,
  // which could also accept their paths.
  if (!AFullPath.empty()) {
    if (U::CheckIsMailtoEmail(AFullPath)) return TvrWebPageContentFetcher_EmailPaths__Root::StaticClass();
    if (U::CheckIsUsenet(AFullPath)) return TvrWebPageContentFetcher_UsenetPaths__Root::StaticClass();
    if (U::CheckIsFTP(AFullPath)) return TvrWebPageContentFetcher_FtpPaths__Root::StaticClass();
    if (U::CheckIsTelnet(AFullPath)) return TvrWebPageContentFetcher_TelnetPaths__Root::StaticClass();
    if (U::CheckIsTel(AFullPath)) return TvrWebPageContentFetcher_TelPaths__Root::StaticClass();
    if (U::CheckIsSMS(AFullPath)) return TvrWebPageContentFetcher_SMSPaths__Root::StaticClass();
    if (U::CheckIsCallTo(AFullPath)) return TvrWebPageContentFetcher_CallToPaths__Root::StaticClass();
    if (U::CheckIsGEO(AFullPath)) return TvrWebPageContentFetcher_GEOPaths__Root::StaticClass();
    if (U::CheckIsMarket(AFullPath)) return TvrWebPageContentFetcher_MarketPaths__Root::StaticClass();
    if (UrlIsWebLink(AFullPath, true)) return TvrWebPageContentFetcher_HttpPaths__Root::StaticClass();
    if (UrlIsDiskPath(AFullPath)) return TvrWebPageContentFetcher_DiskPaths__Root::StaticClass();
  }
  // An empty or unrecognised path falls back to the default class's family, and with no default to
  // HTTP.
  if (ADefaultClass) return ADefaultClass->Root();
  return TvrWebPageContentFetcher_HttpPaths__Root::StaticClass();
}

TvrWebPageContentFetcherClass TvrWebPageContentFetcherHelper::Do__GetClass__Direct(
    const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass) {
  TvrWebPageContentFetcherClass root = Do__GetClass__Root(AFullPath, ADefaultClass);
  // A non-root default class of the same family wins. For a web link with default
  // HttpPaths____Core, that class is kept instead of WinInet.
  if (ADefaultClass && !IsRootClass(ADefaultClass) && ADefaultClass->Root() == root) return ADefaultClass;
  if (root == TvrWebPageContentFetcher_HttpPaths__Root::StaticClass())
    return TvrWebPageContentFetcher_HttpPaths__WinInet::StaticClass();
  if (root == TvrWebPageContentFetcher_DiskPaths__Root::StaticClass())
    return TvrWebPageContentFetcher_DiskPaths____Core::StaticClass();
  if (root == TvrWebPageContentFetcher_FtpPaths__Root::StaticClass())
    return TvrWebPageContentFetcher_FtpPaths____Core::StaticClass();
  // The other families (mail, news, telnet, tel, SMS, callto, geo, market) get the base fetcher,
  // which only records the URI and flags.
  return TvrWebPageContentFetcher::StaticClass();
}

std::unique_ptr<TvrWebPageContentFetcher> TvrWebPageContentFetcherHelper::Do__CreateObject_NoOptions(
    const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass) {
  // The chosen class's creator returns a fresh object, owned by the caller.
  return Do__GetClass__Direct(AFullPath, ADefaultClass)->Create();
}

std::unique_ptr<TvrWebPageContentFetcher> TvrWebPageContentFetcherHelper::Do__CreateObject_WithOptions(
    const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass,
    const TvrWebSiteLinksFetcher_Options* AOptions) {
  auto f = Do__CreateObject_NoOptions(AFullPath, ADefaultClass);
  // The options pointer must be set before Init_OnceWithOptionsOrNot, which reads from it; the
  // fetcher keeps only the pointer, so the options must outlive it.
  f->SetOptionsRefPtr(AOptions);
  f->Init_OnceWithOptionsOrNot();
  f->Init_ClearResults_Info();
  return f;
}

String TvrWebPageContentFetcherHelper::Do__GetExt(const String& AFullPath,
                                                  TvrWebPageContentFetcherClass ADefaultClass) {
  // The path's own form comes first; otherwise the default class's family decides, with HTTP used
  // when there is no default.
  if (TvrSgmlDocUtilities::CheckIsFTP(AFullPath)) return UrlGetPathExt(AFullPath);
  if (UrlIsWebLink(AFullPath, true)) return UrlGetDocExt(AFullPath);
  if (UrlIsDiskPath(AFullPath)) return UrlGetFileNameExt(DiskPathOf(AFullPath));
  TvrWebPageContentFetcherClass root = ADefaultClass ? ADefaultClass->Root() : nullptr;
  if (!root || root == TvrWebPageContentFetcher_HttpPaths__Root::StaticClass())
    return UrlGetDocExt(AFullPath);
  if (root == TvrWebPageContentFetcher_DiskPaths__Root::StaticClass()) return UrlGetFileNameExt(AFullPath);
  // Families without a path form, such as mail or tel, have no extension.
  return {};
}

String TvrWebPageContentFetcherHelper::Do__ExplicitSlash(const String& AFullPath,
                                                         TvrWebPageContentFetcherClass ADefaultClass) {
  // Web, FTP and disk paths get a trailing slash, and so does any path when the default family is
  // disk; every other case gives an empty string.
  if (UrlIsWebLink(AFullPath, true) || TvrSgmlDocUtilities::CheckIsFTP(AFullPath))
    return UrlIncludeTrailingSlash(AFullPath, false);
  if (UrlIsDiskPath(AFullPath) ||
      (ADefaultClass && ADefaultClass->Root() == TvrWebPageContentFetcher_DiskPaths__Root::StaticClass()))
    return UrlIncludeTrailingSlash(AFullPath, false);
  return {};
}

String TvrWebPageContentFetcherHelper::Do__RetrieveHeader(const TStrings& AList, const String& AKey) {
  // The key is compared with case, and the first line with the key followed by ':' or '=' wins.
  // With the key "Server", the line "Server: x" gives "x", but "server: x" is not matched.
  for (Integer i = 0; i < AList.Count(); ++i) {
    const String line = AList.Get(i);
    if (line.size() > AKey.size() && line.compare(0, AKey.size(), AKey) == 0 &&
        (line[AKey.size()] == u':' || line[AKey.size()] == u'='))
      return TrimStr(StringView(line).substr(AKey.size() + 1));
  }
  return {};
}

// ---- GetWebPageContentStr
// ---------------------------------------------------------------------------------------

void GetWebPageContentStr(const String& AFullPath, TStrings* AHeaders, const String& AUserAgent,
                          String& AContent, Integer ATimeOut) {
  // The HTTP default means a path in no known form is fetched with the WinInet class. No options
  // are set, so Init_OnceWithOptionsOrNot is not called.
  auto fetcher = TvrWebPageContentFetcherHelper::Do__CreateObject_NoOptions(
      AFullPath, TvrWebPageContentFetcher_HttpPaths__Root::StaticClass());
  if (!AUserAgent.empty()) fetcher->SetUserAgent(AUserAgent);
  // A zero or negative timeout keeps the fetcher's own timeouts.
  if (ATimeOut > 0) {
    fetcher->SetTimeOutRequest_Connect(ATimeOut);
    fetcher->SetTimeOutRequest_ContentRead(ATimeOut);
  }
  AContent = fetcher->FullRequestGetStr(AFullPath);
  if (AHeaders) {
    const String headers = fetcher->ResponseHeadersText();
    // The separator is '=' only when the first '=' comes before the first ':' in the whole header
    // text, so ordinary "Name: value" headers are split at ':'.
    size_t eq = headers.find(u'='), colon = headers.find(u':');
    bool equals = eq != String::npos && (colon == String::npos || eq < colon);
    AHeaders->SetNameValueSeparator(equals ? u'=' : u':');
    AHeaders->SetText(headers);
  }
}

// Fetches with no header list, no user agent and no timeout of its own.
void GetWebPageContentStr(const String& AFullPath, String& AContent) {
  GetWebPageContentStr(AFullPath, nullptr, u"", AContent, 0);
}

}  // namespace hv
