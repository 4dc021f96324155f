#include "about_text.h"

#include "component/values/version.h"

namespace lorvane::cli {

std::string AboutText() {
  return "About lorvane " + std::string(kVersionTextUtf8) + "\n" + std::string(kWebAddress) + "\n";
}

}  // namespace lorvane::cli
