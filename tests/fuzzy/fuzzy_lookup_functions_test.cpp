// lvFUZZYLOOKUP and lvFUZZYVLOOKUP called as a host calls them.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "fuzzy/fuzzy_key_index.h"
#include "fuzzy/lookup_table.h"
#include "fuzzy/lookup_table_cache.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

const WorksheetValue kMissing = WorksheetValue::Missing();
WorksheetValue Num(double x) { return WorksheetValue::Number(x); }
WorksheetValue Txt(std::u16string_view t) { return TextValue(t); }
const WorksheetValue kNA = WorksheetValue::Error(host_errors::kNA);
const WorksheetValue kValueError = TextValue(u"#VALUE!");

WorksheetValue Column(std::vector<WorksheetValue> cells) {
  const std::size_t rows = cells.size();
  return WorksheetValue::Array(ArrayValue::TwoDimensional(rows, 1, std::move(cells)));
}
WorksheetValue Rows(std::size_t columns, std::vector<WorksheetValue> cells) {
  const std::size_t rows = cells.size() / columns;
  return WorksheetValue::Array(ArrayValue::TwoDimensional(rows, columns, std::move(cells)));
}
std::string Show(const WorksheetValue& value) {
  if (value.is_missing()) return "(missing)";
  const Outcome<std::u16string> text = ToTextLoose(value);
  return text.ok() ? Utf16ToUtf8(*text) : "(no text)";
}

// One call and its result.
struct CallCase {
  const char* what;
  std::string_view function;
  std::vector<WorksheetValue> args;
  WorksheetValue expected;
};

class FuzzyLookups : public ::testing::Test {
 protected:
  void SetUp() override { lorvane_ = std::move(CreateInstance().value()); }

  WorksheetValue Call(std::string_view name, std::vector<WorksheetValue> args) {
    args.resize(FindMethod(name)->params.size(), kMissing);
    Outcome<WorksheetValue> result = lorvane_->Call(name, args);
    last_args_ = args;
    EXPECT_TRUE(result.ok()) << "the trap lets no failure through";
    return result.ok() ? *result : WorksheetValue::Empty();
  }
  WorksheetValue Lookup(std::vector<WorksheetValue> args) { return Call("lvFUZZYLOOKUP", std::move(args)); }
  WorksheetValue VLookup(std::vector<WorksheetValue> args) { return Call("lvFUZZYVLOOKUP", std::move(args)); }
  void Expect(std::span<const CallCase> cases) {
    for (const CallCase& c : cases) {
      SCOPED_TRACE(c.what);
      const WorksheetValue result = Call(c.function, c.args);
      EXPECT_EQ(result, c.expected) << Show(result);
    }
  }

  std::unique_ptr<clsLorvane> lorvane_;
  std::vector<WorksheetValue> last_args_;
};

TEST_F(FuzzyLookups, TheExamples) {
  const WorksheetValue names = Column({Txt(u"Jones"), Txt(u"Smyth"), Txt(u"SMITH")});
  const WorksheetValue table = Rows(2, {Txt(u"Jones"), Num(1), Txt(u"Smyth"), Num(2)});
  const CallCase cases[] = {
      {"the best item", "lvFUZZYLOOKUP", {Txt(u"Smith"), names}, Txt(u"SMITH")},
      {"the second best", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, kMissing, Num(2)}, Txt(u"Smyth")},
      {"its score", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, Num(3), Num(2)}, Num(0.8)},
      {"the position of the best", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, Num(2)}, WorksheetValue::Int32(3)},
      {"the third, sharing an S", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, Num(3), Num(3)}, Num(0.2)},
      {"no fourth match", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, kMissing, Num(4)}, kNA},
      {"a return_index of 2.5 is 2", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, kMissing, Num(2.5)}, Txt(u"Smyth")},
      {"the cell of the best row", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2)}, Num(2)},
      {"its key", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table}, Txt(u"Smyth")},
      {"its row", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2), kMissing, kMissing, Num(2)}, WorksheetValue::Int32(2)},
      {"its score", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2), kMissing, kMissing, Num(3)}, Num(0.8)},
      {"below the minimum", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2), kMissing, Num(0.9)}, kNA},
      {"at the minimum", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2), kMissing, Num(0.8)}, Num(2)},
      {"nothing alike", "lvFUZZYVLOOKUP", {Txt(u"qqq"), table, Num(2), kMissing, Num(0)}, kNA},
      {"a minimum of 0 takes any match", "lvFUZZYVLOOKUP", {Txt(u"J"), table, Num(2), kMissing, Num(0)}, Num(1)},
  };
  Expect(cases);
}

