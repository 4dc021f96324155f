#include "command_line_documents.h"

#include <sstream>
#include <vector>

#include "component/method_table.h"
#include "component/values/version.h"
#include "help_formatter.h"
#include "ui/function_reference.h"
#include "ui/function_topics.h"

namespace lorvane::cli {

namespace {

// Text as roff shows it literally: backslashes and hyphens escaped, and a line that
// would start with a control character guarded.
std::string Roff(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
    line_start = c == '\n';
  }
  return out;
}

// A footer or description: paragraphs at blank lines; indented lines (examples) shown
// as they are, without filling.
void WriteParagraphs(std::ostringstream& out, std::string_view text) {
  bool in_example = false;
  bool paragraph_open = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const bool example = line.starts_with("  ");
    if (line.empty()) {
      if (in_example) out << ".EE\n";
      in_example = paragraph_open = false;
      continue;
    }
    if (example && !in_example) {
      out << ".PP\n.EX\n";
      in_example = true;
    } else if (!example && in_example) {
      out << ".EE\n";
      in_example = false;
      paragraph_open = false;
    }
    if (!example && !paragraph_open) {
      out << ".PP\n";
      paragraph_open = true;
    }
    out << Roff(example ? line.substr(2) : line) << '\n';
  }
  if (in_example) out << ".EE\n";
}

std::string Usage(const CLI::App& app, const CLI::App& sub) {
  HelpFormatter formatter;
  std::string usage = formatter.make_usage(&sub, app.get_name() + " " + sub.get_name());
  const std::string label = "Usage: ";
  if (usage.starts_with(label)) usage.erase(0, label.size());
  while (!usage.empty() && usage.back() == '\n') usage.pop_back();
  return usage;
}

std::vector<const CLI::Option*> OptionsOf(const CLI::App& sub) {
  return sub.get_options([](const CLI::Option*) { return true; });
}

std::string Words(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// Every spelling of an option: "-o --output".
std::vector<std::string> Spellings(const CLI::Option& option) {
  std::vector<std::string> names;
  for (const std::string& name : option.get_snames()) names.push_back("-" + name);
  for (const std::string& name : option.get_lnames()) names.push_back("--" + name);
  return names;
}

}  // namespace

std::string ManualPage(const CLI::App& app, const std::string& reference_path) {
  std::ostringstream out;
  out << ".TH LORVANE 1 \"\" \"lorvane " << kVersionTextUtf8 << "\" \"User Commands\"\n";
  out << ".SH NAME\nlorvane \\- text worksheet functions for formulas, CSV files and fuzzy joins\n";
  out << ".SH SYNOPSIS\n";
  for (const CLI::App* sub : app.get_subcommands({})) out << ".B " << Roff(Usage(app, *sub)) << "\n.br\n";
  out << ".B lorvane \\-\\-version\n.SH DESCRIPTION\n";
  WriteParagraphs(out, app.get_description());
  out << ".SH SUBCOMMANDS\n";
  for (const CLI::App* sub : app.get_subcommands({})) {
    out << ".SS \"" << Roff(Usage(app, *sub)) << "\"\n";
    WriteParagraphs(out, sub->get_description());
    for (const CLI::Option* option : OptionsOf(*sub)) {
      out << ".TP\n.B " << Roff(OptionSynopsis(*option)) << "\n" << Roff(option->get_description()) << "\n";
    }
    WriteParagraphs(out, sub->get_footer());
  }
  out << ".SH FUNCTIONS\nThe functions of formulas, in any letter case; optional parameters stand in "
         "brackets. \\fBlorvane help\\fR \\fINAME\\fR shows one function's reference.\n";
  for (const ui::FunctionTopic& topic : ui::FunctionTopics()) {
    out << ".SS \"" << Roff(topic.title) << "\"\n";
    for (std::string_view name : topic.names)
      if (const MethodSpec* method = FindMethod(name))
        out << ".TP\n.B " << Roff(ui::MethodSignature(*method)) << "\n" << Roff(method->summary) << "\n";
  }
  out << ".SH FILES\n.TP\n.I " << Roff(reference_path)
      << "\nThe function reference as a web page: an index by task, an alphabetical list and a search box.\n";
  out << ".SH ENVIRONMENT\n.TP\n.B LC_ALL, LC_NUMERIC, LC_CTYPE, LANG\nThe locale of numbers (the decimal "
         "separator) and of upper-casing, in this order.\n";
  out << ".SH EXAMPLES\n";
  WriteParagraphs(out, app.get_footer());
  return out.str();
}

