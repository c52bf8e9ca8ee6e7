/*
 * Performs one blocking HTTP or HTTPS request through a libcurl easy handle. The caller's address
 * is parsed with IndyUri_Parse and rebuilt with the scheme that ASecure picks, then options and
 * header lines are set. During curl_easy_perform three callbacks share one TTransfer: OnHeader
 * keeps the lines of the last response block, OnBody writes the body into the caller's stream, and
 * OnProgress ends the transfer on abort or read time-out. Afterwards the libcurl result and the
 * system error number become states and a TvrInetFailure. The trusted CA file is the only state
 * shared between requests.
 */
#include "gui/windows/UvrSharedInetWrappers.h"

#include "base/UvrSysMem.h"
#include "base/UvrSysStr.h"
#include "gui/windows/UvrIndyWrappers.h"
#include "platform/rtl/PercentEncoding.h"
#include "platform/rtl/Utf.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace hv {

namespace {

// Guards gCAFile, which SetInetTrustedCAFile writes and each request reads. An empty value adds no
// authorities.
std::mutex gCAMutex;
std::string gCAFile;

// curl_global_init runs once per process, before the first easy handle. std::call_once keeps
// concurrent first requests from racing on it.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Holds the state of one transfer. It sits on the request's stack frame, the callbacks reach it
// through their user-data pointer, and it is only used until curl_easy_perform returns.
struct TTransfer {
  std::vector<std::string> Lines;  // the current response block
  bool HeadersDone = false;        // the blank line after a block was seen
  TStream* Stream = nullptr;
  CURL* Handle = nullptr;
  // The value -1 turns the read time-out off.
  Integer ReadTimeoutMs = -1;
  // Marks the time of the last header or body data. OnProgress also moves it forward until the
  // request is sent, so the idle count starts there.
  std::chrono::steady_clock::time_point LastData;
  bool ReadTimedOut = false;
  const TvrWrapInet_AbortPredicate* Abort = nullptr;
  bool Aborted = false;
};

size_t OnHeader(char* buffer, size_t size, size_t count, void* userdata) {
  auto* t = static_cast<TTransfer*>(userdata);
  size_t bytes = size * count;
  // libcurl hands over one header line per call, with its CR LF, which is cut off here.
  std::string line(buffer, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  t->LastData = std::chrono::steady_clock::now();
  // Example: "HTTP/1.1 100 Continue", a blank line, then "HTTP/1.1 200 OK" and its fields leave
  // only the 200 block in Lines.
  if (line.compare(0, 5, "HTTP/") == 0) {
    // A new block (after an interim reply or a proxy's answer) replaces the one before.
    t->Lines.clear();
    t->HeadersDone = false;
  }
  if (t->HeadersDone) return bytes;  // trailers after the body are not part of the headers
  // A blank line ends a block only once the block has lines, so a blank line before any status
  // line changes nothing.
  if (line.empty())
    t->HeadersDone = !t->Lines.empty();
  else
    t->Lines.push_back(std::move(line));
  // Answering fewer bytes than were given would make libcurl fail the transfer, so every line
  // counts as taken even when it is dropped.
  return bytes;
}

size_t OnBody(char* buffer, size_t size, size_t count, void* userdata) {
  auto* t = static_cast<TTransfer*>(userdata);
  size_t bytes = size * count;
  t->LastData = std::chrono::steady_clock::now();
  // Without a stream, as for HEAD, the body is taken and dropped.
  if (t->Stream) t->Stream->WriteBuffer(buffer, Int64(bytes));
  return bytes;
}

// Ends the transfer when the caller asks for it, or when no data came for the read time-out once
// the request was sent. The client calls this at least about once a second, also while it waits.
int OnProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<TTransfer*>(userdata);
  // The abort is checked first, so a stop wins over a time-out in the same call.
  if (t->Abort && (*t->Abort)()) {
    t->Aborted = true;
    return 1;
  }
  auto now = std::chrono::steady_clock::now();
  curl_off_t sent = 0;
  // This is the time in microseconds from the start until the request was about to be sent, and it
  // stays 0 before that. Connecting is therefore bounded only by the connect time-out.
  curl_easy_getinfo(t->Handle, CURLINFO_PRETRANSFER_TIME_T, &sent);
  if (sent == 0 || t->ReadTimeoutMs < 0) {
    t->LastData = now;
    return 0;
  }
  auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - t->LastData).count();
  // A nonzero answer makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, and ReadTimedOut
  // tells FailureOf it was the time-out. Example: with ReadTimeoutMs 5000, data last seen 5200 ms
  // ago ends the transfer.
  if (idle > t->ReadTimeoutMs) {
    t->ReadTimedOut = true;
    return 1;
  }
  return 0;
}

