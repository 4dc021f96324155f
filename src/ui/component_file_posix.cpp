// The component's own file on Linux: the shared object that holds an address of its code.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "ui/help_path.h"

namespace lorvane::ui {

namespace {

// An object of the component, so that its address lies inside the component's file
// even when the process has loaded more than one copy of the library.
const char kAddressInComponent = 0;

// Inside the library, which binds its own calls (-Bsymbolic-functions), so that a call
// from lorvane_help_file_path stays inside the copy of the library that the caller
// reached, whichever copy the process's other symbols bind to.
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

}  // namespace

Outcome<std::string> ComponentFilePath() { return FindComponentFile(); }

}  // namespace lorvane::ui
