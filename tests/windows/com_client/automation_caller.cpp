#include "automation_caller.h"

#include <utility>

#include "com_values.h"
#include "range_object.h"

namespace lorvane::windows {

namespace {

std::u16string Units(const wchar_t* text) {
  if (text == nullptr) return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(text), std::wcslen(text));
}

std::u16string Hex(HRESULT status) {
  wchar_t text[16];
  swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(status));
  return Units(text);
}

// The thread's error information, as a component sets it when a creation fails.
std::u16string ErrorInfoDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return std::u16string();
  BSTR description = nullptr;
  info->GetDescription(&description);
  std::u16string text = description != nullptr ? Units(description) : std::u16string();
  SysFreeString(description);
  info->Release();
  return text;
}

// The variables of one call, freed on every path.
struct Variables {
  std::vector<VARIANT> values;
  std::vector<IDispatch*> ranges;  // the Range object made for each argument, if any
  explicit Variables(std::size_t count) : values(count), ranges(count, nullptr) {
    for (VARIANT& value : values) VariantInit(&value);
  }
  ~Variables() {
    for (VARIANT& value : values) VariantClear(&value);
  }
};

}  // namespace

Failure FailureOfCall(HRESULT status, const EXCEPINFO* exception) {
  SCODE code = status;
  std::u16string description;
  if (status == DISP_E_EXCEPTION && exception != nullptr) {
    code = exception->scode != 0 ? exception->scode : static_cast<SCODE>(0x800A0000u | exception->wCode);
    description = Units(exception->bstrDescription);
  }
  const int32_t number = HostErrorNumberOf(code);
  if (description.empty()) description = u"The call failed with status " + Hex(status);
  return MakeFailure(static_cast<FailureCode>(number), description);
}

Outcome<AutomationCaller> AutomationCaller::Create(const std::wstring& prog_id) {
  CLSID class_id{};
  HRESULT found = CLSIDFromProgID(prog_id.c_str(), &class_id);
  if (FAILED(found))
    return MakeFailure(FailureCode::kNoHost, u"The class " + Units(prog_id.c_str()) + u" is not registered (" + Hex(found) + u")");
  IDispatch* object = nullptr;
  HRESULT created = CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
  if (FAILED(created)) {
    std::u16string description = ErrorInfoDescription();
    if (description.empty()) description = u"The component could not be created (" + Hex(created) + u")";
    return MakeFailure(static_cast<FailureCode>(HostErrorNumberOf(created)), description);
  }
  return AutomationCaller(object);
}

AutomationCaller::AutomationCaller(AutomationCaller&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)), ids_(std::move(other.ids_)) {}

AutomationCaller::~AutomationCaller() {
  if (object_ != nullptr) object_->Release();
}

Outcome<DISPID> AutomationCaller::IdOf(const MethodSpec& method) {
  if (auto known = ids_.find(method.slot()); known != ids_.end()) return known->second;
  std::wstring name(method.name.begin(), method.name.end());
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT found = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(found)) return FailureOfCall(found, nullptr);
  ids_[method.slot()] = id;
  return id;
}

Outcome<WorksheetValue> AutomationCaller::Call(const MethodSpec& method, std::vector<WorksheetValue>& args) {
  LV_ASSIGN(DISPID id, IdOf(method));
  const std::size_t count = method.params.size();
  args.resize(count, WorksheetValue::Missing());
  Variables variables(count);
  for (std::size_t i = 0; i < count; ++i) {
    LV_TRY(ToVariant(args[i], variables.values[i], &NewRangeObject));
    if (variables.values[i].vt == VT_DISPATCH) variables.ranges[i] = variables.values[i].pdispVal;
  }
  // DISPPARAMS takes the arguments last to first, each a reference to its variable.
  std::vector<VARIANT> references(count);
  for (std::size_t i = 0; i < count; ++i) {
    VARIANT& reference = references[count - 1 - i];
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &variables.values[i];
  }
  DISPPARAMS params = {references.data(), nullptr, static_cast<UINT>(count), 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argument_error = 0;
  const HRESULT called = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                         &exception, &argument_error);
  // The arguments as the variables hold them now; a Range object left as it was is
  // still the range that was given.
  for (std::size_t i = 0; i < count; ++i) {
    const VARIANT& variable = variables.values[i];
    if (variables.ranges[i] != nullptr && variable.vt == VT_DISPATCH && variable.pdispVal == variables.ranges[i]) continue;
    Outcome<WorksheetValue> now = FromVariant(variable);
    if (now.ok()) args[i] = std::move(now).value();
  }
  if (FAILED(called)) {
    Failure failure = FailureOfCall(called, &exception);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    VariantClear(&result);
    return failure;
  }
  Outcome<WorksheetValue> value = FromVariant(result);
  VariantClear(&result);
  return value;
}

}  // namespace lorvane::windows