TEST_F(FuzzyLookups, EqualScoresGoToTheEarlierItem) {
  // 'AQ' shares its A with 'AY', 'AB' and 'AZ' alike (0.5 each); 'ab' is 'AB' twice.
  const WorksheetValue list = Rows(2, {Txt(u"AY"), Txt(u"AB"), Txt(u"AZ"), Txt(u"ab")});
  EXPECT_EQ(Lookup({Txt(u"ab"), list, Num(2), Num(1)}), WorksheetValue::Int32(2));
  EXPECT_EQ(Lookup({Txt(u"ab"), list, Num(2), Num(2)}), WorksheetValue::Int32(4));
  EXPECT_EQ(Lookup({Txt(u"AQ"), list, Num(2), Num(1)}), WorksheetValue::Int32(1));
  EXPECT_EQ(Lookup({Txt(u"AQ"), list, Num(2), Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(Lookup({Txt(u"AQ"), list, Num(2), Num(3)}), WorksheetValue::Int32(3));
  const WorksheetValue table = Rows(2, {Txt(u"AY"), Num(1), Txt(u"AZ"), Num(2)});
  EXPECT_EQ(VLookup({Txt(u"AQ"), table, Num(2), kMissing, Num(0.5)}), Num(1));
}

TEST_F(FuzzyLookups, WhichCellsTakePart) {
  const WorksheetValue list = Column({WorksheetValue::Empty(), WorksheetValue::Error(host_errors::kNA), Txt(u""),
                                      Num(12), WorksheetValue::Boolean(true), Txt(u"Smith")});
  EXPECT_EQ(Lookup({Txt(u"Smith"), list, Num(2)}), WorksheetValue::Int32(6));
  EXPECT_EQ(Lookup({Num(12), list}), Num(12)) << "a number stays a number";
  EXPECT_EQ(Lookup({Txt(u"true"), list}), WorksheetValue::Boolean(true));
  EXPECT_EQ(Lookup({Txt(u""), list}), kNA) << "an empty text matches nothing";
  EXPECT_EQ(Lookup({Txt(u"abc"), Column({WorksheetValue::Empty(), Txt(u"")})}), kNA);
  // A Range reads as its cells; a one-dimensional Array is one row; a single value a list of one.
  const WorksheetValue range = WorksheetValue::Range(
      RangeValue::Make(2, 2, {Txt(u"Jones"), Num(1), Txt(u"Smyth"), WorksheetValue::Error(host_errors::kRef)}));
  EXPECT_EQ(VLookup({Txt(u"Smith"), range, Num(2)}), WorksheetValue::Error(host_errors::kRef)) << "the cell as it stands";
  EXPECT_EQ(Lookup({Txt(u"Smith"), range, Num(2)}), WorksheetValue::Int32(3));
  const WorksheetValue row = WorksheetValue::Array(ArrayValue::OneDimensional({Txt(u"Jones"), Txt(u"Smyth")}));
  EXPECT_EQ(Lookup({Txt(u"Smith"), row, Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(VLookup({Txt(u"Smith"), row, Num(1), Num(2)}), Txt(u"Jones")) << "the row's first cell";
  EXPECT_EQ(VLookup({Txt(u"Smith"), row, Num(3)}), kValueError) << "a one-dimensional Array is one row of two";
  EXPECT_EQ(Lookup({Txt(u"Smith"), Txt(u"smyth")}), Txt(u"smyth"));
  EXPECT_EQ(VLookup({Txt(u"Smith"), Txt(u"smyth"), Num(1)}), Txt(u"smyth"));
}

// A list in the cross layout stands for m * m cells: its elements in the first row and
// the first column, Empty elsewhere; positions count them all.
TEST_F(FuzzyLookups, AListInTheCrossLayoutCountsEveryCell) {
  const WorksheetValue cross = WorksheetValue::Array(ArrayValue::CrossList({Txt(u"a"), Txt(u"b"), Txt(u"c")}));
  EXPECT_EQ(Lookup({Txt(u"b"), cross, Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(Lookup({Txt(u"b"), cross, Num(2), Num(2)}), WorksheetValue::Int32(4));
  EXPECT_EQ(Lookup({Txt(u"c"), cross, Num(2), Num(2)}), WorksheetValue::Int32(7));
  EXPECT_EQ(VLookup({Txt(u"c"), cross, Num(2), Num(1), kMissing, Num(2)}), WorksheetValue::Int32(3));
  EXPECT_EQ(VLookup({Txt(u"c"), cross, Num(1), Num(3), kMissing, Num(2)}), WorksheetValue::Int32(1));
}

TEST_F(FuzzyLookups, DefaultsAreWrittenBack) {
  const WorksheetValue names = Column({Txt(u"Jones"), Txt(u"Smyth")});
  Lookup({Txt(u"Smith"), names});
  EXPECT_EQ(last_args_[2], Num(1));
  EXPECT_EQ(last_args_[3], Num(1));
  const WorksheetValue table = Rows(2, {Txt(u"Jones"), Num(1), Txt(u"Smyth"), Num(2)});
  VLookup({Txt(u"Smith"), table});
  EXPECT_EQ(last_args_[2], Num(1)) << "col_index_num takes col_lookup_num";
  EXPECT_EQ(last_args_[3], Num(1));
  EXPECT_EQ(last_args_[4], Num(0.666666666666666));
  EXPECT_EQ(last_args_[5], Num(1));
  EXPECT_EQ(VLookup({Txt(u"2"), table, kMissing, Num(2)}), Num(2));
  EXPECT_EQ(last_args_[2], Num(2));
  EXPECT_EQ(last_args_[0], Txt(u"2")) << "the text looked for stays as it came";
}

TEST_F(FuzzyLookups, BadArgumentsGiveTheTrapsText) {
  const WorksheetValue names = Column({Txt(u"Jones"), Txt(u"Smyth")});
  const WorksheetValue table = Rows(2, {Txt(u"Jones"), Num(1), Txt(u"Smyth"), Num(2)});
  const WorksheetValue error = WorksheetValue::Error(host_errors::kValue);
  const CallCase cases[] = {
      {"find_text an error value", "lvFUZZYLOOKUP", {error, names}, kValueError},
      {"find_text an array", "lvFUZZYLOOKUP", {names, names}, kValueError},
      {"return_type not a number", "lvFUZZYLOOKUP", {Txt(u"a"), names, Txt(u"abc")}, kValueError},
      {"return_index 0", "lvFUZZYLOOKUP", {Txt(u"a"), names, kMissing, Num(0)}, kValueError},
      {"return_index 0 before return_type 4", "lvFUZZYLOOKUP", {Txt(u"a"), names, Num(4), Num(0)}, kValueError},
      {"return_type 4", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, Num(4)}, WorksheetValue::Empty()},
      {"return_type 0", "lvFUZZYLOOKUP", {Txt(u"Smith"), names, Num(0)}, WorksheetValue::Empty()},
      {"lookup_value an error", "lvFUZZYVLOOKUP", {error, table}, kValueError},
      {"col_index_num beyond the table", "lvFUZZYVLOOKUP", {Txt(u"a"), table, Num(3)}, kValueError},
      {"col_lookup_num 0", "lvFUZZYVLOOKUP", {Txt(u"a"), table, Num(1), Num(0)}, kValueError},
      {"col_lookup_num beyond, its default index too", "lvFUZZYVLOOKUP", {Txt(u"a"), table, kMissing, Num(3)},
       kValueError},
      {"min score not a number", "lvFUZZYVLOOKUP", {Txt(u"a"), table, Num(2), kMissing, Txt(u"high")}, kValueError},
      {"return_type not a number", "lvFUZZYVLOOKUP", {Txt(u"a"), table, Num(2), kMissing, kMissing, error}, kValueError},
      {"return_type 7", "lvFUZZYVLOOKUP", {Txt(u"Smith"), table, Num(2), kMissing, kMissing, Num(7)},
       WorksheetValue::Empty()},
  };
  Expect(cases);
  // The failure comes before the later defaults are written.
  VLookup({Txt(u"a"), table, Num(3)});
  EXPECT_TRUE(last_args_[4].is_missing());
  EXPECT_TRUE(last_args_[5].is_missing());
}

TEST_F(FuzzyLookups, AColumnOfLookupsOverOneTablePreparesItOnce) {
  auto names = [] { return Column({Txt(u"Jones"), Txt(u"Smyth"), Num(7)}); };
  const fuzzy::LookupTableCache& cache = lorvane_->InstanceState<fuzzy::LookupTableCache>();
  const uint64_t before = cache.prepared();
  for (const char16_t* key : {u"Smith", u"Jonas", u"7", u"Smythe"}) Lookup({Txt(key), names()});
  EXPECT_EQ(cache.prepared(), before + 1) << "the same cells in new arrays";
  const WorksheetValue one_array = names();
  for (const char16_t* key : {u"Smith", u"Jonas"}) Lookup({Txt(key), one_array});
  EXPECT_EQ(cache.prepared(), before + 1) << "the same array again";
  EXPECT_EQ(Lookup({Txt(u"Smith"), Column({Txt(u"Jones"), Txt(u"smyth"), Num(7)})}), Txt(u"smyth"))
      << "other content is prepared anew";
  EXPECT_EQ(Lookup({Txt(u"Smith"), Column({Txt(u"Jones"), Txt(u"Smyth"), Num(7)}), Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(Lookup({Txt(u"7"), Column({Txt(u"Jones"), Txt(u"Smyth"), Txt(u"7")})}), Txt(u"7"))
      << "a Text '7' is not the Number 7, though their keys agree";
  EXPECT_EQ(cache.prepared(), before + 3);
  // A lookup of one column and of the whole list are different tables.
  const WorksheetValue table = Rows(2, {Txt(u"Jones"), Txt(u"Smith"), Txt(u"Smyth"), Txt(u"x")});
  EXPECT_EQ(VLookup({Txt(u"Smith"), table, kMissing, Num(1), kMissing, Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(Lookup({Txt(u"Smith"), table, Num(2)}), WorksheetValue::Int32(2));
  EXPECT_EQ(VLookup({Txt(u"Smith"), table, kMissing, Num(2), kMissing, Num(2)}), WorksheetValue::Int32(1));
  EXPECT_LE(cache.kept(), fuzzy::LookupTableCache::kMaxTables);
}

TEST_F(FuzzyLookups, TheLeastRecentlyUsedTableGoesFirst) {
  const fuzzy::LookupTableCache& cache = lorvane_->InstanceState<fuzzy::LookupTableCache>();
  auto list = [](int n) { return Column({Txt(u"Jones"), Num(n)}); };
  for (int n = 0; n < 4; ++n) Lookup({Txt(u"Jones"), list(n)});
  const uint64_t after_four = cache.prepared();
  Lookup({Txt(u"Jones"), list(0)});  // used again: now the most recent
  Lookup({Txt(u"Jones"), list(4)});  // a fifth: list 1 goes
  EXPECT_EQ(cache.prepared(), after_four + 1);
  EXPECT_EQ(cache.kept(), fuzzy::LookupTableCache::kMaxTables);
  Lookup({Txt(u"Jones"), list(0)});
  EXPECT_EQ(cache.prepared(), after_four + 1) << "list 0 was kept";
  Lookup({Txt(u"Jones"), list(1)});
  EXPECT_EQ(cache.prepared(), after_four + 2) << "list 1 was not";
}

// A table of copies of one key is one comparison, however many copies: the best is the
// first copy, a top of K its first K copies, and the counted steps do not grow with the
// copies. The lookups over a range of repeated items give the first row.
TEST_F(FuzzyLookups, CopiesOfOneKeyAreOneComparison) {
  fuzzy::FuzzyKeyIndex index;
  const std::size_t copies = 4'000'000;
  for (std::size_t id = 0; id < copies; ++id) index.Add(id, u"ACME CORPORATION");
  index.Finish();
  EXPECT_EQ(index.size(), 1u);
  fuzzy::KeySearch search;
  std::vector<fuzzy::RankedKey> best;
  for (const std::size_t top : {std::size_t{1}, std::size_t{3}}) {
    fuzzy::SearchLimits budget;
    const uint64_t before = budget.step_budget;
    ASSERT_TRUE(index.Find(search, *lorvane_, u"ACME CORPORATION", {.top = top}, budget, best).ok());
    ASSERT_EQ(best.size(), top);
    for (std::size_t k = 0; k < top; ++k) EXPECT_EQ(best[k], (fuzzy::RankedKey{k, 1.0}));
    EXPECT_LT(before - budget.step_budget, 1000u) << "steps for " << copies << " copies";
  }

  std::vector<WorksheetValue> cells(100'000, Txt(u"Acme Corporation"));
  cells[5] = Txt(u"Acme Corporation Ltd");
  const WorksheetValue column = Column(std::move(cells));
  EXPECT_EQ(VLookup({Txt(u"Acme Corporation"), column, kMissing, kMissing, kMissing, Num(2)}), WorksheetValue::Int32(1));
  EXPECT_EQ(VLookup({Txt(u"acme corporation"), column, kMissing, kMissing, kMissing, Num(3)}), Num(1));
  EXPECT_EQ(Lookup({Txt(u"Acme Corporation Ltd"), column, Num(2)}), WorksheetValue::Int32(6));
  EXPECT_EQ(Lookup({Txt(u"Acme Corporation"), column, Num(2), Num(3)}), WorksheetValue::Int32(3));
}

// A column of `count` random texts of `length` capitals among the first `letters`, and a
// key like them.
struct LongTexts {
  WorksheetValue key, column;
  LongTexts(uint32_t seed, int count, std::size_t length, int letters) {
    std::mt19937 random(seed);
    auto text = [&] {
      std::u16string t(length, u'A');
      for (char16_t& c : t) c = static_cast<char16_t>(u'A' + random() % letters);
      return Txt(t);
    };
    std::vector<WorksheetValue> cells;
    for (int i = 0; i < count; ++i) cells.push_back(text());
    column = Column(std::move(cells));
    key = text();
  }
};

// Either lookup over long texts ends as the trap's text: its comparisons and bounds draw
// on one budget of counted steps, and the call ends when that budget is spent.
TEST_F(FuzzyLookups, AHugeLookupEndsAsTheTrapsText) {
  struct Case {
    const char* what;
    LongTexts texts;
    std::string_view function;
    std::vector<WorksheetValue> rest;  // the arguments after the key and the table
    fuzzy::KeyQuery query;             // the same search on the index itself
  } cases[] = {
      // Texts that all resemble the key: every comparison is needed and each takes many
      // steps, and the budget that they share ends the call.
      {"the comparisons", LongTexts(5, 200, 2000, 4), "lvFUZZYLOOKUP", {Num(2), Num(200)}, {.top = 200}},
      // Many texts of one length: their bounds alone (5,000 units times the 79 words of
      // the key's bit vector each) spend the budget before any comparison begins.
      {"the bounds", LongTexts(6, 2000, 5000, 26), "lvFUZZYVLOOKUP", {kMissing, kMissing, Num(0)}, {.top = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<WorksheetValue> args = {c.texts.key, c.texts.column};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(Call(c.function, args), kValueError);

    // The index over the same texts with a budget made small: it fails as over budget
    // once the steps that it counted pass the budget.
    fuzzy::FuzzyKeyIndex index;
    const fuzzy::LookupTable table(c.texts.column);
    std::vector<fuzzy::LookupTable::KeyCell> cells;
    table.KeyCells(0, cells);
    for (const auto& cell : cells) index.Add(cell.id, *fuzzy::KeyText(*cell.value));
    index.Finish();
    fuzzy::KeySearch search;
    fuzzy::SearchLimits budget;
    const uint64_t small = budget.step_budget / 20;
    budget.step_budget = small;
    std::vector<fuzzy::RankedKey> best;
    const Status found = index.Find(search, *lorvane_, *fuzzy::KeyText(c.texts.key), c.query, budget, best);
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.failure().code, FailureCode::kBudgetExceeded);
    // The steps counted before, and those of the search that was refused, pass the budget.
    const uint64_t counted = (small - budget.step_budget) + fuzzy::LastSearchStatistics().steps;
    EXPECT_GT(counted, small);
  }
}

}  // namespace
}  // namespace lorvane
