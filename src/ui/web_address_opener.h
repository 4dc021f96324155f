// Opening the product's web address in the user's web browser.
//
// The desktop's opener (xdg-open) is started directly, with the address as its one
// argument: nothing passes through a shell, so no character of the address is ever
// interpreted.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "component/values/failure.h"

namespace lorvane::ui {

class WebAddressOpener {
 public:
  virtual ~WebAddressOpener() = default;
  virtual Status Open(std::string_view address) = 0;
};

// Starts `program` (found on PATH unless it holds a '/') with the one argument
// `argument`, without waiting for it. The caller waits for the child.
Outcome<pid_t> SpawnWithOneArgument(const std::string& program, const std::string& argument);

// Whether an address is one that the opener may be given: http or https, no control
// characters. Other addresses (a file, an option such as "--help") are refused.
bool IsWebAddress(std::string_view address);

// The opener that starts `program` (xdg-open by default) and reaps it in the background.
std::unique_ptr<WebAddressOpener> MakeSpawningOpener(std::string program = "xdg-open");

}  // namespace lorvane::ui
