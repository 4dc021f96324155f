// Where the help file lies: beside the file that holds the component's code.
//
// The component's file is found at run time from the address of its own code, so the
// path is right wherever the library was installed or copied, whatever its file name,
// and with any characters in the folder names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "component/values/failure.h"

namespace lorvane::ui {

// The full path of the file that holds the component's code (symbolic links resolved),
// in the file system's bytes.
Outcome<std::string> ComponentFilePath();

// The file `file_name` in the folder of `component_file`.
std::string PathBeside(std::string_view component_file, std::string_view file_name);

// The full path of the help file (kHelpFileName) beside the component.
Outcome<std::string> HelpFilePath();

}  // namespace lorvane::ui

// For hosts that load the component with dlopen and call it from C: writes the help
// file's path and a terminating NUL into `buffer` when `capacity` is large enough, and
// returns the path's length in bytes (without the NUL); 0 when the component's file
// cannot be found.
extern "C" std::size_t lorvane_help_file_path(char* buffer, std::size_t capacity);
