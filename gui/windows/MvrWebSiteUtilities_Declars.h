#pragma once
// Types shared by the content fetcher family: the secure-channel setting, the crawler settings
// record a fetcher may be created with, and the options handed to the HTTP transport.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>

namespace hv {

enum class TvrSysNetIOHandlerConfig : uint8_t {
  snic_undefined,
  snic_nocrypt,
  snic_crypt_undefined,
  snic_crypt_SSLv23,
  snic_crypt_TLSv1_0,
  snic_crypt_TLSv1_1,
  snic_crypt_TLSv1_2,
};

// Crawler settings: a fetcher created with them takes its time-outs, agent, compression,
// credentials, headers and proxy from here. Only the fields the fetcher reads are kept.
struct TvrWebSiteLinksFetcher_Options {
  Integer TimeOut_Connect = 0;      // ms; 0: the system default
  Integer TimeOut_ContentRead = 0;  // ms; 0: the system default
  bool AllowFollowRedirects = true;
  bool AllowCookies = false;
  String UserAgent_Primary_NC;
  TvrDynStringArray UserAgent_RobotsNames;  // agent names an x-robots-tag may address (lower case)
  bool ConnectUsePersistent = false;
  bool AllowGZipDeflate = false;
  String ScanAllLinkSSL_ToolPath;  // not empty: secure channels are wanted
  bool ScanAllEvenNoRefs = false;  // a folder lists every entry, not only its index files
  bool FixURLsWithWrongResponseCodeRedirect = false;
  String AuthUsername;
  String AuthPassword;
  String RequestHeaderAcceptLanguage;
  TvrDynStringArray RequestHeaderCustoms;
  String ProxyServer;
  Integer ProxyPort = 8080;
  String ProxyUsername;
  String ProxyPassword;
};

// What the HTTP fetcher hands to the transport for one request.
struct TvrWebPageContentFetcher_HttpPaths_CallOptions {
  String URI;
  String Referer;
  String UserAgent;
  String AuthUsername;
  String AuthPassword;
  bool Secure = false;
  bool Persistent = false;
  bool AllowGZipDeflate = false;
  Integer TimeOut_Connect = -1;      // ms; -1: the system default
  Integer TimeOut_ContentRead = -1;  // ms; -1: the system default
  String RequestHeaderAcceptLanguage;
  TvrDynStringArray RequestHeaderCustoms;
  String ProxyServer;
  Integer ProxyPort = 8080;
  String ProxyUsername;
  String ProxyPassword;
};

}  // namespace hv
