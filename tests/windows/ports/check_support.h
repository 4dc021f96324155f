// What the Windows checks of the ports share: counted checks, the message loop that
// the component's hidden form and About box need, and calls of the stand-in
// application's test members.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/windows/automation_call.h"

namespace lorvane::checks {

// Counts a check; prints it when it fails.
bool Check(bool passed, const std::string& what);
// Prints "<failures> of <checks> checks failed" or "all <checks> checks passed" and gives
// the exit status.
int Summary(const char* name);

// Runs the thread's message loop until `done` holds; false when it does not within
// `limit_ms` (a guard against a test that would hang, not a measure of speed).
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD limit_ms);
// Runs the message loop for `ms` (to keep a window on screen for a screenshot).
void PumpMessagesFor(DWORD ms);

// The stand-in application: a new reference (COM starts it when it is not running).
Outcome<platform::windows::ComRef<IDispatch>> StandinApplication();
// Calls a member of the stand-in with text and number arguments.
Outcome<platform::windows::OwnedVariant> CallStandin(IDispatch& application, const wchar_t* member,
                                                     std::initializer_list<WorksheetValue> arguments,
                                                     WORD flags = DISPATCH_METHOD);
// The stand-in's log, one line per element.
std::vector<std::wstring> StandinLog(IDispatch& application);

std::string Narrow(std::wstring_view text);

}  // namespace lorvane::checks
