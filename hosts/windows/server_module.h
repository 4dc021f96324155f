// The in-process server's own state: its module, the count of live objects and locks
// that DllCanUnloadNow answers from, and the type library embedded in it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace lorvane::windows {

void SetServerModule(HMODULE module);
HMODULE ServerModule();
// The full path of lorvane.dll.
std::wstring ServerPath();

void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);
// Whether the server may be unloaded: no object and no lock left, and no instance ever
// made. An instance leaves its thread's hidden form and timer behind until the process
// ends, and their window procedure is code of this module.
bool CanUnload();

// The GUIDs of the class, its interface and its type library.
const CLSID& ClassId();
const IID& InterfaceId();
const GUID& TypeLibraryId();

// The type information of the interface, from the type library in the server's
// resources, loaded once; nullptr when it cannot be (the caller gets a failure status).
ITypeInfo* InterfaceTypeInfo();

}  // namespace lorvane::windows
