#include "ui/function_reference.h"

#include <sstream>
#include <vector>

#include "component/registration_table.h"
#include "component/values/utf.h"
#include "component/values/version.h"

namespace lorvane::ui {

namespace {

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

// The reference text: paragraphs at blank lines; a paragraph whose lines all start with
// "- " is a list; other line breaks are kept.
void WriteHelpText(std::ostringstream& out, std::string_view help) {
  for (std::string_view paragraph : Split(help, "\n\n")) {
    if (paragraph.find_first_not_of(" \n") == std::string_view::npos) continue;
    std::vector<std::string_view> lines = Split(paragraph, "\n");
    bool list = true;
    for (std::string_view line : lines) list = list && line.starts_with("- ");
    if (list) {
      out << "<ul>\n";
      for (std::string_view line : lines) out << "<li>" << InlineHtml(line.substr(2)) << "</li>\n";
      out << "</ul>\n";
      continue;
    }
    out << "<p>";
    for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "<br>\n" : "") << InlineHtml(lines[i]);
    out << "</p>\n";
  }
}

void WriteParameters(std::ostringstream& out, const MethodSpec& method) {
  if (method.params.empty()) {
    out << "<p>None.</p>\n";
    return;
  }
  out << "<table>\n<tr><th>Parameter</th><th>Required</th><th>When omitted</th><th>Description</th></tr>\n";
  for (const ParamSpec& param : method.params) {
    out << "<tr><td><code>" << EscapeHtml(param.name) << (param.is_list() ? ", ..." : "") << "</code></td><td>"
        << (param.optional ? "no" : "yes") << "</td><td>" << InlineHtml(DefaultText(param)) << "</td><td>"
        << InlineHtml(param.description) << (param.is_list() ? " (a list of any length)" : "") << "</td></tr>\n";
  }
  out << "</table>\n";
}

void WriteMethod(std::ostringstream& out, const MethodSpec& method) {
  const std::string name = EscapeHtml(method.name);
  out << "<section id=\"" << name << "\">\n<h2>" << name << "</h2>\n";
  out << "<p class=\"summary\">" << InlineHtml(method.summary) << "</p>\n";
  out << "<pre class=\"signature\">" << EscapeHtml(MethodSignature(method)) << "</pre>\n";
  out << "<h3>Parameters</h3>\n";
  WriteParameters(out, method);
  out << "<h3>Result</h3>\n<p>" << ResultWords(method.result) << "</p>\n";
  out << "<h3>On failure</h3>\n<p>" << EscapeHtml(FailureWords(method)) << "</p>\n";
  if (method.registration_row > 0)
    out << "<h3>In the Insert Function dialog</h3>\n<p>Category <em>" << EscapeHtml(Utf16ToUtf8(kInsertFunctionCategory))
        << "</em>: " << InlineHtml(method.registered_description) << "</p>\n";
  if (!method.help.empty()) {
    out << "<h3>Reference</h3>\n";
    WriteHelpText(out, method.help);
  }
  out << "</section>\n";
}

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
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << EscapeHtml(title)
      << "</title>\n<style>\n"
         "body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.4; }\n"
         "table { border-collapse: collapse; } td, th { border: 1px solid #bbb; padding: 0.2em 0.5em; "
         "vertical-align: top; text-align: left; }\n"
         "pre.signature { background: #f3f3f3; padding: 0.5em; } section { margin-top: 2.5em; }\n"
         "</style>\n</head>\n<body>\n";
  out << "<h1>" << EscapeHtml(title) << "</h1>\n";
  out << "<p>Every worksheet function of lorvane, with its parameters, results and examples. Optional "
         "parameters stand in square brackets. Positions count from 1. More at <a href=\""
      << EscapeHtml(kWebAddress) << "\">" << EscapeHtml(kWebAddress) << "</a>.</p>\n";
  out << "<nav>\n<ul>\n";
  for (const MethodSpec* method : MethodTable())
    out << "<li><a href=\"#" << EscapeHtml(method->name) << "\">" << EscapeHtml(method->name) << "</a> &mdash; "
        << InlineHtml(method->summary) << "</li>\n";
  out << "</ul>\n</nav>\n";
  for (const MethodSpec* method : MethodTable()) WriteMethod(out, *method);
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace lorvane::ui
