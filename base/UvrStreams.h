#pragma once
// Value-level services on streams and texts: a memory stream that keeps its memory when it
// shrinks, typed little-endian writes and reads, hexadecimal and bit texts of bytes, Boolean
// texts, tolerant number parsing and saturating integer conversions.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace hv {

// Horizontal text alignment of cells and controls.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// A memory stream whose capacity never shrinks: setting the size to 0 and refilling reuses the
// block. The bytes between the old and a larger new size are whatever the block held.
class TvrMemoryStream : public TMemoryStream {
 public:
  void SetSize(Int64 NewSize) override;
};

// ---- typed writes and reads (little-endian; a short read raises EReadError) ----

void StreamWrite_Byte(TStream& AStream, uint8_t AValue);
void StreamWrite_Word(TStream& AStream, uint16_t AValue);
void StreamWrite_Integer(TStream& AStream, Integer AValue);
void StreamWrite_Cardinal(TStream& AStream, Cardinal AValue);
void StreamWrite_Double(TStream& AStream, double AValue);
void StreamWrite_ByteArray(TStream& AStream, std::span<const uint8_t> AValues);
// The bytes without prefix.
void StreamWrite_RawBytes(TStream& AStream, const ByteStr& AStr);
// A 4-byte unsigned byte count, then the bytes. A string of 4 GiB or more raises EWriteError.
void StreamWrite_SizedStr(TStream& AStream, const ByteStr& AStr);

Integer StreamRead_Integer(TStream& AStream);
// Reads what StreamWrite_SizedStr wrote; AStr gets ACodePage. A count larger than what is left
// in the stream raises EReadError before anything is allocated.
void StreamRead_SizedStr(TStream& AStream, ByteStr& AStr, uint32_t ACodePage);

// ---- memory-stream services ----

// Pads an odd size with one zero byte; then, unless the content already ends in a UTF-16 zero
// character, appends one and rewinds.
void MemStream_EnsureNullCharEnd(TMemoryStream& AStream);
// Appends two zero bytes and rewinds unless the content ends in two zero bytes; a stream
// without memory is left alone.
void MemStream_EnsureWideNullEnd(TMemoryStream& AStream);
bool MemStreamsAreEqual(TMemoryStream& AStream1, TMemoryStream& AStream2);
// A new memory stream with the whole content of AStream (read from its start), position 0.
std::unique_ptr<TvrMemoryStream> CopyToNewMemStream(TStream& AStream);

// ---- hexadecimal and bit texts: upper-case digits, the LAST byte first ----

String BytesToHexStr(const void* AData, Integer ALen);
String MemStreamToHexStr(TMemoryStream& AStream);
String StreamToHexStr(TStream& AStream);
// Writes the bytes of AText at the stream's position (with ARestorePos the position is set back
// afterwards). A text of odd length or with a character that is no hexadecimal digit raises
// EConvertError and writes nothing.
void HexStrToStream(const String& AText, TStream& AStream, bool ARestorePos);
std::unique_ptr<TvrMemoryStream> HexStrToMemStream(const String& AText);
// Hexadecimal text of a 16-bit character size followed by the characters.
String AnsiStrToHexStr_CharSized(const ByteStr& AStr);
// Decodes the character-sized form; an empty text gives an empty string. A character size
// other than 1 or 2 is reported to the check hook and gives an empty string.
String HexStrToStr_CharSized(const String& AText);
// Eight "0"/"1" per byte, most significant bit first. A length that is no multiple of 8 or a
// character other than "0" and "1" raises EConvertError.
std::unique_ptr<TvrMemoryStream> BitStrToMemStream(const String& AText);
String BytesToBitStr(const void* AData, Integer ALen);

// ---- value conversions ----

// "True" when the byte is exactly 1, otherwise "False".
String BoolToStr_TrueFalse(uint8_t AValue);
bool StrToBool_Lenient(const String& AText);
// Decimal conversion; a text that does not convert raises EConvertError.
Integer AnsiStrToInt(const ByteStr& AStr);
// "2.3.3" gives 2.33: each dotted part divided by a further power of ten.
Extended VersionStrToFloatDef(const String& AStr, Extended ADefault);
// Tolerant number parsing with the decimal and thousand separators of LibFormatSettings().
// Never raises. With AUpdateStr the cleaned text is written back to AStr.
Extended StrToFloatDef_LenientEx(String& AStr, bool AUpdateStr, bool ACleanStr, bool& AUsedDefault,
                                 Extended ADefault);
Extended StrToFloatDef_Lenient(String& AStr, bool AUpdateStr, Extended ADefault);
// The lenient value rounded half to even, clamped to the Int64 range before rounding, then
// saturated to Integer.
Integer StrToIntDef_Lenient(const String& AStr, Extended ADefault);
String AlignmentToHtmlAlignStr(TAlignment AAlignment);

// ---- saturating conversions: a value out of range becomes the nearest bound ----

Integer SafeConv_CardinalToInteger(Cardinal AValue);
Integer SafeConv_CardinalToInteger_Neg1(Cardinal AValue);  // out of range gives -1
Cardinal SafeConv_IntegerToCardinal(Integer AValue);
Integer SafeConv_Int64ToInteger(Int64 AValue);
uint16_t SafeConv_IntegerToWord(Integer AValue);
uint16_t SafeConv_Int64ToWord(Int64 AValue);
uint8_t SafeConv_IntegerToByte(Integer AValue);
uint8_t SafeConv_CardinalToByte(Cardinal AValue);

// ---- dynamic pointer arrays ----

void MakeDynPointerArray_SkipNil(std::initializer_list<void*> AItems, TvrDynPointerArray& AResult);
void ConcatDynPointerArrays(const TvrDynPointerArray& AFirst, const TvrDynPointerArray& ASecond,
                            TvrDynPointerArray& AResult);

}  // namespace hv
