#include "ui/help_path.h"

#include <cstring>

#include "component/values/version.h"

namespace lorvane::ui {

namespace {

Outcome<std::string> FindHelpFile() {
  LV_ASSIGN(std::string component_file, ComponentFilePath());
  return PathBeside(component_file, kHelpFileName);
}

}  // namespace

// Plain text work on the UTF-8 path rather than std::filesystem, whose narrow strings on
// Windows are in the system's code page and would garble other characters.
std::string PathBeside(std::string_view component_file, std::string_view file_name) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "\\/";
#else
  constexpr std::string_view kSeparators = "/";
#endif
  const std::size_t separator = component_file.find_last_of(kSeparators);
  if (separator == std::string_view::npos) return std::string(file_name);
  return std::string(component_file.substr(0, separator + 1)).append(file_name);
}

Outcome<std::string> HelpFilePath() { return FindHelpFile(); }

}  // namespace lorvane::ui

extern "C" std::size_t lorvane_help_file_path(char* buffer, std::size_t capacity) {
  lorvane::Outcome<std::string> path = lorvane::ui::FindHelpFile();
  if (!path.ok()) return 0;
  if (buffer != nullptr && capacity > path->size()) std::memcpy(buffer, path->c_str(), path->size() + 1);
  return path->size();
}
