/*
 * Serializes values to streams, converts bytes to and from hexadecimal and bit texts, parses
 * numbers leniently and narrows integers with saturation. Typed writes and reads go through
 * WriteLE and ReadLE, which put the lowest byte first whatever the host byte order. Hexadecimal
 * and bit texts show the last byte first, so the text decoders read their input from its end and
 * the encoders walk the bytes backwards. The lenient float parser normalizes the text with the
 * separators of LibFormatSettings before trying an integer and then a float conversion, and
 * StrToIntDef_Lenient builds on it with the saturating conversions below.
 */
#include "base/UvrStreams.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace hv {

// ---- TvrMemoryStream ----

void TvrMemoryStream::SetSize(Int64 NewSize) {
  // A negative size means 0. The capacity only ever grows, so shrinking keeps the block; a
  // position past the new end is pulled back, e.g. size 100 at position 80 with SetSize(50) leaves
  // the position at 50.
  if (NewSize < 0) NewSize = 0;
  const Int64 oldPosition = FPosition;
  if (NewSize > Capacity()) SetCapacity(NewSize);
  FSize = NewSize;
  if (NewSize < oldPosition) FPosition = NewSize;
}

// ---- typed writes and reads ----

namespace {

template <typename T>
void WriteLE(TStream& AStream, T AValue) {
  std::array<uint8_t, sizeof(T)> bytes{};
  using U = std::make_unsigned_t<T>;
  // Shifting the unsigned form keeps negative values well defined: Integer -2 is written as FE FF
  // FF FF.
  U u = static_cast<U>(AValue);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
  AStream.WriteBuffer(bytes.data(), sizeof(T));
}

template <typename T>
T ReadLE(TStream& AStream) {
  std::array<uint8_t, sizeof(T)> bytes{};
  AStream.ReadBuffer(bytes.data(), sizeof(T));
  using U = std::make_unsigned_t<T>;
  U u = 0;
  // Each byte is widened to U before shifting, so bytes land in their own place and sign bits are
  // never spread.
  for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return static_cast<T>(u);
}

}  // namespace

void StreamWrite_Byte(TStream& AStream, uint8_t AValue) { AStream.WriteBuffer(&AValue, 1); }
void StreamWrite_Word(TStream& AStream, uint16_t AValue) { WriteLE(AStream, AValue); }
void StreamWrite_Integer(TStream& AStream, Integer AValue) { WriteLE(AStream, AValue); }
void StreamWrite_Cardinal(TStream& AStream, Cardinal AValue) { WriteLE(AStream, AValue); }

void StreamWrite_Double(TStream& AStream, double AValue) {
  uint64_t bits = 0;
  // The double's bit pattern is copied unchanged and written as an 8-byte little-endian integer.
  std::memcpy(&bits, &AValue, sizeof bits);
  WriteLE(AStream, bits);
}

void StreamWrite_ByteArray(TStream& AStream, std::span<const uint8_t> AValues) {
  AStream.WriteBuffer(AValues.data(), static_cast<Int64>(AValues.size()));
}

void StreamWrite_RawBytes(TStream& AStream, const ByteStr& AStr) {
  AStream.WriteBuffer(AStr.bytes.data(), static_cast<Int64>(AStr.bytes.size()));
}

void StreamWrite_SizedStr(TStream& AStream, const ByteStr& AStr) {
  // The length is checked before the count is written, so an oversized string leaves the stream
  // untouched.
  if (AStr.bytes.size() > std::numeric_limits<Cardinal>::max())
    throw EWriteError(u"String too long for a sized stream value");
  WriteLE(AStream, static_cast<Cardinal>(AStr.bytes.size()));
  StreamWrite_RawBytes(AStream, AStr);
}

Integer StreamRead_Integer(TStream& AStream) { return ReadLE<Integer>(AStream); }

void StreamRead_SizedStr(TStream& AStream, ByteStr& AStr, uint32_t ACodePage) {
  const Cardinal count = ReadLE<Cardinal>(AStream);
  // The count comes from outside; never allocate for bytes the stream cannot hold.
  if (count > AStream.Size() - AStream.Position()) throw EReadError(u"Stream read error");
  std::string bytes(count, '\0');
  AStream.ReadBuffer(bytes.data(), count);
  AStr = ByteStr(std::move(bytes), ACodePage);
}

// ---- memory-stream services ----

