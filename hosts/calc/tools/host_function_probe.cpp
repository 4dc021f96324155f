// Answers calls of the built-in host's FIND, SEARCH, REPLACE and SUBSTITUTE, one a line,
// so that a test can set them beside Calc's own functions.
//
// Input lines: NAME, then each argument after a tab as "s:TEXT", "n:NUMBER" or "-" for an
// omitted one. Output lines: "n:NUMBER", "s:TEXT" or "e:HOST_ERROR_NUMBER".
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/builtin_host.h"

using lorvane::Outcome;
using lorvane::WorksheetValue;

namespace {

WorksheetValue ReadArgument(const std::string& field) {
  if (field.rfind("s:", 0) == 0) return WorksheetValue::Text(lorvane::Utf8ToUtf16(field.substr(2)));
  if (field.rfind("n:", 0) == 0) return WorksheetValue::Number(std::stod(field.substr(2)));
  return WorksheetValue::Missing();
}

std::string Answer(const Outcome<WorksheetValue>& result) {
  if (!result) return "e:" + std::to_string(result.failure().host_error);
  if (result->is_number()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", result->number());
    return std::string("n:") + buffer;
  }
  if (result->is_text()) return "s:" + lorvane::Utf16ToUtf8(result->text());
  return "e:0";
}

}  // namespace

int main() {
  lorvane::platform::BuiltinHost host;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    if (fields.empty()) continue;
    std::vector<WorksheetValue> args;
    for (std::size_t i = 1; i < fields.size(); ++i) args.push_back(ReadArgument(fields[i]));
    args.resize(4, WorksheetValue::Missing());
    const std::string& name = fields[0];
    Outcome<WorksheetValue> result = lorvane::MakeFailure(lorvane::FailureCode::kInvalidArgument, u"unknown");
    if (name == "FIND") result = host.Find(args[0], args[1], args[2]);
    else if (name == "SEARCH") result = host.Search(args[0], args[1], args[2]);
    else if (name == "REPLACE") result = host.Replace(args[0], args[1], args[2], args[3]);
    else if (name == "SUBSTITUTE") result = host.Substitute(args[0], args[1], args[2], args[3]);
    std::cout << Answer(result) << '\n' << std::flush;
  }
  return 0;
}
