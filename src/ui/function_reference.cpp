#include "ui/function_reference.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "component/registration_table.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "ui/function_topics.h"

namespace lorvane::ui {

namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view ResultWords(ResultKind kind) {
  switch (kind) {
    case ResultKind::kText: return "A Text.";
    case ResultKind::kNone: return "Nothing.";
    case ResultKind::kValue:
    default: return "A worksheet value (see the return types below).";
  }
}

std::string FailureWords(const MethodSpec& method) {
  switch (method.failure) {
    case FailureResult::kCallFails: return "The call fails: the cell shows an error.";
    case FailureResult::kNotFoundReturn: {
      const ParamSpec& param = method.params[static_cast<std::size_t>(method.not_found_return_index)];
      std::string words = "Gives the value of " + std::string(param.name);
      const std::string omitted = DefaultText(param);
      if (!omitted.empty()) words += " (" + omitted + " when omitted)";
      return words + ".";
    }
    case FailureResult::kValueText: return "Gives the text #VALUE!.";
    case FailureResult::kNumberZero: return "Gives the number 0.";
    case FailureResult::kMinusOneInt16: return "Gives the number -1.";
    case FailureResult::kPositiveInfinity: return "Gives positive infinity.";
    case FailureResult::kCannotFail:
    default: return "Cannot fail.";
  }
}

// A run of `text` between backquotes becomes code; everything is escaped.
std::string InlineHtml(std::string_view text) {
  std::string out;
  bool in_code = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '`') continue;
    out += EscapeHtml(text.substr(start, i - start));
    if (i < text.size()) {
      // A lone backquote at the end stays a backquote.
      if (!in_code && text.find('`', i + 1) == std::string_view::npos) {
        out += '`';
      } else {
        out += in_code ? "</code>" : "<code>";
        in_code = !in_code;
      }
    }
    start = i + 1;
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + separator.size();
  }
}

bool IsIndented(std::string_view line) { return line.starts_with("  "); }

// "  11  the positions": a code of digits and its meaning, two spaces or more between.
bool IsCodeRow(std::string_view line, std::string_view& code, std::string_view& meaning) {
  const std::string_view rest = line.substr(2);
  const std::size_t gap = rest.find("  ");
  if (gap == 0 || gap == std::string_view::npos) return false;
  code = rest.substr(0, gap);
  if (code.find_first_not_of("0123456789") != std::string_view::npos) return false;
  meaning = rest.substr(rest.find_first_not_of(' ', gap));
  return true;
}

// An example line: "=lvGETWORD("a b", 2) gives b" shows its formula as code.
std::string ExampleHtml(std::string_view line) {
  const std::size_t gives = line.find(" gives ");
  if (!line.starts_with('=') || gives == std::string_view::npos) return InlineHtml(line);
  return "<code>" + EscapeHtml(line.substr(0, gives)) + "</code>" + InlineHtml(line.substr(gives));
}

// A block of indented lines: a table when each line is a code and its meaning (the
// return types), else a list (the examples).
void WriteIndentedBlock(std::ostringstream& out, const std::vector<std::string_view>& lines) {
  bool table = true;
  std::string_view code, meaning;
  for (std::string_view line : lines) table = table && IsCodeRow(line, code, meaning);
  if (table) {
    out << "<table class=\"codes\">\n<tr><th>Code</th><th>Gives</th></tr>\n";
    for (std::string_view line : lines) {
      IsCodeRow(line, code, meaning);
      out << "<tr><td>" << EscapeHtml(code) << "</td><td>" << InlineHtml(meaning) << "</td></tr>\n";
    }
    out << "</table>\n";
    return;
  }
  out << "<ul class=\"examples\">\n";
  for (std::string_view line : lines) out << "<li>" << ExampleHtml(line.substr(2)) << "</li>\n";
  out << "</ul>\n";
}

// The reference text: paragraphs at blank lines; a paragraph whose lines all start with
// "- " is a list; a run of lines indented by two spaces is a table or a list (above),
// the line before it its lead; other line breaks are kept.
void WriteHelpText(std::ostringstream& out, std::string_view help) {
  for (std::string_view paragraph : Split(help, "\n\n")) {
    if (paragraph.find_first_not_of(" \n") == std::string_view::npos) continue;
    std::vector<std::string_view> lines = Split(paragraph, "\n");
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    bool list = true;
    for (std::string_view line : lines) list = list && line.starts_with("- ");
    if (list) {
      out << "<ul>\n";
      for (std::string_view line : lines) out << "<li>" << InlineHtml(line.substr(2)) << "</li>\n";
      out << "</ul>\n";
      continue;
    }
    for (std::size_t i = 0; i < lines.size();) {
      std::vector<std::string_view> run;
      const bool indented = IsIndented(lines[i]);
      while (i < lines.size() && IsIndented(lines[i]) == indented) run.push_back(lines[i++]);
      if (indented) {
        WriteIndentedBlock(out, run);
        continue;
      }
      out << "<p>";
      for (std::size_t k = 0; k < run.size(); ++k) out << (k ? "<br>\n" : "") << InlineHtml(run[k]);
      out << "</p>\n";
    }
  }
}

