/*
 * Drives a spreadsheet application through late-bound COM calls, either in a new instance or in
 * one already running. A class name is turned into a CLSID, the CLSID into an object and the
 * object into an IDispatch, which one of two wrapper classes then holds for its lifetime.
 * Worksheet values become VARIANT arguments on the way out, and results are converted back or
 * reported as failures. Any step that fails ends the operation with a Failure, and failures to
 * find, create or attach to the application share one code. COM must be initialised on the thread
 * before either kind of host is obtained.
 */
#include "platform/windows/automation_host.h"

#include <array>
#include <vector>

#include "platform/windows/automation_call.h"

namespace lorvane::platform::windows {

namespace {

// Keeps the wording derived from the HRESULT but replaces its code, so callers can test for
// kNoHost whichever step failed. `how` must fit between "can't" and "object", as "attach to" does.
Failure CannotReach(HRESULT result, const std::string& class_name, std::u16string_view how) {
  Failure failure = AutomationFailure(result, nullptr, u"");
  failure.code = FailureCode::kNoHost;
  // The old description is read on the right before the assignment replaces it, so the specific
  // cause ends up after the colon.
  failure.description = u"ActiveX component can't " + std::u16string(how) + u" object " +
                        std::u16string(class_name.begin(), class_name.end()) + u": " + failure.description;
  return failure;
}

Outcome<CLSID> ClassOf(const std::string& class_name) {
  CLSID clsid{};
  const std::wstring name(class_name.begin(), class_name.end());
  HRESULT found = CLSIDFromProgID(name.c_str(), &clsid);
  if (FAILED(found)) return CannotReach(found, class_name, u"find");
  return clsid;
}

// The four functions differ only in the member name and in the order of the pointers they list,
// which is the order the host receives. The pointers are borrowed from the caller's references and
// used only during the call.
class AutomationHost final : public SpreadsheetHost {
 public:
  explicit AutomationHost(ComRef<IDispatch> application) : application_(std::move(application)) {}

  Outcome<WorksheetValue> Find(const WorksheetValue& find_text, const WorksheetValue& within_text,
                               const WorksheetValue& start_num) override {
    return CallFunction(L"Find", {&find_text, &within_text, &start_num});
  }
  Outcome<WorksheetValue> Search(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                 const WorksheetValue& start_num) override {
    return CallFunction(L"Search", {&find_text, &within_text, &start_num});
  }
  Outcome<WorksheetValue> Replace(const WorksheetValue& old_text, const WorksheetValue& start_num,
                                  const WorksheetValue& num_chars, const WorksheetValue& new_text) override {
    return CallFunction(L"Replace", {&old_text, &start_num, &num_chars, &new_text});
  }
  Outcome<WorksheetValue> Substitute(const WorksheetValue& text, const WorksheetValue& old_text,
                                     const WorksheetValue& new_text, const WorksheetValue& instance_num) override {
    return CallFunction(L"Substitute", {&text, &old_text, &new_text, &instance_num});
  }

 private:
  // WorksheetFunction is read for every call, as a script's `WorksheetFunction.Find`
  // reads it; an omitted optional argument goes as the omitted marker.
  Outcome<WorksheetValue> CallFunction(const wchar_t* name, std::initializer_list<const WorksheetValue*> values) {
    LV_ASSIGN(ComRef<IDispatch> functions, GetObjectProperty(*application_, L"WorksheetFunction"));
    std::vector<OwnedVariant> arguments;
    arguments.reserve(values.size());
    // All arguments are converted before the function is called, so a value that ToArgument
    // refuses ends the call without the host's function having run.
    for (const WorksheetValue* value : values) {
      LV_ASSIGN(OwnedVariant argument, ToArgument(*value));
      arguments.push_back(std::move(argument));
    }
    LV_ASSIGN(OwnedVariant result, CallMember(*functions, name, DISPATCH_METHOD, arguments));
    return FromResult(result.get());
  }

