// One call of a method at the component's boundary, as both ways into the component
// make it (the interface's table and IDispatch::Invoke): the caller's variants read as
// worksheet values, the call through the library's one call path, the values that the
// function wrote back into its arguments written into the caller's variables, and the
// result as a variant or a plain text.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <span>

#include "component/cls_lorvane.h"
#include "component/values/failure.h"

namespace lorvane::windows {

// Where a caller's argument is: a variant (a variable, or a VT_BYREF variant that refers
// to one), or a plain text (a BSTR* parameter of the table). Nothing there: an argument
// that the caller did not give, which is Missing and takes nothing back.
struct ArgumentPlace {
  VARIANT* variant = nullptr;
  BSTR* text = nullptr;
  // Whether the place may take the values that the function writes back: a variable of
  // the caller's. A variant given by value in DISPPARAMS belongs to the caller and is
  // only read.
  bool writable = false;

  static ArgumentPlace Of(VARIANT* variable) { return {variable, nullptr, variable != nullptr}; }
  static ArgumentPlace Of(BSTR* text) { return {nullptr, text, text != nullptr}; }
  static ArgumentPlace None() { return {}; }
  // An argument of IDispatch::Invoke: written back only when it refers to a variable.
  static ArgumentPlace OfDispatchArgument(VARIANT* argument) {
    return {argument, nullptr, argument != nullptr && (argument->vt & VT_BYREF) != 0};
  }
};

// Where the result goes: a variant, a plain text, or nowhere (a method without a
// result, or a caller that does not want it).
struct ResultPlace {
  VARIANT* variant = nullptr;
  BSTR* text = nullptr;

  static ResultPlace Of(VARIANT* result) { return {result, nullptr}; }
  static ResultPlace Of(BSTR* result) { return {nullptr, result}; }
  static ResultPlace None() { return {}; }
};

// Calls `method` with one place per parameter. A failure status of the function, an
// argument that no worksheet value stands for, or a result that cannot be given back is
// the Failure; the values written back reach the caller's variables all the same.
Status CallAtBoundary(clsLorvane& lorvane, const MethodSpec& method, std::span<ArgumentPlace> places, ResultPlace result);

}  // namespace lorvane::windows
