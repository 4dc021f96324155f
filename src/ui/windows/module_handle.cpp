/*
 * Finds the module that contains this code from the address of one of its own objects, and
 * registers window classes under that module.
 */
#include "ui/windows/module_handle.h"

namespace lorvane::ui::windows {

namespace {
// An object of the component, so that its address lies inside the component's module.
const char kAddressInModule = 0;
}  // namespace

Outcome<HINSTANCE> PinnedModule() {
  HMODULE module = nullptr;
  // With FROM_ADDRESS the name argument is read as an address inside the module, not as text.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&kAddressInModule), &module))
    return MakeFailure(FailureCode::kNoWindowToolkit, u"The component's module cannot be found");
  return static_cast<HINSTANCE>(module);
}

bool RegisterWindowClassOnce(WNDCLASSEXW window_class) {
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (GetClassInfoExW(window_class.hInstance, window_class.lpszClassName, &known)) return true;
  window_class.cbSize = sizeof window_class;
  // A class registered between the check and this call still counts as success.
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace lorvane::ui::windows