  ComRef<IDispatch> application_;
};

Outcome<bool> ReadBoolean(IDispatch& object, const wchar_t* member) {
  LV_ASSIGN(OwnedVariant value, CallMember(object, member, DISPATCH_PROPERTYGET, {}));
  OwnedVariant boolean;
  // Converts rather than demanding VT_BOOL, so a property answering with the integer 1 reads as
  // true. VARIANT_TRUE is -1, hence the comparison with VARIANT_FALSE and not with 1.
  if (FAILED(VariantChangeType(&boolean.get(), &value.get(), 0, VT_BOOL)))
    return TypeMismatch(Utf16(member) + u" is not a Boolean");
  return boolean.get().boolVal != VARIANT_FALSE;
}

Outcome<std::u16string> ReadText(IDispatch& object, const wchar_t* member) {
  LV_ASSIGN(OwnedVariant value, CallMember(object, member, DISPATCH_PROPERTYGET, {}));
  if (value.get().vt != VT_BSTR) return TypeMismatch(Utf16(member) + u" is not a text");
  // The length comes from the BSTR's own prefix, so embedded nulls survive, and a null BSTR, which
  // stands for an empty text, gives length 0.
  return Utf16(std::wstring_view(value.get().bstrVal, SysStringLen(value.get().bstrVal)));
}

// The collection's enumerator, as a script's For Each gets it.
Outcome<ComRef<IEnumVARIANT>> EnumeratorOf(IDispatch& collection) {
  OutgoingCallScope under_way;
  DISPPARAMS none{};
  OwnedVariant result;
  EXCEPINFO exception{};
  // Both flags are passed because a collection may expose its enumerator as a method or as a
  // property.
  HRESULT called = collection.Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                     DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result.get(), &exception,
                                     nullptr);
  // Built before the strings below are freed, since it reads the exception information. The caller
  // of Invoke owns those strings, and freeing a null one does nothing.
  Failure failure = AutomationFailure(called, &exception, u"AddIns enumeration");
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(called)) return failure;
  // Borrowed from `result`, which still owns the reference. QueryInterface adds a separate one for
  // `enumerator`, so the enumerator outlives `result`.
  IUnknown* unknown = nullptr;
  if (result.get().vt == VT_UNKNOWN) unknown = result.get().punkVal;
  if (result.get().vt == VT_DISPATCH) unknown = result.get().pdispVal;
  if (unknown == nullptr) return TypeMismatch(u"AddIns gave no enumerator");
  ComRef<IEnumVARIANT> enumerator;
  HRESULT queried = unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.Receive()));
  if (FAILED(queried)) return AutomationFailure(queried, nullptr, u"AddIns enumeration");
  return enumerator;
}

class AutomationRunningHost final : public RunningHost {
 public:
  explicit AutomationRunningHost(ComRef<IDispatch> application) : application_(std::move(application)) {}

  Status SetDisplayAlerts(bool on) override { return PutBooleanProperty(*application_, L"DisplayAlerts", on); }
  Status SetScreenUpdating(bool on) override { return PutBooleanProperty(*application_, L"ScreenUpdating", on); }

  Outcome<std::vector<AddInInfo>> AddIns() override {
    LV_ASSIGN(ComRef<IDispatch> add_ins, GetObjectProperty(*application_, L"AddIns"));
    LV_ASSIGN(ComRef<IEnumVARIANT> enumerator, EnumeratorOf(*add_ins));
    std::vector<AddInInfo> found;
    for (;;) {
      // A fresh holder each round releases the previous add-in before Next writes another.
      OwnedVariant item;
      ULONG fetched = 0;
      HRESULT next;
      {
        OutgoingCallScope under_way;
        next = enumerator->Next(1, &item.get(), &fetched);
      }
      if (FAILED(next)) return AutomationFailure(next, nullptr, u"AddIns enumeration");
      // Next answers S_FALSE, a success code, when fewer items remain than were asked for, so the
      // end of the collection must be told apart from a failure first.
      if (next != S_OK || fetched == 0) break;
      // Tested after an item has been fetched, so a collection of exactly 65536 add-ins is still
      // returned whole and only a 65537th item makes the walk fail.
      if (found.size() >= static_cast<std::size_t>(kMaxAddInsWalked))
        return MakeFailure(FailureCode::kOutOfMemory, u"The host's AddIns collection does not end");
      if (item.get().vt != VT_DISPATCH || item.get().pdispVal == nullptr)
        return TypeMismatch(u"An item of AddIns is not an object");
      // Valid only within this round, because `item` holds the reference. If either property
      // cannot be read, the whole list is given up rather than returned in part.
      IDispatch& add_in = *item.get().pdispVal;
      LV_ASSIGN(std::u16string name, ReadText(add_in, L"Name"));
      LV_ASSIGN(bool installed, ReadBoolean(add_in, L"Installed"));
      found.push_back(AddInInfo{std::move(name), installed});
    }
    return found;
  }