std::string BashCompletion(const CLI::App& app) {
  std::vector<std::string> subcommands, functions;
  for (const CLI::App* sub : app.get_subcommands({})) subcommands.push_back(sub->get_name());
  for (const MethodSpec* method : MethodTable()) functions.push_back(std::string(method->name));
  std::ostringstream out;
  out << "# bash completion for lorvane " << kVersionTextUtf8 << ", made from its own option definitions.\n"
      << "_lorvane() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sub= i\n"
      << "  local subcommands='" << Words(subcommands) << "'\n"
      << "  local functions='" << Words(functions) << "'\n"
      << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "    case ${COMP_WORDS[i]} in -*) ;; *) sub=${COMP_WORDS[i]}; break ;; esac\n"
      << "  done\n"
      << "  if [ -z \"$sub\" ]; then\n"
      << "    COMPREPLY=($(compgen -W \"$subcommands --help --version\" -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  local options= takes_files=\n"
      << "  case $sub in\n";
  for (const CLI::App* sub : app.get_subcommands({})) {
    std::vector<std::string> options, file_options, valued;
    bool positional_files = false;
    for (const CLI::Option* option : OptionsOf(*sub)) {
      if (option->get_positional()) {
        const std::string name = option->get_name(true, false);
        positional_files = positional_files || name == "FILE" || name == "LEFT" || name == "RIGHT";
        continue;
      }
      for (const std::string& spelling : Spellings(*option)) {
        options.push_back(spelling);
        if (option->get_option_text() == "FILE") file_options.push_back(spelling);
        else if (option->get_type_size() != 0) valued.push_back(spelling);
      }
    }
    out << "    " << sub->get_name() << ")\n      options='" << Words(options) << "'\n";
    if (positional_files) out << "      takes_files=yes\n";
    if (!file_options.empty() || !valued.empty()) {
      out << "      case $prev in\n";
      if (!file_options.empty()) {
        std::string alternatives = Words(file_options);
        for (char& c : alternatives) c = c == ' ' ? '|' : c;
        out << "        " << alternatives << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
      }
      for (const std::string& spelling : valued) {
        // A formula's functions; any other value is the user's to type.
        const bool formula = spelling == "-f" || spelling == "--formula";
        out << "        " << spelling << ") " << (formula ? "_lorvane_functions_in_formula; return" : "return")
            << " ;;\n";
      }
      out << "      esac\n";
    }
    out << "      ;;\n";
  }
  out << "  esac\n"
      << "  if [[ $cur == -* ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  case $sub in\n"
      << "    help) COMPREPLY=($(compgen -W \"$functions $subcommands\" -- \"$cur\")) ;;\n"
      << "    functions) COMPREPLY=($(compgen -W \"$functions\" -- \"$cur\")) ;;\n"
      << "    eval) _lorvane_functions_in_formula ;;\n"
      << "    *) [ -n \"$takes_files\" ] && COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
      << "  esac\n"
      << "}\n"
      << "# The function names after what the formula holds so far, each with its '('.\n"
      << "_lorvane_functions_in_formula() {\n"
      << "  local name= before\n"
      << "  [[ $cur =~ [A-Za-z_]*$ ]] && name=${BASH_REMATCH[0]}\n"
      << "  before=${cur%\"$name\"}\n"
      << "  COMPREPLY=($(compgen -P \"$before\" -S '(' -W \"$functions\" -- \"$name\"))\n"
      << "  compopt -o nospace 2>/dev/null\n"
      << "}\n"
      << "complete -o bashdefault -o default -F _lorvane lorvane\n";
  return out.str();
}

}  // namespace lorvane::cli
