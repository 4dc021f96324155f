// The engine takes its arguments by one table, whether they need conversions (a switch
// given as a number, a criterion as a number, return_type as a text) or not: a call must
// give the same result and write the same values back either way, for each function that
// reaches the engine: lvSEARCH, lvREPLACE (its own replacement of literal texts as well as
// the service's tokens), lvCOUNTINCELL and lvGETWORD. A column of cells takes the body
// that the method prepares for it (ColumnBody) where it has one, which takes the fixed
// arguments by the same table once and must give every cell what the call gives.
#include "call_helpers.h"

namespace lorvane::testing {
namespace {

const std::u16string_view kTexts[] = {u"one two three", u"", u"aaa", u"x", u"one  two\tthree "};
const std::u16string_view kCriteria[] = {u" ", u"o", u"t*e", u"?", u"z", u"(", u"a|"};

class CommonCall : public SearchFunctions {
 protected:
  // Calls `name` with `args` as they are, and again with the case switch at
  // `case_index` given as a number, which only the general way converts (and never
  // writes back): the result, the failure and every argument after the call must agree.
  void ExpectBothWaysAgree(std::string_view name, const std::vector<WorksheetValue>& args, std::size_t case_index) {
    std::vector<WorksheetValue> general = args;
    const WorksheetValue& case_sensitive = args[case_index];
    general[case_index] = N(case_sensitive.is_missing() || case_sensitive.boolean() ? 1 : 0);
    SCOPED_TRACE(std::string(name) + ::testing::PrintToString(args));
    const Called a = Run(name, args), b = Run(name, general);
    ASSERT_EQ(a.result.ok(), b.result.ok());
    if (a.result.ok()) {
      EXPECT_EQ(a.result.value(), b.result.value());
    } else {
      EXPECT_EQ(a.result.failure().code, b.result.failure().code);
    }
    std::vector<WorksheetValue> written = b.args;
    written[case_index] = case_sensitive.is_missing() ? B(true) : case_sensitive;
    EXPECT_EQ(a.args, written);
    ExpectTheColumnWayAgrees(name, args, a.result);
    ExpectTheColumnWayAgrees(name, general, b.result);
  }

