// Late-bound automation calls: a member of an IDispatch object by name, then its
// arguments in their natural order, as a script calls them.
//
//   LV_ASSIGN(ComRef<IDispatch> functions, GetObjectProperty(*application, L"WorksheetFunction"));
//   std::array<OwnedVariant, 2> args = {...};
//   LV_ASSIGN(OwnedVariant result, CallMember(*functions, L"Find", DISPATCH_METHOD, args));
//
// A failing call is a Failure whose code is the failure number the automation runtime
// gives for the answer (see FailureNumber): 429 when no object can be created or
// attached, the host's own number (50290, 40040, 1004) when the host raised an error.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::platform::windows {

// An owned reference to a COM interface: released when the holder goes.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(T* adopted) : pointer_(adopted) {}  // takes over one reference
  ComRef(const ComRef& other) : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  ComRef(ComRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComRef& operator=(ComRef other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComRef() {
    if (pointer_) pointer_->Release();
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  T& operator*() const { return *pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For an out parameter: the old reference is released first.
  T** Receive() {
    *this = ComRef();
    return &pointer_;
  }

 private:
  T* pointer_ = nullptr;
};

// A VARIANT that clears itself (releasing its string, array or object).
class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&variant_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  OwnedVariant(OwnedVariant&& other) noexcept {
    variant_ = other.variant_;
    VariantInit(&other.variant_);
  }
  OwnedVariant& operator=(OwnedVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(&variant_);
      variant_ = other.variant_;
      VariantInit(&other.variant_);
    }
    return *this;
  }
  ~OwnedVariant() { VariantClear(&variant_); }
  VARIANT& get() { return variant_; }
  const VARIANT& get() const { return variant_; }

 private:
  VARIANT variant_;
};

// The failure number of a failed call, as the automation runtime reports it to a
// script: the code that the object put in the exception information, else the HRESULT;
// an HRESULT of the control facility (0x800A....) stands for the number in its low word.
int32_t FailureNumber(HRESULT result, const EXCEPINFO* exception);

// A Failure for a failed call of `what`; its code is the failure number.
Failure AutomationFailure(HRESULT result, const EXCEPINFO* exception, std::u16string_view what);

// Calls `member` of `object` with `arguments` in their natural order (the first is the
// member's first parameter). `flags` is DISPATCH_METHOD, DISPATCH_PROPERTYGET or
// DISPATCH_PROPERTYPUT (then the last argument is the value written).
Outcome<OwnedVariant> CallMember(IDispatch& object, const wchar_t* member, WORD flags,
                                 std::span<OwnedVariant> arguments);

// Marks a call of another object (CallMember, a creation, an enumeration) as under way
// on the calling thread for its scope. While an object in another process answers, COM
// runs the thread's message loop, so a window timer may fire in the middle of the call.
class OutgoingCallScope {
 public:
  OutgoingCallScope();
  ~OutgoingCallScope();
  OutgoingCallScope(const OutgoingCallScope&) = delete;
  OutgoingCallScope& operator=(const OutgoingCallScope&) = delete;
};

// Whether a call marked so is under way on the calling thread.
bool InOutgoingCall();

// Reads a property that holds an object.
Outcome<ComRef<IDispatch>> GetObjectProperty(IDispatch& object, const wchar_t* member);
// Writes a Boolean property.
Status PutBooleanProperty(IDispatch& object, const wchar_t* member, bool value);

// A worksheet value as a call argument: Text as BSTR, Number as VT_R8, Boolean, Empty,
// an error value as VT_ERROR, Missing as the omitted argument (VT_ERROR with
// DISP_E_PARAMNOTFOUND). Ranges and arrays are not passed to hosts' functions here.
Outcome<OwnedVariant> ToArgument(const WorksheetValue& value);
// A call's result as a worksheet value: texts, numbers of any width, Booleans, Empty;
// an error value (VT_ERROR) is a Failure with that error as the host's error number.
Outcome<WorksheetValue> FromResult(const VARIANT& result);

// Text between the library's UTF-16 and the platform's wide strings (the same units).
std::wstring Wide(std::u16string_view text);
std::u16string Utf16(std::wstring_view text);

}  // namespace lorvane::platform::windows
