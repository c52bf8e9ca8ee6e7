/*
 * Checks the integer helpers for layout and scaling, the XOR folding hash and the random range,
 * with attention to overflow at the edges of the 32-bit range and to which bad inputs throw.
 */
#include "base/UvrMath.h"

#include "base/UvrSysExceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

namespace hv {
namespace {

TEST(UvrMath, LayoutAndScalingArithmetic) {
  // (10 - 3) / 2 is 3.5, truncated to 3.
  EXPECT_EQ(CalcCenterOffset(10, 3), 3);
  EXPECT_EQ(CalcCenterOffset(3, 10), -3);  // truncation toward zero
  // The difference is taken without 32-bit overflow: (INT_MAX - INT_MIN) / 2 is just under 2^31
  // and truncates to INT_MAX.
  EXPECT_EQ(CalcCenterOffset(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(CalcCenterOffset(INT_MIN, INT_MAX), -INT_MAX);

  // The total less both edges and two gaps, 100 - 5 - 5 - 2 * 10 = 70, is split over 3 items,
  // giving 23.
  EXPECT_EQ(CalcEqualItemSize(100, 3, 5, 5, 10), 23);
  EXPECT_EQ(CalcEqualItemSize(100, 1, 0, 0, 50), 100);  // the gap only sits between items
  // 10 - 10 - 30 = -30 over 4 items is -7.5, truncated to -7, so a negative size is returned
  // rather than clamped.
  EXPECT_EQ(CalcEqualItemSize(10, 4, 5, 5, 10), -7);
  EXPECT_EQ(CalcEqualItemSize(INT_MAX, 1, INT_MIN, INT_MIN, 0), INT_MAX);  // saturates
  EXPECT_EQ(CalcEqualItemSize(0, 2, INT_MAX, INT_MAX, INT_MAX), INT_MIN);
  EXPECT_THROW(CalcEqualItemSize(100, 0, 0, 0, 0), EvrParamOutOfValidRangeError);

  // 10^10 mod 2^32 is 1410065408, and dividing by 10 gives 141006540.
  EXPECT_EQ(MulDivTrunc(100000, 100000, 10), 141006540);  // the product wraps to 32 bits
  EXPECT_EQ(MulDivTrunc(7, 3, 2), 10);
  EXPECT_EQ(MulDivTrunc(-7, 3, 2), -10);
  EXPECT_THROW(MulDivTrunc(5, 5, 0), EvrParamOutOfValidRangeError);
  // INT_MIN / -1 does not fit in 32 bits, so this throws the value error instead of the parameter
  // error used for a zero divisor.
  EXPECT_THROW(MulDivTrunc(INT_MIN, 1, -1), EvrValueOutOfValidRangeError);
  EXPECT_EQ(MulDivTrunc(INT_MIN, 1, 1), INT_MIN);

  EXPECT_EQ(ClampInt(5, 3, 7), 7);  // the lower bound wins over the upper
  // The second argument acts as the upper bound and the third as the lower.
  EXPECT_EQ(ClampInt(5, 10, 0), 5);
  EXPECT_EQ(ClampInt(-5, 10, 0), 0);
  EXPECT_EQ(ClampInt(50, 10, 0), 10);

  EXPECT_EQ(RoundUpToMultiple(5, 2), 6u);
  EXPECT_EQ(RoundUpToMultiple(6, 2), 6u);
  EXPECT_EQ(RoundUpToMultiple(0, 8), 0u);
  EXPECT_EQ(RoundUpToMultiple(5, 0), 0u);
  EXPECT_EQ(RoundUpToMultiple(UINT32_MAX, 16), 0u);  // kept to 32 bits

  EXPECT_EQ(ModUnsignedSafe(7, 1), 0u);
  EXPECT_EQ(ModUnsignedSafe(7, 0), 0u);
  EXPECT_EQ(ModUnsignedSafe(7, 3), 1u);
}

TEST(UvrMath, XorFoldHash) {
  const uint8_t three[] = {1, 2, 3};
  // The expected values fit this reading: full 4-byte words are read little-endian and XORed, a
  // shorter tail is read the same way and shifted into the high bytes, and the result is reduced
  // modulo the last argument; here 0x030201 is shifted up by 8 bits.
  EXPECT_EQ(XorFoldHash(three, 3, 4294967295u), 0x03020100u);
  const uint8_t abc[] = {0x61, 0, 0x62, 0, 0x63, 0};
  // 0x00620061 XOR 0x00630000 is 65633, and 65633 mod 1000 is 633.
  EXPECT_EQ(XorFoldHash(abc, 6, 1000), 633u);
  // The string form hashes the UTF-16 units as the same little-endian bytes as above.
  EXPECT_EQ(XorFoldHash(u"abc", 1000), 633u);
  const uint8_t eight[] = {1, 2, 3, 4, 0x10, 0x20, 0x30, 0x40};
  EXPECT_EQ(XorFoldHash(eight, 8, 4294967295u), 0x04030201u ^ 0x40302010u);  // no tail
  EXPECT_EQ(XorFoldHash(u"\U0001F600x", 4294967295u), XorFoldHash(u"\U0001F600x", 4294967295u));
  for (Cardinal trivial : {0u, 1u}) EXPECT_EQ(XorFoldHash(abc, 6, trivial), 0u);
  EXPECT_EQ(XorFoldHash(abc, 0, 1000), 0u);
  EXPECT_EQ(XorFoldHash(abc, -4, 1000), 0u);
  // A null buffer with a positive length throws.
  EXPECT_THROW(XorFoldHash(nullptr, 4, 1000), EvrPointerRefNotAssigned);
}

TEST(UvrMath, RandomInRangeCoversTheClosedRange) {
  std::set<Integer> seen;
  for (int i = 0; i < 400; ++i) {
    // Each draw must stay within the bounds, and 400 draws must hit all five values.
    Integer v = RandomInRange(-2, 2, i == 200);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(RandomInRange(9, 9), 9);
  // Bounds given in the wrong order still give a value between them.
  Integer swapped = RandomInRange(5, 3);
  EXPECT_TRUE(swapped >= 3 && swapped <= 5);
  // The full range must not overflow while the span is worked out.
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) (RandomInRange(INT_MIN, INT_MAX) < 0 ? negative : positive) = true;
  EXPECT_TRUE(negative && positive);
}

}  // namespace
}  // namespace hv
