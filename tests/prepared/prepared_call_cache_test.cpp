// PreparedCallCache on its own, with a preparer that counts what it is asked: when a
// body is prepared (the second time the same fixed arguments come), found (the cell aside,
// in a parameter or in a list), refused (cells among the fixed arguments), and given up
// (the least recently used beyond the capacity); and what counts as the same value.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <vector>

#include "component/prepared_call_cache.h"

namespace lorvane {
namespace {

WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
WorksheetValue List(std::vector<WorksheetValue> values) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(values)));
}

// A body that gives its fixed arguments' first text; the preparations are counted.
int prepared_count = 0;
class EchoBody final : public ColumnBodyWithArguments {
 public:
  explicit EchoBody(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override { return cell; }
};
std::unique_ptr<ColumnBody> CountingPreparer(std::span<const WorksheetValue> fixed, std::size_t) {
  ++prepared_count;
  return std::make_unique<EchoBody>(fixed);
}

TEST(PreparedCallCache, PreparesOnTheSecondSightAndFindsTheBodyAfter) {
  prepared_count = 0;
  PreparedCallCache cache;
  const ColumnPlace cell{.parameter = 0};
  std::vector<WorksheetValue> call = {T(u"row 1"), T(u"a"), N(2)};
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), nullptr);  // seen once
  call[0] = T(u"row 2");
  ColumnBody* body = cache.Find(CountingPreparer, call, cell);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(prepared_count, 1);
  // The fixed arguments as the preparer took them: the cell's place a Missing.
  EXPECT_TRUE(body->arguments()[0].is_missing());
  EXPECT_EQ(body->arguments()[1], T(u"a"));
  for (const char16_t* text : {u"row 3", u"", u"row 4"}) {
    call[0] = T(text);
    EXPECT_EQ(cache.Find(CountingPreparer, call, cell), body);
  }
  EXPECT_EQ(prepared_count, 1);
  EXPECT_EQ(cache.preparations(), 1u);
  // Another fixed argument is another key.
  call[2] = N(3);
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), nullptr);
  EXPECT_NE(cache.Find(CountingPreparer, call, cell), body);
  EXPECT_EQ(prepared_count, 2);
}

TEST(PreparedCallCache, AListCellLeavesItsElementOutOfTheKey) {
  prepared_count = 0;
  PreparedCallCache cache;
  const ColumnPlace cell{.parameter = 0, .element = 0};
  std::vector<WorksheetValue> call = {List({T(u"first"), T(u"a"), T(u"e")})};
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), nullptr);
  call = {List({T(u"second"), T(u"a"), T(u"e")})};
  ColumnBody* body = cache.Find(CountingPreparer, call, cell);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(CellAt(call, cell), T(u"second"));
  const ArrayValue& fixed = body->arguments()[0].array();
  EXPECT_TRUE(fixed.at_offset(0, 0).is_missing());
  EXPECT_EQ(fixed.at_offset(2, 0), T(u"e"));
  call = {List({N(7), T(u"a"), T(u"e")})};
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), body);
  // Another item, or a list too short for the place, is not that key.
  call = {List({T(u"x"), T(u"a"), T(u"i")})};
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), nullptr);
  call = {List({})};
  EXPECT_EQ(cache.Find(CountingPreparer, call, cell), nullptr);
  EXPECT_TRUE(CellAt(call, cell).is_missing());
  EXPECT_EQ(prepared_count, 1);
}

TEST(PreparedCallCache, NeverKeepsACallWithCellsAmongItsFixedArguments) {
  prepared_count = 0;
  PreparedCallCache cache;
  const WorksheetValue range = WorksheetValue::Range(RangeValue::SingleCell(T(u"a")));
  const std::vector<std::vector<WorksheetValue>> calls = {
      {T(u"cell"), range},
      {T(u"cell"), List({T(u"a"), range})},
      {List({T(u"cell"), range})},
  };
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(cache.Find(CountingPreparer, calls[0], ColumnPlace{.parameter = 0}), nullptr);
    EXPECT_EQ(cache.Find(CountingPreparer, calls[1], ColumnPlace{.parameter = 0}), nullptr);
    EXPECT_EQ(cache.Find(CountingPreparer, calls[2], ColumnPlace{.parameter = 0, .element = 0}), nullptr);
  }
  EXPECT_EQ(prepared_count, 0);
  // Nor fixed arguments too large to keep copies of.
  const std::vector<WorksheetValue> large = {T(u"cell"), T(std::u16string(PreparedCallCache::kMaxWeight, u'a'))};
  for (int round = 0; round < 3; ++round)
    EXPECT_EQ(cache.Find(CountingPreparer, large, ColumnPlace{.parameter = 0}), nullptr);
  EXPECT_EQ(prepared_count, 0);
  // The cell itself may be a range: it is no part of the key.
  const std::vector<WorksheetValue> cell_range = {range, T(u"a")};
  cache.Find(CountingPreparer, cell_range, ColumnPlace{.parameter = 0});
  EXPECT_NE(cache.Find(CountingPreparer, cell_range, ColumnPlace{.parameter = 0}), nullptr);
}

