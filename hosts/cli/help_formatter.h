// The layout of `lorvane --help` and of each subcommand's: options as people write them
// ("-o, --output FILE", no parser internals such as "{false}" or "UINT:UINT in [1 - 256]"),
// each option's value named by the text given with option_text(), and every text wrapped
// to the terminal's 80 columns.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace lorvane::cli {

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_option(const CLI::Option* option, bool is_positional) const override;
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_footer(const CLI::App* app) const override;
};

// "-o, --output FILE" or "FILE": an option's names and its value as help shows them.
std::string OptionSynopsis(const CLI::Option& option);

}  // namespace lorvane::cli
