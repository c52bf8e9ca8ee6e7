#pragma once
// Number texts: integers and floating-point values to and from text, picture formats, rounding.
//
// Everything here is locale-free unless a TFormatSettings is passed; the overloads without one
// use DefaultFormatSettings().

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

String IntToStr(Integer value);
String IntToStr(Int64 value);
// Upper-case hexadecimal digits, left-padded with "0" to at least `digits` characters. A negative
// value shows its two's complement (16 digits).
String IntToHex(Int64 value, Integer digits);

// Integer texts: leading blanks, an optional sign, then decimal digits or "$" / "0x" / "x" and
// hexadecimal digits. Nothing may follow the digits. A hexadecimal text may use the full unsigned
// range of the type and wraps to the signed value ("$FFFFFFFF" is -1); a decimal one must fit.
bool TryStrToInt(StringView s, Integer& value);
Integer StrToInt(StringView s);  // raises EConvertError
Integer StrToIntDef(StringView s, Integer defaultValue);
bool TryStrToInt64(StringView s, Int64& value);
Int64 StrToInt64(StringView s);  // raises EConvertError
Int64 StrToInt64Def(StringView s, Int64 defaultValue);

// Up to 15 significant digits, without trailing zeros; scientific ("1.5E20", "1E-5") when the
// fixed form would need more than 15 integer digits or more than 4 leading zeros. "NAN", "INF",
// "-INF" for the special values.
String FloatToStr(Extended value);
String FloatToStr(Extended value, const TFormatSettings& fs);

// Picture formats: "0" a digit always shown, "#" a digit shown when significant, "." the decimal
// separator, "," anywhere turns on thousands grouping, "E+" / "E-" / "e+" / "e-" followed by
// "0"s a scientific exponent, '...' and "..." literal text, anything else stands for itself.
// Up to three ";"-separated sections: positive, negative (shown without the minus sign), zero;
// an empty or missing section falls back to the first one. The value is rounded as it is stored
// (its exact binary value), halves away from zero; a value that rounds to zero shows no sign.
// An empty format gives FloatToStr.
String FormatFloat(StringView format, Extended value);
String FormatFloat(StringView format, Extended value, const TFormatSettings& fs);

// Floating-point texts: blanks around, an optional sign, digits with at most one decimal separator
// of the settings, an optional exponent ("E", optional sign, digits). No thousands separators.
bool TryStrToFloat(StringView s, Extended& value);
bool TryStrToFloat(StringView s, Extended& value, const TFormatSettings& fs);
Extended StrToFloat(StringView s);  // raises EConvertError
Extended StrToFloat(StringView s, const TFormatSettings& fs);
Extended StrToFloatDef(StringView s, Extended defaultValue);
Extended StrToFloatDef(StringView s, Extended defaultValue, const TFormatSettings& fs);

// Nearest integer, a tie to the even neighbour (2.5 -> 2, 3.5 -> 4). Raises EInvalidOp for NaN
// and for values outside the Int64 range; so does Trunc.
Int64 Round(Extended value);
// Toward zero.
Int64 Trunc(Extended value);
// The part after the decimal point, with the sign of the value.
Extended Frac(Extended value);

}  // namespace hv
