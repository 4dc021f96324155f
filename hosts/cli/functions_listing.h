#pragma once

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "component/method_table.h"

namespace lorvane::cli {

// The method table, one function a line: slot, signature, summary.
std::string FunctionsListing();

// One function's reference as the terminal shows it, wrapped to its width.
std::string FunctionHelp(const MethodSpec& method);

// `lorvane help NAME` and `lorvane functions NAME`: a function's reference (the name in
// any letter case), else, where `app` is given, the help of the subcommand of that name,
// else the closest names and exit status 2. `command` names the subcommand in messages.
int ShowHelpFor(const std::string& name, const CLI::App* app, const char* command, std::FILE* out, std::FILE* err);

}  // namespace lorvane::cli
