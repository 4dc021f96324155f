// A COM object reached by name through IDispatch, the base of the stand-in application's
// objects: each object lists its members (a name and a dispatch identifier) and answers
// Call with the member's arguments in their natural order. A member that fails raises an
// automation error by number, as a spreadsheet application raises its own.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <span>
#include <string>
#include <vector>

#include "com_object_base.h"

namespace lorvane::standin {

struct Member {
  const wchar_t* name;
  DISPID id;
};

// What a member raised: an error number (0: none) and its description.
struct Raised {
  int32_t number = 0;
  std::wstring description;
};

// The arguments of a call, first one first, each a variant that is never by reference
// (references are followed to the value).
using CallArguments = std::span<const VARIANT* const>;

class DispatchObject : public windows::ComObjectBase<IDispatch> {
 public:
  explicit DispatchObject(std::span<const Member> members) : members_(members) {}

  // IDispatch: by name only (no type information).
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argument_error) override;

 protected:
  // One member's call. `flags` tells a property read (DISPATCH_PROPERTYGET), a write
  // (DISPATCH_PROPERTYPUT, the value last) or a method call. A member that is not there
  // for these flags answers DISP_E_MEMBERNOTFOUND through `not_found`.
  virtual Raised Call(DISPID id, WORD flags, CallArguments arguments, VARIANT& result, bool& not_found) = 0;
  bool Accepts(REFIID iid) const override { return IsEqualIID(iid, IID_IDispatch); }

 private:
  std::span<const Member> members_;
};

// Helpers for members.
void SetText(VARIANT& target, std::wstring_view text);
void SetObject(VARIANT& target, IDispatch* object);  // adds a reference
bool IsOmitted(const VARIANT& value);                // VT_ERROR with DISP_E_PARAMNOTFOUND
// The value as a Boolean, as a script converts it; false when it cannot be.
bool ReadBoolean(const VARIANT& value, bool& out);
// How a value shows in the stand-in's log: a text as it is, an omitted argument as
// "<omitted>", others as "<vt N>" (a number as its digits).
std::wstring Describe(const VARIANT& value);

}  // namespace lorvane::standin