namespace {

// U+0000 as UTF-16LE.
constexpr std::array<uint8_t, 2> kWideNull{0, 0};

bool EndsWithWideNull(TMemoryStream& AStream) {
  const Int64 size = AStream.Size();
  return size >= 2 &&
         std::memcmp(static_cast<const uint8_t*>(AStream.Memory()) + size - 2, kWideNull.data(), 2) == 0;
}

void AppendAtEnd(TMemoryStream& AStream, const void* AData, Int64 ALen) {
  AStream.Seek(0, soEnd);
  AStream.WriteBuffer(AData, ALen);
}

}  // namespace

void MemStream_EnsureNullCharEnd(TMemoryStream& AStream) {
  // Padding is appended at the end and the caller's position is restored, so an odd stream that
  // now ends in two zero bytes returns with its position unchanged.
  if (AStream.Size() % 2 != 0) {
    const Int64 pos = AStream.Position();
    const uint8_t pad = 0;
    AppendAtEnd(AStream, &pad, 1);
    AStream.SetPosition(pos);
  }
  if (EndsWithWideNull(AStream)) return;
  AppendAtEnd(AStream, kWideNull.data(), 2);
  // Only after a terminator is appended is the stream rewound to 0.
  AStream.SetPosition(0);
}

void MemStream_EnsureWideNullEnd(TMemoryStream& AStream) {
  if (AStream.Memory() == nullptr) return;
  if (AStream.Size() > 0) {
    if (EndsWithWideNull(AStream)) return;
    AStream.Seek(0, soEnd);
  }
  AStream.WriteBuffer(kWideNull.data(), 2);
  AStream.SetPosition(0);
}

bool MemStreamsAreEqual(TMemoryStream& AStream1, TMemoryStream& AStream2) {
  const Int64 size = AStream1.Size();
  if (size != AStream2.Size()) return false;
  // Equal sizes of 0 answer true without comparing the memory pointers.
  return size == 0 || std::memcmp(AStream1.Memory(), AStream2.Memory(), static_cast<size_t>(size)) == 0;
}

std::unique_ptr<TvrMemoryStream> CopyToNewMemStream(TStream& AStream) {
  auto result = std::make_unique<TvrMemoryStream>();
  result->LoadFromStream(AStream);
  return result;
}

// ---- hexadecimal and bit texts ----

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The bytes of a reversed hexadecimal text, first byte first.
std::string HexTextToBytes(const String& AText) {
  if (AText.size() % 2 != 0)
    throw EConvertError(u"'" + AText + u"' is not a valid hexadecimal text (odd number of digits)");
  std::string bytes(AText.size() / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Example: "0A1B" gives 1B at i = 0 (digits 2..3) and 0A at i = 1 (digits 0..1).
    const size_t hi = AText.size() - 2 * i - 2;
    const int h = HexValue(AText[hi]), l = HexValue(AText[hi + 1]);
    if (h < 0 || l < 0)
      throw EConvertError(u"'" + AText.substr(hi, 2) + u"' is not a valid hexadecimal value");
    bytes[i] = static_cast<char>(h * 16 + l);
  }
  return bytes;
}

std::unique_ptr<TvrMemoryStream> NewStreamOf(const std::string& bytes) {
  auto result = std::make_unique<TvrMemoryStream>();
  result->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  result->SetPosition(0);
  return result;
}

}  // namespace

String BytesToHexStr(const void* AData, Integer ALen) {
  if (ALen <= 0) return {};
  if (AData == nullptr) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return {};
  }
  const auto* p = static_cast<const uint8_t*>(AData);
  // The string is sized at two digits per byte up front; each loop step fills one pair.
  String out(static_cast<size_t>(ALen) * 2, u'0');
  for (Integer i = 0; i < ALen; ++i) {
    // Bytes are read from the last one back, so the bytes 1B 0A give "0A1B", the inverse of
    // HexTextToBytes.
    const uint8_t b = p[ALen - 1 - i];
    out[2 * static_cast<size_t>(i)] = kHexDigits[b >> 4];
    out[2 * static_cast<size_t>(i) + 1] = kHexDigits[b & 0x0F];
  }
  return out;
}

String MemStreamToHexStr(TMemoryStream& AStream) {
  // A size beyond the Integer range is clamped, so only the first 2147483647 bytes are converted.
  return BytesToHexStr(AStream.Memory(), SafeConv_Int64ToInteger(AStream.Size()));
}

