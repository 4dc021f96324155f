// Calls of the registered component as a script makes them: late-bound, by name through
// IDispatch, every argument a variable of the caller's passed by reference
// (VT_BYREF | VT_VARIANT), an omitted one as Missing, a range as a Range object of the
// caller's with a Value property. After the call the caller's values are read back from
// the variables, with what the component wrote into them.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <string>
#include <vector>

#include "component/method_table.h"
#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::windows {

class AutomationCaller {
 public:
  // Creates the component by its programmatic identifier (CLSIDFromProgID,
  // CoCreateInstance); COM must be initialised on this thread. A failure carries the
  // creation's status and description.
  static Outcome<AutomationCaller> Create(const std::wstring& prog_id);

  AutomationCaller(AutomationCaller&& other) noexcept;
  AutomationCaller& operator=(AutomationCaller&&) = delete;
  AutomationCaller(const AutomationCaller&) = delete;
  ~AutomationCaller();

  // The method with `args` (padded with Missing to one per parameter); they hold the
  // variables' values after the call. A failure status of the call is the Failure: its
  // code the number in the exception's status (0x800A0000 plus the number), its message
  // the exception's description.
  Outcome<WorksheetValue> Call(const MethodSpec& method, std::vector<WorksheetValue>& args);

  IDispatch* object() const { return object_; }

 private:
  explicit AutomationCaller(IDispatch* object) : object_(object) {}
  Outcome<DISPID> IdOf(const MethodSpec& method);

  IDispatch* object_ = nullptr;
  std::map<int, DISPID> ids_;  // by slot
};

// The failure that a failed automation call stands for.
Failure FailureOfCall(HRESULT status, const EXCEPINFO* exception);

}  // namespace lorvane::windows
