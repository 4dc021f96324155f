// WorksheetValue: AssignText replaces a value of any kind, and what it held is released;
// copies and moves between any two kinds, including a value taken from inside the one it
// replaces; constant texts; lists made in the room of their array. Outcome's copies and
// moves between a value and a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "component/values/copy_units.h"
#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {
namespace {

// Against a plain copy: every length, from every alignment, and nothing written past
// the end of the copy.
TEST(CopyUnitsTest, CopiesRunsOfEveryLength) {
  std::u16string source(50, u'x');
  for (std::size_t k = 0; k < source.size(); ++k) source[k] = static_cast<char16_t>(u'a' + k % 26);
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t from = 0; from < 4; ++from) {
      std::u16string copied(48, u'#'), expected(48, u'#');
      std::copy(source.begin() + from, source.begin() + from + length, expected.begin() + 3);
      const char16_t* end = CopyUnits(source.data() + from, length, copied.data() + 3);
      EXPECT_EQ(end, copied.data() + 3 + length);
      EXPECT_EQ(copied, expected) << length << " " << from;
    }
  }
}

TEST(WorksheetValueTest, AssignTextReplacesEveryKind) {
  const std::u16string long_text(100, u'x');  // beyond the string's own buffer
  std::vector<WorksheetValue> values = {
      WorksheetValue::Empty(),        WorksheetValue::Missing(),
      TextValue(u"short"),            TextValue(long_text),
      WorksheetValue::Number(2.5),    WorksheetValue::Boolean(true),
      WorksheetValue::Error(2015),
      WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(long_text)})),
      WorksheetValue::Range(RangeValue::SingleCell(WorksheetValue::Number(1))),
  };
  for (const std::u16string& text : {std::u16string(), std::u16string(u"abc"), long_text}) {
    for (WorksheetValue value : values) {
      SCOPED_TRACE(static_cast<int>(value.kind()));
      value.AssignText(text);
      EXPECT_EQ(value, TextValue(text));
    }
  }
}

TEST(WorksheetValueTest, AssignTextReleasesTheArray) {
  auto array = ArrayValue::OneDimensional({WorksheetValue::Number(1)});
  std::weak_ptr<const ArrayValue> watch = array;
  WorksheetValue value = WorksheetValue::Array(std::move(array));
  value.AssignText(u"");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(value, TextValue(u""));
}

// One value of every kind and representation, texts short and long.
std::vector<WorksheetValue> EveryKind() {
  static const std::u16string& constant = ConstantTextOf(u"a constant text longer than the own buffer");
  const std::u16string long_text(100, u'y');
  return {
      WorksheetValue::Empty(),
      WorksheetValue::Missing(),
      TextValue(u"short"),
      TextValue(long_text),
      WorksheetValue::ConstantText(constant),
      WorksheetValue::Number(-0.5),
      WorksheetValue::Int16(7),
      WorksheetValue::Boolean(true),
      WorksheetValue::Error(2042),
      WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(long_text), WorksheetValue::Number(1)})),
      WorksheetValue::Range(RangeValue::SingleCell(TextValue(long_text))),
  };
}

TEST(WorksheetValueTest, CopiesAndMovesBetweenAnyTwoKinds) {
  const std::vector<WorksheetValue> kinds = EveryKind();
  for (std::size_t to = 0; to < kinds.size(); ++to) {
    for (std::size_t from = 0; from < kinds.size(); ++from) {
      SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
      WorksheetValue copied = kinds[to];
      copied = kinds[from];
      EXPECT_EQ(copied, kinds[from]);
      WorksheetValue source = kinds[from];
      WorksheetValue moved = kinds[to];
      moved = std::move(source);
      EXPECT_EQ(moved, kinds[from]);
      WorksheetValue constructed(std::move(moved));
      EXPECT_EQ(constructed, kinds[from]);
      constructed = static_cast<const WorksheetValue&>(constructed);  // onto itself
      EXPECT_EQ(constructed, kinds[from]);
    }
  }
}

TEST(WorksheetValueTest, TakesAValueFromInsideTheOneItReplaces) {
  const std::u16string long_text(100, u'z');
  auto array = [&] { return WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(long_text)})); };
  WorksheetValue copied = array();
  copied = copied.array().at(1);
  EXPECT_EQ(copied, TextValue(long_text));
  WorksheetValue moved = array();
  // Moved out of the array that this value alone holds.
  moved = std::move(const_cast<WorksheetValue&>(moved.array().at(1)));
  EXPECT_EQ(moved, TextValue(long_text));
  WorksheetValue text = TextValue(long_text);
  text.AssignText(std::u16string_view(text.text()).substr(90));
  EXPECT_EQ(text, TextValue(std::u16string(10, u'z')));
}

TEST(WorksheetValueTest, AConstantTextReadsAsItsTextAndKeepsIt) {
  static const std::u16string& constant = ConstantTextOf(u"( {1,}|\t{1,})");
  WorksheetValue value = WorksheetValue::Missing();
  value.AssignConstantText(constant);
  EXPECT_TRUE(value.is_text());
  EXPECT_EQ(&value.text(), &constant);
  EXPECT_EQ(value, TextValue(constant));
  value.AssignText(u"own");
  EXPECT_EQ(constant, u"( {1,}|\t{1,})");
  EXPECT_EQ(ValueErrorText(), TextValue(u"#VALUE!"));
}

