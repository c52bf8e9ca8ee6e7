/*
 * Declares the two enumerations the crawler passes around and a bit set over the second.
 * TvrHttpResponseCode lists the fetcher's own outcomes, then rcVirtualItem, then the known HTTP
 * statuses, in an order that the status table in UvrSysNet.cpp must follow row for row.
 * TvrUriInfo_StateFlags numbers the per-page flags. A static_assert ties each enumeration's count
 * constant to its last member, so adding a member without updating the count stops the build.
 * TvrUriInfo_StateFlagsSet stores any subset of the flags in one 64-bit word.
 */
#pragma once
// The outcome of a web request as one value: the fetcher's own outcomes first (negative status
// numbers), then every HTTP status the library knows; and the state flags of a crawled address.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace hv {

// Ordinals run from 0 to 81 and fit the uint8_t base; e.g. rcDeveloperDebug (0) has status -17 and
// rcNoRequest (16) has -1.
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

// The size of the status table, so also the number of rows it must have.
inline constexpr int HttpResponseCodeCount = 82;
static_assert(static_cast<int>(TvrHttpResponseCode::rc999) + 1 == HttpResponseCodeCount);

using TvrDynHttpResponseCodeArray = std::vector<TvrHttpResponseCode>;

// The state flags of a crawled address (and of a fetcher's request). The last member has ordinal 62.
enum class TvrUriInfo_StateFlags : uint8_t {
  uisf__Dummy,
  uisf_Status_ContentDownloaded__P,
  uisf_Status_AnalysisRequired__P,
  uisf_Status_AnalysisStarted__P,
  uisf_Status_AnalysisFinished__P,
  uisf_Status_AnalysisIncludesContent__P,
  uisf_Status_AnalysisIncludesReferences__P,
  uisf_Status_ContentSaved,
  uisf_Status_ContentFixed,
  uisf_Status_RefsUriRedirect_Known,
  uisf_Status_RefsUriRedirect_PostScanDetermined,
  uisf_Status_MimeSetByFixGuess,
  uisf_Status_MimeSetByRefOverride,
  uisf_Status_RequestInfo_P,
  uisf_Status_RequestFullGet_P,
  uisf_Override_RobotsFileDisallowed__P,
  uisf_Override_RobotsFileAllowed__C,
  uisf_Override_RobotsFileNoIndexed__P,
  uisf_Override_NoIndex__P,
  uisf_Override_NoFollow__P,
  uisf_Override_NoArchive__P,
  uisf_Override_NoSnippet__P,
  uisf_Override_HasCanonical__P,
  uisf_Override_SeeCanonicalOther__P,
  uisf_Override_MetaRefreshRedirect__P,
  uisf_Override_IsDirIndexFile__P,
  uisf_Override_IsDirNoSlash__P,
  uisf_Override_Ajax_MetaExclamationDest__P,
  uisf_Override_Ajax_MetaExclamation__P,
  uisf_Override_Ajax_PossibleImplictURLDest__P,
  uisf_Override_Ajax_PossibleImplictURL__P,
  uisf_Override_DoNotList__P,
  uisf_Override_DoNotCrawl__P,
  uisf_Video_Detected_AllowEmbed_False,
  uisf_Category_Address_Sitemap__C,
  uisf_Category_Address_External__C,
  uisf_Category_Address_Other__C,
  uisf_Override_IsKindExt_HTMLOrOtherPure__P,
  uisf_Sitemap_IsCommonResource__C,
  uisf_Sitemap_IsUsedResource_ForLocalPage__C,
  uisf_Sitemap_IsUsedResource__C,
  uisf_Sitemap_IsUsedResource_Soft__C,
  uisf_Sitemap_IsUsedResource_PlayerIsContent__C,
  uisf_Sitemap_IsInvalidResource__Primary__C,
  uisf_Sitemap_IsInvalidResource__Helper__C,
  uisf_Lock_TitleStrs_P,
  uisf_Lock_DescStrs_P,
  uisf_Lock_ImportanceScaled_P,
  uisf_Rel_RobotsFile,
  uisf_Rel_SitemapsFile,
  uisf_Rel_Orphan,
  uisf_Log_GoogleBot_P,
  uisf_Log_GoogleIndexed_P,
  uisf_Rel_Video,
  uisf_Rel_VideoImage,
  uisf_Rel_MediaThumb,
  uisf_Rel_VideoExternalEmbedPage,
  uisf_Rel_VideoExternalDataOEmbed,
  uisf_Temp_Rel_IsAmpHtml,
  uisf_Temp_Rel_IsAlternateLang,
  uisf_Temp_Status_RecrawlDoneOnce,
  uisf_Post_RefsDataToReffed__Duplicate,
  uisf_Post_RefsDataToReffed__Delete,
};

// The 63 flags use bits 0 to 62 of the 64-bit set, and bit 63 stays unused.
inline constexpr int UriInfoStateFlagCount = 63;
static_assert(static_cast<int>(TvrUriInfo_StateFlags::uisf_Post_RefsDataToReffed__Delete) + 1 ==
              UriInfoStateFlagCount);

// A set of state flags in 64 bits: bit n stands for the member with ordinal n.
class TvrUriInfo_StateFlagsSet {
 public:
  constexpr TvrUriInfo_StateFlagsSet() = default;
  // Builds a set from a brace list such as {uisf_Rel_Orphan, uisf_Rel_Video}. Mask drops any value
  // outside the enumeration.
  constexpr TvrUriInfo_StateFlagsSet(std::initializer_list<TvrUriInfo_StateFlags> AFlags) {
    for (auto f : AFlags) Include(f);
  }
  // Loads stored bits. kAllBits clears bit 63, so a loaded word never holds a member that does not
  // exist.
  static constexpr TvrUriInfo_StateFlagsSet FromBits(uint64_t ABits) {
    TvrUriInfo_StateFlagsSet s;
    s.FBits = ABits & kAllBits;
    return s;
  }

  constexpr bool Contains(TvrUriInfo_StateFlags AFlag) const { return (FBits & Mask(AFlag)) != 0; }
  constexpr void Include(TvrUriInfo_StateFlags AFlag) { FBits |= Mask(AFlag); }
  constexpr void Exclude(TvrUriInfo_StateFlags AFlag) { FBits &= ~Mask(AFlag); }
  constexpr void Set(TvrUriInfo_StateFlags AFlag, bool AOn) { AOn ? Include(AFlag) : Exclude(AFlag); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  // Two sets are equal when their bit words are. FromBits and Mask keep the unused bit clear, so
  // equal members mean equal words.
  constexpr bool operator==(const TvrUriInfo_StateFlagsSet&) const = default;

 private:
  // (1 << 63) - 1 sets all 63 member bits; a shift by 63 stays below the word width.
  static constexpr uint64_t kAllBits = (uint64_t(1) << UriInfoStateFlagCount) - 1;
  // No bit for a value outside the enumeration.
  static constexpr uint64_t Mask(TvrUriInfo_StateFlags AFlag) {
    // The range test keeps the shift at 62 or less, so an out-of-range flag is never included,
    // removed or found.
    return unsigned(AFlag) < UriInfoStateFlagCount ? uint64_t(1) << unsigned(AFlag) : 0;
  }
  uint64_t FBits = 0;
};

}  // namespace hv
