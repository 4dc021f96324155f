// lvCOUNTINCELL: counts, in cells and texts, and 0 for every failure in the engine.
#include "call_helpers.h"
#include "component/values/locale.h"

namespace lorvane::testing {
namespace {

TEST_F(SearchFunctions, CountInCell) {
  CheckCases("lvCOUNTINCELL", {
      {"a cell", {OneCell(T(u"a-b-c")), T(u"-")}, N(2)},
      {"a text", {T(u"a-b-c"), T(u"-")}, N(2)},
      {"nothing found", {T(u"a-b-c"), T(u"x")}, N(0)},
      {"no overlaps", {T(u"aaa"), T(u"aa")}, N(1)},
      {"case must match", {T(u"Abc abc"), T(u"a")}, N(1)},
      {"case ignored", {T(u"Abc abc"), T(u"a"), B(false)}, N(2)},
      {"a pattern", {T(u"a1b22"), T(u"[0-9]{1,}")}, N(2)},
      {"a number cell counts in its number text", {OneCell(N(1.5)), T(u".")}, N(1)},
      {"an error value counts in its text", {WorksheetValue::Error(2015), T(u"0")}, N(1)},
      {"several cells", {TwoCells(), T(u"a")}, N(0)},
      {"an array", {AnArray(), T(u"a")}, N(0)},
      {"a rejected pattern", {T(u"a(b"), T(u"(b")}, N(0)},
      {"a case switch that is no boolean", {T(u"abc"), T(u"a"), T(u"maybe")}, N(0)},
      {"an empty text", {T(u""), T(u"a")}, N(0)},
      {"an empty criterion counts the empty matches", {T(u"ab"), T(u"")}, N(3)},
  });
}

TEST_F(SearchFunctions, CountInCellReadsNumbersInTheLocale) {
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(Result("lvCOUNTINCELL", {OneCell(N(1.5)), T(u".")}), N(0));
  EXPECT_EQ(Result("lvCOUNTINCELL", {OneCell(N(1.5)), T(u",")}), N(1));
}

}  // namespace
}  // namespace lorvane::testing
