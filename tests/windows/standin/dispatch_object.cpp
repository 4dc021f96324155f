/*
 * Turns a late-bound IDispatch call into one virtual Call on the derived object, and turns the
 * outcome back into a result variant, exception details or a plain HRESULT. A client first gets an
 * identifier from GetIDsOfNames and then passes it to Invoke, which orders the arguments and owns
 * the answer until it is handed over or cleared. The free functions at the end fill and read
 * variants for the Call implementations.
 */
#include "dispatch_object.h"

#include <cwchar>
#include <cwctype>

namespace lorvane::standin {

namespace {

constexpr int32_t kFacilityControl = 0x0A;

// The loop stops at the first terminator, so the last comparison holds only when both names end
// together: "Find" against "FindX" leaves 0 against X and fails.
bool SameNameIgnoringCase(const wchar_t* a, const wchar_t* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (std::towlower(*a) != std::towlower(*b)) return false;
  return *a == *b;
}

// A variant with the references followed to the value (a script may pass either).
const VARIANT* ValueOf(const VARIANT* argument) {
  // VT_BYREF | VT_VARIANT may nest; follow a few levels, no more.
  for (int depth = 0; depth < 4 && argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal != nullptr; ++depth)
    argument = argument->pvarVal;
  return argument;
}

}  // namespace

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  HRESULT answer = S_OK;
  // Every identifier starts as unknown and only the first name, the member's, is looked up, so the
  // entries after ids[0] stay DISPID_UNKNOWN.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const Member& member : members_)
    if (names[0] != nullptr && SameNameIgnoringCase(member.name, names[0])) ids[0] = member.id;
  if (ids[0] == DISPID_UNKNOWN) answer = DISP_E_UNKNOWNNAME;
  if (count > 1) answer = DISP_E_UNKNOWNNAME;  // no named arguments
  return answer;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                               EXCEPINFO* exception, UINT*) {
  if (parameters == nullptr) return E_INVALIDARG;
  std::vector<const VARIANT*> arguments;
  arguments.reserve(parameters->cArgs);
  // Automation stores arguments last one first: f(a, b, c) arrives as c, b, a, and walking i from
  // 3 down to 1 restores the order. A property write's value, at index 0, therefore ends up last.
  // The pointers may refer to the caller's own variants, so they hold only during this call.
  for (UINT i = parameters->cArgs; i > 0; --i) arguments.push_back(ValueOf(&parameters->rgvarg[i - 1]));
  VARIANT answer;
  VariantInit(&answer);
  bool not_found = false;
  Raised raised = Call(id, flags, arguments, answer, not_found);
  if (not_found) {
    VariantClear(&answer);
    return DISP_E_MEMBERNOTFOUND;
  }
  if (raised.number != 0) {
    VariantClear(&answer);
    if (exception != nullptr) {
      *exception = EXCEPINFO{};
      exception->bstrSource = SysAllocString(L"lorvane stand-in application");
      exception->bstrDescription = SysAllocString(raised.description.c_str());
      // Error 1004 (0x3EC) becomes 0x800A03EC: the severity bit, the facility and the number in
      // the low 16 bits.
      exception->scode = MAKE_HRESULT(SEVERITY_ERROR, kFacilityControl, raised.number);
    }
    return DISP_E_EXCEPTION;
  }
  // The plain copy hands the text or reference inside the answer to the caller, so the answer must
  // not be cleared as well; without a result pointer nobody takes it and it is released here.
  if (result != nullptr) {
    *result = answer;
  } else {
    VariantClear(&answer);
  }
  return S_OK;
}

void SetText(VARIANT& target, std::wstring_view text) {
  VariantClear(&target);
  target.vt = VT_BSTR;
  target.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetObject(VARIANT& target, IDispatch* object) {
  VariantClear(&target);
  target.vt = VT_DISPATCH;
  target.pdispVal = object;
  object->AddRef();
}

bool IsOmitted(const VARIANT& value) { return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND; }

// On failure `out` keeps its old value, which lets callers pass their stored setting directly.
bool ReadBoolean(const VARIANT& value, bool& out) {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_BOOL))) return false;
  out = converted.boolVal != VARIANT_FALSE;
  return true;
}

std::wstring Describe(const VARIANT& value) {
  if (IsOmitted(value)) return L"<omitted>";
  if (value.vt == VT_BSTR) return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
  if (value.vt == VT_BOOL) return value.boolVal != VARIANT_FALSE ? L"True" : L"False";
  if (value.vt == VT_R8) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.15g", value.dblVal);
    return text;
  }
  return L"<vt " + std::to_wstring(value.vt) + L">";
}

}  // namespace lorvane::standin
