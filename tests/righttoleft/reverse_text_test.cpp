// The block-wise reversals against the unit-by-unit one (reverse iterators), at every
// length across several blocks, with a surrogate pair at every position.
#include <gtest/gtest.h>

#include <string>

#include "righttoleft/reverse_text.h"

namespace lorvane {
namespace {

std::u16string PlainReversal(const std::u16string& text) { return std::u16string(text.rbegin(), text.rend()); }

// "abc..." of `length` units; with a pair at `pair` (when it fits), its two halves there.
std::u16string Sample(std::size_t length, std::size_t pair) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 26));
  if (pair + 1 < length) {
    text[pair] = 0xD834;
    text[pair + 1] = 0xDD1E;
  }
  return text;
}

TEST(ReverseText, EveryLengthAndPairPlaceMatchesTheUnitByUnitReversal) {
  std::u16string kept = u"storage kept from an earlier, longer text than any here......";
  for (std::size_t length = 0; length <= 35; ++length) {
    for (std::size_t pair = 0; pair <= length; ++pair) {
      const std::u16string text = Sample(length, pair);
      const std::u16string expected = PlainReversal(text);
      SCOPED_TRACE(testing::Message() << "length " << length << ", pair at " << pair);
      EXPECT_EQ(ReverseText(std::u16string_view(text)), expected);
      ReverseTextInto(text, kept);
      EXPECT_EQ(kept, expected);
      std::u16string in_place = text;
      ReverseTextInPlace(in_place);
      EXPECT_EQ(in_place, expected);
      EXPECT_EQ(ReverseText(WorksheetValue::Text(text)).value(), expected);
    }
  }
}

}  // namespace
}  // namespace lorvane
