#pragma once
// Raw memory helpers: filling, a character run, a reversing byte copy, a byte-pattern search with
// in-place replacement and the gzip magic test. A null pointer where bytes are needed raises
// EvrPointerRefNotAssigned instead of faulting.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

// S becomes ACount copies of AChar (empty when ACount < 1).
void SetStrOfChar(String& S, Integer ACount, Char AChar);

// Sets ACount bytes at P to 0; nothing when ACount < 1.
void ZeroFillMem(void* P, Integer ACount);

// Copies ACount bytes from ASource to ADest (which may overlap), taking them last to first with
// AReverseOrder and mirroring the bits of each byte with AReverseBits. Nothing for 0 bytes; a
// negative count raises EvrParamOutOfValidRangeError.
void CopyBytesReversed(const void* ASource, void* ADest, Integer ACount, bool AReverseOrder,
                       bool AReverseBits);

// The address P plus the signed AOffset, as a 64-bit integer (wrapping, never undefined).
Int64 PtrAddOffset64(const void* P, Int64 AOffset);

// The first occurrence of APattern lying wholly within AStart..ALast (both included) that starts
// at AStart or at an address that is a multiple of AAlign; nullptr when there is none, when the
// pattern is empty or when ALast lies before AStart. AAlign below 1 raises
// EvrParamOutOfValidRangeError.
const void* SearchBytesInMem(const void* AStart, const void* ALast, const TvrDynByteArray& APattern,
                             Integer AAlign);

// Overwrites every occurrence of APattern in AStart..ALast (found as SearchBytesInMem finds them,
// the search going on after each replaced run) with AReplace. True when something was replaced.
// Patterns of different lengths go to the check hook and change nothing.
bool PatchInMem_ReplaceAllBytes(void* AStart, const void* ALast, const TvrDynByteArray& APattern,
                                const TvrDynByteArray& AReplace, Integer AAlign);

// True when ALen is at least 2 and the bytes begin with the gzip magic 1F 8B.
bool CheckIsGZipData(const void* P, Integer ALen);

}  // namespace hv
