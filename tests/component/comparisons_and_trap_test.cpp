#include <gtest/gtest.h>

#include <cmath>
#include <compare>

#include "component/cls_lorvane.h"
#include "component/values/comparisons.h"
#include "component/values/version.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

TEST(Comparisons, ArgumentAgainstANumberConstant) {
  const struct {
    WorksheetValue argument;
    bool ok;
    bool equal;
  } cases[] = {
      {TextValue(u"20"), true, true},           {WorksheetValue::Number(20), true, true},
      {WorksheetValue::Boolean(true), true, false}, {WorksheetValue(), true, false},
      {TextValue(u"abc"), false, false},         {WorksheetValue::Error(2015), false, false},
      {WorksheetValue::Missing(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(static_cast<int>(c.argument.kind())));
    auto equal = EqualsNumber(c.argument, 20);
    ASSERT_EQ(equal.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*equal, c.equal);
    }
  }
  EXPECT_EQ(*CompareWithNumber(WorksheetValue::Boolean(true), -1), std::partial_ordering::equivalent);
  EXPECT_EQ(*CompareWithNumber(WorksheetValue(), 0), std::partial_ordering::equivalent);
  EXPECT_EQ(*CompareWithNumber(WorksheetValue::Range(RangeValue::SingleCell(TextValue(u"7"))), 7),
            std::partial_ordering::equivalent);
}

TEST(Comparisons, TextsAndValuesWithEachOther) {
  EXPECT_EQ(*CompareWithText(WorksheetValue(), u""), std::strong_ordering::equal);
  EXPECT_EQ(*CompareWithText(WorksheetValue::Number(1.5), u"1.5"), std::strong_ordering::equal);
  EXPECT_EQ(CompareTextsCaseSensitive(u"a", u"A"), std::strong_ordering::greater);  // by code unit
  EXPECT_EQ(CompareTextsCaseInsensitive(u"abc", u"ABC"), std::strong_ordering::equal);
  // A numeric value is below any Text; Empty is 0 against numbers and "" against texts.
  EXPECT_EQ(*CompareValues(WorksheetValue::Number(1e300), TextValue(u"")), std::partial_ordering::less);
  EXPECT_EQ(*CompareValues(WorksheetValue(), WorksheetValue::Number(0)), std::partial_ordering::equivalent);
  EXPECT_EQ(*CompareValues(WorksheetValue(), TextValue(u"")), std::partial_ordering::equivalent);
  EXPECT_EQ(*CompareValues(WorksheetValue(), WorksheetValue()), std::partial_ordering::equivalent);
  EXPECT_EQ(*CompareValues(WorksheetValue::Boolean(true), WorksheetValue::Number(0)), std::partial_ordering::less);
  EXPECT_FALSE(CompareValues(WorksheetValue::Error(2015), WorksheetValue::Number(0)).ok());
}

// A method of the test's own, to show what the trap does with a failure.
Outcome<WorksheetValue> FailAfterWritingDefault(FunctionContext&, Arguments args) {
  if (args[1].is_missing()) args[1] = TextValue(u"#VALUE!");
  return TypeMismatch();
}
Outcome<WorksheetValue> FailAtOnce(FunctionContext&, Arguments) { return TypeMismatch(u"Type mismatch: test"); }

constexpr ParamSpec kTwoParams[] = {{.name = "text", .kind = ParamKind::kText, .description = ""},
                                    {.name = "not_found_return", .kind = ParamKind::kAny, .optional = true,
                                     .description = ""}};

// `trap` says which the test means; the table derives it from the failure result.
MethodSpec Method(bool trap, FailureResult failure, MethodBody body) {
  const MethodSpec method{.name = "test", .params = kTwoParams, .result = ResultKind::kValue, .failure = failure,
                          .not_found_return_index = 1, .summary = "", .help = "", .body = body};
  EXPECT_EQ(method.trap(), trap);
  return method;
}

TEST(Trap, TurnsAFailureIntoTheFailureResultOfTheTable) {
  auto lorvane = std::move(CreateInstance().value());
  const struct {
    FailureResult failure;
    WorksheetValue expected;
  } cases[] = {
      {FailureResult::kValueText, TextValue(u"#VALUE!")},
      {FailureResult::kNumberZero, WorksheetValue::Number(0)},
      {FailureResult::kMinusOneInt16, WorksheetValue::Int16(-1)},
      {FailureResult::kPositiveInfinity, WorksheetValue::Number(INFINITY)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    const MethodSpec method = Method(true, c.failure, FailAtOnce);
    std::vector<WorksheetValue> args = {TextValue(u"x"), WorksheetValue::Missing()};
    auto result = lorvane->Call(method, args);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, c.expected);
  }
  // "#VALUE!" is a Text, not an Error value.
  EXPECT_TRUE(ValueErrorText().is_text());
}

TEST(Trap, GivesTheCurrentNotFoundReturn) {
  auto lorvane = std::move(CreateInstance().value());
  // The caller's own value.
  const MethodSpec written = Method(true, FailureResult::kNotFoundReturn, FailAfterWritingDefault);
  std::vector<WorksheetValue> given = {TextValue(u"x"), WorksheetValue::Number(0)};
  EXPECT_EQ(*lorvane->Call(written, given), WorksheetValue::Number(0));
  // The default the function wrote before it failed, which stays written back.
  std::vector<WorksheetValue> omitted = {TextValue(u"x"), WorksheetValue::Missing()};
  EXPECT_EQ(*lorvane->Call(written, omitted), TextValue(u"#VALUE!"));
  EXPECT_EQ(omitted[1], TextValue(u"#VALUE!"));
  // Missing itself when the failure came before the default was written.
  const MethodSpec early = Method(true, FailureResult::kNotFoundReturn, FailAtOnce);
  std::vector<WorksheetValue> early_args = {TextValue(u"x"), WorksheetValue::Missing()};
  EXPECT_TRUE(lorvane->Call(early, early_args)->is_missing());
}

TEST(Trap, WithoutOneTheCallFailsWithTheStepsFailure) {
  auto lorvane = std::move(CreateInstance().value());
  const MethodSpec method = Method(false, FailureResult::kCallFails, FailAtOnce);
  std::vector<WorksheetValue> args = {TextValue(u"x"), WorksheetValue::Missing()};
  auto result = lorvane->Call(method, args);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().code, FailureCode::kTypeMismatch);
  EXPECT_EQ(result.failure().description, u"Type mismatch: test");
  // The instance stays usable.
  EXPECT_EQ(*lorvane->Call("lvVERSION", {}), TextValue(std::u16string(kVersionText)));
}

TEST(Trap, WrongArgumentCountIsAFailureNotACrash) {
  auto lorvane = std::move(CreateInstance().value());
  std::vector<WorksheetValue> one = {TextValue(u"x")};
  EXPECT_FALSE(lorvane->Call("lvVERSION", one).ok());
  EXPECT_FALSE(lorvane->Call("noSuchFunction", {}).ok());
}

}  // namespace
}  // namespace lorvane
