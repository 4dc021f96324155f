// The component's own file on Windows, as the class's registration records it: the
// default value of HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32 (per-user
// registrations show there too), read in UTF-16. Where the class is not registered (a
// program that links the library in, or a registration-free use), the module that holds
// an address of this code. Given as UTF-8.
#include <windows.h>

#include <string>

#include "component/values/utf.h"
#include "ui/help_path.h"
#include "component/class_identity.h"
#include "ui/windows/registered_server.h"

namespace lorvane::ui {

namespace {

// An object of the component, so that its address lies inside the component's module.
const char kAddressInComponent = 0;

Outcome<std::wstring> ModuleFile() {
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
      return name;
    }
    if (name.size() >= 32768) return MakeFailure(FailureCode::kInvalidArgument, u"The component's path is too long");
    name.resize(name.size() * 2);
  }
}

}  // namespace

Outcome<std::string> ComponentFilePath() {
  Outcome<std::wstring> file = windows::RegisteredServerPath(kClassId);
  if (!file) file = ModuleFile();
  if (!file) return file.failure();
  return Utf16ToUtf8(std::u16string(file->begin(), file->end()));
}

}  // namespace lorvane::ui
