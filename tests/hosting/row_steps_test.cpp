// The steps that every host's run over rows shares: the first failure, the value that
// varies, the column a result takes the place of, and one check of a call's count.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/call.h"
#include "hosting/cell_reading.h"
#include "hosting/varying_place.h"
#include "hosting/column_references.h"
#include "hosting/first_failure.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

// Exercises the steps on small inputs with known answers, each test building its own objects.
// Method specs come from the method table, and where the table has no fitting shape a copy is
// altered instead. Written arguments go through two stages: PlanArguments settles their places or
// gives a message, then ArrangeArguments fills the argument vector by that plan. Refused calls are
// made on a real instance, through CallFunction and directly on the component.
Failure Failed(std::u16string_view what) { return MakeFailure(FailureCode::kTypeMismatch, what); }

TEST(FirstFailureTest, KeepsTheEarliestRowWhateverTheOrderOfMerging) {
  FirstFailure late, early, none;
  // The row decides, not the formula: row 70 with formula 1 stays ahead of row 90 with formula 0.
  late.Add(70, 1, Failed(u"late"));
  late.Add(90, 0, Failed(u"later still"));
  early.Add(5, 2, Failed(u"early"));
  for (const bool early_first : {true, false}) {
    FirstFailure all;
    // Merging an empty one first shows that it adds no failure and that its row is not taken for
    // the earliest.
    all.Merge(none);
    all.Merge(early_first ? early : late);
    all.Merge(early_first ? late : early);
    // The count sums both sides, 2 + 1 = 3, although only one failure is kept.
    EXPECT_EQ(all.count, 3u);
    EXPECT_EQ(all.row, 5u);
    EXPECT_EQ(all.formula, 2u);
    EXPECT_EQ(all.failure.description, u"early");
  }
  EXPECT_FALSE(none.any());
}

