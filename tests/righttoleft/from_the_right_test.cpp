// The answers worked out on the texts as they are (from_the_right.h) against the built-in
// host asked with the texts reversed and its answer turned back, for every text of up to
// seven units over a small alphabet, every find text of up to three, and every start,
// count and instance around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/values/utf.h"
#include "platform/builtin_host.h"
#include "righttoleft/from_the_right.h"
#include "righttoleft/reverse_text.h"

namespace lorvane {
namespace {

WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }

// Every text of `most` units or fewer over `alphabet`, the empty one first.
std::vector<std::u16string> AllTexts(std::u16string_view alphabet, std::size_t most) {
  std::vector<std::u16string> texts = {u""};
  for (std::size_t begin = 0, length = 1; length <= most; ++length) {
    const std::size_t end = texts.size();
    for (std::size_t i = begin; i < end; ++i)
      for (const char16_t unit : alphabet) texts.push_back(texts[i] + unit);
    begin = end;
  }
  return texts;
}

// The numbers a start, count or instance takes: omitted, below 1, within and beyond the
// text, and not whole.
std::vector<WorksheetValue> Numbers(std::size_t length) {
  std::vector<WorksheetValue> numbers = {WorksheetValue::Missing(), N(-1), N(0), N(1.5)};
  for (std::size_t n = 1; n <= length + 2; ++n) numbers.push_back(N(static_cast<double>(n)));
  return numbers;
}

TEST(FromTheRight, FindAndSearchAreTheHostsOnTheReversedTexts) {
  platform::BuiltinHost host;
  const std::vector<std::u16string> texts = AllTexts(u"abA", 6), finds = AllTexts(u"aBb", 3);
  for (const std::u16string& within : texts) {
    for (const std::u16string& find : finds) {
      for (const WorksheetValue& start : Numbers(within.size())) {
        const auto expect = [&](const Outcome<WorksheetValue>& host_answer, std::optional<std::size_t> answer) {
          ASSERT_EQ(host_answer.ok(), answer.has_value());
          if (answer) EXPECT_EQ(host_answer->number(), static_cast<double>(*answer));
        };
        SCOPED_TRACE(Utf16ToUtf8(find) + " in " + Utf16ToUtf8(within));
        const WorksheetValue reversed_find = T(ReverseText(find)), reversed_within = T(ReverseText(within));
        expect(host.Find(reversed_find, reversed_within, start), FindFromTheRight(find, within, start));
        expect(host.Search(reversed_find, reversed_within, start), SearchLiteralFromTheRight(find, within, start));
      }
    }
  }
}

TEST(FromTheRight, ReplaceAndSubstituteAreTheHostsReversedBack) {
  platform::BuiltinHost host;
  const std::vector<std::u16string> texts = AllTexts(u"ab", 7), olds = AllTexts(u"ab", 3);
  const WorksheetValue replacement = T(u"XyZ");
  std::vector<std::size_t> starts;
  std::u16string out;
  const auto expect = [&](const Outcome<WorksheetValue>& host_answer, bool answered) {
    ASSERT_EQ(host_answer.ok(), answered);
    if (answered) EXPECT_EQ(ReverseText(host_answer->text()), out);
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    const WorksheetValue reversed = T(ReverseText(text));
    for (const std::u16string& old : olds) {
      for (const WorksheetValue& instance : Numbers(4)) {
        const bool answered = SubstituteFromTheRightInto(text, old, replacement.text(), instance, starts, out);
        expect(host.Substitute(reversed, T(ReverseText(old)), T(ReverseText(replacement.text())), instance), answered);
      }
    }
    for (const WorksheetValue& start : Numbers(text.size())) {
      for (const WorksheetValue& count : Numbers(text.size())) {
        if (start.is_missing() || count.is_missing()) continue;  // both are required
        const bool answered = ReplaceFromTheRightInto(text, start, count, replacement.text(), out);
        expect(host.Replace(reversed, start, count, T(ReverseText(replacement.text()))), answered);
      }
    }
  }
}

}  // namespace
}  // namespace lorvane
