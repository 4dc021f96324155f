// A call whose arguments need no conversion (texts as texts, switches as Booleans,
// return_type as a number, each perhaps omitted) takes a shorter way through the engine
// than one that needs some. Both ways must give the same result and write the same
// values back.
#include "call_helpers.h"

namespace lorvane::testing {
namespace {

// case_sensitive as a number, which only the general way converts (and never writes
// back): what the call gives must not change.
WorksheetValue AsNumber(const WorksheetValue& case_sensitive) {
  return N(case_sensitive.is_missing() || case_sensitive.boolean() ? 1 : 0);
}

TEST_F(SearchFunctions, CallsThatNeedNoConversionGiveWhatTheOthersGive) {
  const std::u16string_view texts[] = {u"one two three", u"", u"aaa", u"x"};
  const std::u16string_view criteria[] = {u" ", u"o", u"t*e", u"?", u"z", u"(", u"a|"};
  std::vector<WorksheetValue> return_types = {M(), N(0), N(1.5), N(99), N(-1), N(22)};
  for (int type = 1; type <= 21; ++type) return_types.push_back(N(type));
  const WorksheetValue switches[] = {M(), B(true), B(false)};
  const WorksheetValue contexts[] = {M(), T(u"e")};
  for (std::u16string_view text : texts) {
    for (std::u16string_view criterion : criteria) {
      for (const WorksheetValue& return_type : return_types) {
        for (const WorksheetValue& from_right : switches) {
          for (const WorksheetValue& context : contexts) {
            const std::vector<WorksheetValue> args = {T(text), T(criterion), M(),       return_type, context,
                                                      M(),     M(),          M(),       from_right};
            for (const WorksheetValue& case_sensitive : switches) {
              std::vector<WorksheetValue> common = args, general = args;
              common[2] = case_sensitive;
              general[2] = AsNumber(case_sensitive);
              SCOPED_TRACE(::testing::PrintToString(common));
              const Called a = Run("lvSEARCH", common), b = Run("lvSEARCH", general);
              ASSERT_EQ(a.result.ok(), b.result.ok());
              if (a.result.ok()) {
                EXPECT_EQ(a.result.value(), b.result.value());
              }
              std::vector<WorksheetValue> written = b.args;
              written[2] = case_sensitive.is_missing() ? B(true) : case_sensitive;
              EXPECT_EQ(a.args, written);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lorvane::testing
