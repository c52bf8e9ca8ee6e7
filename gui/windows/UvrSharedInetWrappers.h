#pragma once
// One blocking HTTP or HTTPS request (HEAD, GET or POST): the raw headers of the last response
// block, the body streamed into the caller's stream, and the failure states. Network problems
// never raise; they are states or empty headers, which the caller maps to response codes.
//
// HTTPS always verifies the server's certificate and host name: a server that fails the check
// fails the request as a connect error.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <functional>

namespace hv {

enum TvrWrapInet_HeadOrGetOrPostHttp_ResState : uint8_t {
  wi_HGP_HTTP_decompresserror,
  wi_HGP_HTTP_connecttimeout,
  wi_HGP_HTTP_connecterror,
  wi_HGP_HTTP_reseterror,
};

class TvrWrapInet_HeadOrGetOrPostHttp_ResStates {
 public:
  bool Contains(TvrWrapInet_HeadOrGetOrPostHttp_ResState s) const { return (FBits >> s) & 1u; }
  void Include(TvrWrapInet_HeadOrGetOrPostHttp_ResState s) { FBits = uint8_t(FBits | (1u << s)); }
  bool Empty() const { return FBits == 0; }
  void Clear() { FBits = 0; }
  bool operator==(const TvrWrapInet_HeadOrGetOrPostHttp_ResStates&) const = default;

 private:
  uint8_t FBits = 0;
};

// Why a request came back without an answer, as far as the client can tell, so that the user can
// be told in words; the states above keep their coarser meaning.
enum class TvrInetFailure : uint8_t {
  None,
  BadAddress,       // the address names no server
  HostNotFound,     // the server's (or the proxy's) name did not resolve
  ConnectFailed,    // nothing took the connection at the server's address and port
  TimedOut,         // connecting, or a wait for data, took longer than its time-out
  ConnectionBroken, // the connection broke off (reset by the server, a failed send or receive)
  SecureChannel,    // no secure connection: the certificate was not trusted or TLS failed
  Decompress,       // the body could not be unpacked
  Stopped,          // the caller ended the request
  NoAnswer,         // the server closed the connection without a response
  FileNotFound,     // a local address: no file or folder is there
  Other,
};

struct TvrWrapInet_HeadOrGetOrPostHttp_Result {
  String StrData;  // the raw response headers, status line first, CR LF between lines
  TvrWrapInet_HeadOrGetOrPostHttp_ResStates States;
  TvrInetFailure Failure = TvrInetFailure::None;
};

// Asked while a request runs (on the requesting thread); true ends the request.
using TvrWrapInet_AbortPredicate = std::function<bool()>;

// AVerb is "GET", "HEAD" or "POST" in any case; another verb leaves the result cleared. The port
// written in AURI is used, else 443 (ASecure) or 80. Time-outs in ms (negative: the default)
// belong to this request: ATimeOut_Connect bounds connecting, ATimeOut_ContentRead bounds each
// wait for data (the response headers included). AAbort (optional) is asked about once a second
// and more often while data flows; a request it ends fails as a connect error with no headers.
// AAllowGZipDeflate offers gzip and deflate and, for GET, decodes
// the body; a gzip body that arrives unasked is fetched again with decoding. Without AProxyServer
// the environment's proxy settings apply.
void WrapInet_HeadOrGetOrPostHttp(const String& AVerb, const String& AURI, const String& AReferer,
                                  TvrWrapInet_HeadOrGetOrPostHttp_Result& AResult,
                                  const String& AProxyPassword, const String& AProxyUsername,
                                  Integer AProxyPort, const String& AProxyServer, bool AAllowGZipDeflate,
                                  const TvrDynStringArray& ARequestHeaderCustoms,
                                  const String& ARequestHeaderAcceptLanguage, Integer ATimeOut_ContentRead,
                                  Integer ATimeOut_Connect, const String& APostData, TStream* AStream,
                                  bool APersistent, bool ASecure, const String& AAuthPassword,
                                  const String& AAuthUsername, const String& AUserAgent,
                                  const TvrWrapInet_AbortPredicate& AAbort = {});

// A PEM file of certificate authorities trusted besides the system's ("" for none). It widens
// what is trusted; it never turns a check off.
void SetInetTrustedCAFile(const String& APath);

}  // namespace hv
