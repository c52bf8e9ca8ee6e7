/*
 * Implements the exception root and the descriptor chain. Each class's StaticClass returns one
 * function-local static descriptor whose parent is its base class's descriptor. InheritsFrom walks
 * those parent links, and RaiseClass throws through a descriptor's raise function.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/rtl/Utf.h"

namespace hv {

bool InheritsFrom(ExceptClass cls, ExceptClass ancestor) {
  // Walks up the parent links, so a class counts as its own ancestor; the root's null parent ends
  // the walk.
  for (; cls != nullptr; cls = cls->parent)
    if (cls == ancestor) return true;
  return false;
}

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FWhat.clear();
}

const char* Exception::what() const noexcept {
  try {
    // The UTF-8 text is built on the first call and cached; SetMessage empties it so the next call
    // rebuilds it. Any exception during conversion falls back to a fixed text, because what() is
    // noexcept.
    if (FWhat.empty()) FWhat = Utf16ToUtf8(FMessage);
    return FWhat.c_str();
  } catch (...) {
    return "exception";
  }
}

ExceptClass Exception::StaticClass() {
  static const ExceptClassInfo info{u"Exception", nullptr, [](const String& m) { throw Exception(m); }};
  return &info;
}

void RaiseClass(ExceptClass cls, const String& message) {
  if (cls == nullptr) cls = Exception::StaticClass();
  cls->raise(message);
  throw Exception(message);  // a descriptor whose raise returned still leaves by an exception
}

HV_DEFINE_EXCEPTION(EConvertError, Exception)
HV_DEFINE_EXCEPTION(EListError, Exception)
HV_DEFINE_EXCEPTION(EStringListError, EListError)
HV_DEFINE_EXCEPTION(EStreamError, Exception)
HV_DEFINE_EXCEPTION(EReadError, EStreamError)
HV_DEFINE_EXCEPTION(EWriteError, EStreamError)
HV_DEFINE_EXCEPTION(EFileStreamError, EStreamError)
HV_DEFINE_EXCEPTION(EFOpenError, EFileStreamError)
HV_DEFINE_EXCEPTION(EFCreateError, EFileStreamError)
HV_DEFINE_EXCEPTION(EInOutError, Exception)
HV_DEFINE_EXCEPTION(EArgumentException, Exception)
HV_DEFINE_EXCEPTION(EIntError, Exception)
HV_DEFINE_EXCEPTION(EDivByZero, EIntError)
HV_DEFINE_EXCEPTION(ERangeError, EIntError)
HV_DEFINE_EXCEPTION(EIntOverflow, EIntError)
HV_DEFINE_EXCEPTION(EMathError, Exception)
HV_DEFINE_EXCEPTION(EOverflow, EMathError)
HV_DEFINE_EXCEPTION(EInvalidOp, EMathError)
HV_DEFINE_EXCEPTION(EOutOfMemory, Exception)
HV_DEFINE_EXCEPTION(EInvalidOperation, Exception)
HV_DEFINE_EXCEPTION(EOSError, Exception)

}  // namespace hv
