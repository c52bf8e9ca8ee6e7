#pragma once
// The content fetcher family: one document, given by its address, read from the web (HTTP and
// HTTPS), the local disk or an FTP server, as raw bytes or as text decoded with the right
// character set. The helper picks the class from the address's scheme; GetWebPageContentStr is
// the one-call form the program uses. Network problems never raise: they become response codes.

#include "base/UvrStreams.h"
#include "base/UvrSysNet.h"
#include "base/UvrSysNetDeclars.h"
#include "base/UvrSysStrXPALTables.h"
#include "gui/windows/MvrWebSiteUtilities_Declars.h"
#include "gui/windows/UvrSharedInetWrappers.h"
#include "platform/os/FtpClient.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <memory>

namespace hv {

class TvrWebPageContentFetcher;

// A fetcher class as a value: its name, its family's root class and a way to create it.
struct TvrWebPageContentFetcherClassInfo {
  const char16_t* Name;
  const TvrWebPageContentFetcherClassInfo* (*Root)();
  std::unique_ptr<TvrWebPageContentFetcher> (*Create)();
};
using TvrWebPageContentFetcherClass = const TvrWebPageContentFetcherClassInfo*;

#define HV_FETCHER_CLASS()                            \
  static TvrWebPageContentFetcherClass StaticClass(); \
  TvrWebPageContentFetcherClass ClassType() const override { return StaticClass(); }

class TvrWebPageContentFetcherParent {
 public:
  virtual ~TvrWebPageContentFetcherParent() = default;
  static TvrWebPageContentFetcherClass StaticClass();
  virtual TvrWebPageContentFetcherClass ClassType() const { return StaticClass(); }
  // The root class of this object's family.
  TvrWebPageContentFetcherClass GetClassRoot() const { return ClassType()->Root(); }
};

// The interface and the common state; no transport: every request returns nothing.
class TvrWebPageContentFetcher : public TvrWebPageContentFetcherParent {
 public:
  TvrWebPageContentFetcher();
  ~TvrWebPageContentFetcher() override;
  HV_FETCHER_CLASS()

  // ---- results ----
  String CurrentResultURI() const { return FCurrentResultURI; }
  void SetCurrentResultURI(const String& AValue) { FCurrentResultURI = AValue; }
  // The redirect or canonical target, or the request's address when there is none.
  String CurrentResultRedirectURI() const {
    return FCurrentRedirectURI.empty() ? FCurrentResultURI : FCurrentRedirectURI;
  }
  String CurrentRedirectURI() const { return FCurrentRedirectURI; }
  String ResponseHeadersText() const { return FOverride_ResponseHeadersText; }
  TvrHttpResponseCode ResponseCode() const { return FOverride_ResponseCode; }
  String ResponseText() const { return GetTextOfHttpResponseCode(FOverride_ResponseCode); }
  // Why the last request got no answer; None after an answer, whatever its status.
  TvrInetFailure Failure() const { return FOverride_Failure; }
  Integer ResponseSize() const { return FOverride_ResponseSize; }
  TDateTime ResponseLastModified() const { return FOverride_ResponseLastModified; }
  TvrUriInfo_StateFlagsSet StateFlags() const { return FOverride_StateFlags; }
  TvrContentType ContentTypeOrg() const { return FOverride_ContentTypeOrg; }
  TvrxMimeType MimeTypeOrg() const { return FOverride_ContentTypeOrg.MimeType; }
  TvrxCharset CharSetOrg() const { return FOverride_ContentTypeOrg.Charset; }
  TvrxLanguageCode LanguageCodeOrg() const { return FOverride_LanguageCodeOrg; }
  TvrMemoryStream& ContentStreamRaw() { return FCurrentContentStreamRaw; }
  TvrDynStringArray FCurrentAlternativeURIs;  // other addresses the response points to

