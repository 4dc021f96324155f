// The spreadsheet application as an automation server, reached late-bound through
// IDispatch: the host object that an instance creates by class name for FIND, SEARCH,
// REPLACE and SUBSTITUTE, and the running application that the registration attaches to.
//
// Both are found by their programmatic identifiers in the registry (CLSIDFromProgID):
// the instance's own host is a new object (CoCreateInstance, in or out of process), the
// running one comes from the running object table (GetActiveObject). When neither can
// be had the failure number is 429, as a script's CreateObject and GetObject report it.
// The calling thread must have COM initialised, as every host of the component has.
#pragma once

#include "platform/spreadsheet_host.h"

namespace lorvane::platform::windows {

// A new application object of `class_name`; failure 429 when none can be created.
Outcome<std::unique_ptr<SpreadsheetHost>> CreateAutomationHost(const std::string& class_name);

// The running application of `class_name`; failure 429 when none is running.
Outcome<std::shared_ptr<RunningHost>> AttachRunningHost(const std::string& class_name);

// A registry whose host application and running host are the automation servers
// registered under kHostClassName and kRunningHostClassName.
HostRegistry MakeAutomationHostRegistry();

// The most add-ins that the registration walks before it gives up on a collection: a
// host whose enumeration never ends must not hold the host's thread for ever.
inline constexpr int kMaxAddInsWalked = 65536;

}  // namespace lorvane::platform::windows
