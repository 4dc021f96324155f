// The module (DLL or program) that holds the component's code, and the window classes
// that it registers.
#pragma once

#include <windows.h>

#include "component/values/failure.h"

namespace lorvane::ui::windows {

// The component's module, kept loaded until the process ends: its windows and timers
// may send messages to its code at any time after the last instance is released.
Outcome<HINSTANCE> PinnedModule();

// Registers `window_class` (its hInstance the module's, its name set) unless a class of
// that name is registered for the module already; false when it cannot be.
bool RegisterWindowClassOnce(WNDCLASSEXW window_class);

}  // namespace lorvane::ui::windows
