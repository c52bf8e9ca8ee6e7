#pragma once
// The outcome of a web request as one value: the fetcher's own outcomes first (negative status
// numbers), then every HTTP status the library knows.

#include <cstdint>
#include <vector>

namespace hv {

enum class TvrHttpResponseCode : uint8_t {
  // Own outcomes; status number = ordinal - 17.
  rcDeveloperDebug,
  rcCommErrorConReset,
  rcCommErrorSocketSSLVersion,
  rcRedirectNoSlashDirRoot,
  rcAjaxSnapshotRedirect,
  rcCommErrorChunkedWrong,
  rcMetaRefreshRedirect,
  rcCommErrorSocket,
  rcRedirectIndexFileDirRoot,
  rcRedirectCanonical,
  rcCommErrorDecompress,
  rcTimeoutRead,
  rcTimeoutConnect,
  rcCommError,
  rcTimeoutGeneric,
  rcUnknownResult,
  rcNoRequest,
  // Status number 0.
  rcVirtualItem,
  // HTTP statuses; the status number is the one in the name.
  rc100,
  rc101,
  rc102,
  rc200,
  rc201,
  rc202,
  rc203,
  rc204,
  rc205,
  rc206,
  rc207,
  rc208,
  rc226,
  rc300,
  rc301,
  rc302,
  rc303,
  rc304,
  rc305,
  rc306,
  rc307,
  rc308,
  rc400,
  rc401,
  rc402,
  rc403,
  rc404,
  rc405,
  rc406,
  rc407,
  rc408,
  rc409,
  rc410,
  rc411,
  rc412,
  rc413,
  rc414,
  rc415,
  rc416,
  rc417,
  rc420,
  rc421,
  rc422,
  rc423,
  rc424,
  rc426,
  rc428,
  rc429,
  rc431,
  rc450,
  rc451,
  rc500,
  rc501,
  rc502,
  rc503,
  rc504,
  rc505,
  rc506,
  rc507,
  rc508,
  rc509,
  rc510,
  rc511,
  rc999,
};

inline constexpr int HttpResponseCodeCount = 82;
static_assert(static_cast<int>(TvrHttpResponseCode::rc999) + 1 == HttpResponseCodeCount);

using TvrDynHttpResponseCodeArray = std::vector<TvrHttpResponseCode>;

}  // namespace hv
