#pragma once
// Integer helpers for layout and scaling, random numbers in a range and a hash of a byte buffer.
// Nothing here overflows silently: results wrap or saturate where stated, and a division that
// cannot be done raises instead of stopping the process.

#include "platform/rtl/RtlTypes.h"

namespace hv {

// (AOuter - AInner) div 2: the offset that centres the inner extent (negative when it is larger).
Integer CalcCenterOffset(Integer AOuter, Integer AInner);

// The size of each of ACount equal items laid side by side in ATotal, with a margin at each end
// and AGap between neighbours. Saturates at the Integer range; ACount below 1 raises
// EvrParamOutOfValidRangeError.
Integer CalcEqualItemSize(Integer ATotal, Integer ACount, Integer AMarginStart, Integer AMarginEnd,
                          Integer AGap);

// A * B div C, where only the low 32 bits of the product take part (it wraps on overflow).
// C = 0 raises EvrParamOutOfValidRangeError; a quotient beyond the Integer range (the lowest
// Integer divided by -1) raises EvrValueOutOfValidRangeError.
Integer MulDivTrunc(Integer A, Integer B, Integer C);

// max(min(AValue, AMax), AMin): the lower bound wins when the bounds cross.
Integer ClampInt(Integer AValue, Integer AMax, Integer AMin);

// The smallest multiple of B not below A, wrapped to 32 bits; 0 when B is 0.
Cardinal RoundUpToMultiple(Cardinal A, Cardinal B);

// A mod B; 0 when B is 0 or 1.
Cardinal ModUnsignedSafe(Cardinal A, Cardinal B);

// A uniform random integer between AMin and AMax, both included (the bounds may come in either
// order), after EnsureRandomized(AReseed). Safe to call from several threads.
Integer RandomInRange(Integer AMin, Integer AMax, bool AReseed = false);

// Seeds the generator the first time it runs in the process, and again whenever AForce is set.
void EnsureRandomized(bool AForce = false);

// The exclusive-or fold of ALen bytes (their last ALen mod 4 bytes high in a first word, then
// every whole little-endian word) mod AModulus; 0 when AModulus < 2 or ALen < 1. No data for a
// positive length raises EvrPointerRefNotAssigned.
Cardinal XorFoldHash(const void* AData, Integer ALen, Cardinal AModulus);
// The same over the text's UTF-16LE bytes, whatever the machine's byte order.
Cardinal XorFoldHash(StringView AText, Cardinal AModulus);

}  // namespace hv
