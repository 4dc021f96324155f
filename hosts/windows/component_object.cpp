#include "component_object.h"

#include <new>
#include <string>
#include <vector>

#include "com_values.h"
#include "component/class_identity.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "component_instance.h"
#include "server_module.h"

namespace lorvane::windows {

namespace {

std::string NameOf(const OLECHAR* name) {
  if (name == nullptr) return std::string();
  const std::wstring_view wide(name);
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

BSTR NewText(std::u16string_view text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
}

// The failure as the error information of the thread, which a caller through the
// interface's table reads with GetErrorInfo (as VBA does for an early-bound call).
void SetFailureInfo(const Failure& failure) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return;
  std::wstring source(kProgId), description(failure.description.begin(), failure.description.end());
  create->SetGUID(InterfaceId());
  create->SetSource(source.data());
  create->SetDescription(description.data());
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
}

void FillException(const Failure& failure, EXCEPINFO& exception) {
  exception = EXCEPINFO{};
  exception.bstrSource = NewText(std::u16string(kProgId.begin(), kProgId.end()));
  exception.bstrDescription = NewText(failure.description);
  exception.scode = FailureStatus(failure);
}

Failure OutOfMemory() { return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory"); }

}  // namespace

HRESULT ComponentObject::Create(REFIID interface_id, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  try {
    Outcome<std::unique_ptr<clsLorvane>> created = CreateComponentInstance();
    if (!created.ok()) {
      SetFailureInfo(created.failure());
      return FailureStatus(created.failure());
    }
    auto* made = new ComponentObject(std::move(created).value());
    const HRESULT asked = made->QueryInterface(interface_id, object);
    made->Release();
    return asked;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ComponentObject::ComponentObject(std::unique_ptr<clsLorvane> lorvane) : lorvane_(std::move(lorvane)) {
  ObjectCreated();
}

ComponentObject::~ComponentObject() { ObjectDestroyed(); }

bool ComponentObject::Accepts(REFIID interface_id) const {
  return IsEqualIID(interface_id, IID_IDispatch) || IsEqualIID(interface_id, InterfaceId());
}

HRESULT ComponentObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT ComponentObject::GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  ITypeInfo* type_info = InterfaceTypeInfo();
  if (type_info == nullptr) return TYPE_E_CANTLOADLIBRARY;
  type_info->AddRef();
  *info = type_info;
  return S_OK;
}

HRESULT ComponentObject::GetIDsOfNames(REFIID interface_id, LPOLESTR* names, UINT count, LCID /*locale*/,
                                       DISPID* ids) {
  if (!IsEqualIID(interface_id, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (names == nullptr || ids == nullptr) return E_POINTER;
  try {
    const MethodSpec* method = FindMethod(NameOf(names[0]));
    ids[0] = method != nullptr ? method->slot() : DISPID_UNKNOWN;
    bool all_known = method != nullptr;
    for (UINT i = 1; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      if (method == nullptr) continue;
      const std::string name = NameOf(names[i]);
      for (std::size_t p = 0; p < method->params.size(); ++p)
        if (SameName(method->params[p].name, name)) ids[i] = static_cast<DISPID>(p);
      if (ids[i] == DISPID_UNKNOWN) all_known = false;
    }
    return all_known ? S_OK : DISP_E_UNKNOWNNAME;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ComponentObject::Invoke(DISPID id, REFIID interface_id, LCID /*locale*/, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
  if (!IsEqualIID(interface_id, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (id < 1 || static_cast<std::size_t>(id) > MethodTable().size()) return DISP_E_MEMBERNOTFOUND;
  // Methods are called as methods, or read as properties (a script's "x = o.lvTEST").
  if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
  const MethodSpec& method = MethodBySlot(id);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (params == nullptr) params = &none;
  const std::size_t count = method.params.size();
  if (params->cArgs > count || params->cNamedArgs > params->cArgs) return DISP_E_BADPARAMCOUNT;
  if (params->cArgs > 0 && params->rgvarg == nullptr) return E_POINTER;
  if (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr) return E_POINTER;
  try {
    std::vector<ArgumentPlace> places(count, ArgumentPlace::None());
    // DISPPARAMS holds the named arguments first, then the positional ones last to first.
    const UINT positional = params->cArgs - params->cNamedArgs;
    for (UINT i = 0; i < positional; ++i)
      places[i] = ArgumentPlace::OfDispatchArgument(&params->rgvarg[params->cArgs - 1 - i]);
    for (UINT j = 0; j < params->cNamedArgs; ++j) {
      const DISPID parameter = params->rgdispidNamedArgs[j];
      if (parameter < 0 || static_cast<std::size_t>(parameter) >= count || parameter < static_cast<DISPID>(positional) ||
          places[static_cast<std::size_t>(parameter)].variant != nullptr) {
        if (argument_error != nullptr) *argument_error = j;
        return DISP_E_PARAMNOTFOUND;
      }
      places[static_cast<std::size_t>(parameter)] = ArgumentPlace::OfDispatchArgument(&params->rgvarg[j]);
    }
    Status called = CallAtBoundary(*lorvane_, method, places, ResultPlace::Of(result));
    if (called.ok()) return S_OK;
    if (exception == nullptr) return FailureStatus(called.failure());
    FillException(called.failure(), *exception);
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    if (exception == nullptr) return E_OUTOFMEMORY;
    FillException(OutOfMemory(), *exception);
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT ComponentObject::CallSlot(int slot, std::span<ArgumentPlace> places, ResultPlace result) {
  try {
    Status called = CallAtBoundary(*lorvane_, MethodBySlot(slot), places, result);
    if (called.ok()) return S_OK;
    SetFailureInfo(called.failure());
    return FailureStatus(called.failure());
  } catch (const std::bad_alloc&) {
    SetFailureInfo(OutOfMemory());
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace lorvane::windows
