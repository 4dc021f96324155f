#include "ui/windows/module_handle.h"

namespace lorvane::ui::windows {

namespace {
// An object of the component, so that its address lies inside the component's module.
const char kAddressInModule = 0;
}  // namespace

Outcome<HINSTANCE> PinnedModule() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&kAddressInModule), &module))
    return MakeFailure(FailureCode::kNoWindowToolkit, u"The component's module cannot be found");
  return static_cast<HINSTANCE>(module);
}

}  // namespace lorvane::ui::windows