// Puts CR LF between lines and none after the last one.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += "\r\n";
    s += lines[i];
  }
  return s;
}

bool HasHttpScheme(const String& s) {
  String lower = LowerCaseStr(s);
  return IsStrBeginningWith(u"http://", lower) || IsStrBeginningWith(u"https://", lower);
}

// The reason of a transfer that ended without headers, by the client's result and the system's
// error number.
TvrInetFailure FailureOf(CURLcode ACode, long AOsErrno, bool AReadTimedOut) {
  // The system error number is looked at first, so a reset or broken pipe counts as
  // ConnectionBroken whatever libcurl reports.
  if (AOsErrno == ECONNRESET || AOsErrno == EPIPE) return TvrInetFailure::ConnectionBroken;
  switch (ACode) {
    case CURLE_OPERATION_TIMEDOUT:
      return TvrInetFailure::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
      // A callback stop that was not the read time-out maps to Other.
      return AReadTimedOut ? TvrInetFailure::TimedOut : TvrInetFailure::Other;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TvrInetFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
      return TvrInetFailure::ConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return TvrInetFailure::SecureChannel;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return TvrInetFailure::ConnectionBroken;
    case CURLE_GOT_NOTHING:
      return TvrInetFailure::NoAnswer;
    case CURLE_BAD_CONTENT_ENCODING:
      return TvrInetFailure::Decompress;
    default:
      return TvrInetFailure::Other;
  }
}

// Owns the easy handle and the header list and frees both on every return path. h is null when
// curl_easy_init fails.
struct CurlHandle {
  CURL* h = curl_easy_init();
  curl_slist* headers = nullptr;
  ~CurlHandle() {
    curl_slist_free_all(headers);
    if (h) curl_easy_cleanup(h);
  }
  void AddHeader(const std::string& line) { headers = curl_slist_append(headers, line.c_str()); }
};

}  // namespace

void SetInetTrustedCAFile(const String& APath) {
  std::lock_guard<std::mutex> lock(gCAMutex);
  gCAFile = Utf16ToUtf8(APath);
}