String StreamToHexStr(TStream& AStream) {
  // A memory stream is read directly; any other stream is first copied into a temporary memory
  // stream.
  if (auto* mem = dynamic_cast<TMemoryStream*>(&AStream)) return MemStreamToHexStr(*mem);
  return MemStreamToHexStr(*CopyToNewMemStream(AStream));
}

void HexStrToStream(const String& AText, TStream& AStream, bool ARestorePos) {
  // The text is decoded before anything is written, so invalid text leaves the stream and its
  // position untouched.
  const std::string bytes = HexTextToBytes(AText);
  const Int64 pos = AStream.Position();
  AStream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  if (ARestorePos) AStream.SetPosition(pos);
}

std::unique_ptr<TvrMemoryStream> HexStrToMemStream(const String& AText) {
  return NewStreamOf(HexTextToBytes(AText));
}

String AnsiStrToHexStr_CharSized(const ByteStr& AStr) {
  std::string bytes;
  bytes.reserve(AStr.bytes.size() + 2);
  // Example: the one-byte string "A" (41) becomes 01 00 41, which shows as "410001".
  bytes.push_back(1);  // character size, 16-bit little-endian
  bytes.push_back(0);
  bytes += AStr.bytes;
  // The limit keeps twice the byte count, the number of hex digits, inside Integer.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<Integer>::max() / 2))
    throw EConvertError(u"Text too long for a hexadecimal value");
  return BytesToHexStr(bytes.data(), static_cast<Integer>(bytes.size()));
}

