// The class factory of clsLorvane, which DllGetClassObject hands out.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace lorvane::windows {

// The factory, asked for `interface_id` (IClassFactory or IUnknown).
HRESULT GetClassFactory(REFIID interface_id, void** factory);

}  // namespace lorvane::windows
