// The `lorvane` command line: its subcommands and options with their help texts, in one
// place, so that the program, its manual page and its shell completion (docs_generator/)
// are made from the same definitions.
#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "apply_command.h"
#include "match_command.h"

namespace lorvane::cli {

// What the options are read into.
struct CommandLineValues {
  std::string formula;        // eval
  bool json = false;          // eval --json
  bool registered = false;    // functions --registered
  std::string function_name;  // functions NAME, help NAME
  ApplyOptions apply;
  MatchOptions match;
};

// The whole command line, reading into `values` (which must outlive it).
std::unique_ptr<CLI::App> MakeCommandLine(CommandLineValues& values);

// What to say when the first word of a command line is no subcommand (the subcommands,
// or the help of the function of that name); empty when it is one, or an option.
std::string UnknownSubcommand(const CLI::App& app, const std::string& word);

}  // namespace lorvane::cli
