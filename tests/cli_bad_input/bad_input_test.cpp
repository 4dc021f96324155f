// Bad input through `lorvane call`: every function of the method table given every kind
// of value in every parameter, all in one process.
//
// Each answer must be well-formed and agree with the method table (support/
// call_answer_check.h): trapped functions never end with a failure status, untrapped
// ones give a result or a failure status, and the not-built code comes only from a
// function that is not built. A value that no conversion accepts (an Array, a Range of
// several cells) in a required parameter of a trapped function gives that function's
// failure result. The process must answer every line, the one after a bad call too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "component/method_table.h"
#include "json_reader.h"
#include "json_writer.h"
#include "support/call_answer_check.h"

namespace lorvane {
namespace {

struct BadValue {
  const char* name;
  const char* json;
  bool unconvertible;  // no conversion to a single value accepts it
};

constexpr BadValue kBadValues[] = {
    {"Empty", "null", false},
    {"Missing", R"({"missing":true})", false},
    {"Text", R"("x")", false},
    {"empty Text", R"("")", false},
    {"lone surrogate", R"("\ud800a\udc00")", false},
    {"long Text", R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab")", false},
    {"pattern Text", R"("(a+)+$[")", false},
    {"Number 0", "0", false},
    {"negative fraction", "-2.5", false},
    {"huge Number", "1e300", false},
    {"whole-number edge", "2147483648", false},
    {"infinity", R"({"number":"inf"})", false},
    {"minus infinity", R"({"number":"-inf"})", false},
    {"NaN", R"({"number":"nan"})", false},
    {"TRUE", "true", false},
    {"FALSE", "false", false},
    {"#VALUE!", R"({"error":2015})", false},
    {"#N/A", R"({"error":2042})", false},
    {"unnamed Error", R"({"error":7})", false},
    {"Array", R"({"array":[1,"a",null]})", true},
    {"Array from -3", R"({"array":["x",true],"base":[-3]})", true},
    {"empty Array", R"({"array":[]})", true},
    {"nested Array", R"({"array":[{"array":["x",{"error":2042}]},2]})", true},
    {"two-dimensional Array from (0, 5)", R"({"matrix":[[1,"b"],[true,null]],"base":[0,5]})", true},
    {"one-cell Range", R"({"range":[["x"]]})", false},
    {"one-cell Range of an Error", R"({"range":[[{"error":2042}]]})", false},
    {"one-cell Range of NaN", R"({"range":[[{"number":"nan"}]]})", false},
    {"several-cell Range", R"({"range":[[1,"a"],[null,false]]})", true},
};

// A value that every parameter accepts: the text "1" reads as a text, a number and TRUE.
constexpr const char* kPlain = R"("1")";

struct Case {
  const MethodSpec* method;
  std::string description;
  std::string line;
  bool expect_failure_result;
};

std::string Line(const MethodSpec& method, const std::vector<std::string>& args) {
  std::string line = std::string(R"({"fn":")") + std::string(method.name) + R"(","args":[)";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
  return line + "]}";
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const MethodSpec* method : MethodTable()) {
    const std::size_t n = method->params.size();
    std::vector<std::string> plain(n);
    for (std::size_t p = 0; p < n; ++p) {
      const ParamSpec& param = method->params[p];
      plain[p] = param.is_list() ? std::string(R"({"array":["1"]})")
                               : param.optional ? std::string(R"({"missing":true})") : std::string(kPlain);
    }
    cases.push_back({method, "plain arguments", Line(*method, plain), false});
    for (std::size_t p = 0; p < n; ++p) {
      const ParamSpec& param = method->params[p];
      for (const BadValue& bad : kBadValues) {
        std::vector<std::string> args = plain;
        args[p] = bad.json;
        const bool required_scalar = !param.optional && !param.is_list() && !param.is_table();
        cases.push_back({method, std::string(param.name) + " = " + bad.name, Line(*method, args),
                         method->trap() && required_scalar && bad.unconvertible});
        if (param.is_list()) {  // the value as an element of the list, after the text
          args[p] = std::string(R"({"array":["1",)") + bad.json + "]}";
          cases.push_back({method, std::string(param.name) + " holding " + bad.name, Line(*method, args), false});
        }
      }
    }
  }
  return cases;
}

// A value in its canonical encoding, for comparing two encodings of one value.
std::string Canonical(std::string_view json) {
  auto read = cli::ReadJsonValue(json);
  const auto* value = std::get_if<WorksheetValue>(&read);
  return value ? cli::JsonText(*value) : "(unreadable)";
}

std::string ExpectedFailureResult(const MethodSpec& method, const testing::JsonNode& answer) {
  // lvCOUNTINCELL's engine has a trap of its own, which answers 0 before the function's
  // trap ("#VALUE!") sees anything; its arguments all go to the engine.
  if (method.name == "lvCOUNTINCELL") return "0";
  switch (method.failure) {
    case FailureResult::kNotFoundReturn:
      return Canonical(answer.Member("args")->items[static_cast<std::size_t>(method.not_found_return_index)].text);
    case FailureResult::kValueText: return R"("#VALUE!")";
    case FailureResult::kNumberZero: return "0";
    case FailureResult::kMinusOneInt16: return "-1";
    case FailureResult::kPositiveInfinity: return R"({"number":"inf"})";
    default: return "(none)";
  }
}

std::vector<std::string> RunCalls(const std::vector<Case>& cases, int& status) {
  // A name of this process's own: test runs of other builds may share the folder.
  const std::string input = ::testing::TempDir() + "bad_input_calls_" + std::to_string(::getpid()) + ".jsonl";
  {
    std::ofstream file(input, std::ios::binary);
    for (const Case& c : cases) file << c.line << '\n';
  }
  // No display: lvABOUT must answer that it cannot show its box, not open one.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY '" LORVANE_BINARY_DIR "/hosts/cli/lorvane' call < '" + input + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::string> answers;
  if (pipe == nullptr) return answers;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      answers.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  status = pclose(pipe);
  std::remove(input.c_str());
  return answers;
}

TEST(BadInput, EveryFunctionGetsEveryKindOfValueInEveryParameter) {
  const std::vector<Case> cases = AllCases();
  int status = -1;
  const std::vector<std::string> answers = RunCalls(cases, status);
  EXPECT_EQ(status, 0) << "the process did not end normally";
  ASSERT_EQ(answers.size(), cases.size()) << "no answer to the line after: "
                                          << (answers.size() < cases.size() ? cases[answers.size()].line : "");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.method->name) + ", " + c.description + ": " + c.line);
    const testing::CheckedAnswer checked = testing::CheckCallAnswer(answers[i], c.method);
    ASSERT_TRUE(checked.problem.empty()) << checked.problem;
    EXPECT_FALSE(checked.protocol_error) << answers[i];
    const testing::JsonNode& answer = *checked.tree;
    if (c.expect_failure_result && answer.Member("ok")->boolean) {
      EXPECT_EQ(Canonical(answer.Member("result")->text), ExpectedFailureResult(*c.method, answer)) << answers[i];
    }
  }
}

}  // namespace
}  // namespace lorvane