String HexStrToStr_CharSized(const String& AText) {
  if (AText.empty()) return {};
  const std::string bytes = HexTextToBytes(AText);
  // The first two bytes are the little-endian character size; fewer than two bytes give 0, which
  // is reported below.
  const unsigned charSize =
      bytes.size() >= 2 ? static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8 : 0;
  if (charSize == 1) return ConvertAnsiStrToStr(ByteStr(bytes.substr(2), CP_ACP));
  if (charSize == 2) {
    // With size 2 the rest is read as UTF-16LE pairs; an odd trailing byte is dropped by the
    // division.
    String out((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<Char>(static_cast<uint8_t>(bytes[2 + 2 * i]) |
                                 static_cast<uint8_t>(bytes[3 + 2 * i]) << 8);
    return out;
  }
  Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  return {};
}

std::unique_ptr<TvrMemoryStream> BitStrToMemStream(const String& AText) {
  if (AText.size() % 8 != 0)
    throw EConvertError(u"'" + AText + u"' is not a valid bit text (length is no multiple of 8)");
  std::string bytes(AText.size() / 8, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The first byte comes from the last eight characters: "0000000111111111" gives FF, then 01.
    const size_t start = AText.size() - 8 * (i + 1);
    unsigned value = 0;
    for (size_t k = 0; k < 8; ++k) {
      const Char c = AText[start + k];
      if (c != u'0' && c != u'1') throw EConvertError(u"'" + AText + u"' is not a valid bit text");
      value = value << 1 | (c == u'1');
    }
    bytes[i] = static_cast<char>(value);
  }
  return NewStreamOf(bytes);
}

String BytesToBitStr(const void* AData, Integer ALen) {
  if (ALen <= 0) return {};
  if (AData == nullptr) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return {};
  }
  const auto* p = static_cast<const uint8_t*>(AData);
  String out;
  out.reserve(static_cast<size_t>(ALen) * 8);
  // Bytes from the last one back and bits from 7 down, the inverse of BitStrToMemStream.
  for (Integer i = ALen - 1; i >= 0; --i)
    for (int bit = 7; bit >= 0; --bit) out.push_back((p[i] >> bit) & 1 ? u'1' : u'0');
  return out;
}

// ---- value conversions ----

String BoolToStr_TrueFalse(uint8_t AValue) { return AValue == 1 ? u"True" : u"False"; }

bool StrToBool_Lenient(const String& AText) {
  const String s = TrimStr(AText);
  // Example: " yes " is true by its first letter, "2" is true as a positive number, and "-3" or
  // "abc" give false.
  if (s.empty() || s == u"0") return false;
  switch (s[0]) {
    case u'F':
    case u'N':
    case u'f':
    case u'n':
      return false;
    case u'T':
    case u'Y':
    case u't':
    case u'y':
      return true;
    default:
      break;
  }
  if (s == u"1") return true;
  return StrToIntDef(s, 0) > 0;
}

Integer AnsiStrToInt(const ByteStr& AStr) { return StrToInt(ConvertAnsiStrToStr(AStr)); }

Extended VersionStrToFloatDef(const String& AStr, Extended ADefault) {
  // Each dot becomes the locale's decimal separator and every other non-digit is dropped, so
  // "v1.2" reads as "1.2".
  const Char d = LibFormatSettings().DecimalSeparator;
  String s;
  for (Char c : AStr) {
    if (c == u'.')
      s.push_back(d);
    else if (c >= u'0' && c <= u'9')
      s.push_back(c);
  }
  Extended result = 0;
  Extended scale = 1;
  size_t start = 0;
  for (;;) {
    const size_t sep = s.find(d, start);
    const StringView part = StringView(s).substr(start, sep == String::npos ? String::npos : sep - start);
    Integer value = 0;
    if (!TryStrToInt(part, value)) return ADefault;
    // "2.3.3" adds 2/1 + 3/10 + 3/100 = 2.33; "1.10" adds 10/10 and gives 2. A part that
    // TryStrToInt rejects gives ADefault.
    result += value / scale;
    if (sep == String::npos) return result;
    scale *= 10;
    start = sep + 1;
  }
}

namespace {

bool HasDigit(const String& s) {
  return std::any_of(s.begin(), s.end(), [](Char c) { return c >= u'0' && c <= u'9'; });
}

void EraseAllAfterFirst(String& s, Char c) {
  const size_t first = s.find(c);
  if (first == String::npos) return;
  // Only the first occurrence stays: "1.2.3" becomes "1.23".
  s.erase(std::remove(s.begin() + static_cast<std::ptrdiff_t>(first) + 1, s.end(), c), s.end());
}

}  // namespace

Extended StrToFloatDef_LenientEx(String& AStr, bool AUpdateStr, bool ACleanStr, bool& AUsedDefault,
                                 Extended ADefault) {
  AUsedDefault = false;
  // The conflicting pair is reported, but parsing goes on with both flags as given.
  if (AUpdateStr && ACleanStr) Debug_ReportError(EvrParamsMisMatchError::StaticClass());
  const TFormatSettings& fs = LibFormatSettings();
  const Char d = fs.DecimalSeparator;
  const Char t = fs.ThousandSeparator;

  String s = TrimStr(AStr);
  String filtered;
  for (Char c : s)
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'+' || c == u'-' || c == u' ')
      filtered.push_back(c);

  auto fallBack = [&] {
    AUsedDefault = true;
    if (AUpdateStr) AStr = s;
    return ADefault;
  };

  // Any character outside digits, '.', ',', signs and blanks gives ADefault unless ACleanStr
  // allows dropping it.
  if (filtered != s) {
    if (!ACleanStr) return fallBack();
    s = TrimStr(filtered);
  }
  for (Char sign : {u'+', u'-'}) {
    const size_t at = s.find(sign);
    // Only the first occurrence of each sign is removed and only when it does not lead: "5-"
    // becomes "5".
    if (at != String::npos && at > 0) s.erase(at, 1);
  }
  if (s.empty() || !HasDigit(s)) return fallBack();

  if (d != t) {
    EraseAllAfterFirst(s, d);
    // With ',' as thousand separator, "1,234,567" becomes "1234567".
    if (std::count(s.begin(), s.end(), t) >= 2) {
      // Several thousand separators can only be digit grouping.
      s.erase(std::remove(s.begin(), s.end(), t), s.end());
    } else {
      const size_t tAt = s.find(t);
      if (tAt != String::npos) {
        const size_t dAt = s.find(d);
        // With '.' decimal and ',' thousand: "3,5" becomes "3.5", "1.234,5" is swapped to
        // "1,234.5", and then the ',' is removed to leave "1234.5".
        if (dAt == String::npos)
          s[tAt] = d;  // a lone separator is taken as the decimal separator
        else if (dAt < tAt)
          std::swap(s[dAt], s[tAt]);
        s.erase(std::remove(s.begin(), s.end(), t), s.end());
      }
    }
  }

  Extended result = 0;
  Int64 whole = 0;
  // A whole number is tried first; only then is the text parsed as a float with the same settings.
  if (TryStrToInt64(s, whole))
    result = static_cast<Extended>(whole);
  else if (!TryStrToFloat(s, result, fs)) {
    result = ADefault;
    AUsedDefault = true;
  }
  // AStr gets the normalized text even when parsing fell back to ADefault.
  if (AUpdateStr) AStr = s;
  return result;
}

