#include "ui/help_path.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "component/values/version.h"

namespace lorvane::ui {

namespace {

// An object of the component, so that its address lies inside the component's file
// even when the process has loaded more than one copy of the library.
const char kAddressInComponent = 0;

// Internal, so that a call from the C entry below stays inside the copy of the library
// that the caller reached, whichever copy the process's other symbols bind to.
Outcome<std::string> FindComponentFile() {
  Dl_info info{};
  if (dladdr(&kAddressInComponent, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0')
    return MakeFailure(FailureCode::kInvalidArgument, u"The component's file cannot be found");
  std::error_code error;
  std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, error);
  if (error) file = std::filesystem::absolute(info.dli_fname, error);
  if (error) file = info.dli_fname;
  return file.string();
}

Outcome<std::string> FindHelpFile() {
  LV_ASSIGN(std::string component_file, FindComponentFile());
  return PathBeside(component_file, kHelpFileName);
}

}  // namespace

Outcome<std::string> ComponentFilePath() { return FindComponentFile(); }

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
