// The documents made from the command line's own definitions (command_line.h) when the
// program is built, so that they say what its --help says: the manual page lorvane(1)
// and the bash completion of subcommands, options and function names.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace lorvane::cli {

// The manual page in roff (man 7 man): every subcommand with its usage, options and
// notes, the functions with their summaries, and where the function reference lies.
// `reference_path` is the installed web page.
std::string ManualPage(const CLI::App& app, const std::string& reference_path);

// A bash completion script for `lorvane`: the subcommands; each subcommand's options;
// function names after `help` and `functions`, and in a formula of `eval` and
// `apply --formula`; files where a subcommand or an option takes a file.
std::string BashCompletion(const CLI::App& app);

}  // namespace lorvane::cli
