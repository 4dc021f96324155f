// lvREPLACE builds the changed text from the occurrences it found when the replacement
// has no "$" (so no token of the service); it must give what the service's own Replace
// gives for the same pattern, switches and text, on texts of many occurrences, empty
// matches, from both ends.
#include <random>

#include "call_helpers.h"
#include "platform/regex_service.h"

namespace lorvane::testing {
namespace {

std::u16string Reversed(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }

TEST_F(SearchFunctions, LiteralReplacementGivesWhatTheServiceGives) {
  std::mt19937 random(20261225);
  const std::u16string alphabet = u"abA -";
  const std::u16string_view criteria[] = {u" ", u"a", u"ab", u"a*b", u"?", u"-|a", u"b?", u"", u"*", u"A"};
  const std::u16string_view replacements[] = {u"", u"_", u"xyz"};
  for (int round = 0; round < 200; ++round) {
    std::u16string text(random() % 24, u' ');
    for (char16_t& unit : text) unit = alphabet[random() % alphabet.size()];
    for (std::u16string_view criterion : criteria) {
      for (std::u16string_view replacement : replacements) {
        for (const bool every_one : {false, true}) {
          for (const bool from_right : {false, true}) {
            for (const bool case_sensitive : {false, true}) {
              SCOPED_TRACE(Utf16ToUtf8(text) + " / " + Utf16ToUtf8(criterion) + " / " + Utf16ToUtf8(replacement));
              const WorksheetValue pattern =
                  Result("lvSEARCH", {T(u""), T(criterion), M(), N(99), M(), M(), M(), M(), B(from_right)});
              const WorksheetValue changed = Result(
                  "lvREPLACE", {T(text), T(criterion), T(replacement), B(case_sensitive), B(every_one), M(), M(),
                                B(from_right)});
              platform::RegexService regex;
              regex.SetIgnoreCase(!case_sensitive);
              regex.SetPattern(pattern.text());
              regex.SetGlobal(every_one);
              const std::u16string working = from_right ? Reversed(text) : text;
              if (!regex.Test(working).value()) {
                EXPECT_EQ(changed, T(u"#VALUE!"));
                continue;
              }
              const std::u16string expected = regex.Replace(working, replacement).value();
              EXPECT_EQ(changed, T(from_right ? Reversed(expected) : expected));
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::testing
