/*
 * Implements the raw memory helpers. Each one checks its counts first and returns early on empty
 * or non-positive input, so a null pointer is only rejected, through RequirePointer, when bytes
 * are actually touched. SearchBytesInMem walks candidate start addresses, and
 * PatchInMem_ReplaceAllBytes calls it again and again, resuming just past each run it replaced.
 */
#include "base/UvrSysMem.h"

#include "base/UvrSysExceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hv {

namespace {

void RequirePointer(const void* p) {
  if (!p) throw EvrPointerRefNotAssigned(u"A memory address is missing.");
}

// Bit i moves to bit 7-i, so 0x01 gives 0x80 and 0x06 (bits 1 and 2) gives 0x60 (bits 6 and 5).
uint8_t MirrorBits(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1u << i)) r |= uint8_t(0x80u >> i);
  return r;
}

}  // namespace

void SetStrOfChar(String& S, Integer ACount, Char AChar) { S.assign(ACount < 1 ? 0 : size_t(ACount), AChar); }

void ZeroFillMem(void* P, Integer ACount) {
  if (ACount < 1) return;
  RequirePointer(P);
  std::memset(P, 0, size_t(ACount));
}

void CopyBytesReversed(const void* ASource, void* ADest, Integer ACount, bool AReverseOrder,
                       bool AReverseBits) {
  if (ACount < 0) throw EvrParamOutOfValidRangeError(u"The byte count must not be negative.");
  if (ACount == 0) return;
  RequirePointer(ASource);
  RequirePointer(ADest);
  const auto* src = static_cast<const uint8_t*>(ASource);
  std::vector<uint8_t> temp(src, src + ACount);  // source and destination may overlap
  // Since the bytes were copied out first, a call with ASource equal to ADest and AReverseOrder
  // reverses the bytes in place.
  if (AReverseOrder) std::reverse(temp.begin(), temp.end());
  if (AReverseBits)
    for (uint8_t& b : temp) b = MirrorBits(b);
  std::memcpy(ADest, temp.data(), temp.size());
}

Int64 PtrAddOffset64(const void* P, Int64 AOffset) {
  // Unsigned arithmetic wraps modulo 2^64, so an offset of -16 adds 2^64-16, which subtracts 16.
  return Int64(uint64_t(reinterpret_cast<uintptr_t>(P)) + uint64_t(AOffset));
}

// Every aligned start is tried, so overlapping candidates are not missed and a match never
// starts between the units of an aligned buffer.
const void* SearchBytesInMem(const void* AStart, const void* ALast, const TvrDynByteArray& APattern,
                             Integer AAlign) {
  if (AAlign < 1) throw EvrParamOutOfValidRangeError(u"The alignment must be at least 1.");
  if (APattern.empty() || !AStart || !ALast) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(AStart);
  const uintptr_t last = reinterpret_cast<uintptr_t>(ALast);
  // ALast is included, hence the +1: a 3-byte range with a 4-byte pattern gives nullptr.
  if (last < start || last - start + 1 < APattern.size()) return nullptr;
  const uintptr_t lastStart = last - (APattern.size() - 1);
  const auto* base = static_cast<const uint8_t*>(AStart);
  const uintptr_t align = uintptr_t(AAlign);
  uintptr_t cand = start;
  while (cand <= lastStart) {
    const uint8_t* p = base + (cand - start);
    if (std::memcmp(p, APattern.data(), APattern.size()) == 0) return p;
    // With start 0x1003 and align 4, 0x1003 is tried first, then (0x400+1)*4 = 0x1004, then
    // 0x1008.
    const uintptr_t next = (cand / align + 1) * align;  // the next multiple of the alignment
    if (next <= cand) break;                            // the address space ends here
    cand = next;
  }
  return nullptr;
}

bool PatchInMem_ReplaceAllBytes(void* AStart, const void* ALast, const TvrDynByteArray& APattern,
                                const TvrDynByteArray& AReplace, Integer AAlign) {
  if (APattern.size() != AReplace.size()) {
    // A length mismatch is reported rather than thrown, and the memory stays untouched.
    Debug_ReportError(EvrParamsOutOfValidRangeError::StaticClass());
    return false;
  }
  bool replaced = false;
  auto* from = static_cast<uint8_t*>(AStart);
  const auto last = reinterpret_cast<uintptr_t>(ALast);
  while (from && reinterpret_cast<uintptr_t>(from) <= last) {
    const void* hit = SearchBytesInMem(from, ALast, APattern, AAlign);
    if (!hit) break;
    // The hit lies inside the caller's writable range.
    auto* at = from + (static_cast<const uint8_t*>(hit) - from);
    std::memcpy(at, AReplace.data(), AReplace.size());
    replaced = true;
    // The next search starts at this possibly unaligned address and tries it first, so a match
    // overlapping the replaced bytes is not found.
    from = at + APattern.size();
  }
  return replaced;
}

bool CheckIsGZipData(const void* P, Integer ALen) {
  if (ALen < 2 || !P) return false;
  const auto* b = static_cast<const uint8_t*>(P);
  return b[0] == 0x1F && b[1] == 0x8B;
}

}  // namespace hv