TEST(VaryingPlaceTest, OnlyTheOneVaryingValueOfAMethodWithAColumnBody) {
  const MethodSpec& getword = *FindMethod("lvGETWORD");
  // Without a column body the expected places 0 and 1 below could not come out, so the test stops
  // here if the table entry has none.
  ASSERT_NE(getword.prepare_column, nullptr);
  // A list before another parameter: a written place could stand for either.
  static constexpr ParamSpec list_first[] = {{.name = "list", .kind = ParamKind::kList, .description = ""},
                                             {.name = "after", .description = ""}};
  MethodSpec list_then_more = getword;
  list_then_more.params = list_first;
  // Differs from the table's entry only in the missing column body, so that alone must turn a
  // single varying value into no place.
  MethodSpec without_body = getword;
  without_body.prepare_column = nullptr;
  // varies has one entry for each written argument and may be shorter than the method's parameter
  // list.
  struct Case {
    const MethodSpec* method;
    std::vector<bool> varies;
    std::optional<std::size_t> place;
  };
  const Case cases[] = {
      {&getword, {true, false}, 0},
      {&getword, {false, true, false, false}, 1},
      {&getword, {true, true}, std::nullopt},    // two vary: the general way
      {&getword, {false, false}, std::nullopt},  // nothing varies
      {&without_body, {true}, std::nullopt},
      {&list_then_more, {true, false}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(VaryingPlace(*c.method, c.varies), c.place);
}

TEST(ResultColumnTest, TheOneColumnOfTheNameOrAMessageNamingThemAll) {
  // The exact name "name" stands at indexes 0 and 2, which the message below gives as columns A
  // and C; "Name" at index 3 is not counted.
  const ColumnNames columns{4, {"name", "city", "name", "Name"}};
  // The answer is a variant of an optional index, counted from 0, and a message. std::get throws
  // on the other alternative, so a wrong kind of answer fails the test too.
  EXPECT_EQ(std::get<std::optional<std::size_t>>(ResultColumn("city", columns)), 1u);
  EXPECT_EQ(std::get<std::optional<std::size_t>>(ResultColumn("NAME", columns)), std::nullopt);  // exact names only
  EXPECT_EQ(std::get<std::optional<std::size_t>>(ResultColumn("other", columns)), std::nullopt);
  EXPECT_EQ(std::get<std::string>(ResultColumn("name", columns)),
            "the result \"name\" has the name of 2 input columns (A, C), so it could stand for either: name the "
            "result otherwise, or rename the columns");
  // Two columns without names leave nothing for the result to match, so it takes no column's
  // place.
  EXPECT_EQ(std::get<std::optional<std::size_t>>(ResultColumn("name", ColumnNames{2, {}})), std::nullopt);
}

TEST(ArgumentCountTest, OneCheckOneMessageAndNoTrapForACallThatNeverStarted) {
  std::unique_ptr<clsLorvane> lorvane = std::move(CreateInstance().value());
  const MethodSpec& search = *FindMethod("lvSEARCH");  // it has a trap
  // One value more than the ten parameters, the smallest count that is refused.
  std::vector<WorksheetValue> eleven(11, WorksheetValue::Text(u"x"));
  const Outcome<WorksheetValue> too_many = CallFunction(*lorvane, search, eleven);
  // A failure here shows that the trap did not turn the refusal into an ordinary value.
  ASSERT_FALSE(too_many.ok());
  EXPECT_EQ(Utf16ToUtf8(too_many.failure().description), *TooManyArguments(search, 11));
  EXPECT_EQ(*TooManyArguments(search, 11), "lvSEARCH takes at most 10 arguments; the call gives 11");
  // The component itself refuses a call that skipped the padding, rather than reading
  // past the arguments for its trap's not_found_return.
  std::vector<WorksheetValue> two = {WorksheetValue::Text(u"a b"), WorksheetValue::Text(u" ")};
  const Outcome<WorksheetValue> too_few = lorvane->Call(search, two);
  ASSERT_FALSE(too_few.ok());
  EXPECT_EQ(too_few.failure().code, FailureCode::kInvalidArgument);
}

TEST(CellSlotTest, RefillWritesInPlaceUnlessTheRangeIsHeld) {
  CellSlot slot;
  slot.Refill() = WorksheetValue::Text(u"first");
  // The address serves as the range's identity: equal after a refill means that the same object
  // was written again.
  const RangeValue* range = &slot.value().range();
  slot.Refill().AssignText(u"second");
  EXPECT_EQ(&slot.value().range(), range);  // the same range, refilled
  EXPECT_EQ(slot.value().range().Value(), WorksheetValue::Text(u"second"));
  // The copy shares the slot's range, so from here on the slot is no longer its only holder and
  // the next refill must put its value in another range.
  const WorksheetValue held = slot.value();  // a result that is the cell itself
  slot.Refill() = WorksheetValue::Number(3);
  EXPECT_EQ(held.range().Value(), WorksheetValue::Text(u"second"));
  EXPECT_EQ(slot.value().range().Value(), WorksheetValue::Number(3));
}

TEST(PlanArgumentsTest, PositionalValuesThenKeywords) {
  const MethodSpec& getword = *FindMethod("lvGETWORD");
  const std::vector<std::string> keywords = {"search_from_right"};
  auto planned = PlanArguments(getword, 2, keywords);
  ASSERT_TRUE(std::holds_alternative<ArgumentPlan>(planned));
  // Values stand in the order written, positional ones first and then the keywords, so index 2
  // belongs to search_from_right.
  std::vector<WorksheetValue> written = {WorksheetValue::Text(u"a b c"), WorksheetValue::Number(1),
                                         WorksheetValue::Boolean(true)};
  std::vector<WorksheetValue> args;
  // The callback gets the index of a written value and the place to put it, so the plan can be
  // applied without knowing how the values are stored.
  ArrangeArguments(std::get<ArgumentPlan>(planned), [&](std::size_t i, WorksheetValue& to) { to = written[i]; }, args);
  ASSERT_EQ(args.size(), getword.params.size());
  // Written value 2 lands at parameter 4, and the parameters passed over, such as 2, are filled as
  // missing.
  EXPECT_EQ(args[4], WorksheetValue::Boolean(true));
  EXPECT_TRUE(args[2].is_missing());
  struct Refused {
    std::size_t positional;
    std::vector<std::string> keywords;
    std::string message;
  };
  // Each case breaks one rule: a required parameter left empty, a name the method lacks, nth_word
  // given by position and again by keyword, and 7 values for 6 parameters.
  const Refused refused[] = {
      {1, {}, "lvGETWORD() missing required argument: 'nth_word'"},
      {2, {"colour"}, "lvGETWORD() got an unexpected keyword argument 'colour'"},
      {2, {"nth_word"}, "lvGETWORD() got multiple values for argument 'nth_word'"},
      {7, {}, "lvGETWORD takes at most 6 arguments; the call gives 7"},
  };
  for (const Refused& r : refused) EXPECT_EQ(std::get<std::string>(PlanArguments(getword, r.positional, r.keywords)), r.message);
}

}  // namespace
}  // namespace lorvane
