// lvSEARCH: the criteria language at work: case, wildcards, literals, lookaheads,
// patterns, and criteria read from the right.
#include "call_helpers.h"
#include "component/values/locale.h"

namespace lorvane::testing {
namespace {

using CriteriaTable = SearchFunctions;

TEST_F(CriteriaTable, CaseWildcardsAndLiterals) {
  CheckCases("lvSEARCH", {
      {"case must match by default", {T(u"ABC"), T(u"b")}, T(u"#VALUE!")},
      {"case ignored", {T(u"ABC"), T(u"b"), B(false)}, N(2)},
      {"case ignored, upper criterion", {T(u"abc"), T(u"B"), B(false)}, N(2)},
      {"case switch as a number text", {T(u"ABC"), T(u"b"), T(u"0")}, N(2)},
      {"case switch as a number", {T(u"ABC"), T(u"b"), N(0)}, N(2)},
      {"case switch as a number, case kept", {T(u"ABC"), T(u"b"), N(1)}, T(u"#VALUE!")},
      {"lazy star alone", {T(u"abc"), T(u"a*"), M(), N(3)}, T(u"a")},
      {"lazy star between", {T(u"abcbc"), T(u"a*c"), M(), N(3)}, T(u"abc")},
      {"question mark", {T(u"xabc"), T(u"a?c"), M(), N(3)}, T(u"abc")},
      {"point stands for itself", {T(u"1x5 1.5"), T(u"1.5")}, N(5)},
      {"dollar stands for itself", {T(u"costs $20"), T(u"$20")}, N(7)},
      {"plus stands for itself", {T(u"aab a+b"), T(u"a+b"), M(), N(3)}, T(u"a+b")},
      {"escaped star is literal", {T(u"aa*"), T(u"a\\*"), M(), N(3)}, T(u"a*")},
      {"escaped question mark is literal", {T(u"ab?"), T(u"b\\?")}, N(2)},
      {"brackets and braces", {T(u"ab123c"), T(u"[0-9]{2,}"), M(), N(3)}, T(u"123")},
      {"alternation", {T(u"one two"), T(u"two|one"), M(), N(11)}, List({u"1", u"5"})},
      {"anchor", {T(u"aba"), T(u"^a"), M(), N(9)}, N(1)},
      {"number as find text", {T(u"x 1.5"), N(1.5), M(), N(3)}, T(u"1.5")},
      {"occurrences do not overlap", {T(u"aaa"), T(u"aa"), M(), N(9)}, N(1)},
      {"empty find text: the empty matches", {T(u"abc"), T(u""), M(), N(9)}, N(4)},
      {"star alone: the empty matches", {T(u"abc"), T(u"*"), M(), N(11)}, List({u"1", u"2", u"3", u"4"})},
      {"empty text, empty criterion", {T(u""), T(u""), M(), N(1)}, N(1)},
      {"empty text", {T(u""), T(u"a")}, T(u"#VALUE!")},
      {"surrogates count as two units", {T(u"\U0001F600x"), T(u"x")}, N(3)},
  });
}

TEST_F(CriteriaTable, Lookaheads) {
  CheckCases("lvSEARCH", {
      {"must follow", {T(u"one two three"), T(u" "), M(), N(1), T(u"three")}, N(8)},
      {"must follow: one occurrence", {T(u"one two three"), T(u" "), M(), N(9), T(u"three")}, N(1)},
      {"must not follow", {T(u"one two three"), T(u" "), M(), N(1), M(), T(u"two")}, N(8)},
      {"both", {T(u"a b c a d"), T(u"a"), M(), N(11), T(u" "), T(u" b")}, List({u"7"})},
      {"not part of the match", {T(u"ab"), T(u"a"), M(), N(4), T(u"b")}, N(1)},
      {"empty context adds nothing", {T(u"one two"), T(u" "), M(), N(1), T(u""), E()}, N(4)},
      {"wildcards in the context", {T(u"ax aby"), T(u"a"), M(), N(1), T(u"?y")}, N(4)},
      {"context as a number", {T(u"a1 a2"), T(u"a"), M(), N(1), N(2)}, N(4)},
      {"context that never follows", {T(u"one two"), T(u" "), M(), N(1), T(u"x")}, T(u"#VALUE!")},
  });
}

TEST_F(CriteriaTable, CriteriaFromTheRightReadReversed) {
  CheckCases("lvSEARCH", {
      {"find text in reverse order", {T(u"abc abc"), T(u"cba"), M(), N(1), M(), M(), M(), M(), B(true)}, N(1)},
      {"from the right by a number", {T(u"abc abc"), T(u"cba"), M(), N(1), M(), M(), M(), M(), N(1)}, N(1)},
      {"from the right by a number text", {T(u"abc abc"), T(u"cba"), M(), N(1), M(), M(), M(), M(), T(u"1")}, N(1)},
      {"from the right by no switch", {T(u"abc abc"), T(u"cba"), M(), N(1), M(), M(), M(), M(), T(u"x")},
       T(u"#VALUE!")},
      {"find text in reverse order, from the left", {T(u"abc abc"), T(u"cba"), M(), N(2), M(), M(), M(), M(), B(true)},
       N(5)},
      {"context stands before the found text",
       {T(u"xa ya"), T(u"a"), M(), N(2), T(u"x"), M(), M(), M(), B(true)}, N(2)},
      {"anchor at the end", {T(u"aba"), T(u"^a"), M(), N(2), M(), M(), M(), M(), B(true)}, N(3)},
      {"turned back region", {T(u"abcdef"), T(u"dc"), M(), N(3), M(), M(), M(), M(), B(true)}, T(u"cd")},
  });
}

TEST_F(CriteriaTable, PatternMode) {
  CheckCases("lvSEARCH", {
      {"escaped point", {T(u"a.b"), T(u"."), M(), N(99)}, T(u"\\.")},
      {"with both lookaheads", {T(u"x"), T(u"a*"), M(), N(99), T(u"b"), T(u"c?")}, T(u"a.*?(?=b)(?!c.)")},
      {"number criterion", {T(u"x"), N(1.5), M(), N(99)}, T(u"1\\.5")},
      {"empty text", {T(u""), T(u"a"), M(), N(99)}, T(u"a")},
      {"bad pattern is not tested", {T(u"abc"), T(u"(ab"), M(), N(99)}, T(u"(ab")},
      {"from the right, unchanged", {T(u"abc"), T(u"ab"), M(), N(99), M(), M(), M(), M(), B(true)}, T(u"ab")},
  });
  CheckCases("lvREPLACE", {{"in replace mode", {T(u"a-b"), T(u"-"), T(u"+"), M(), N(99)}, T(u"-")}});
}

TEST_F(CriteriaTable, NumbersAreSearchedInTheirNumberText) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  CheckCases("lvSEARCH", {
      {"decimal comma", {N(1.5), T(u","), M(), N(5)}, T(u"1")},
      {"criterion in the comma locale", {T(u"1,5 1.5"), N(1.5), M(), N(99)}, T(u"1,5")},
  });
}

}  // namespace
}  // namespace lorvane::testing
