#include "component_instance.h"

#include "hosting/automation_instance.h"

namespace lorvane::windows {

// The Windows ports: the spreadsheet application through automation, the hidden form as
// a message-only window of this thread, the About box as a window.
Outcome<std::unique_ptr<clsLorvane>> CreateComponentInstance() { return CreateAutomationInstance(); }

}  // namespace lorvane::windows
