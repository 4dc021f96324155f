// The JSON-lines reader of `lorvane call`: one fuzzed line, answered as the session does.
//
// Properties:
// - every line but a blank one gets exactly one answer, one well-formed JSON line of one
//   of the protocol's shapes, whose values read back through the call encoding's reader;
// - a line that the request reader refuses gets a protocol error, and one that it reads
//   and that names a function with the right number of arguments gets no protocol error;
// - answers agree with the method table (tests/support/call_answer_check.h): a trapped
//   function never fails except while it is not built, and so on;
// - the answer gives back one argument per parameter.
#include <cstdint>
#include <string>
#include <variant>

#include "call_session.h"
#include "fuzz_support.h"
#include "json_reader.h"
#include "support/call_answer_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));  // the session splits lines first

  OutputBuffer out;
  const bool answered = cli::AnswerCallLine(fuzz::Lorvane(), line, out);
  const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
  fuzz::Require(answered != blank, "a blank line was answered or another one was not");
  if (!answered) return 0;

  const auto request = cli::ReadCallRequest(line);
  const MethodSpec* method = nullptr;
  bool valid_call = false;
  if (const auto* call = std::get_if<cli::CallRequest>(&request)) {
    method = FindMethod(Utf16ToUtf8(call->fn));
    valid_call = method != nullptr && call->args.size() <= method->params.size();
    if (!valid_call) method = nullptr;
  }
  const testing::CheckedAnswer checked = testing::CheckCallAnswer(out.text(), method);
  fuzz::Require(checked.problem.empty(), checked.problem);
  if (!valid_call) fuzz::Require(checked.protocol_error, "a line that is no valid call was answered as a call", out.text());
  return 0;
}
