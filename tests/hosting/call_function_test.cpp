// The host layer's call entry point, and the method table's parameter defaults checked
// against what the functions do when an argument is omitted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/call.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

WorksheetValue Text(std::u16string_view text) { return WorksheetValue::Text(std::u16string(text)); }

class CallFunctionTest : public ::testing::Test {
 protected:
  std::unique_ptr<clsLorvane> lorvane_ = std::move(CreateInstance().value());
};

TEST_F(CallFunctionTest, PadsWithMissingAndLeavesTheArgumentsAsTheCallLeftThem) {
  std::vector<WorksheetValue> args = {Text(u"one two three"), Text(u" ")};
  const Outcome<WorksheetValue> result = CallFunction(*lorvane_, "lvsearch", args);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, WorksheetValue::Number(4));
  ASSERT_EQ(args.size(), FindMethod("lvSEARCH")->params.size());
  EXPECT_EQ(args[9], Text(u"#VALUE!"));  // not_found_return written back
}

TEST_F(CallFunctionTest, RefusesTooManyValuesBeforeTheFunctionRuns) {
  const MethodSpec& test = *FindMethod("lvTEST");
  EXPECT_EQ(TooManyArguments(test, 1), "lvTEST takes at most 0 arguments; the call gives 1");
  EXPECT_EQ(TooManyArguments(*FindMethod("lvREVERSE"), 2), "lvREVERSE takes at most 1 argument; the call gives 2");
  EXPECT_FALSE(TooManyArguments(*FindMethod("lvREVERSE"), 1).has_value());
  std::vector<WorksheetValue> args = {Text(u"x")};
  const Outcome<WorksheetValue> result = CallFunction(*lorvane_, test, args);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().code, FailureCode::kInvalidArgument);
}

TEST_F(CallFunctionTest, TheWorksheetFormGathersAListParameter) {
  std::vector<WorksheetValue> args = {Text(u"Hello, World"), Text(u"o"), Text(u"l")};
  const Outcome<WorksheetValue> result = CallFunction(*lorvane_, "lvEXCLUDE", args, ArgumentForm::kWorksheet);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, Text(u"He, Wrd"));
  ASSERT_EQ(args.size(), 1u);
  EXPECT_TRUE(args[0].is_array());
}

// No method of the table has parameters after its list; the split is the same for one
// that has (as a worksheet gathers them): the ones after the list are served first.
TEST(WorksheetSharesTest, TheListTakesWhatTheParametersAroundItLeave) {
  static constexpr ParamSpec params[] = {{.name = "first", .description = ""},
                                         {.name = "list", .kind = ParamKind::kList, .description = ""},
                                         {.name = "second", .description = ""},
                                         {.name = "third", .description = ""}};
  MethodSpec method = *FindMethod("lvEXCLUDE");
  method.params = params;
  struct Case {
    std::size_t count;
    std::vector<std::pair<std::size_t, std::size_t>> shares;
  };
  const Case cases[] = {
      {0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {1, {{0, 1}, {1, 1}, {1, 1}, {1, 1}}},
      {2, {{0, 1}, {1, 1}, {1, 2}, {2, 2}}},
      {3, {{0, 1}, {1, 1}, {1, 2}, {2, 3}}},
      {6, {{0, 1}, {1, 4}, {4, 5}, {5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::pair<std::size_t, std::size_t>> shares;
    for (const ArgumentShare& share : WorksheetShares(method, c.count)) shares.emplace_back(share.begin, share.end);
    EXPECT_EQ(shares, c.shares);
  }
  // Without a list, values past the last parameter take no part.
  std::vector<std::pair<std::size_t, std::size_t>> reverse;
  for (const ArgumentShare& share : WorksheetShares(*FindMethod("lvREVERSE"), 3))
    reverse.emplace_back(share.begin, share.end);
  EXPECT_EQ(reverse, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}}));
}

TEST_F(CallFunctionTest, AnUnknownNameIsAFailureStatus) {
  std::vector<WorksheetValue> args;
  EXPECT_FALSE(CallFunction(*lorvane_, "lvNOSUCH", args).ok());
}

// A value for a required parameter of each kind, so that the calls get somewhere.
WorksheetValue Sample(const ParamSpec& param, bool first_text) {
  switch (param.kind) {
    case ParamKind::kText: return Text(first_text ? u"one two three" : u"O");  // letter case counts
    case ParamKind::kNumber: return WorksheetValue::Number(0.5);
    case ParamKind::kWholeNumber: return WorksheetValue::Number(2);
    case ParamKind::kBoolean: return WorksheetValue::Boolean(true);
    case ParamKind::kList:
      return WorksheetValue::Array(ArrayValue::OneDimensional({Text(u"one two three"), Text(u"O")}));
    case ParamKind::kAny:
    case ParamKind::kRange: break;
  }
  return WorksheetValue::Number(21);
}

// Every default value in the table is what the function takes for an omitted argument:
// the call with the argument omitted gives what the call with that value gives.
TEST_F(CallFunctionTest, AnOmittedArgumentActsAsTheDefaultValueOfTheTable) {
  int checked = 0;
  for (const MethodSpec* method : MethodTable()) {
    for (std::size_t p = 0; p < method->params.size(); ++p) {
      const ParamSpec& param = method->params[p];
      if (!param.default_value.has_value()) continue;
      SCOPED_TRACE(std::string(method->name) + " " + std::string(param.name));
      std::vector<WorksheetValue> omitted;
      bool first_text = true;
      for (const ParamSpec& each : method->params) {
        omitted.push_back(each.optional ? WorksheetValue::Missing() : Sample(each, first_text));
        first_text = first_text && each.kind != ParamKind::kText;
      }
      std::vector<WorksheetValue> given = omitted;
      given[p] = param.default_value.ToValue();
      const Outcome<WorksheetValue> without = CallFunction(*lorvane_, *method, omitted);
      const Outcome<WorksheetValue> with = CallFunction(*lorvane_, *method, given);
      ASSERT_EQ(without.ok(), with.ok());
      if (with.ok()) EXPECT_EQ(*without, *with);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(MethodTable, EveryOptionalParameterSaysWhatItsOmissionMeans) {
  for (const MethodSpec* method : MethodTable()) {
    for (const ParamSpec& param : method->params) {
      SCOPED_TRACE(std::string(method->name) + " " + std::string(param.name));
      EXPECT_EQ(!DefaultText(param).empty(), param.optional);
      EXPECT_FALSE(param.default_value.has_value() && !param.default_text.empty());  // one or the other
    }
  }
  EXPECT_EQ(DefaultText(FindMethod("lvREGEX")->params[2]), "TRUE");
  EXPECT_EQ(DefaultText(FindMethod("lvREGEX")->params[5]), "\"#VALUE!\"");
  EXPECT_EQ(DefaultText(FindMethod("lvFUZZYCOMPARE")->params[5]), "0.75");
}

}  // namespace
}  // namespace lorvane
