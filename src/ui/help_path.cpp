#include "ui/help_path.h"

#include <cstring>
#include <filesystem>

#include "component/values/version.h"

namespace lorvane::ui {

namespace {

Outcome<std::string> FindHelpFile() {
  LV_ASSIGN(std::string component_file, ComponentFilePath());
  return PathBeside(component_file, kHelpFileName);
}

}  // namespace

std::string PathBeside(std::string_view component_file, std::string_view file_name) {
  return (std::filesystem::path(component_file).parent_path() / std::filesystem::path(file_name)).string();
}

Outcome<std::string> HelpFilePath() { return FindHelpFile(); }

}  // namespace lorvane::ui

extern "C" std::size_t lorvane_help_file_path(char* buffer, std::size_t capacity) {
  lorvane::Outcome<std::string> path = lorvane::ui::FindHelpFile();
  if (!path.ok()) return 0;
  if (buffer != nullptr && capacity > path->size()) std::memcpy(buffer, path->c_str(), path->size() + 1);
  return path->size();
}