  // The values are positional: the first goes to the member's first parameter, so a skipped option
  // needs a Missing value in its place. The host's answer is dropped and only success or failure
  // is passed on.
  Status MacroOptions(std::span<const WorksheetValue> values) override {
    std::vector<OwnedVariant> arguments;
    arguments.reserve(values.size());
    for (const WorksheetValue& value : values) {
      LV_ASSIGN(OwnedVariant argument, ToArgument(value));
      arguments.push_back(std::move(argument));
    }
    LV_ASSIGN(OwnedVariant ignored, CallMember(*application_, L"MacroOptions", DISPATCH_METHOD, arguments));
    return Ok();
  }

 private:
  ComRef<IDispatch> application_;
};

// Takes over the caller's reference to `unknown`, which must not be null, and releases it on
// success and failure alike. The caller must not release it again; the returned IDispatch carries
// its own reference.
Outcome<ComRef<IDispatch>> DispatchOf(IUnknown* unknown, const std::string& class_name, std::u16string_view how) {
  ComRef<IUnknown> held(unknown);
  ComRef<IDispatch> dispatch;
  HRESULT queried = held->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive()));
  if (FAILED(queried)) return CannotReach(queried, class_name, how);
  return dispatch;
}

}  // namespace

Outcome<std::unique_ptr<SpreadsheetHost>> CreateAutomationHost(const std::string& class_name) {
  LV_ASSIGN(CLSID clsid, ClassOf(class_name));
  IUnknown* created = nullptr;
  OutgoingCallScope under_way;  // starting a server in another process takes a while
  HRESULT made = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, reinterpret_cast<void**>(&created));
  // A success code with a null pointer also counts as failure, which keeps null away from
  // DispatchOf.
  if (FAILED(made) || created == nullptr) return CannotReach(made, class_name, u"create");
  LV_ASSIGN(ComRef<IDispatch> application, DispatchOf(created, class_name, u"create"));
  return std::unique_ptr<SpreadsheetHost>(std::make_unique<AutomationHost>(std::move(application)));
}

Outcome<std::shared_ptr<RunningHost>> AttachRunningHost(const std::string& class_name) {
  LV_ASSIGN(CLSID clsid, ClassOf(class_name));
  IUnknown* running = nullptr;
  // Stays in force until the function returns, so the QueryInterface inside DispatchOf is covered
  // as well as the lookup.
  OutgoingCallScope under_way;
  HRESULT found = GetActiveObject(clsid, nullptr, &running);
  if (FAILED(found) || running == nullptr) return CannotReach(found, class_name, u"attach to");
  LV_ASSIGN(ComRef<IDispatch> application, DispatchOf(running, class_name, u"attach to"));
  return std::shared_ptr<RunningHost>(std::make_shared<AutomationRunningHost>(std::move(application)));
}

HostRegistry MakeAutomationHostRegistry() {
  HostRegistry registry;
  // Each lambda repeats the class lookup when it is called, so an application that cannot be
  // reached shows up as that call's Failure, not as an error from building the registry.
  registry.RegisterFactory(kHostClassName, [] { return CreateAutomationHost(kHostClassName); });
  registry.RegisterRunningHost(kRunningHostClassName, [] { return AttachRunningHost(kRunningHostClassName); });
  return registry;
}

}  // namespace lorvane::platform::windows
