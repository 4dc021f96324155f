// A call with the text and the criterion alone (perhaps with return_type) takes a
// shorter way through the engine than one that gives other arguments; both must give the
// same result and write the same values back.
#include "call_helpers.h"

namespace lorvane::testing {
namespace {

TEST_F(SearchFunctions, OmittedArgumentsActAsTheirDefaultsGiven) {
  const std::u16string_view texts[] = {u"one two three", u"", u"aaa", u"x"};
  const std::u16string_view criteria[] = {u" ", u"o", u"t*e", u"?", u"z", u"(", u"a|"};
  std::vector<WorksheetValue> return_types = {M(), N(0), N(1.5), N(99), N(-1), N(22)};
  for (int type = 1; type <= 21; ++type) return_types.push_back(N(type));
  for (std::u16string_view text : texts) {
    for (std::u16string_view criterion : criteria) {
      for (const WorksheetValue& return_type : return_types) {
        SCOPED_TRACE(Utf16ToUtf8(text) + " / " + Utf16ToUtf8(criterion) + " / " +
                     ::testing::PrintToString(return_type));
        const Called omitted = Run("lvSEARCH", {T(text), T(criterion), M(), return_type});
        // The defaults given, as they are written back: not_found_return's depends on
        // return_type.
        const WorksheetValue not_found = return_type.is_number() && return_type.number() == 21 ? B(false)
                                                                                                : T(u"#VALUE!");
        const Called given = Run("lvSEARCH", {T(text), T(criterion), B(true), return_type.is_missing() ? N(1) : return_type,
                                              T(u""), T(u""), N(0), N(0), B(false), not_found});
        ASSERT_EQ(omitted.result.ok(), given.result.ok());
        if (omitted.result.ok()) {
          EXPECT_EQ(omitted.result.value(), given.result.value());
        }
        EXPECT_EQ(omitted.args, given.args);
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::testing