TEST(WorksheetValueTest, AnAccessorOfAnotherKindThrowsInsteadOfReadingGarbage) {
  EXPECT_THROW(WorksheetValue::Number(1).text(), std::logic_error);
  EXPECT_THROW(TextValue(u"1").number(), std::logic_error);
  EXPECT_THROW(WorksheetValue::Missing().array(), std::logic_error);
  EXPECT_THROW(Outcome<int>(InvalidArgument()).value(), std::logic_error);
  EXPECT_THROW(Outcome<int>(1).failure(), std::logic_error);
}

TEST(ArrayValueTest, AListMadeInItsRoomReadsAsTheSameListMadeFromAVector) {
  const std::u16string long_text(100, u'w');
  const std::vector<WorksheetValue> elements = {TextValue(u"one"), TextValue(long_text), WorksheetValue::Number(3)};
  for (std::size_t room : {std::size_t{3}, std::size_t{5}}) {  // filled, and room to spare
    SCOPED_TRACE(room);
    ArrayValue::ListBuilder list(room);
    for (const WorksheetValue& element : elements) list.Emplace(element);
    const WorksheetValue made = WorksheetValue::Array(std::move(list).Done());
    const WorksheetValue expected = WorksheetValue::Array(ArrayValue::CrossList(elements));
    EXPECT_EQ(made, expected);
    EXPECT_EQ(made.array().extent(1), 3u);
    EXPECT_EQ(made.array().at(2, 1), TextValue(long_text));
    EXPECT_EQ(made.array().at(1, 3), WorksheetValue::Number(3));
    EXPECT_EQ(made.array().at(2, 2), WorksheetValue::Empty());
  }
  ArrayValue::ListBuilder full(1);
  full.Emplace(TextValue(long_text));
  EXPECT_THROW(full.Emplace(WorksheetValue::Number(2)), std::logic_error);
  ArrayValue::ListBuilder abandoned(2);  // never done: its element is still released
  abandoned.Emplace(TextValue(long_text));
  EXPECT_EQ(WorksheetValue::Array(ArrayValue::ListBuilder(0).Done()), WorksheetValue::Array(ArrayValue::CrossList({})));
}

// A list given back keeps its block for the thread's next list of the same size, which
// must read as if it had a block of its own; others take blocks of their own. On threads
// of their own, which start with no block kept.
TEST(ArrayValueTest, AListGivenBackLendsItsBlockToTheNextOfItsSize) {
  const std::u16string long_text(100, u'x');
  auto list_of = [](std::size_t size, std::u16string_view text) {
    ArrayValue::ListBuilder list(size);
    for (std::size_t k = 0; k < size; ++k) list.Emplace(WorksheetValue::TextCopy{}, text);
    return WorksheetValue::Array(std::move(list).Done());
  };
  WorksheetValue made_on_one = list_of(2, long_text);
  const ArrayValue* block_of_one = &made_on_one.array();
  std::thread([&] {
    const ArrayValue* given_back = &list_of(4, long_text).array();
    const WorksheetValue next = list_of(4, u"ab");
    EXPECT_EQ(&next.array(), given_back);
    EXPECT_EQ(next, WorksheetValue::Array(ArrayValue::CrossList(std::vector<WorksheetValue>(4, TextValue(u"ab")))));
    const WorksheetValue other_size = list_of(3, u"cd");  // while `next` holds the block
    EXPECT_NE(&other_size.array(), given_back);
    EXPECT_EQ(other_size.array().at(3, 1), TextValue(u"cd"));
  }).join();
  // A list made on one thread and given back by another, which lends its block to its
  // own next list and frees it when it ends.
  std::thread([&] {
    made_on_one = WorksheetValue::Empty();
    const WorksheetValue there = list_of(2, u"ef");
    EXPECT_EQ(&there.array(), block_of_one);
    EXPECT_EQ(there.array().at(1, 2), TextValue(u"ef"));
  }).join();
}

TEST(OutcomeTest, CopiesAndMovesBetweenAValueAndAFailure) {
  const std::u16string long_text(100, u'v');
  const std::vector<Outcome<std::u16string>> sides = {Outcome<std::u16string>(long_text),
                                                      Outcome<std::u16string>(u"short"),
                                                      Outcome<std::u16string>(MakeFailure(FailureCode::kOverflow, long_text))};
  auto same = [](const Outcome<std::u16string>& a, const Outcome<std::u16string>& b) {
    if (a.ok() != b.ok()) return false;
    return a.ok() ? *a == *b : a.failure().code == b.failure().code && a.failure().description == b.failure().description;
  };
  for (std::size_t to = 0; to < sides.size(); ++to) {
    for (std::size_t from = 0; from < sides.size(); ++from) {
      SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
      Outcome<std::u16string> copied = sides[to];
      copied = sides[from];
      EXPECT_TRUE(same(copied, sides[from]));
      Outcome<std::u16string> source = sides[from];
      Outcome<std::u16string> moved = sides[to];
      moved = std::move(source);
      EXPECT_TRUE(same(moved, sides[from]));
    }
  }
}

}  // namespace
}  // namespace lorvane
