// lvREPLACE: the first or every occurrence, from both ends.
#include "call_helpers.h"

namespace lorvane::testing {
namespace {

TEST_F(SearchFunctions, ReplaceFirstOrEveryOccurrenceFromBothEnds) {
  CheckCases("lvREPLACE", {
      {"first by default", {T(u"a-b-c"), T(u"-"), T(u"+")}, T(u"a+b-c")},
      {"every one for TRUE", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), B(true)}, T(u"a+b+c")},
      {"every one for -1", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-1)}, T(u"a+b+c")},
      {"every one for what rounds to -1", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-0.6)}, T(u"a+b+c")},
      {"every one for the text -1", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), T(u"-1")}, T(u"a+b+c")},
      {"first for 1", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(1)}, T(u"a+b-c")},
      {"first for FALSE", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), B(false)}, T(u"a+b-c")},
      {"first for Empty", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), E()}, T(u"a+b-c")},
      {"first for -2", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-2)}, T(u"a+b-c")},
      {"first for what rounds to -2", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-1.5)}, T(u"a+b-c")},
      {"every one for what rounds to -1 from below", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-1.4)}, T(u"a+b+c")},
      {"first for -0", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-0.0)}, T(u"a+b-c")},
      {"a number too large to round", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(1e10)}, T(u"#VALUE!")},
      {"a number just below the range of whole numbers", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), N(-2147483649.0)},
       T(u"#VALUE!")},
      {"rightmost from the right", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), M(), M(), M(), B(true)}, T(u"a-b+c")},
      {"every one from the right", {T(u"a-b-c"), T(u"-"), T(u"+"), M(), B(true), M(), M(), B(true)}, T(u"a+b+c")},
      {"replacement reads reversed from the right", {T(u"a-b-c"), T(u"-"), T(u"xy"), M(), M(), M(), M(), B(true)},
       T(u"a-byxc")},
      {"no occurrence", {T(u"abc"), T(u"x"), T(u"y")}, T(u"#VALUE!")},
      {"no occurrence, own result", {T(u"abc"), T(u"x"), T(u"y"), M(), M(), M(), M(), M(), N(0)}, N(0)},
      {"21 makes the default FALSE", {T(u"abc"), T(u"x"), T(u"y"), M(), N(21)}, B(false)},
      {"pattern meaning of brackets and braces", {T(u"a1b22"), T(u"[0-9]{1,}"), T(u"#"), M(), B(true)}, T(u"a#b#")},
      {"empty cell deletes", {T(u"a-b-c"), T(u"-"), E(), M(), B(true)}, T(u"abc")},
      {"case ignored", {T(u"aAa"), T(u"A"), T(u"x"), B(false), B(true)}, T(u"xxx")},
      {"lookahead", {T(u"a1 a2"), T(u"a"), T(u"b"), M(), B(true), T(u"2")}, T(u"a1 b2")},
      {"negative lookahead", {T(u"a1 a2"), T(u"a"), T(u"b"), M(), B(true), M(), T(u"1")}, T(u"a1 b2")},
      {"the whole match token", {T(u"a-b"), T(u"-"), T(u"[$&]")}, T(u"a[-]b")},
      {"group tokens", {T(u"ab"), T(u"(a)(b)"), T(u"$2$1")}, T(u"ba")},
      {"a dollar sign", {T(u"a-b"), T(u"-"), T(u"$$")}, T(u"a$b")},
      {"tokens from the right", {T(u"ab-cd"), T(u"-"), T(u"<$`>"), M(), M(), M(), M(), B(true)}, T(u"ab>cd<cd")},
      {"empty matches, every one", {T(u"abc"), T(u"*"), T(u"-"), M(), B(true)}, T(u"-a-b-c-")},
      {"empty match, first", {T(u"abc"), T(u""), T(u"-")}, T(u"-abc")},
      {"a number is replaced in its number text", {N(1200), T(u"0"), T(u"9"), M(), B(true)}, T(u"1299")},
      {"return type too large to be a whole number", {T(u"a-b"), T(u"-"), T(u"+"), M(), N(3e9)}, T(u"#VALUE!")},
      {"return type no number", {T(u"a-b"), T(u"-"), T(u"+"), M(), T(u"all")}, T(u"#VALUE!")},
      {"bad pattern", {T(u"a(b"), T(u"(b"), T(u"+")}, T(u"#VALUE!")},
  });
}

}  // namespace
}  // namespace lorvane::testing