  // ---- settings ----
  const TvrWebSiteLinksFetcher_Options* OptionsRefPtr() const { return FOptionsRefPtr; }
  void SetOptionsRefPtr(const TvrWebSiteLinksFetcher_Options* AOptions) { FOptionsRefPtr = AOptions; }
  bool AllowCookies() const { return false; }
  void SetAllowCookies(bool) {}
  bool AllowFollowRedirects() const { return FAllowFollowRedirects; }
  void SetAllowFollowRedirects(bool AValue) { FAllowFollowRedirects = AValue; }
  String UserAgent() const { return FOption_UserAgent; }
  void SetUserAgent(const String& AValue) { FOption_UserAgent = AValue; }
  Integer TimeOutRequest_Connect() const { return FOption_TimeOutRequest_Connect; }
  void SetTimeOutRequest_Connect(Integer AMs) { FOption_TimeOutRequest_Connect = AMs; }
  Integer TimeOutRequest_ContentRead() const { return FOption_TimeOutRequest_ConentRead; }
  void SetTimeOutRequest_ContentRead(Integer AMs) { FOption_TimeOutRequest_ConentRead = AMs; }
  // Asked while an HTTP request runs (on the fetching thread): true ends it, as a failed request.
  void SetAbortPredicate(TvrWrapInet_AbortPredicate AAbort) { FAbortPredicate = std::move(AAbort); }

  virtual void Init_OnceWithOptionsOrNot();
  virtual void Init_ClearResults_Info();
  virtual void Init_ClearResults_SizeCapacity();
  virtual void Init_ClearResults_ZeroFillCapacity();

  bool GetAdjust_DynModeSwitch_OnFailSSL_AutoSwitchToNativeIfApplicable() const {
    return FDynMode_OnFailSSL_AutoSwitchToNativeIfApplicable;
  }
  void SetAdjust_DynModeSwitch_OnFailSSL_AutoSwitchToNativeIfApplicable(bool AAutoSwitch);
  TvrSysNetIOHandlerConfig GetAdjust_DynModeSwitch_IOHandlerConfig() const {
    return FDynMode_IOHandlerConfig;
  }
  void SetAdjust_DynModeSwitch_IOHandlerConfig(TvrSysNetIOHandlerConfig AValue) {
    FDynMode_IOHandlerConfig = AValue;
  }
  bool GetAdjust_DynModeEnabled_Compression() const { return FDynMode_Compression; }
  void SetAdjust_DynModeEnabled_Compression(bool AValue) { FDynMode_Compression = AValue; }
  bool GetAdjust_DynModeEnabled_Persistent() const { return FDynMode_Persistent; }
  void SetAdjust_DynModeEnabled_Persistent(bool AValue) { FDynMode_Persistent = AValue; }
  String GetAdjust_DynModeEnabledPerRequest_Referer() const { return FDynModePerRequest_Referer; }
  void SetAdjust_DynModeEnabledPerRequest_Referer(const String& AValue) {
    FDynModePerRequest_Referer = AValue;
  }
  void SetAdjust_DynModeEnabledPerRequest_MaxBytes(Cardinal AValue) {
    FDynModePerRequest_MaxBytesDownload = AValue;
  }

  // The per-request byte limit and referrer start empty.
  virtual void Request_Begin();
  virtual void Request_Close() {}

  // ---- requests ----
  virtual void InfoRequest(const String& AURI);
  virtual TvrMemoryStream* FullRequestGetStreamRef(const String& AURI);
  // The decoded text, zero-terminated; nullptr when it is empty.
  virtual const Char* FullRequestGetCharPtr(const String& AURI);
  virtual String FullRequestGetStr(const String& AURI);
  virtual TvrMemoryStream* FullRequestPostStreamRef(const String& AURI, const String& AParamsStr,
                                                    bool AParamsBoundary);
  virtual const Char* FullRequestPostCharPtr(const String& AURI, const String& AParamsStr,
                                             bool AParamsBoundary);
  virtual String FullRequestPostStr(const String& AURI, const String& AParamsStr, bool AParamsBoundary);

 protected:
  TvrMemoryStream* SpecialRoot_FullRequestGetStreamRef();
  // The text request of the classes with a transport: the base steps, the stream request, decoding.
  const Char* GetCharPtrThroughStream(const String& AURI);
  // Decodes the raw stream into the text stream (see DecodeContentStream); the text pointer.
  const Char* DecodeRawToText();
  String TextStreamStr();

