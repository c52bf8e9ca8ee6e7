#include "platform/os/CodePages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hv {

namespace {

constexpr uint32_t kDefaultAnsiCodePage = 1252;

std::atomic<uint32_t> gSysAnsiCodePage{0};  // 0: not decided yet

struct LanguageCodePage {
  const char* language;
  uint32_t codePage;
};

// Languages whose ANSI code page is not 1252. Chinese and Serbian depend on more than the
// language and are decided in AnsiCodePageOfLocale.
constexpr LanguageCodePage kLanguageCodePages[] = {
    {"cs", 1250},  {"hu", 1250}, {"pl", 1250},  {"ro", 1250},  {"sk", 1250}, {"sl", 1250}, {"hr", 1250},
    {"bs", 1250},  {"sq", 1250}, {"hsb", 1250}, {"dsb", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
    {"bg", 1251},  {"mk", 1251}, {"kk", 1251},  {"ky", 1251},  {"tt", 1251}, {"mn", 1251}, {"ba", 1251},
    {"sah", 1251}, {"tg", 1251}, {"el", 1253},  {"tr", 1254},  {"az", 1254}, {"uz", 1254}, {"he", 1255},
    {"iw", 1255},  {"yi", 1255}, {"ar", 1256},  {"fa", 1256},  {"ur", 1256}, {"ug", 1256}, {"et", 1257},
    {"lv", 1257},  {"lt", 1257}, {"vi", 1258},  {"th", 874},   {"ja", 932},  {"ko", 949},
};

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

uint32_t DecideSysAnsiCodePage() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return AnsiCodePageOfLocale(v);
  }
  return kDefaultAnsiCodePage;
}

// ICU converter names for a Windows code page number, most specific first.
std::vector<std::string> IcuNamesOf(uint32_t cp) {
  switch (cp) {
    case 65000:
      return {"UTF-7"};
    case 65001:
      return {"UTF-8"};
    case 1200:
      return {"UTF-16LE"};
    case 1201:
      return {"UTF-16BE"};
    case 12000:
      return {"UTF-32LE"};
    case 12001:
      return {"UTF-32BE"};
    case 20127:
      return {"US-ASCII"};
    case 20866:
      return {"KOI8-R"};
    case 21866:
      return {"KOI8-U"};
    case 20932:
    case 51932:
      return {"EUC-JP"};
    case 50220:
      return {"ISO-2022-JP"};
    case 51949:
      return {"EUC-KR"};
    case 54936:
      return {"GB18030"};
    case 10000:
      return {"macintosh"};
    case 28600:
      return {"ISO-8859-10"};
    case 28603:
      return {"ISO-8859-13"};
    case 28605:
      return {"ISO-8859-15"};
    default:
      break;
  }
  if (cp >= 28591 && cp <= 28599) return {"ISO-8859-" + std::to_string(cp - 28590)};
  const std::string n = std::to_string(cp);
  return {"windows-" + n, "cp" + n, "ibm-" + n};
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter(uint32_t cp, bool strict) {
  for (const std::string& name : IcuNamesOf(cp)) {
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name.c_str(), &err));
    if (U_FAILURE(err) || !conv) continue;
    err = U_ZERO_ERROR;
    // Converters whose smallest character is wider than one byte refuse a one-byte
    // substitute and keep their own.
    ucnv_setSubstChars(conv.get(), "?", 1, &err);
    if (strict) {
      err = U_ZERO_ERROR;
      ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    }
    return conv;
  }
  return nullptr;
}

// Converters carry conversion state, so each thread keeps its own; opening one is far more
// expensive than a conversion of a short text.
UConverter* Converter(uint32_t codePage, bool strict) {
  thread_local std::unordered_map<uint64_t, ConverterPtr> cache;
  const uint32_t cp = ResolveCodePage(codePage);
  const uint64_t key = (uint64_t(cp) << 1) | (strict ? 1 : 0);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, OpenConverter(cp, strict)).first;
  return it->second.get();
}

