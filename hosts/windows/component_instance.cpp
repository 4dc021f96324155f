#include "component_instance.h"

#include "hosting/instance.h"

namespace lorvane::windows {

// For now the instance takes the library's built-in ports, as the command line's does:
// the built-in spreadsheet host and the registration timer's state without a window.
// The Windows ports (the spreadsheet application through automation, the hidden form
// as a window) take their place when they are built.
Outcome<std::unique_ptr<clsLorvane>> CreateComponentInstance() { return CreateInstance(); }

}  // namespace lorvane::windows
