// lvSEARCH with case ignored and a plain find text (found without PCRE2) against the
// same find text with "{1}" after its last unit, which means the same but is not plain
// (found by PCRE2): every return type, from both ends, on texts with the units whose
// case sets reach the letters; with ".", "$" and "+", which the pattern escapes.
#include <random>

#include "call_helpers.h"

namespace lorvane::testing {
namespace {

using CaselessFind = SearchFunctions;

TEST_F(CaselessFind, EveryReturnTypeGivesWhatPcre2Gives) {
  std::mt19937 rng(26);
  const std::u16string find_units = u"kKsSoOnN .$+";
  const std::u16string text_units =
      find_units + u"\u212a\u017f\u0130\u00e5" + char16_t{0xD83D} + char16_t{0xDE00};
  std::vector<double> return_types = {99};
  for (int type = 1; type <= 21; ++type) return_types.push_back(type);
  for (int trial = 0; trial < 200; ++trial) {
    std::u16string text(rng() % 16, u' '), find(rng() % 4, u' ');
    for (char16_t& unit : find) unit = find_units[rng() % find_units.size()];
    for (char16_t& unit : text) unit = text_units[rng() % text_units.size()];
    if (!find.empty() && trial % 2 == 0) text.insert(rng() % (text.size() + 1), find + u"\u212a" + find);
    const WorksheetValue plain = T(find);
    for (const double type : return_types) {
      // An empty find text has no last unit, and type 99 gives the pattern itself: the
      // case-sensitive call is their reference.
      const bool by_case = find.empty() || type == 99;
      const WorksheetValue general = by_case ? plain : T(find + u"{1}"), general_case = B(by_case);
      for (const bool from_right : {false, true}) {
        SCOPED_TRACE(Utf16ToUtf8(text) + " / " + Utf16ToUtf8(find) + " / " + std::to_string(type) +
                     (from_right ? " from the right" : ""));
        const Called fast = Run("lvSEARCH", {T(text), plain, B(false), N(type), M(), M(), M(), M(), B(from_right)});
        const Called pcre2 =
            Run("lvSEARCH", {T(text), general, general_case, N(type), M(), M(), M(), M(), B(from_right)});
        ASSERT_EQ(fast.result.ok(), pcre2.result.ok());
        if (fast.result.ok()) {
          EXPECT_EQ(*fast.result, *pcre2.result);
        } else {
          EXPECT_EQ(fast.result.failure().description, pcre2.result.failure().description);
        }
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::testing