// "required" or "optional; when omitted: TRUE".
std::string ParameterNote(const ParamSpec& param) {
  if (!param.optional) return param.is_list() ? "required, a list of any length" : "required";
  const std::string omitted = DefaultText(param);
  return omitted.empty() ? "optional" : "optional; when omitted: " + omitted;
}

void WriteParameters(std::ostringstream& out, const MethodSpec& method) {
  if (method.params.empty()) {
    out << "<p>None.</p>\n";
    return;
  }
  out << "<dl class=\"parameters\">\n";
  for (const ParamSpec& param : method.params) {
    out << "<dt><code>" << EscapeHtml(param.name) << (param.is_list() ? ", ..." : "") << "</code> <span class=\"note\">("
        << InlineHtml(ParameterNote(param)) << ")</span></dt>\n<dd>" << InlineHtml(param.description) << "</dd>\n";
  }
  out << "</dl>\n";
}

// The words that the search box looks in: the name, the summary and the registered
// description, in lower case.
std::string SearchWords(const MethodSpec& method) {
  return EscapeHtml(LowerCase(std::string(method.name) + " " + std::string(method.summary) + " " +
                               std::string(method.registered_description)));
}

void WriteMethod(std::ostringstream& out, const MethodSpec& method) {
  const std::string name = EscapeHtml(method.name);
  out << "<section id=\"" << name << "\">\n<h3 data-search=\"" << SearchWords(method) << "\">" << name << "</h3>\n";
  out << "<p class=\"summary\">" << InlineHtml(method.summary) << "</p>\n";
  out << "<p class=\"signature\"><code>" << EscapeHtml(MethodSignature(method)) << "</code></p>\n";
  out << "<h4>Parameters</h4>\n";
  WriteParameters(out, method);
  out << "<h4>Result</h4>\n<p>" << ResultWords(method.result) << "</p>\n";
  out << "<h4>On failure</h4>\n<p>" << EscapeHtml(FailureWords(method)) << "</p>\n";
  if (method.registration_row > 0)
    out << "<h4>In the Insert Function dialog</h4>\n<p>Category <em>" << EscapeHtml(Utf16ToUtf8(kInsertFunctionCategory))
        << "</em>: " << InlineHtml(method.registered_description) << "</p>\n";
  if (!method.help.empty()) {
    out << "<h4>Reference</h4>\n";
    WriteHelpText(out, method.help);
  }
  out << "</section>\n";
}

// An index's line: the function's name linked to its section, and its summary where
// the index has room for it.
void WriteIndexEntry(std::ostringstream& out, const MethodSpec& method, bool with_summary) {
  const std::string name = EscapeHtml(method.name);
  out << "<li data-for=\"" << name << "\"><a href=\"#" << name << "\">" << name << "</a>";
  if (with_summary) out << " &mdash; " << InlineHtml(method.summary);
  out << "</li>\n";
}

// Nothing may be wider than the window: long names and signatures break where they must,
// tables take the width they are given.
constexpr std::string_view kStyle =
    "*, *::before, *::after { box-sizing: border-box; }\n"
    "body { font-family: sans-serif; max-width: 60em; margin: 0 auto; padding: 1em; line-height: 1.4; }\n"
    "code, a, td, dt, p, li, h1, h2, h3 { overflow-wrap: anywhere; }\n"
    "table { border-collapse: collapse; width: 100%; table-layout: fixed; }\n"
    "td, th { border: 1px solid #bbb; padding: 0.2em 0.5em; vertical-align: top; text-align: left; }\n"
    "table.codes td:first-child, table.codes th:first-child { width: 4.5em; }\n"
    "p.signature { background: #f3f3f3; padding: 0.5em; }\n"
    "dl.parameters dt { margin-top: 0.6em; } dl.parameters dd { margin-left: 1.5em; }\n"
    "span.note { color: #555; font-size: 0.9em; }\n"
    "section { margin-top: 2.5em; border-top: 1px solid #ddd; }\n"
    "#search { width: 100%; font-size: 1.1em; padding: 0.4em; }\n"
    "nav ul { padding-left: 1.2em; } .columns { columns: 16em; } .columns > .group { break-inside: avoid; }\n"
    "nav h3 { margin-top: 0; padding-top: 0.5em; }\n"
    "[hidden] { display: none !important; }\n";