  const TvrWebSiteLinksFetcher_Options* FOptionsRefPtr = nullptr;
  bool FDynMode_Compression = false;
  bool FDynMode_Persistent = false;
  TvrSysNetIOHandlerConfig FDynMode_IOHandlerConfig = TvrSysNetIOHandlerConfig::snic_undefined;
  bool FDynMode_OnFailSSL_AutoSwitchToNativeIfApplicable = false;
  bool FDynDerived_OnFailSSL__DetectedSwitchToNative_NowMadePermanent = false;
  String FDynModePerRequest_Referer;
  Cardinal FDynModePerRequest_MaxBytesDownload = 0;
  String FOption_UserAgent;
  Integer FOption_TimeOutRequest_Connect = 0;
  Integer FOption_TimeOutRequest_ConentRead = 0;
  TvrWrapInet_AbortPredicate FAbortPredicate;
  bool FAllowFollowLinks = false;
  bool FAllowFollowRedirects = false;
  String FCurrentResultURI;
  String FCurrentRedirectURI;
  TvrMemoryStream FCurrentTempStream;
  TvrMemoryStream FCurrentContentStreamRaw;
  TvrMemoryStream FCurrentContentStreamStr_Native;
  TvrContentType FOverride_ContentTypeOrg;
  TvrxLanguageCode FOverride_LanguageCodeOrg{};
  String FOverride_ResponseHeadersText;
  TvrHttpResponseCode FOverride_ResponseCode = TvrHttpResponseCode::rcNoRequest;
  TvrInetFailure FOverride_Failure = TvrInetFailure::None;
  Integer FOverride_ResponseSize = 0;
  TDateTime FOverride_ResponseLastModified = 0;
  TvrUriInfo_StateFlagsSet FOverride_StateFlags;
};

// Scheme families without a transport.
#define HV_FETCHER_SCHEME_ROOT(Name)             \
  class Name : public TvrWebPageContentFetcher { \
   public:                                       \
    HV_FETCHER_CLASS()                           \
  };
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_EmailPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_UsenetPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_TelnetPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_TelPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_SMSPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_CallToPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_GEOPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_MarketPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_HttpPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_DiskPaths__Root)
HV_FETCHER_SCHEME_ROOT(TvrWebPageContentFetcher_FtpPaths__Root)
#undef HV_FETCHER_SCHEME_ROOT

// Text results over the stream result, and the handling of HTTP responses.
class TvrWebPageContentFetcher_HttpPaths____Core : public TvrWebPageContentFetcher_HttpPaths__Root {
 public:
  HV_FETCHER_CLASS()
  const Char* FullRequestGetCharPtr(const String& AURI) override;
  String FullRequestGetStr(const String& AURI) override;
  const Char* FullRequestPostCharPtr(const String& AURI, const String& AParamsStr,
                                     bool AParamsBoundary) override;
  String FullRequestPostStr(const String& AURI, const String& AParamsStr, bool AParamsBoundary) override;

  // The transport's result to a response code, then (for a GET or POST, with the body's size)
  // the headers to the result fields.
  void HandleTransportResult(const TvrWrapInet_HeadOrGetOrPostHttp_Result& AResult, bool AWithBody);
  // Status, redirect target, download name, last-modified, content type, size and language,
  // robots directives and canonical link from the raw header text.
  void ParseResponseHeaders(const String& AHeaders);

 protected:
  void ResolveRedirect(const String& ATarget);
  void ParseRobots(const String& AValue);
  void ParseLink(const String& AValue);
};

class TvrWebPageContentFetcher_HttpPaths__NativeOS : public TvrWebPageContentFetcher_HttpPaths____Core {
 public:
  HV_FETCHER_CLASS()
};

// HEAD, GET and POST through the HTTP transport.
class TvrWebPageContentFetcher_HttpPaths__WinInet : public TvrWebPageContentFetcher_HttpPaths__NativeOS {
 public:
  HV_FETCHER_CLASS()
  void InfoRequest(const String& AURI) override;
  TvrMemoryStream* FullRequestGetStreamRef(const String& AURI) override;
  TvrMemoryStream* FullRequestPostStreamRef(const String& AURI, const String& AParamsStr,
                                            bool AParamsBoundary) override;
  // What the transport gets for the address (fragment already removed).
  TvrWebPageContentFetcher_HttpPaths_CallOptions MakeCallOptions(const String& AAddress) const;

