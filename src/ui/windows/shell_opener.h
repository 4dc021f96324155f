// Opening the product's web address on Windows: the shell's verb "open" on the address
// (ShellExecuteW), shown maximised, with the About box as the parent window, so that
// the user's web browser opens it.
#pragma once

#include <memory>

#include "ui/web_address_opener.h"

namespace lorvane::ui::windows {

std::unique_ptr<WebAddressOpener> MakeShellOpener();

}  // namespace lorvane::ui::windows
