#pragma once
// The exception root and class references.
//
// Every exception class has one descriptor (name, parent, a way to raise it), so that code can
// pass classes around, test ancestry and raise a class it only holds a reference to.

#include "platform/rtl/RtlTypes.h"

#include <exception>
#include <string>

namespace hv {

struct ExceptClassInfo {
  const Char* name;
  const ExceptClassInfo* parent;
  // Throws the class's exception. Only functions can be declared not to return, so RaiseClass
  // states that for every descriptor.
  void (*raise)(const String& message);
};
using ExceptClass = const ExceptClassInfo*;

// True when `cls` is `ancestor` or derives from it. A null class inherits from nothing.
bool InheritsFrom(ExceptClass cls, ExceptClass ancestor);

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(String message) : FMessage(std::move(message)) {}
  ~Exception() override = default;

  const String& Message() const { return FMessage; }
  void SetMessage(String message);
  const char* what() const noexcept override;

  static ExceptClass StaticClass();
  virtual ExceptClass ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->name; }
  bool InheritsFrom(ExceptClass ancestor) const { return hv::InheritsFrom(ClassType(), ancestor); }

 private:
  String FMessage;
  mutable std::string FWhat;
};

// Declares an exception class `Name` derived from `Parent` (in a header)...
#define HV_DECLARE_EXCEPTION(Name, Parent)                                  \
  class Name : public Parent {                                              \
   public:                                                                  \
    using Parent::Parent;                                                   \
    static ::hv::ExceptClass StaticClass();                                 \
    ::hv::ExceptClass ClassType() const override { return StaticClass(); } \
  };

// ...and defines its descriptor (in exactly one source file, inside namespace hv).
#define HV_DEFINE_EXCEPTION(Name, Parent)                                                  \
  ::hv::ExceptClass Name::StaticClass() {                                                  \
    static const ::hv::ExceptClassInfo info{u"" #Name, Parent::StaticClass(),              \
                                            [](const ::hv::String& m) { throw Name(m); }}; \
    return &info;                                                                          \
  }

// Run-time errors of the platform layer.
HV_DECLARE_EXCEPTION(EConvertError, Exception)      // a text that is not a number or date
HV_DECLARE_EXCEPTION(EListError, Exception)         // a list index or duplicate error
HV_DECLARE_EXCEPTION(EStringListError, EListError)
HV_DECLARE_EXCEPTION(EStreamError, Exception)
HV_DECLARE_EXCEPTION(EReadError, EStreamError)
HV_DECLARE_EXCEPTION(EWriteError, EStreamError)
HV_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
HV_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
HV_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
HV_DECLARE_EXCEPTION(EInOutError, Exception)
HV_DECLARE_EXCEPTION(EArgumentException, Exception)
HV_DECLARE_EXCEPTION(EIntError, Exception)
HV_DECLARE_EXCEPTION(EDivByZero, EIntError)
HV_DECLARE_EXCEPTION(ERangeError, EIntError)
HV_DECLARE_EXCEPTION(EIntOverflow, EIntError)
HV_DECLARE_EXCEPTION(EMathError, Exception)
HV_DECLARE_EXCEPTION(EOverflow, EMathError)
HV_DECLARE_EXCEPTION(EInvalidOp, EMathError)
HV_DECLARE_EXCEPTION(EOutOfMemory, Exception)
HV_DECLARE_EXCEPTION(EInvalidOperation, Exception)
HV_DECLARE_EXCEPTION(EOSError, Exception)

// Raises an exception of class `cls` with `message`.
[[noreturn]] void RaiseClass(ExceptClass cls, const String& message);

}  // namespace hv