 private:
  void Transport(const String& AVerb, const String& AURI, const String& APostData);
};

// Local files and folders.
class TvrWebPageContentFetcher_DiskPaths____Core : public TvrWebPageContentFetcher_DiskPaths__Root {
 public:
  HV_FETCHER_CLASS()
  void InfoRequest(const String& AURI) override;
  TvrMemoryStream* FullRequestGetStreamRef(const String& AURI) override;
  const Char* FullRequestGetCharPtr(const String& AURI) override;
  String FullRequestGetStr(const String& AURI) override;

 private:
  // False when the path is neither a folder nor a file (rc404 set).
  bool FileFacts(const String& APath, bool AReadContent);
};

// Existence of a file on an FTP server, by listing its folder.
class TvrWebPageContentFetcher_FtpPaths____Core : public TvrWebPageContentFetcher_FtpPaths__Root {
 public:
  HV_FETCHER_CLASS()
  TvrWebPageContentFetcher_FtpPaths____Core();
  ~TvrWebPageContentFetcher_FtpPaths____Core() override;
  void InfoRequest(const String& AURI) override;
  TvrMemoryStream* FullRequestGetStreamRef(const String& AURI) override;
  const Char* FullRequestGetCharPtr(const String& AURI) override;
  String FullRequestGetStr(const String& AURI) override;

  IFtpClient& FTP() { return *FFTP; }
  // Puts another client in place of the one the fetcher made (tests).
  void SetFTP(std::unique_ptr<IFtpClient> AClient) { FFTP = std::move(AClient); }

 private:
  void ListingRequest(const String& AURI, bool AKeepLines);
  std::unique_ptr<IFtpClient> FFTP;
};

#undef HV_FETCHER_CLASS

class TvrWebPageContentFetcherHelper {
 public:
  TvrWebPageContentFetcherHelper() = delete;
  static TvrWebPageContentFetcherClass Do__GetClass__Root(const String& AFullPath,
                                                          TvrWebPageContentFetcherClass ADefaultClass);
  static TvrWebPageContentFetcherClass Do__GetClass__Direct(const String& AFullPath,
                                                            TvrWebPageContentFetcherClass ADefaultClass);
  static std::unique_ptr<TvrWebPageContentFetcher> Do__CreateObject_NoOptions(
      const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass);
  static std::unique_ptr<TvrWebPageContentFetcher> Do__CreateObject_WithOptions(
      const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass,
      const TvrWebSiteLinksFetcher_Options* AOptions);
  static String Do__GetExt(const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass);
  static String Do__ExplicitSlash(const String& AFullPath, TvrWebPageContentFetcherClass ADefaultClass);
  // The value after "AKey:" or "AKey=" (exact case) of the first such line, trimmed.
  static String Do__RetrieveHeader(const TStrings& AList, const String& AKey);
};

// The charset pipeline: ARaw's bytes decoded into AOut as UTF-16 with a zero terminator, by
// byte-order mark, the caller's charset, defaults by MIME type or a UTF-16 test, and the
// declarations inside the document (XML encoding, meta charset). ACharset and AContentType (both
// optional) give the starting values and receive the final ones. ATemp is scratch space.
void DecodeContentStream(TvrMemoryStream& ARaw, TvrMemoryStream& AOut, TvrMemoryStream& ATemp,
                         TvrxCharset* ACharset, TvrContentType* AContentType, const String& AURL);

// The document at AFullPath as text; AHeaders (optional) receives the response headers.
// ATimeOut > 0 bounds connecting and each wait for data, in ms.
void GetWebPageContentStr(const String& AFullPath, TStrings* AHeaders, const String& AUserAgent,
                          String& AContent, Integer ATimeOut);
void GetWebPageContentStr(const String& AFullPath, String& AContent);

}  // namespace hv
