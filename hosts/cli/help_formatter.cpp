#include "help_formatter.h"

#include "text_wrapping.h"

namespace lorvane::cli {

namespace {

constexpr std::size_t kNameColumn = 26;

// A name and a text beside it: the text in a column of its own, wrapped there; the text
// starts on the next line when the name is too wide for the column.
std::string TwoColumns(const std::string& name, const std::string& text) {
  const std::string left = "  " + name;
  const std::string margin(kNameColumn, ' ');
  const std::string wrapped = WrapText(text, kHelpWidth - kNameColumn);
  std::string out;
  std::size_t start = 0;
  bool first = true;
  if (DisplayWidth(left) + 1 > kNameColumn) {
    out = left + '\n';
    first = false;
  }
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    const std::string line = wrapped.substr(start, end - start);
    out += (first ? left + std::string(kNameColumn - DisplayWidth(left), ' ') : margin) + line + '\n';
    first = false;
    start = end + 1;
  }
  return out;
}

}  // namespace

HelpFormatter::HelpFormatter() { column_width(kNameColumn); }

std::string OptionSynopsis(const CLI::Option& option) {
  std::string names;
  if (option.get_positional()) {
    names = option.get_name(true, false);
  } else {
    for (const std::string& name : option.get_snames()) names += (names.empty() ? "-" : ", -") + name;
    for (const std::string& name : option.get_lnames()) names += (names.empty() ? "--" : ", --") + name;
  }
  const std::string& value = option.get_option_text();
  return option.get_positional() || value.empty() ? names : names + " " + value;
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool is_positional) const {
  return TwoColumns(make_option_name(option, is_positional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool) const { return OptionSynopsis(*option); }

// The value's name is part of OptionSynopsis; "required" is said in the description.
std::string HelpFormatter::make_option_opts(const CLI::Option*) const { return ""; }

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string& description = app->get_description();
  return description.empty() ? "" : WrapText(description) + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  return TwoColumns(sub->get_name(), sub->get_description());
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string& footer = app->get_footer();
  return footer.empty() ? "" : WrapText(footer) + "\n";
}

}  // namespace lorvane::cli