  // The body prepared for a column of cells in string_to_search, run with this call's
  // cell, gives the call's result; counted in columns_run_, so that a test can show that
  // its calls took that way at all.
  void ExpectTheColumnWayAgrees(std::string_view name, std::vector<WorksheetValue> args,
                                const Outcome<WorksheetValue>& called) {
    const MethodSpec& method = *FindMethod(name);
    if (method.prepare_column == nullptr) return;
    const WorksheetValue cell = args[0];
    args.resize(method.params.size(), M());
    std::unique_ptr<ColumnBody> column = method.prepare_column(args, 0);
    if (!column) return;
    ++columns_run_;
    // Twice, as a column runs it row after row.
    for (int row = 0; row < 2; ++row) {
      const Outcome<WorksheetValue> result = lorvane_->CallColumn(method, *column, cell);
      ASSERT_EQ(result.ok(), called.ok());
      if (result.ok()) {
        EXPECT_EQ(result.value(), called.value());
      } else {
        EXPECT_EQ(result.failure().code, called.failure().code);
      }
    }
  }
  int columns_run_ = 0;
};

const WorksheetValue kSwitches[] = {M(), B(true), B(false)};

TEST_F(CommonCall, SearchGivesWhatTheGeneralWayGives) {
  std::vector<WorksheetValue> return_types = {M(), N(0), N(1.5), N(99), N(-1), N(22), B(true), B(false)};
  for (int type = 1; type <= 21; ++type) return_types.push_back(N(type));
  // find_before_text and find_not_before_text, and the offsets with not_found_return,
  // which the short ways never convert.
  const std::pair<WorksheetValue, WorksheetValue> contexts[] = {{M(), M()}, {T(u"e"), M()}, {M(), T(u"e")},
                                                                {T(u"e"), T(u"o")}};
  const std::vector<WorksheetValue> tails[] = {
      {M(), M(), M()}, {N(1), N(-1), T(u"none")}, {M(), M(), N(0)}, {M(), T(u"2"), B(false)}};
  for (std::u16string_view text : kTexts) {
    for (std::u16string_view criterion : kCriteria) {
      for (const WorksheetValue& return_type : return_types) {
        for (const WorksheetValue& from_right : kSwitches) {
          for (const auto& [before, not_before] : contexts) {
            for (const std::vector<WorksheetValue>& tail : tails) {
              for (const WorksheetValue& case_sensitive : kSwitches) {
                ExpectBothWaysAgree("lvSEARCH", {T(text), T(criterion), case_sensitive, return_type, before, not_before,
                                                 tail[0], tail[1], from_right, tail[2]},
                                    2);
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(columns_run_, 0);
}

TEST_F(CommonCall, ReplaceGivesWhatTheGeneralWayGives) {
  // Literal replacements, the service's tokens, and no replacement at all (search mode
  // with replace_all in the place of return_type).
  const WorksheetValue replacements[] = {T(u"_"), T(u""), T(u"[$&]"), T(u"$1$$"), M()};
  const WorksheetValue replace_alls[] = {M(), B(true), B(false), N(-1), N(1), N(0), N(21)};
  const std::pair<WorksheetValue, WorksheetValue> contexts[] = {{M(), M()}, {T(u"e"), M()}, {M(), T(u"o")}};
  const WorksheetValue not_found_returns[] = {M(), T(u"none")};
  for (std::u16string_view text : kTexts) {
    for (std::u16string_view criterion : kCriteria) {
      for (const WorksheetValue& replacement : replacements) {
        for (const WorksheetValue& replace_all : replace_alls) {
          for (const WorksheetValue& from_right : kSwitches) {
            for (const auto& [before, not_before] : contexts) {
              for (const WorksheetValue& not_found_return : not_found_returns) {
                for (const WorksheetValue& case_sensitive : kSwitches) {
                  ExpectBothWaysAgree("lvREPLACE", {T(text), T(criterion), replacement, case_sensitive, replace_all,
                                                    before, not_before, from_right, not_found_return},
                                      3);
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(columns_run_, 0);
}

// The cells that a host passes as string_to_search, which the shorter way converts too:
// a text, a number and an error in a one-cell range, a bare number, and the values that
// fail to convert.
std::vector<WorksheetValue> CellsToSearch() {
  std::vector<WorksheetValue> cells = {OneCell(N(1.5)), OneCell(WorksheetValue::Error(2015)), N(-2), TwoCells(),
                                       AnArray()};
  for (std::u16string_view text : kTexts) cells.push_back(OneCell(T(text)));
  return cells;
}

TEST_F(CommonCall, CountInCellGivesWhatTheGeneralWayGives) {
  std::vector<WorksheetValue> cells = CellsToSearch();
  for (std::u16string_view text : kTexts) cells.push_back(T(text));
  for (const WorksheetValue& cell : cells) {
    for (std::u16string_view criterion : kCriteria) {
      for (const WorksheetValue& case_sensitive : kSwitches) {
        ExpectBothWaysAgree("lvCOUNTINCELL", {cell, T(criterion), case_sensitive}, 2);
      }
    }
  }
  EXPECT_GT(columns_run_, 0);
}

TEST_F(CommonCall, CellsToSearchGiveWhatTheGeneralWayGives) {
  const WorksheetValue return_types[] = {M(), N(1), N(3), N(9), N(18), N(21), N(99), B(true)};
  for (const WorksheetValue& cell : CellsToSearch()) {
    for (std::u16string_view criterion : kCriteria) {
      for (const WorksheetValue& return_type : return_types) {
        for (const WorksheetValue& from_right : kSwitches) {
          for (const WorksheetValue& case_sensitive : kSwitches) {
            ExpectBothWaysAgree("lvSEARCH", {cell, T(criterion), case_sensitive, return_type, M(), M(), M(), M(),
                                             from_right, M()},
                                2);
            ExpectBothWaysAgree("lvREPLACE", {cell, T(criterion), T(u"_"), case_sensitive, return_type, M(), M(),
                                              from_right, M()},
                                3);
          }
        }
      }
      for (const WorksheetValue& from_right : kSwitches) {
        for (const WorksheetValue& case_sensitive : kSwitches) {
          ExpectBothWaysAgree("lvGETWORD", {cell, N(2), T(criterion), case_sensitive, from_right, M()}, 3);
        }
      }
    }
  }
  EXPECT_GT(columns_run_, 0);
}

TEST_F(CommonCall, GetWordGivesWhatTheGeneralWayGives) {
  const WorksheetValue nth_words[] = {N(1), N(2), N(3), N(4), N(0), N(2.5), N(-1)};
  std::vector<WorksheetValue> separators = {M()};
  for (std::u16string_view criterion : kCriteria) separators.push_back(T(criterion));
  const WorksheetValue not_found_returns[] = {M(), T(u"none"), N(0)};
  for (std::u16string_view text : kTexts) {
    for (const WorksheetValue& nth_word : nth_words) {
      for (const WorksheetValue& separator : separators) {
        for (const WorksheetValue& from_right : kSwitches) {
          for (const WorksheetValue& not_found_return : not_found_returns) {
            for (const WorksheetValue& case_sensitive : kSwitches) {
              ExpectBothWaysAgree("lvGETWORD",
                                  {T(text), nth_word, separator, case_sensitive, from_right, not_found_return}, 3);
            }
          }
        }
      }
    }
  }
  EXPECT_GT(columns_run_, 0);
}

// Fixed arguments that need converting, and those that fail to convert: the column takes
// them once, by the same steps, and gives each cell what the call gives.
TEST_F(CommonCall, ColumnsOfConvertedArgumentsGiveWhatTheCallGives) {
  const struct {
    const char* name;
    std::vector<WorksheetValue> args;
  } cases[] = {
      {"lvSEARCH", {M(), N(1), M(), T(u"3")}},
      {"lvSEARCH", {M(), T(u"o"), N(0), T(u"5"), N(2)}},
      {"lvSEARCH", {M(), T(u"t"), M(), N(1), M(), N(2), M(), M(), N(1)}},
      {"lvSEARCH", {M(), T(u"o"), M(), T(u"x")}},                  // no number: every cell fails
      {"lvSEARCH", {M(), T(u"o"), M(), T(u"x"), M(), M(), M(), M(), M(), N(7)}},
      {"lvSEARCH", {M(), AnArray(), M(), N(3)}},                   // a criterion that fails
      {"lvSEARCH", {M(), T(u"o"), M(), N(1), TwoCells()}},         // a context that fails
      {"lvREPLACE", {M(), N(1), N(9), M(), T(u"-1")}},
      {"lvREPLACE", {M(), T(u"e"), AnArray()}},
      {"lvCOUNTINCELL", {M(), N(1), N(0)}},
      {"lvGETWORD", {M(), T(u"2"), N(1)}},
      {"lvGETWORD", {M(), N(2), M(), N(0), N(1)}},
  };
  const WorksheetValue cells[] = {T(u"one two three"), T(u"1 21 3111"), N(1.5), OneCell(T(u"e1e")), AnArray()};
  for (const auto& c : cases) {
    for (const WorksheetValue& cell : cells) {
      std::vector<WorksheetValue> args = c.args;
      args[0] = cell;
      args.resize(FindMethod(c.name)->params.size(), M());
      SCOPED_TRACE(std::string(c.name) + ::testing::PrintToString(args));
      ExpectTheColumnWayAgrees(c.name, args, Run(c.name, args).result);
    }
  }
  EXPECT_GT(columns_run_, 20);
}

// Column bodies keep the cache entry of their criteria by its ticket: columns of other
// criteria searched in between, and enough other criteria to reuse every entry of the
// cache, must never leave a body searching with the wrong pattern.
TEST_F(CommonCall, ColumnsOfOtherCriteriaInBetweenKeepTheirOwn) {
  const MethodSpec& search = *FindMethod("lvSEARCH");
  const auto prepare = [&](std::u16string_view criterion, bool case_sensitive) {
    std::vector<WorksheetValue> args = {M(), T(criterion), B(case_sensitive), N(3)};
    args.resize(search.params.size(), M());
    return search.prepare_column(args, 0);
  };
  const std::unique_ptr<ColumnBody> o = prepare(u"o*", true), e = prepare(u"e*", true), o_any = prepare(u"O*", false);
  ASSERT_TRUE(o && e && o_any);
  const WorksheetValue cell = T(u"one two three");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(lorvane_->CallColumn(search, *o, cell).value(), T(u"o"));
    EXPECT_EQ(lorvane_->CallColumn(search, *o, cell).value(), T(u"o"));
    EXPECT_EQ(lorvane_->CallColumn(search, *e, cell).value(), T(u"e"));
    EXPECT_EQ(lorvane_->CallColumn(search, *o_any, T(u"ONE")).value(), T(u"O"));
    EXPECT_EQ(lorvane_->CallColumn(search, *o, cell).value(), T(u"o"));
    // More criteria than the cache keeps, each searched once.
    for (int k = 0; k < 40; ++k) {
      const std::u16string criterion = u"t" + std::u16string(static_cast<std::size_t>(k % 20), u'?');
      Run("lvSEARCH", {cell, T(criterion), B(k < 20)});
    }
  }
}

}  // namespace
}  // namespace lorvane::testing
