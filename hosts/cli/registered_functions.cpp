#include "registered_functions.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/instance.h"
#include "platform/builtin_running_host.h"
#include "ui/function_registration.h"

namespace lorvane::cli {

std::string RegisteredFunctionsListing() {
  // Creating an instance arms the registration; the program has no event loop, so the
  // registration runs at once.
  auto instance = CreateInstance();
  if (instance.ok()) ui::RunPendingRegistration();

  std::vector<platform::RegisteredFunction> registered = platform::BuiltinRunningHost::Instance()->Registrations();
  std::vector<std::u16string> categories;
  for (const platform::RegisteredFunction& function : registered)
    if (std::find(categories.begin(), categories.end(), function.category) == categories.end())
      categories.push_back(function.category);

  std::ostringstream out;
  for (const std::u16string& category : categories) {
    out << Utf16ToUtf8(category) << '\n';
    for (const platform::RegisteredFunction& function : registered)
      if (function.category == category)
        out << '\t' << Utf16ToUtf8(function.macro_reference) << '\t' << Utf16ToUtf8(function.description) << '\n';
  }
  return out.str();
}

}  // namespace lorvane::cli
