// The entry points of the in-process server, exported undecorated (lorvane.def):
// DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer, and
// DllInstall for regsvr32's per-user form ("regsvr32 /n /i:user lorvane.dll").
#include <windows.h>

#include <cwctype>
#include <string_view>

#include "class_factory.h"
#include "server_module.h"
#include "server_registration.h"

using lorvane::windows::RegistrationScope;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    lorvane::windows::SetServerModule(module);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

HRESULT __stdcall DllGetClassObject(REFCLSID class_id, REFIID interface_id, void** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  if (!IsEqualCLSID(class_id, lorvane::windows::ClassId())) return CLASS_E_CLASSNOTAVAILABLE;
  return lorvane::windows::GetClassFactory(interface_id, factory);
}

HRESULT __stdcall DllCanUnloadNow() { return lorvane::windows::CanUnload() ? S_OK : S_FALSE; }

HRESULT __stdcall DllRegisterServer() { return lorvane::windows::RegisterServer(RegistrationScope::kMachineOrUser); }

HRESULT __stdcall DllUnregisterServer() { return lorvane::windows::UnregisterServer(); }

// regsvr32 /i:user registers for the current user only; /i without "user" (or
// /i:machine) as DllRegisterServer does. /u with /i unregisters.
HRESULT __stdcall DllInstall(BOOL install, LPCWSTR command_line) {
  std::wstring_view command = command_line != nullptr ? command_line : L"";
  const bool user = command.size() == 4 && std::towlower(command[0]) == L'u' && std::towlower(command[1]) == L's' &&
                    std::towlower(command[2]) == L'e' && std::towlower(command[3]) == L'r';
  if (!install) return lorvane::windows::UnregisterServer();
  return lorvane::windows::RegisterServer(user ? RegistrationScope::kUser : RegistrationScope::kMachineOrUser);
}

}  // extern "C"
