#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/text_primitives.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

class RunawayGrowth : public ::testing::Test {
 protected:
  void SetUp() override { lorvane_ = std::move(CreateInstance().value()); }

  Outcome<WorksheetValue> Call(std::string_view name, std::vector<WorksheetValue> args) {
    args.resize(FindMethod(name)->params.size(), WorksheetValue::Missing());
    return lorvane_->Call(name, args);
  }
  std::unique_ptr<clsLorvane> lorvane_;
};

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Replacements that would build a text beyond kMaxTextLength fail, and the traps turn
// that into their failure result, before the host's memory is gone: "$`" repeated
// brings in the whole text before the match each time.
TEST_F(RunawayGrowth, AReplacementBeyondTheLongestTextIsTrapped) {
  const std::u16string text(70000, u'a');
  const std::u16string before_match = Repeated(u"$`", 2000);  // 2,000 times 69,999 units
  EXPECT_EQ(Call("lvREGEX", {TextValue(text), TextValue(u"a$"), WorksheetValue::Boolean(true),
                             TextValue(before_match), WorksheetValue::Number(0), WorksheetValue::Number(-7)})
                .value(),
            WorksheetValue::Number(-7));
  // "$'": the text after the first match, 69,999 units, 2,000 times.
  EXPECT_EQ(Call("lvREPLACE", {TextValue(text), TextValue(u"a"), TextValue(Repeated(u"$'", 2000))}).value(),
            ValueErrorText());
  // The same replacement on a short text is no problem.
  EXPECT_EQ(Call("lvREGEX", {TextValue(u"xa"), TextValue(u"a$"), WorksheetValue::Boolean(true),
                             TextValue(u"[$`]"), WorksheetValue::Number(0)})
                .value(),
            TextValue(u"x[x]"));
}

TEST_F(RunawayGrowth, ASubstitutionBeyondTheLongestTextIsTrapped) {
  const std::u16string long_replacement(300000, u'b');  // 500 times: past the longest text
  EXPECT_EQ(Call("lvSUBSTITUTER", {TextValue(std::u16string(500, u'a')), TextValue(u"a"), TextValue(long_replacement)})
                .value(),
            ValueErrorText());
  EXPECT_FALSE(CheckTextLength(kMaxTextLength + 1).ok());
  EXPECT_TRUE(CheckTextLength(kMaxTextLength).ok());
}

// Exhausted memory inside a function is a failure like any other: a trapped function
// gives its failure result, an untrapped one a failure status, never an exception.
Outcome<WorksheetValue> ThrowsBadAlloc(FunctionContext&, Arguments) { throw std::bad_alloc(); }

TEST_F(RunawayGrowth, ExhaustedMemoryReachesTheTrap) {
  MethodSpec trapped = *FindMethod("lvMIDR");
  trapped.body = &ThrowsBadAlloc;
  std::vector<WorksheetValue> args(trapped.params.size(), WorksheetValue::Missing());
  EXPECT_EQ(lorvane_->Call(trapped, args).value(), ValueErrorText());

  MethodSpec untrapped = *FindMethod("lvREVERSE");
  untrapped.body = &ThrowsBadAlloc;
  std::vector<WorksheetValue> one(untrapped.params.size(), WorksheetValue::Missing());
  const Outcome<WorksheetValue> failed = lorvane_->Call(untrapped, one);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().code, FailureCode::kOutOfMemory);
}

}  // namespace
}  // namespace lorvane
