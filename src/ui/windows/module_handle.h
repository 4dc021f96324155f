// The module (DLL or program) that holds the component's code, for window classes and
// resources.
#pragma once

#include <windows.h>

#include "component/values/failure.h"

namespace lorvane::ui::windows {

// The component's module, kept loaded until the process ends: its windows and timers
// may send messages to its code at any time after the last instance is released.
Outcome<HINSTANCE> PinnedModule();

}  // namespace lorvane::ui::windows