// The search box: each word typed must appear in a function's search words; the other
// functions, and the groups left empty, are hidden. Plain ES5 without arrow functions or
// for-of, so that the compiled help of Windows (an engine of Internet Explorer's) runs it too.
constexpr std::string_view kSearchScript =
    "var box = document.getElementById('search');\n"
    "function each(selector, action) {\n"
    "  var found = document.querySelectorAll(selector);\n"
    "  for (var i = 0; i < found.length; i++) action(found[i]);\n"
    "}\n"
    "function filter() {\n"
    "  var words = box.value.toLowerCase().split(/\\s+/), shown = 0;\n"
    "  each('section > [data-search]', function (heading) {\n"
    "    var text = heading.getAttribute('data-search'), hide = false;\n"
    "    for (var i = 0; i < words.length; i++) if (words[i] && text.indexOf(words[i]) < 0) hide = true;\n"
    "    heading.parentNode.hidden = hide;\n"
    "    if (!hide) shown++;\n"
    "  });\n"
    "  each('li[data-for]', function (entry) {\n"
    "    entry.hidden = document.getElementById(entry.getAttribute('data-for')).hidden;\n"
    "  });\n"
    "  each('.group', function (group) {\n"
    "    group.hidden = !group.querySelector('section:not([hidden]), li[data-for]:not([hidden])');\n"
    "  });\n"
    "  document.getElementById('nothing').hidden = shown > 0;\n"
    "}\n"
    "box.oninput = filter;\n"
    "box.onkeyup = filter;\n"
    "filter();\n";

}  // namespace

std::string MethodSignature(const MethodSpec& method) {
  std::string signature = std::string(method.name) + "(";
  bool first = true;
  for (const ParamSpec& param : method.params) {
    if (!first) signature += ", ";
    first = false;
    if (param.optional) signature += '[';
    signature += param.name;
    if (param.is_list()) signature += ", ...";
    if (param.optional) signature += ']';
  }
  return signature + ")";
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FunctionReferenceHtml() {
  const std::string title = "lorvane " + std::string(kVersionTextUtf8) + " Function Reference";
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
      << EscapeHtml(title) << "</title>\n<style>\n" << kStyle << "</style>\n</head>\n<body>\n";
  out << "<h1>" << EscapeHtml(title) << "</h1>\n";
  out << "<p>Every worksheet function of lorvane, with its parameters, results and examples. Optional "
         "parameters stand in square brackets. Positions count from 1. More at <a href=\""
      << EscapeHtml(kWebAddress) << "\">" << EscapeHtml(kWebAddress) << "</a>.</p>\n";
  out << "<p><input type=\"search\" id=\"search\" placeholder=\"Find a function: fuzzy, word...\" "
         "aria-label=\"Find a function\"></p>\n<p id=\"nothing\" hidden>No function has these words.</p>\n";

  out << "<nav id=\"by-task\">\n<h2>By task</h2>\n<div class=\"columns\">\n";
  for (const FunctionTopic& topic : FunctionTopics()) {
    out << "<div class=\"group\">\n<h3><a href=\"#" << topic.id << "\">" << EscapeHtml(topic.title) << "</a></h3>\n<ul>\n";
    for (std::string_view name : topic.names)
      if (const MethodSpec* method = FindMethod(name)) WriteIndexEntry(out, *method, true);
    out << "</ul>\n</div>\n";
  }
  out << "</div>\n</nav>\n";

  std::vector<const MethodSpec*> alphabetical(MethodTable().begin(), MethodTable().end());
  std::sort(alphabetical.begin(), alphabetical.end(), [](const MethodSpec* a, const MethodSpec* b) {
    return LowerCase(a->name) < LowerCase(b->name);
  });
  out << "<nav id=\"a-to-z\" class=\"group\">\n<h2>A to Z</h2>\n<ul class=\"columns\">\n";
  for (const MethodSpec* method : alphabetical) WriteIndexEntry(out, *method, false);
  out << "</ul>\n</nav>\n<main>\n";

  for (const FunctionTopic& topic : FunctionTopics()) {
    out << "<div class=\"group\" id=\"" << topic.id << "\">\n<h2>" << EscapeHtml(topic.title) << "</h2>\n";
    for (std::string_view name : topic.names)
      if (const MethodSpec* method = FindMethod(name)) WriteMethod(out, *method);
    out << "</div>\n";
  }
  out << "</main>\n<script>\n" << kSearchScript << "</script>\n</body>\n</html>\n";
  return out.str();
}

std::string FunctionReferenceText(const MethodSpec& method) {
  std::ostringstream out;
  out << MethodSignature(method) << "\n" << method.summary << "\n\nParameters:\n";
  if (method.params.empty()) out << "  none\n";
  for (const ParamSpec& param : method.params)
    out << "  " << param.name << (param.is_list() ? ", ..." : "") << " (" << ParameterNote(param) << ")\n      "
        << param.description << "\n";
  out << "\nResult: " << ResultWords(method.result) << "\nOn failure: " << FailureWords(method) << "\n";
  if (method.registration_row > 0)
    out << "Insert Function dialog, category " << Utf16ToUtf8(kInsertFunctionCategory) << ": "
        << method.registered_description << "\n";
  if (!method.help.empty()) out << "\n" << method.help << (method.help.ends_with('\n') ? "" : "\n");
  return out.str();
}

}  // namespace lorvane::ui
