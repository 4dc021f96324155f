// The fuzzy comparison against the passes written out step by step over the literal
// search: common text and all three scores, bit for bit.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "component/cls_lorvane.h"
#include "component/values/text_primitives.h"
#include "component/values/utf.h"
#include "fuzzy/fuzzy_compare.h"
#include "hosting/instance.h"
#include "literal_common_text.h"
#include "name_pairs.h"

namespace lorvane::fuzzy {
namespace {

// `last`: the text of the last search run, which the instance keeps.
Comparison LiteralCompare(std::u16string text_1, std::u16string text_2, bool case_sensitive, double strength,
                          std::u16string& last) {
  // A tie counts the first text as the longer one, and this matters because the search depends on
  // the order of its texts: 'CAT' against 'ACT' gives 'CT', the other way round 'AT'.
  std::u16string longer = text_1.size() >= text_2.size() ? text_1 : text_2;
  std::u16string shorter = text_1.size() >= text_2.size() ? text_2 : text_1;
  if (!case_sensitive) {
    longer = UpperText(longer);
    shorter = UpperText(shorter);
  }
  Comparison c;
  c.common = literal::FindCommonText(longer, shorter);
  c.common_length = static_cast<int32_t>(c.common.size());
  last = c.common;
  const double len_long = static_cast<double>(longer.size()), len_short = static_cast<double>(shorter.size());
  const double len_mean = static_cast<double>(longer.size() + shorter.size()) / 2;
  double add_long = 0, add_short = 0, add_mean = 0, weight = strength;
  // The first common text is scored by its plain length; its units are then taken out of both
  // copies so that the next search sees only what is left.
  std::u16string rest_long = longer, rest_short = shorter, counted = c.common;
  for (bool going = true; going;) {
    for (const char16_t unit : counted) {
      // The unit is there to be found, because the counted text is common to both copies and each
      // of its units is erased once. An empty copy ends all passes at once, even in the middle of
      // the counted text.
      rest_long.erase(rest_long.find(unit), 1);
      if (rest_long.empty()) going = false;
      if (!going) break;
      rest_short.erase(rest_short.find(unit), 1);
      if (rest_short.empty()) going = false;
      if (!going) break;
    }
    if (!going) break;
    const std::u16string next = literal::FindCommonText(rest_long, rest_short);
    last = next;
    if (next.empty()) break;
    const auto n = static_cast<double>(next.size());
    // The weight starts at the strength and is multiplied by it after each pass. With 0.75, one
    // unit found in the first pass over a longer text of 4 adds 0.1875, and one in the second adds
    // 0.140625.
    add_long += n / len_long * weight;
    add_short += n / len_short * weight;
    add_mean += n / len_mean * weight;
    counted = next;
    weight *= strength;
  }
  // Nothing guards the divisions: an empty shorter text gives 0/0, not a number, while the score
  // against a longer text of 3 units is 0.
  c.score_long = c.common_length / len_long + add_long;
  c.score_short = c.common_length / len_short + add_short;
  c.score_mean = c.common_length / len_mean + add_mean;
  return c;
}

void ExpectSameComparison(clsLorvane& self, const std::u16string& a, const std::u16string& b) {
  for (const bool case_sensitive : {true, false}) {
    CompareOptions options;
    options.case_sensitive = case_sensitive;
    std::u16string last;
    const Comparison expected = LiteralCompare(a, b, case_sensitive, options.strength, last);
    const Outcome<Comparison> got = CompareTexts(self, a, b, options);
    ASSERT_TRUE(got.ok());
    // The passes may end without their last search, but not with another text left.
    ASSERT_EQ(self.best_common_text(), last) << Utf16ToUtf8(a) << " / " << Utf16ToUtf8(b);
    // Needed because NaN is unequal to itself, and empty texts produce it.
    const auto same = [](double x, double y) { return x == y || (x != x && y != y); };  // NaN alike
    ASSERT_EQ(got->common, expected.common) << Utf16ToUtf8(a) << " / " << Utf16ToUtf8(b);
    ASSERT_TRUE(same(got->score_long, expected.score_long) && same(got->score_short, expected.score_short) &&
                same(got->score_mean, expected.score_mean))
        << Utf16ToUtf8(a) << " / " << Utf16ToUtf8(b);
  }
}

TEST(CompareDifferential, AgreesWithTheLiteralPassesOnNamesAndRandomTexts) {
  auto self = std::move(CreateInstance().value());
  for (const auto& [a, b] : testdata::ReadNamePairs()) ASSERT_NO_FATAL_FAILURE(ExpectSameComparison(*self, a, b));
  std::mt19937 rng(21);
  // Most letters come in both cases, so the run that ignores case finds matches the other does
  // not. Lengths run from 0 to 13, which brings in empty texts.
  const std::u16string alphabet = u"abcABC\u00e9\u00c9\u4e2d";
  for (int k = 0; k < 3000; ++k) {
    auto text = [&] {
      std::u16string t(rng() % 14, u' ');
      for (char16_t& unit : t) unit = alphabet[rng() % alphabet.size()];
      return t;
    };
    ASSERT_NO_FATAL_FAILURE(ExpectSameComparison(*self, text(), text()));
  }
}

}  // namespace
}  // namespace lorvane::fuzzy
