// The component's own file on Windows: the module (lorvane.dll, or the program that links
// the library in) that holds an address of its code, as UTF-8.
#include <windows.h>

#include <string>

#include "component/values/utf.h"
#include "ui/help_path.h"

namespace lorvane::ui {

namespace {
// An object of the component, so that its address lies inside the component's module.
const char kAddressInComponent = 0;
}  // namespace

Outcome<std::string> ComponentFilePath() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&kAddressInComponent), &module))
    return MakeFailure(FailureCode::kInvalidArgument, u"The component's file cannot be found");
  // Long paths: grow the buffer until the name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return MakeFailure(FailureCode::kInvalidArgument, u"The component's file cannot be found");
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    if (name.size() >= 32768) return MakeFailure(FailureCode::kInvalidArgument, u"The component's path is too long");
    name.resize(name.size() * 2);
  }
  return Utf16ToUtf8(std::u16string(name.begin(), name.end()));
}

}  // namespace lorvane::ui