TEST(PreparedCallCache, TheLeastRecentlyUsedGivesWayBeyondTheCapacity) {
  prepared_count = 0;
  PreparedCallCache cache;
  const ColumnPlace cell{.parameter = 0};
  auto call = [](std::size_t key) { return std::vector<WorksheetValue>{T(u"cell"), N(static_cast<double>(key))}; };
  for (std::size_t key = 0; key <= PreparedCallCache::kCapacity; ++key) {
    cache.Find(CountingPreparer, call(key), cell);
    ASSERT_NE(cache.Find(CountingPreparer, call(key), cell), nullptr);
    if (key == 0) continue;
    EXPECT_NE(cache.Find(CountingPreparer, call(1), cell), nullptr);  // key 1 stays in use
  }
  EXPECT_EQ(prepared_count, static_cast<int>(PreparedCallCache::kCapacity) + 1);
  EXPECT_NE(cache.Find(CountingPreparer, call(1), cell), nullptr);
  EXPECT_EQ(prepared_count, static_cast<int>(PreparedCallCache::kCapacity) + 1);
  // Key 0, the least recently used, was given up: it is prepared again.
  EXPECT_NE(cache.Find(CountingPreparer, call(0), cell), nullptr);
  EXPECT_EQ(prepared_count, static_cast<int>(PreparedCallCache::kCapacity) + 2);
}

TEST(PreparedCallCache, AFingerprintAloneNeverPicksABody) {
  // Every key with the same fingerprint: the kept bodies must still be told apart by
  // their fixed arguments, compared exactly.
  PreparedCallCache cache;
  cache.MaskFingerprints(0);
  const ColumnPlace cell{.parameter = 0};
  const auto body_for = [&](std::u16string_view fixed) {
    std::vector<WorksheetValue> call = {T(u"row"), T(fixed), N(2)};
    ColumnBody* body = cache.Find(CountingPreparer, call, cell);
    if (body == nullptr) body = cache.Find(CountingPreparer, call, cell);
    return body;
  };
  const std::vector<std::u16string_view> keys = {u"a", u"b", u"ab", u"", u"a ", u"B"};
  std::vector<ColumnBody*> bodies;
  for (std::u16string_view key : keys) {
    bodies.push_back(body_for(key));
    ASSERT_NE(bodies.back(), nullptr) << std::string(key.begin(), key.end());
  }
  // Found again in another order, each key gives the body prepared for it.
  for (int round = 0; round < 2; ++round)
    for (std::size_t k = keys.size(); k-- > 0;) {
      ColumnBody* body = body_for(keys[k]);
      EXPECT_EQ(body, bodies[k]) << k;
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->arguments()[1], T(keys[k]));
    }
  EXPECT_EQ(cache.preparations(), keys.size());
  // Another number is another key, though its fingerprint is the same.
  std::vector<WorksheetValue> call = {T(u"row"), T(u"a"), N(3)};
  ColumnBody* other = cache.Find(CountingPreparer, call, cell);
  if (other == nullptr) other = cache.Find(CountingPreparer, call, cell);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, bodies[0]);
  EXPECT_EQ(other->arguments()[2], N(3));
}

TEST(PreparedCallCache, EqualKeysHeldDifferentlyFindTheSameBody) {
  // A text key is found again by its units, however the call holds it (its own copy or
  // a constant text), after another key in between, for texts of every length up to
  // three words of the fingerprint's hash.
  std::deque<std::u16string> constants;  // the constant texts, which outlive the cache's keys
  PreparedCallCache cache;
  const ColumnPlace cell{.parameter = 0};
  const std::u16string units = u"abcdefghijklmn";
  for (std::size_t length = 0; length < units.size(); ++length) {
    const std::u16string_view text = std::u16string_view(units).substr(0, length);
    std::vector<WorksheetValue> call = {T(u"row"), T(text), N(2)};
    ColumnBody* body = cache.Find(CountingPreparer, call, cell);
    if (body == nullptr) body = cache.Find(CountingPreparer, call, cell);
    ASSERT_NE(body, nullptr) << length;
    std::vector<WorksheetValue> other = {T(u"row"), T(u"another key"), N(2)};
    (void)cache.Find(CountingPreparer, other, cell);
    call[1] = WorksheetValue::ConstantText(constants.emplace_back(text));
    EXPECT_EQ(cache.Find(CountingPreparer, call, cell), body) << length;
    // One unit more or less is another key.
    call[1] = T(std::u16string_view(units).substr(0, length + 1));
    EXPECT_NE(cache.Find(CountingPreparer, call, cell), body) << length;
  }
}