void WrapInet_HeadOrGetOrPostHttp(const String& AVerb, const String& AURI, const String& AReferer,
                                  TvrWrapInet_HeadOrGetOrPostHttp_Result& AResult,
                                  const String& AProxyPassword, const String& AProxyUsername,
                                  Integer AProxyPort, const String& AProxyServer, bool AAllowGZipDeflate,
                                  const TvrDynStringArray& ARequestHeaderCustoms,
                                  const String& ARequestHeaderAcceptLanguage, Integer ATimeOut_ContentRead,
                                  Integer ATimeOut_Connect, const String& APostData, TStream* AStream,
                                  bool APersistent, bool ASecure, const String& AAuthPassword,
                                  const String& AAuthUsername, const String& AUserAgent,
                                  const TvrWrapInet_AbortPredicate& AAbort) {
  // The result is cleared first, so an unknown verb answers an empty result with Failure None.
  AResult = {};
  const String verb = UpperCaseStr(AVerb);
  const bool isGet = verb == u"GET", isHead = verb == u"HEAD", isPost = verb == u"POST";
  if (!isGet && !isHead && !isPost) return;

  TvrUriParts parts;
  if (!IndyUri_Parse(AURI, parts) || parts.Host.empty()) {
    AResult.Failure = TvrInetFailure::BadAddress;
    return;
  }
  const String& host = parts.Host;
  // The port as written in the address, whether or not a path follows it.
  Integer port = 0;
  if (!parts.Port.empty()) {
    int64_t value = 0;
    for (Char c : parts.Port) value = value * 10 + (c - u'0');
    // IndyUri_Parse allows at most five digits, so the value is at most 99999 before the cap. A
    // written port of 0 falls to the default below.
    port = value > 65535 ? 65535 : Integer(value);
  }
  // A host is only found after a scheme, so the root always ends where the host part does.
  String object = AURI.substr(size_t(parts.RootLength));
  size_t hash = object.find(u'#');
  if (hash != String::npos) object.resize(hash);
  if (object.empty() || object[0] != u'/') object = u"/" + object;
  if (port == 0) port = ASecure ? 443 : 80;
  // Blanks and bytes outside ASCII are escaped so that any address the caller hands over is sent;
  // escapes already written and the reserved signs stay as they are.
  const std::string url = std::string(ASecure ? "https://" : "http://") + Utf16ToUtf8(host) + ":" +
                          std::to_string(port) +
                          PercentEncodeBytes(Utf16ToUtf8(object), "/?&=:;,+$!*'()@%[]");

  GlobalInitOnce();
  CurlHandle c;
  if (!c.h) {
    AResult.Failure = TvrInetFailure::Other;
    return;
  }
  TTransfer t;
  t.Handle = c.h;
  t.Stream = (isGet || isPost) ? AStream : nullptr;
  t.LastData = std::chrono::steady_clock::now();

  curl_easy_setopt(c.h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c.h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  // Keeps libcurl from using signals for its time-outs, as needed when requests run on several
  // threads.
  curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
  // Redirects are not followed; a 3xx response goes back to the caller as headers.
  curl_easy_setopt(c.h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
  {
    std::lock_guard<std::mutex> lock(gCAMutex);
    // libcurl copies string options, so the lock only spans setting this one.
    if (!gCAFile.empty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, gCAFile.c_str());
  }
  curl_easy_setopt(c.h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c.h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c.h, CURLOPT_BUFFERSIZE, 0x8000L);

  const std::string agent = Utf16ToUtf8(AUserAgent), referer = Utf16ToUtf8(AReferer);
  if (!agent.empty()) curl_easy_setopt(c.h, CURLOPT_USERAGENT, agent.c_str());
  if (!referer.empty()) curl_easy_setopt(c.h, CURLOPT_REFERER, referer.c_str());
  const std::string user = Utf16ToUtf8(AAuthUsername), password = Utf16ToUtf8(AAuthPassword);
  if (!user.empty()) curl_easy_setopt(c.h, CURLOPT_USERNAME, user.c_str());
  if (!password.empty()) curl_easy_setopt(c.h, CURLOPT_PASSWORD, password.c_str());

  std::string proxy, proxyUser = Utf16ToUtf8(AProxyUsername), proxyPassword = Utf16ToUtf8(AProxyPassword);
  if (!AProxyServer.empty()) {
    String server = HasHttpScheme(AProxyServer) ? AProxyServer : u"http://" + AProxyServer;
    proxy = Utf16ToUtf8(server);
    if (AProxyPort != 0) proxy += ":" + std::to_string(AProxyPort);
    curl_easy_setopt(c.h, CURLOPT_PROXY, proxy.c_str());
    if (!proxyUser.empty()) curl_easy_setopt(c.h, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
    if (!proxyPassword.empty()) curl_easy_setopt(c.h, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
  }

  if (ATimeOut_Connect >= 0) curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT_MS, long(ATimeOut_Connect));
  // The read time-out bounds HEAD as well: a server that takes the request and never answers
  // would otherwise hold the caller for as long as it keeps the connection.
  if (ATimeOut_ContentRead >= 0) t.ReadTimeoutMs = ATimeOut_ContentRead;
  if (AAbort) t.Abort = &AAbort;
  // The progress callback is installed only when there is a time-out or an abort to check, and
  // NOPROGRESS 0 turns it on.
  if (t.ReadTimeoutMs >= 0 || t.Abort) {
    curl_easy_setopt(c.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c.h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c.h, CURLOPT_XFERINFODATA, &t);
  }

  // Declared outside the POST branch because CURLOPT_POSTFIELDS points into it and libcurl reads
  // it during curl_easy_perform.
  std::string body;
  if (isHead) curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
  // An empty value removes the Accept header that libcurl would add.
  c.AddHeader("Accept:");  // no accept types
  if (isPost) {
    body = Utf16ToUtf8(APostData);
    curl_easy_setopt(c.h, CURLOPT_POST, 1L);
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDS, body.c_str());
    c.AddHeader("Content-Type: application/x-www-form-urlencoded");
    // An empty Expect stops libcurl from waiting for a 100-continue reply before it sends the
    // body.
    c.AddHeader("Expect:");
  }
  if (!ARequestHeaderAcceptLanguage.empty())
    c.AddHeader("Accept-Language: " + Utf16ToUtf8(ARequestHeaderAcceptLanguage));
  // For GET, CURLOPT_ACCEPT_ENCODING sends the header and unpacks the body. HEAD and POST only
  // send the header, with decoding off, so a packed POST body reaches the stream as it came.
  if (AAllowGZipDeflate) {
    if (isGet) {
      curl_easy_setopt(c.h, CURLOPT_ACCEPT_ENCODING, "gzip,deflate,identity");
    } else {
      c.AddHeader("Accept-Encoding: gzip,deflate,identity");
      curl_easy_setopt(c.h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    }
  } else {
    curl_easy_setopt(c.h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  for (const String& line : ARequestHeaderCustoms)
    if (!line.empty()) c.AddHeader(Utf16ToUtf8(line));
  // The custom lines come last in the list, and CurlHandle keeps the list alive until perform
  // ends.
  curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.headers);

  CURLcode rc = curl_easy_perform(c.h);
  // Checked before rc, because a stop and a read time-out both end as CURLE_ABORTED_BY_CALLBACK.
  if (t.Aborted) {
    // Whatever arrived before the caller stopped is no answer.
    AResult.States.Include(wi_HGP_HTTP_connecterror);
    AResult.Failure = TvrInetFailure::Stopped;
    return;
  }
  // A complete header block is enough, so a transfer that breaks during the body still answers its
  // headers. No state is set unless the body failed to decode.
  if (rc == CURLE_OK || t.HeadersDone) {
    AResult.StrData = ConvertUtf8StrToStr(JoinLines(t.Lines));
    if (rc == CURLE_BAD_CONTENT_ENCODING) {
      AResult.States.Include(wi_HGP_HTTP_decompresserror);
      AResult.Failure = TvrInetFailure::Decompress;
    }
  } else {
    long osErrno = 0;
    // Reads the system error number of the last failed connect or socket call, which stays 0 when
    // there is none.
    curl_easy_getinfo(c.h, CURLINFO_OS_ERRNO, &osErrno);
    AResult.Failure = FailureOf(rc, osErrno, t.ReadTimedOut);
    if (osErrno == ECONNRESET || osErrno == EPIPE)
      AResult.States.Include(wi_HGP_HTTP_reseterror);
    else if (AResult.Failure == TvrInetFailure::TimedOut)
      AResult.States.Include(wi_HGP_HTTP_connecttimeout);
    else
      AResult.States.Include(wi_HGP_HTTP_connecterror);
  }

  // A gzip body that came although it was not asked for: ask again, this time decoding it.
  if (!AAllowGZipDeflate && AResult.States.Empty()) {
    // Only a memory stream can be examined and reset. The test needs "gzip" anywhere in the
    // headers and a gzip signature at the start of the body.
    auto* mem = dynamic_cast<TMemoryStream*>(AStream);
    if (mem && LowerCaseStr(AResult.StrData).find(u"gzip") != String::npos &&
        CheckIsGZipData(mem->Memory(), Integer(mem->Size()))) {
      mem->SetSize(0);
      mem->SetPosition(0);
      // The repeat runs with AAllowGZipDeflate set, so it cannot repeat again, and it clears
      // AResult before filling it.
      WrapInet_HeadOrGetOrPostHttp(AVerb, AURI, AReferer, AResult, AProxyPassword, AProxyUsername, AProxyPort,
                                   AProxyServer, true, ARequestHeaderCustoms, ARequestHeaderAcceptLanguage,
                                   ATimeOut_ContentRead, ATimeOut_Connect, APostData, AStream, APersistent,
                                   ASecure, AAuthPassword, AAuthUsername, AUserAgent, AAbort);
    }
  }
}

}  // namespace hv
