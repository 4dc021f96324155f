/*
 * Calls members of automation objects by name through IDispatch and translates between worksheet
 * values and VARIANTs. ToArgument makes each argument, CallMember looks the name up and invokes
 * it, and FromResult reads the answer back. The property helpers go through CallMember too, so a
 * call that fails on any of these paths becomes a Failure in AutomationFailure. While a call runs,
 * a per-thread count is raised, which InOutgoingCall reads.
 */
#include "platform/windows/automation_call.h"

#include <cstdio>
#include <vector>

namespace lorvane::platform::windows {

namespace {

constexpr int32_t kFacilityControl = 0x0A;  // errors that automation objects raise by number

// A failed result of the control facility yields its low 16 bits: 0x800A07DF gives 2015. Any other
// result is kept whole as a signed number, so 0x80020005 gives -2147352571.
int32_t NumberOfResult(HRESULT result) {
  if (HRESULT_FACILITY(result) == kFacilityControl && FAILED(result)) return HRESULT_CODE(result);
  return static_cast<int32_t>(result);
}

std::u16string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The exception information that an object filled in, its strings freed on every path.
struct ExceptionInfo {
  // Zeroed at the start, because the destructor runs even when no exception was filled in, and
  // SysFreeString accepts null.
  EXCEPINFO info{};
  ~ExceptionInfo() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
};

// A count rather than a flag: when a nested call ends, the outer one still reads as under way.
thread_local int outgoing_calls = 0;  // under way on this thread, nested ones included

}  // namespace

OutgoingCallScope::OutgoingCallScope() { ++outgoing_calls; }
OutgoingCallScope::~OutgoingCallScope() { --outgoing_calls; }

bool InOutgoingCall() { return outgoing_calls > 0; }

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string Utf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

// An object reports its error in either wCode or scode, so wCode is taken if set, then scode. With
// both zero, the number is that of DISP_E_EXCEPTION itself.
int32_t FailureNumber(HRESULT result, const EXCEPINFO* exception) {
  if (result == DISP_E_EXCEPTION && exception != nullptr) {
    if (exception->wCode != 0) return exception->wCode;
    if (exception->scode != 0) return NumberOfResult(exception->scode);
  }
  return NumberOfResult(result);
}

Failure AutomationFailure(HRESULT result, const EXCEPINFO* exception, std::u16string_view what) {
  const int32_t number = FailureNumber(result, exception);
  std::u16string description;
  if (result == DISP_E_EXCEPTION && exception != nullptr && exception->bstrDescription != nullptr)
    description = Utf16(std::wstring_view(exception->bstrDescription, SysStringLen(exception->bstrDescription)));
  // Without a description from the object the member's name and the code serve, as in "Find failed
  // (0x80020009)".
  if (description.empty()) description = std::u16string(what) + u" failed (" + Hex(result) + u")";
  return MakeFailure(static_cast<FailureCode>(number), description);
}

Outcome<OwnedVariant> CallMember(IDispatch& object, const wchar_t* member, WORD flags,
                                 std::span<OwnedVariant> arguments) {
  // Declared first and so destroyed last: the count covers the name lookup, the invocation and the
  // release of the locals below.
  OutgoingCallScope under_way;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  const std::u16string what = Utf16(member);
  HRESULT found = object.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(found)) return AutomationFailure(found, nullptr, what);

  // DISPPARAMS holds the arguments last first.
  std::vector<VARIANT> reversed;
  reversed.reserve(arguments.size());
  // These are bitwise copies that own nothing. The strings and objects in them still belong to
  // `arguments`, which must stay unchanged until Invoke returns.
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->get());
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{};
  parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
  parameters.cArgs = static_cast<UINT>(reversed.size());
  // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
  // rgvarg, which after the reversal is where the caller's last argument stands.
  if (flags & DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &put_id;
    parameters.cNamedArgs = 1;
  }
  OwnedVariant result;
  ExceptionInfo exception;
  UINT argument_error = 0;
  HRESULT called = object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                 (flags & DISPATCH_PROPERTYPUT) ? nullptr : &result.get(), &exception.info,
                                 &argument_error);
  // An object may put off filling in the details; they have to be fetched before AutomationFailure
  // reads them.
  if (called == DISP_E_EXCEPTION && exception.info.pfnDeferredFillIn != nullptr)
    exception.info.pfnDeferredFillIn(&exception.info);
  if (FAILED(called)) return AutomationFailure(called, &exception.info, what);
  return result;
}