TEST(PreparedCallCache, SameValueIsTheSameValueExactly) {
  // Constant texts live to the end of the program; held here so that they stay reachable.
  static const std::u16string& abc = ConstantTextOf(u"abc");
  static const std::u16string& abc_again = ConstantTextOf(u"abc");
  static const std::u16string& abd = ConstantTextOf(u"abd");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    WorksheetValue a, b;
    bool same;
  };
  const Case cases[] = {
      {T(u"abc"), T(u"abc"), true},
      {T(u"abc"), T(u"ABC"), false},
      // Short texts are compared unit by unit, longer ones by memcmp: both sides of the
      // line, differing in the last unit only.
      {T(u"abcdefgh"), T(u"abcdefgh"), true},
      {T(u"abcdefgh"), T(u"abcdefgx"), false},
      {T(u"abcdefghi"), T(u"abcdefghi"), true},
      {T(u"abcdefghi"), T(u"abcdefghx"), false},
      {T(u"abcdefgh"), T(u"abcdefghi"), false},
      {T(u""), WorksheetValue::Empty(), false},
      {WorksheetValue::Missing(), WorksheetValue::Missing(), true},
      {WorksheetValue::Missing(), WorksheetValue::Empty(), false},
      {N(1), N(1), true},
      {N(0), N(-0.0), false},  // they may read differently
      {N(nan), N(nan), true},
      {N(-1), WorksheetValue::Int16(-1), false},
      {N(1), WorksheetValue::Boolean(true), false},
      {WorksheetValue::Boolean(false), WorksheetValue::Boolean(false), true},
      {WorksheetValue::Error(2015), WorksheetValue::Error(2015), true},
      {WorksheetValue::Error(2015), WorksheetValue::Error(2042), false},
      {List({T(u"a"), N(1)}), List({T(u"a"), N(1)}), true},
      {List({T(u"a"), N(1)}), List({T(u"a"), N(2)}), false},
      {List({T(u"a")}), WorksheetValue::Array(ArrayValue::OneDimensional({T(u"a")}, 0)), false},
      {List({N(1), T(u"a long element")}), List({N(1), T(u"a long elemenT")}), false},
      {WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), N(1), T(u"c"), T(u"d")})),
       WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), N(1), T(u"c"), T(u"d")})), true},
      {WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), N(1), T(u"c"), T(u"d")})),
       WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), N(1), T(u"c"), T(u"e")})), false},
      {WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), N(1), T(u"c"), T(u"d")})),
       WorksheetValue::Array(ArrayValue::TwoDimensional(1, 4, {T(u"a"), N(1), T(u"c"), T(u"d")})), false},
      {WorksheetValue::Array(ArrayValue::CrossList({T(u"a"), T(u"b")})),
       WorksheetValue::Array(ArrayValue::CrossList({T(u"a"), T(u"b")})), true},
      {WorksheetValue::Array(ArrayValue::CrossList({T(u"a"), T(u"b")})),
       WorksheetValue::Array(ArrayValue::TwoDimensional(2, 2, {T(u"a"), T(u"b"), T(u"b"), WorksheetValue::Empty()})),
       false},
      {WorksheetValue::Range(RangeValue::SingleCell(T(u"a"))), WorksheetValue::Range(RangeValue::SingleCell(T(u"a"))),
       false},
      {WorksheetValue::ConstantText(abc), T(u"abc"), true},
      {WorksheetValue::ConstantText(abc), WorksheetValue::ConstantText(abc_again), true},
      {WorksheetValue::ConstantText(abc), WorksheetValue::ConstantText(abd), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(&c - cases));
    EXPECT_EQ(IdenticalValues(c.a, c.b), c.same);
    EXPECT_EQ(IdenticalValues(c.b, c.a), c.same);
    // The shortcut of values that own nothing never says the same of two that differ.
    if (!c.same) {
      EXPECT_FALSE(c.a.SamePlainWord(c.b) || c.b.SamePlainWord(c.a));
    }
  }
  // And it says the same of plain values that are: the kinds a call omits or gives most.
  for (const WorksheetValue& plain : {WorksheetValue::Missing(), N(2.5), N(nan), WorksheetValue::Boolean(true),
                                      WorksheetValue::Error(2042), WorksheetValue::Int16(-1),
                                      WorksheetValue::ConstantText(abc)})
    EXPECT_TRUE(WorksheetValue(plain).SamePlainWord(plain)) << ::testing::PrintToString(plain);
  EXPECT_FALSE(T(u"abc").SamePlainWord(T(u"abc")));  // owned texts: compared by their units
}

}  // namespace
}  // namespace lorvane
