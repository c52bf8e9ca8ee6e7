#include "platform/rtl/Collation.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/utf16.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace hv {

namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// One pair of collators for one locale. Either may be null when ICU has no data; the
// comparisons then fall back to the code-unit tie-breaks alone.
struct Collators {
  std::string locale;
  CollatorPtr withCase;
  CollatorPtr withoutCase;
};

std::mutex gLock;
std::string gRequested;  // guarded by gLock; "" = the user's locale
std::atomic<const Collators*> gCurrent{nullptr};
// Replaced collator sets stay alive: a comparison running on another thread may still hold one.
std::vector<std::unique_ptr<Collators>> gAll;

std::string ResolveLocale(const std::string& requested) {
  if (!requested.empty()) return requested;
  std::string user = uloc_getDefault();
  // The C locale states no language preference; its ICU form sorts all capitals before all small
  // letters, which is no order for people.
  if (user.empty() || user == "c" || user == "C" || user.rfind("en_US_POSIX", 0) == 0) return "";
  return user;
}

CollatorPtr OpenCollator(const std::string& locale, UColAttributeValue strength) {
  UErrorCode err = U_ZERO_ERROR;
  CollatorPtr c(ucol_open(locale.c_str(), &err));
  if (U_FAILURE(err)) return nullptr;
  ucol_setStrength(c.get(), strength);
  return c;
}

const Collators& Current() {
  if (const Collators* c = gCurrent.load(std::memory_order_acquire)) return *c;
  std::lock_guard<std::mutex> guard(gLock);
  if (const Collators* c = gCurrent.load(std::memory_order_acquire)) return *c;
  auto made = std::make_unique<Collators>();
  made->locale = ResolveLocale(gRequested);
  made->withCase = OpenCollator(made->locale, UCOL_TERTIARY);
  made->withoutCase = OpenCollator(made->locale, UCOL_SECONDARY);
  const Collators* result = made.get();
  gAll.push_back(std::move(made));
  gCurrent.store(result, std::memory_order_release);
  return *result;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int Collate(const UCollator* c, StringView a, StringView b) {
  if (!c) return 0;
  switch (ucol_strcoll(c, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

// Code-point order of the simply case-folded texts (one code point folds to one code point, so
// lengths and positions stay comparable).
int CompareFolded(StringView a, StringView b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    UChar32 ca, cb;
    U16_NEXT(a.data(), i, a.size(), ca);
    U16_NEXT(b.data(), j, b.size(), cb);
    ca = u_foldCase(ca, U_FOLD_CASE_DEFAULT);
    cb = u_foldCase(cb, U_FOLD_CASE_DEFAULT);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

int CompareStrLocale(StringView a, StringView b) {
  if (int r = Collate(Current().withCase.get(), a, b)) return r;
  if (int r = CompareFolded(a, b)) return r;
  return Sign(a.compare(b));
}

int CompareTextLocale(StringView a, StringView b) {
  if (int r = Collate(Current().withoutCase.get(), a, b)) return r;
  return CompareFolded(a, b);
}

bool SameTextLocale(StringView a, StringView b) {
  return CompareFolded(a, b) == 0 && Collate(Current().withoutCase.get(), a, b) == 0;
}

void SetCollationLocale(std::string_view localeId) {
  std::lock_guard<std::mutex> guard(gLock);
  gRequested.assign(localeId);
  gCurrent.store(nullptr, std::memory_order_release);
}

std::string CollationLocale() { return Current().locale; }

}  // namespace hv
