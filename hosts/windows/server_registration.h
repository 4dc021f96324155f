// The server's registration: the class (its CLSID key with InprocServer32, ProgID,
// TypeLib and Version), the programmatic identifier Lorvane.clsLorvane, the type library
// (TypeLib\{id}\1.0, in the server's resources) and the interface (Interface\{id},
// marshalled by the automation marshaler from the type library).
//
// For the machine, under HKEY_LOCAL_MACHINE\Software\Classes, when the caller may write
// there (an administrator); per user, under HKEY_CURRENT_USER\Software\Classes, when it
// may not, or when asked to (regsvr32 /n /i:user). Unregistering removes every key
// written, from both places.
#pragma once

#include <windows.h>

namespace lorvane::windows {

enum class RegistrationScope { kMachineOrUser, kUser };

HRESULT RegisterServer(RegistrationScope scope);
HRESULT UnregisterServer();

}  // namespace lorvane::windows
