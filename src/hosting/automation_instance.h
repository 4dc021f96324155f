// A component instance as the Windows automation server creates it, with the ports of
// Windows: the spreadsheet application reached through automation under its class
// names, the hidden form as a message-only window whose window timer drives the
// registration, the About box as a Win32 window. Only the Windows build has it.
#pragma once

#include <memory>

#include "component/cls_lorvane.h"

namespace lorvane {

// The instance's creation in order: the hidden form of this thread loaded and its timer
// armed, then the host object created by the class name "excel.application". Fails
// when the form's window cannot be made or no host application can be created (429).
// Call it on the thread that will call the instance, with COM initialised there.
Outcome<std::unique_ptr<clsLorvane>> CreateAutomationInstance();

// The host registry of the automation ports, alive until the process ends.
const platform::HostRegistry& AutomationHosts();

}  // namespace lorvane
