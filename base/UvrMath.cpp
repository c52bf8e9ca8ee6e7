/*
 * Provides integer arithmetic that computes in 64 bits and then saturates, wraps or raises, a
 * shared random generator, and a byte-fold hash. A single RandomState, guarded by its mutex, is
 * seeded on first use or on request. XorFold takes a byte accessor, so the buffer overload and the
 * UTF-16LE text overload share one fold.
 */
#include "base/UvrMath.h"

#include "base/UvrSysExceptions.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>

namespace hv {

namespace {

// Example: 3000000000 becomes the largest Integer.
Integer SaturateToInteger(int64_t v) {
  return Integer(
      std::clamp<int64_t>(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// The engine and its seeded flag are used only while the lock is held.
struct RandomState {
  std::mutex lock;
  bool seeded = false;  // guarded by lock
  std::mt19937_64 engine;
};

// A function-local static is created once, even when several threads race to first use.
RandomState& Random() {
  static RandomState state;
  return state;
}

// Caller holds the lock.
void SeedLocked(RandomState& r, bool force) {
  if (r.seeded && !force) return;
  std::random_device device;
  const uint64_t ticks = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  // Device entropy is mixed with clock ticks, so seeds differ between reseeds.
  std::seed_seq seq{device(), device(), uint32_t(ticks), uint32_t(ticks >> 32)};
  r.engine.seed(seq);
  r.seeded = true;
}

// `byteAt(i)` gives byte i of the buffer.
template <typename ByteAt>
Cardinal XorFold(int64_t len, Cardinal modulus, ByteAt byteAt) {
  if (modulus < 2 || len < 1) return 0;
  // Example: for len 6, whole is 4. Byte 5 goes to bits 24–31 and byte 4 to bits 16–23, and then
  // the word of bytes 0–3 is xored in.
  const int64_t whole = len / 4 * 4;
  uint32_t h = 0;
  // The tail's last byte lands in the top byte, the ones before it below.
  int shift = 24;
  for (int64_t i = len - 1; i >= whole; --i, shift -= 8) h |= uint32_t(byteAt(i)) << shift;
  for (int64_t i = 0; i < whole; i += 4)
    h ^= uint32_t(byteAt(i)) | uint32_t(byteAt(i + 1)) << 8 | uint32_t(byteAt(i + 2)) << 16 |
         uint32_t(byteAt(i + 3)) << 24;
  return h % modulus;
}

}  // namespace

Integer CalcCenterOffset(Integer AOuter, Integer AInner) {
  return Integer((int64_t(AOuter) - int64_t(AInner)) / 2);  // always fits
}

Integer CalcEqualItemSize(Integer ATotal, Integer ACount, Integer AMarginStart, Integer AMarginEnd,
                          Integer AGap) {
  if (ACount < 1) throw EvrParamOutOfValidRangeError(u"The number of items must be at least 1.");
  // Example: total 100, count 3, margins 5 and 5, gap 2 gives used 14, and (100−14)/3 = 28.
  const int64_t used = int64_t(AMarginStart) + AMarginEnd + (int64_t(ACount) - 1) * AGap;
  return SaturateToInteger((int64_t(ATotal) - used) / ACount);
}

Integer MulDivTrunc(Integer A, Integer B, Integer C) {
  if (C == 0) throw EvrParamOutOfValidRangeError(u"Division by zero.");
  // Unsigned multiplication gives a defined wrap to the low 32 bits.
  const auto product = Integer(uint32_t(A) * uint32_t(B));
  if (product == std::numeric_limits<Integer>::min() && C == -1)
    throw EvrValueOutOfValidRangeError(u"The quotient is beyond the integer range.");
  return product / C;
}

Integer ClampInt(Integer AValue, Integer AMax, Integer AMin) {
  // Example: ClampInt(5, 3, 10) gives min 3, then max 10.
  return std::max(std::min(AValue, AMax), AMin);
}

Cardinal RoundUpToMultiple(Cardinal A, Cardinal B) {
  if (B == 0) return 0;
  // Example: A 10, B 4 gives 4·(2+1) = 12.
  return B * (A / B + (A % B != 0 ? 1u : 0u));
}

Cardinal ModUnsignedSafe(Cardinal A, Cardinal B) { return B < 2 ? 0 : A % B; }

void EnsureRandomized(bool AForce) {
  RandomState& r = Random();
  std::lock_guard<std::mutex> guard(r.lock);
  SeedLocked(r, AForce);
}

Integer RandomInRange(Integer AMin, Integer AMax, bool AReseed) {
  RandomState& r = Random();
  std::lock_guard<std::mutex> guard(r.lock);
  SeedLocked(r, AReseed);
  std::uniform_int_distribution<Integer> pick(std::min(AMin, AMax), std::max(AMin, AMax));
  return pick(r.engine);
}

Cardinal XorFoldHash(const void* AData, Integer ALen, Cardinal AModulus) {
  // The range check comes first, so a null pointer with a length of 0 gives 0 without raising.
  if (AModulus < 2 || ALen < 1) return 0;
  if (!AData) throw EvrPointerRefNotAssigned(u"No data to hash.");
  const auto* bytes = static_cast<const uint8_t*>(AData);
  return XorFold(ALen, AModulus, [bytes](int64_t i) { return bytes[i]; });
}

Cardinal XorFoldHash(StringView AText, Cardinal AModulus) {
  return XorFold(int64_t(AText.size()) * 2, AModulus,
                 [AText](int64_t i) { return uint8_t(AText[size_t(i / 2)] >> (i % 2 * 8)); });
}

}  // namespace hv