Extended StrToFloatDef_Lenient(String& AStr, bool AUpdateStr, Extended ADefault) {
  bool usedDefault = false;
  return StrToFloatDef_LenientEx(AStr, AUpdateStr, false, usedDefault, ADefault);
}

namespace {

// Rounds half to even after clamping to the Int64 range; NaN counts as 0.
Int64 RoundToInt64Saturated(Extended v) {
  // Values at or beyond 2^63 would overflow Round, so they are clamped first.
  constexpr Extended kTwo63 = 9223372036854775808.0;
  if (std::isnan(v)) return 0;
  if (v >= kTwo63) return std::numeric_limits<Int64>::max();
  if (v <= -kTwo63) return std::numeric_limits<Int64>::min();
  return Round(v);
}

}  // namespace

Integer StrToIntDef_Lenient(const String& AStr, Extended ADefault) {
  String copy = AStr;
  // The copy is needed because the callee takes a non-const reference; with AUpdateStr false it
  // stays unchanged.
  return SafeConv_Int64ToInteger(RoundToInt64Saturated(StrToFloatDef_Lenient(copy, false, ADefault)));
}

String AlignmentToHtmlAlignStr(TAlignment AAlignment) {
  switch (AAlignment) {
    case taLeftJustify:
      return u"left";
    case taRightJustify:
      return u"right";
    case taCenter:
      return u"center";
  }
  // A value outside the three enumerators gives an empty string.
  return {};
}

// ---- saturating conversions ----

Integer SafeConv_CardinalToInteger(Cardinal AValue) {
  return AValue > static_cast<Cardinal>(std::numeric_limits<Integer>::max())
             ? std::numeric_limits<Integer>::max()
             : static_cast<Integer>(AValue);
}

Integer SafeConv_CardinalToInteger_Neg1(Cardinal AValue) {
  // Example: 3000000000 does not fit an Integer and gives -1.
  return AValue > static_cast<Cardinal>(std::numeric_limits<Integer>::max()) ? -1
                                                                             : static_cast<Integer>(AValue);
}

Cardinal SafeConv_IntegerToCardinal(Integer AValue) { return AValue < 0 ? 0 : static_cast<Cardinal>(AValue); }

Integer SafeConv_Int64ToInteger(Int64 AValue) {
  // The value is clamped to the Integer range first, so the cast cannot wrap: 5000000000 gives
  // 2147483647.
  return static_cast<Integer>(
      std::clamp<Int64>(AValue, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

uint16_t SafeConv_IntegerToWord(Integer AValue) {
  return static_cast<uint16_t>(std::clamp<Integer>(AValue, 0, 65535));
}
uint16_t SafeConv_Int64ToWord(Int64 AValue) {
  return static_cast<uint16_t>(std::clamp<Int64>(AValue, 0, 65535));
}
uint8_t SafeConv_IntegerToByte(Integer AValue) {
  return static_cast<uint8_t>(std::clamp<Integer>(AValue, 0, 255));
}
uint8_t SafeConv_CardinalToByte(Cardinal AValue) {
  return static_cast<uint8_t>(std::min<Cardinal>(AValue, 255));
}

// ---- dynamic pointer arrays ----

void MakeDynPointerArray_SkipNil(std::initializer_list<void*> AItems, TvrDynPointerArray& AResult) {
  // AResult is emptied first; the non-null pointers keep their order.
  AResult.clear();
  for (void* p : AItems)
    if (p != nullptr) AResult.push_back(p);
}

void ConcatDynPointerArrays(const TvrDynPointerArray& AFirst, const TvrDynPointerArray& ASecond,
                            TvrDynPointerArray& AResult) {
  TvrDynPointerArray joined;  // AResult may be one of the inputs
  joined.reserve(AFirst.size() + ASecond.size());
  joined.insert(joined.end(), AFirst.begin(), AFirst.end());
  joined.insert(joined.end(), ASecond.begin(), ASecond.end());
  AResult = std::move(joined);
}

}  // namespace hv
