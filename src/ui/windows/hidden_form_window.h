// The hidden form frmGraphics on Windows: a message-only window (HWND_MESSAGE) per
// thread, whose window timer (SetTimer, WM_TIMER) drives Timer1 of the thread's
// GraphicsForm, so that the registration ticks arrive through the host's own message
// loop, on its thread, between its calls of worksheet functions.
//
// The window lives as long as its thread; the module that holds its window procedure
// stays loaded until the process ends (a timer message must never reach code that was
// unloaded), as the forms of the component outlive its instances.
#pragma once

#include <windows.h>

#include "component/values/failure.h"
#include "platform/spreadsheet_host.h"

namespace lorvane::ui::windows {

// The message-only window of the calling thread, created on first use, with Timer1 of
// the thread's GraphicsForm bound to its window timer. Fails when the window cannot be
// made.
Outcome<HWND> HiddenFormWindow();


}  // namespace lorvane::ui::windows