bool FitsInt32(size_t n) { return n <= size_t(INT32_MAX); }

}  // namespace

uint32_t AnsiCodePageOfLocale(std::string_view localeName) {
  std::string_view name = localeName;
  std::string_view modifier;
  if (const size_t at = name.find('@'); at != std::string_view::npos) {
    modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  name = name.substr(0, name.find('.'));
  // Language first, then region and script in either order ("zh_TW", "zh-Hant-HK").
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t sep = name.find_first_of("_-", start);
    parts.push_back(Lower(name.substr(start, sep - start)));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  const std::string& lang = parts.front();
  auto hasPart = [&parts](std::string_view p) {
    return std::find(parts.begin() + 1, parts.end(), p) != parts.end();
  };

  if (lang == "zh") return (hasPart("hant") || hasPart("tw") || hasPart("hk") || hasPart("mo")) ? 950 : 936;
  if (lang == "sr") {
    // glibc's sr_RS is Cyrillic and marks the Latin form with "@latin"; BCP 47 names the script.
    return (Lower(modifier) == "latin" || hasPart("latn")) ? 1250 : 1251;
  }
  for (const LanguageCodePage& e : kLanguageCodePages)
    if (lang == e.language) return e.codePage;
  return kDefaultAnsiCodePage;
}

uint32_t GetSysAnsiCodePage() {
  uint32_t cp = gSysAnsiCodePage.load(std::memory_order_acquire);
  if (cp == 0) {
    uint32_t expected = 0;
    gSysAnsiCodePage.compare_exchange_strong(expected, DecideSysAnsiCodePage());
    cp = gSysAnsiCodePage.load(std::memory_order_acquire);
  }
  return cp;
}

void SetSysAnsiCodePage(uint32_t codePage) {
  // UTF-8 and the placeholders are no ANSI code page; keep the decided one.
  if (codePage == 0 || codePage == CP_NONE || codePage == CP_UTF8) return;
  gSysAnsiCodePage.store(codePage, std::memory_order_release);
}

uint32_t ResolveCodePage(uint32_t codePage) {
  return (codePage == CP_ACP || codePage == CP_NONE) ? GetSysAnsiCodePage() : codePage;
}

bool IsCodePageSupported(uint32_t codePage) { return Converter(codePage, false) != nullptr; }

int64_t DecodeCodePageInto(uint32_t codePage, std::string_view bytes, Char* dest, size_t capacity) {
  UConverter* conv = Converter(codePage, false);
  if (!conv || !FitsInt32(bytes.size())) return -1;
  if (bytes.empty()) return 0;
  UErrorCode err = U_ZERO_ERROR;
  const int32_t cap = int32_t(std::min(capacity, size_t(INT32_MAX)));
  const int32_t n =
      ucnv_toUChars(conv, reinterpret_cast<UChar*>(dest), cap, bytes.data(), int32_t(bytes.size()), &err);
  if (U_FAILURE(err) && err != U_BUFFER_OVERFLOW_ERROR) return -1;
  return n;
}

int64_t EncodeCodePageInto(uint32_t codePage, StringView text, char* dest, size_t capacity) {
  UConverter* conv = Converter(codePage, false);
  if (!conv || !FitsInt32(text.size())) return -1;
  if (text.empty()) return 0;
  UErrorCode err = U_ZERO_ERROR;
  const int32_t cap = int32_t(std::min(capacity, size_t(INT32_MAX)));
  const int32_t n = ucnv_fromUChars(conv, dest, cap, reinterpret_cast<const UChar*>(text.data()),
                                    int32_t(text.size()), &err);
  if (U_FAILURE(err) && err != U_BUFFER_OVERFLOW_ERROR) return -1;
  return n;
}

namespace {

// Runs a whole conversion through a small buffer that `step` fills from where the converter
// stopped, handing every filled buffer to `take`. False when the converter or `take` failed.
template <class Unit, class Step, class Take>
bool ConvertPieces(Step step, Take take) {
  Unit buffer[16384];
  for (;;) {
    Unit* dest = buffer;
    UErrorCode err = U_ZERO_ERROR;
    step(dest, buffer + std::size(buffer), err);
    if (dest != buffer && !take(std::basic_string_view<Unit>(buffer, size_t(dest - buffer)))) return false;
    if (err != U_BUFFER_OVERFLOW_ERROR) return U_SUCCESS(err);
  }
}

// Converts into `out`, which is reserved for `expected` units but never sized: zero-filling a
// large text only to overwrite it costs about as much as the conversion. On failure what was
// converted so far is in `out`.
template <class Out, class Step>
bool ConvertStreamed(Out& out, size_t expected, Step step) {
  out.clear();
  out.reserve(expected);
  return ConvertPieces<typename Out::value_type>(step, [&out](auto piece) {
    out.append(piece);
    return true;
  });
}

// The whole of `bytes` to UTF-16 through `conv` from its initial state; `src` is left where the
// converter stopped.
bool ToUnicodeStreamed(UConverter* conv, std::string_view bytes, String& out, const char*& src) {
  ucnv_resetToUnicode(conv);
  src = bytes.data();
  const char* const srcEnd = bytes.data() + bytes.size();
  // One unit per byte is enough for nearly every code page.
  return ConvertStreamed(out, bytes.size(), [&](Char*& dest, Char* limit, UErrorCode& err) {
    ucnv_toUnicode(conv, &dest, limit, &src, srcEnd, nullptr, true, &err);
  });
}

}  // namespace

bool DecodeCodePage(uint32_t codePage, std::string_view bytes, String& out) {
  UConverter* conv = Converter(codePage, false);
  if (!conv || !FitsInt32(bytes.size())) {
    out.clear();
    return false;
  }
  const char* consumed = nullptr;
  const bool ok = ToUnicodeStreamed(conv, bytes, out, consumed);
  if (!ok) out.clear();
  return ok;
}

namespace {

// The whole of `text` from `conv`'s initial state, piece by piece to `take`.
template <class Take>
bool FromUnicodePieces(UConverter* conv, StringView text, Take take) {
  ucnv_resetFromUnicode(conv);
  const UChar* src = text.data();
  const UChar* const srcEnd = src + text.size();
  return ConvertPieces<char>(
      [&](char*& dest, char* limit, UErrorCode& err) {
        ucnv_fromUnicode(conv, &dest, limit, &src, srcEnd, nullptr, true, &err);
      },
      take);
}

}  // namespace

bool EncodeCodePage(uint32_t codePage, StringView text, std::string& out) {
  out.clear();
  UConverter* conv = Converter(codePage, false);
  if (!conv || !FitsInt32(text.size())) return false;
  out.reserve(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(conv)));
  const bool ok = FromUnicodePieces(conv, text, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!ok) out.clear();
  return ok;
}

bool EncodeCodePagePieces(uint32_t codePage, StringView text, const std::function<bool(std::string_view)>& take) {
  UConverter* conv = Converter(codePage, false);
  return conv && FitsInt32(text.size()) && FromUnicodePieces(conv, text, take);
}

std::optional<String> DecodeCodePageStrict(uint32_t codePage, std::string_view bytes, size_t* badOffset) {
  UConverter* conv = Converter(codePage, true);
  if (!conv || !FitsInt32(bytes.size())) {
    if (badOffset) *badOffset = 0;
    return std::nullopt;
  }
  String out;
  const char* src = nullptr;
  if (!ToUnicodeStreamed(conv, bytes, out, src)) {
    if (badOffset) {
      char invalid[32];
      int8_t invalidLen = sizeof(invalid);
      UErrorCode e2 = U_ZERO_ERROR;
      ucnv_getInvalidChars(conv, invalid, &invalidLen, &e2);
      const size_t consumed = size_t(src - bytes.data());
      *badOffset = consumed - std::min(consumed, size_t(U_SUCCESS(e2) ? invalidLen : 0));
    }
    ucnv_resetToUnicode(conv);
    return std::nullopt;
  }
  return out;
}

}  // namespace hv
