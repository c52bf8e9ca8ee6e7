#pragma once
// Code pages: which one the system treats as "ANSI", and conversions between any code page and
// UTF-16.
//
// The ANSI code page follows the language of the process locale, the way the program's files
// were written on their home platform (1252 for western languages, 1250 for central European,
// ...). It is never UTF-8: files stored "in the system code page" must stay single- or
// double-byte.

#include "platform/rtl/RtlTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The system ANSI code page, decided once from the locale (LC_ALL, LC_CTYPE, LANG).
uint32_t GetSysAnsiCodePage();
// Overrides it for the rest of the run (tests pin 1252).
void SetSysAnsiCodePage(uint32_t codePage);
// The ANSI code page of a locale name such as "de_DE.UTF-8", "pl", "zh-TW" or "sr_RS@latin";
// 1252 for anything the table does not know.
uint32_t AnsiCodePageOfLocale(std::string_view localeName);

// CP_ACP and CP_NONE stand for the system ANSI code page; every other value is itself.
uint32_t ResolveCodePage(uint32_t codePage);
// True when conversions with the code page are possible.
bool IsCodePageSupported(uint32_t codePage);

// Lenient conversions: bytes a code page does not define become U+FFFD, characters it cannot
// hold become "?". They answer false (and leave `out` empty) only for an unsupported code page.
bool DecodeCodePage(uint32_t codePage, std::string_view bytes, String& out);
bool EncodeCodePage(uint32_t codePage, StringView text, std::string& out);
// Encodes as EncodeCodePage does, handing the bytes to `take` piece by piece rather than building
// them whole (a character may straddle two pieces). False when the code page is unknown, the
// conversion fails or `take` answers false.
bool EncodeCodePagePieces(uint32_t codePage, StringView text, const std::function<bool(std::string_view)>& take);

// The same, for callers that fill a buffer of their own: the first call measures, the second
// converts into `dest`, which must hold the measured number of units or bytes. Both answer the
// length of the whole result, or -1 for an unsupported code page.
int64_t DecodeCodePageInto(uint32_t codePage, std::string_view bytes, Char* dest, size_t capacity);
int64_t EncodeCodePageInto(uint32_t codePage, StringView text, char* dest, size_t capacity);

// Strict decoding: fails on the first byte sequence the code page does not define, including a
// sequence cut off by the end of the input. On failure `badOffset` (when given) receives the
// offset of that sequence's first byte (0 for an unsupported code page).
std::optional<String> DecodeCodePageStrict(uint32_t codePage, std::string_view bytes,
                                           size_t* badOffset = nullptr);

}  // namespace hv
