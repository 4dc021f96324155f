// The answer check that the bad-input test and the call fuzz target rely on: it must
// refuse what a broken host would answer, or those would pass anything.
#include <gtest/gtest.h>

#include <string>

#include "component/method_table.h"
#include "support/call_answer_check.h"

namespace lorvane {
namespace {

TEST(AnswerCheck, RefusesWhatTheMethodTableForbids) {
  static constexpr ParamSpec kOneParameter[] = {
      {.name = "number", .kind = ParamKind::kAny, .description = "A number."}};
  MethodSpec built_trapped = *FindMethod("lvST");
  built_trapped.params = kOneParameter;
  const MethodSpec& built_untrapped = *FindMethod("lvREVERSE");  // one parameter, no trap
  struct Case {
    const char* what;
    const MethodSpec* method;
    std::string answer;
    bool sound;
  };
  const Case cases[] = {
      {"a result", &built_trapped, R"({"ok":true,"result":"1st","args":["1"]})", true},
      {"a failure status from a trapped function", &built_trapped,
       R"({"ok":false,"error":{"code":13,"message":"Type mismatch"},"args":["1"]})", false},
      {"a failure status from an untrapped function", &built_untrapped,
       R"({"ok":false,"error":{"code":13,"message":"Type mismatch"},"args":[{"array":[1]}]})", true},
      {"a protocol error", nullptr, R"({"ok":false,"protocol_error":"bad JSON"})", true},
      {"a lone surrogate in a text", &built_trapped, R"({"ok":true,"result":"\ud800","args":["1"]})", true},
      {"a result that is no value of the encoding", &built_trapped, R"({"ok":true,"result":{"x":1},"args":["1"]})",
       false},
      {"an argument short", &built_trapped, R"({"ok":true,"result":"1st","args":[]})", false},
      {"two lines", &built_trapped, "{\"ok\":true,\"result\":\"1st\",\n\"args\":[\"1\"]}", false},
      {"broken JSON", &built_trapped, R"({"ok":true,"result":"1st","args":["1"])", false},
      {"a member too many", &built_trapped, R"({"ok":true,"result":"1st","args":["1"],"x":0})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::CheckedAnswer checked = testing::CheckCallAnswer(c.answer, c.method);
    EXPECT_EQ(checked.problem.empty(), c.sound) << checked.problem;
  }
}

}  // namespace
}  // namespace lorvane