Outcome<ComRef<IDispatch>> GetObjectProperty(IDispatch& object, const wchar_t* member) {
  LV_ASSIGN(OwnedVariant value, CallMember(object, member, DISPATCH_PROPERTYGET, {}));
  if (value.get().vt != VT_DISPATCH || value.get().pdispVal == nullptr)
    return MakeFailure(FailureCode::kTypeMismatch, Utf16(member) + u" is not an object");
  IDispatch* found = value.get().pdispVal;
  // The variant holds its own reference, so the one added here keeps the object alive once `value`
  // is gone.
  found->AddRef();
  return ComRef<IDispatch>(found);
}

Status PutBooleanProperty(IDispatch& object, const wchar_t* member, bool value) {
  OwnedVariant argument;
  argument.get().vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, hence the explicit choice.
  argument.get().boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  LV_ASSIGN(OwnedVariant ignored, CallMember(object, member, DISPATCH_PROPERTYPUT, std::span(&argument, 1)));
  return Ok();
}

Outcome<OwnedVariant> ToArgument(const WorksheetValue& value) {
  OwnedVariant argument;
  VARIANT& v = argument.get();
  switch (value.kind()) {
    case ValueKind::kEmpty:
      break;
    case ValueKind::kMissing:
      // The automation convention for an optional argument left out; an Empty value, by contrast,
      // is passed as an argument.
      v.vt = VT_ERROR;
      v.scode = DISP_E_PARAMNOTFOUND;
      break;
    case ValueKind::kText: {
      const std::u16string& text = value.text();
      // Allocated by length, so null units inside the text survive.
      v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
      if (v.bstrVal == nullptr && !text.empty()) return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
      v.vt = VT_BSTR;
      break;
    }
    case ValueKind::kNumber:
      v.vt = VT_R8;
      v.dblVal = value.number();
      break;
    case ValueKind::kBoolean:
      v.vt = VT_BOOL;
      v.boolVal = value.boolean() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case ValueKind::kError:
      v.vt = VT_ERROR;
      // The reverse of NumberOfResult: 2015 is sent as 0x800A07DF.
      v.scode = MAKE_HRESULT(SEVERITY_ERROR, kFacilityControl, value.error_number());
      break;
    case ValueKind::kRange:
    case ValueKind::kArray:
      return TypeMismatch(u"A range or an array cannot be passed to the host's function");
  }
  return argument;
}

// Reads `result` without taking it over: text is copied out by its stored length. An error value
// comes back as a Failure with its number as the host error, not as a WorksheetValue.
Outcome<WorksheetValue> FromResult(const VARIANT& result) {
  switch (result.vt) {
    case VT_EMPTY:
      return WorksheetValue::Empty();
    case VT_BSTR:
      return WorksheetValue::Text(
          std::u16string(reinterpret_cast<const char16_t*>(result.bstrVal), SysStringLen(result.bstrVal)));
    case VT_BOOL:
      return WorksheetValue::Boolean(result.boolVal != VARIANT_FALSE);
    case VT_ERROR:
      return MakeFailure(FailureCode::kHostError, u"The host's function gave an error value",
                         NumberOfResult(result.scode));
    default: {
      OwnedVariant number;
      // Numeric types of every width end up here and become a double, so a VT_I4 of 7 gives 7.0.
      // The conversion writes to a separate variant, which leaves the const source untouched.
      if (FAILED(VariantChangeType(&number.get(), const_cast<VARIANT*>(&result), 0, VT_R8)))
        return TypeMismatch(u"The host's function gave a result of an unexpected kind");
      return WorksheetValue::Number(number.get().dblVal);
    }
  }
}

}  // namespace lorvane::platform::windows
