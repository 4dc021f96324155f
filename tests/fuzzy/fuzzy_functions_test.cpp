// lvFUZZYCOMPARE, lvISFUZZYMATCH and their working twins, called as a host calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "fuzzy/fuzzy_compare.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

const WorksheetValue kMissing = WorksheetValue::Missing();
WorksheetValue Num(double x) { return WorksheetValue::Number(x); }
WorksheetValue Txt(std::u16string_view t) { return TextValue(t); }
// Labels a case in the trace of a failed check. A value without a text form must not fail here, so
// it gets a fixed label.
std::string Show(const WorksheetValue& value) {
  if (value.is_missing()) return "(missing)";
  const Outcome<std::u16string> text = ToTextLoose(value);
  return text.ok() ? Utf16ToUtf8(*text) : "(no text)";
}

// Each test gets a fresh instance, so the common text that one search leaves behind cannot reach
// another test.
class FuzzyFunctions : public ::testing::Test {
 protected:
  void SetUp() override { lorvane_ = std::move(CreateInstance().value()); }

  // Calls a method with the given arguments, the rest Missing; keeps the arguments as
  // the call left them in last_args_.
  Outcome<WorksheetValue> Call(std::string_view name, std::vector<WorksheetValue> args) {
    // The name must be a known method, since its description is read without a check. Filling up
    // to the full parameter count lets a test give only the leading arguments.
    args.resize(FindMethod(name)->params.size(), kMissing);
    Outcome<WorksheetValue> result = lorvane_->Call(name, args);
    // Copied after the call, so a value that the method writes back into an argument shows here.
    last_args_ = args;
    return result;
  }
  // Taking the value at once suits the trapped methods, which turn a failure into a result. Tests
  // that expect a failure go through Call with the '_Function' name.
  WorksheetValue Compare(std::vector<WorksheetValue> args) { return Call("lvFUZZYCOMPARE", std::move(args)).value(); }
  WorksheetValue Match(std::vector<WorksheetValue> args) { return Call("lvISFUZZYMATCH", std::move(args)).value(); }

  std::unique_ptr<clsLorvane> lorvane_;
  std::vector<WorksheetValue> last_args_;
};

// 'RAT' and 'STAR': 'STAR' is longer; the common text is 'T', then the passes find
// 'A' (weight 0.75) and 'R' (0.5625) before the shorter copy runs empty.
TEST_F(FuzzyFunctions, RatAndStarScoreByScore) {
  // Against the longer text the sum is 1/4 + 0.75/4 + 0.5625/4 = 0.578125. Taking out 'T' leaves
  // 'SAR' and 'RA', taking out 'A' leaves 'SR' and 'R', and the last 'R' empties the shorter copy.
  // Types 4 and 5 divide the same counts by 3 and by the mean length 3.5.
  struct Case {
    WorksheetValue return_type, out_of_order;
    WorksheetValue expected;
  } cases[] = {
      {kMissing, kMissing, Txt(u"T")},
      {Num(1), kMissing, Txt(u"T")},
      {Num(2), kMissing, WorksheetValue::Int32(1)},
      {Num(3), kMissing, Num(0.578125)},
      {Num(4), kMissing, Num(1.0 / 3 + 0.4375)},
      {Num(5), kMissing, Num(1 / 3.5 + 1.3125 / 3.5)},
      {Num(3), WorksheetValue::Boolean(false), Num(0.25)},
      {Num(4), WorksheetValue::Boolean(false), Num(1.0 / 3)},
      {Num(5), WorksheetValue::Boolean(false), Num(1 / 3.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.return_type));
    const WorksheetValue result = Compare({Txt(u"RAT"), Txt(u"STAR"), c.return_type, kMissing, c.out_of_order});
    // The kind comes first because number() makes sense only for a number. The number type is
    // compared on its own below, since the length is an Int32 and comparing the values as doubles
    // would not show a change of type.
    ASSERT_EQ(result.kind(), c.expected.kind());
    if (result.is_number()) {
      EXPECT_DOUBLE_EQ(result.number(), c.expected.number());
      EXPECT_EQ(result.number_type(), c.expected.number_type());
    } else {
      EXPECT_EQ(result, c.expected);
    }
  }
  // The same two scores as rounded decimals, hence the tolerance: 1/3 + 1.3125/3 and 2.3125/3.5.
  EXPECT_NEAR(Compare({Txt(u"RAT"), Txt(u"STAR"), Num(4)}).number(), 0.7708333333, 1e-9);
  EXPECT_NEAR(Compare({Txt(u"RAT"), Txt(u"STAR"), Num(5)}).number(), 0.6607142857, 1e-9);
}

TEST_F(FuzzyFunctions, ExamplesOfTheScores) {
  // In 'CAT' and 'ACT' the 'CT' counts 2/3, and the 'A' left in both adds 0.75/3 = 0.25 when the
  // passes run. Without them the score stays at 2/3.
  struct Case {
    std::u16string a, b;
    WorksheetValue case_sensitive, out_of_order;
    std::u16string common;
    double score_long;
  } cases[] = {
      {u"CAT", u"ACT", kMissing, kMissing, u"CT", 2.0 / 3 + 0.25},
      {u"CAT", u"ACT", kMissing, WorksheetValue::Boolean(false), u"CT", 2.0 / 3},
      {u"ACT", u"CAT", kMissing, kMissing, u"AT", 2.0 / 3 + 0.25},  // equal lengths: the first is searched
      {u"BANANA", u"ANANAS", kMissing, kMissing, u"ANANA", 5.0 / 6},  // 'B' and 'S' are left
      {u"abc", u"abc", kMissing, kMissing, u"abc", 1},  // removing all empties the copies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.a) + " / " + Utf16ToUtf8(c.b));
    EXPECT_EQ(Compare({Txt(c.a), Txt(c.b), Num(1), c.case_sensitive, c.out_of_order}), Txt(c.common));
    for (double type : {3, 4, 5})  // equal lengths: all three scores are the same
      EXPECT_DOUBLE_EQ(Compare({Txt(c.a), Txt(c.b), Num(type), c.case_sensitive, c.out_of_order}).number(),
                       c.score_long);
  }
}

TEST_F(FuzzyFunctions, SmithAndSmytheWithAndWithoutCase) {
  // Case counts when the argument is missing, so only 'S' is common and the score is 1/6. Ignoring
  // case gives 'SMTH', 4 of the 6 units of the longer text.
  EXPECT_EQ(Compare({Txt(u"Smith"), Txt(u"SMYTHE")}), Txt(u"S"));
  EXPECT_DOUBLE_EQ(Compare({Txt(u"Smith"), Txt(u"SMYTHE"), Num(3), kMissing, WorksheetValue::Boolean(false)}).number(),
                   1.0 / 6);
  EXPECT_EQ(Compare({Txt(u"Smith"), Txt(u"SMYTHE"), Num(1), WorksheetValue::Boolean(false)}), Txt(u"SMTH"));
  EXPECT_DOUBLE_EQ(Compare({Txt(u"Smith"), Txt(u"SMYTHE"), Num(3), WorksheetValue::Boolean(false),
                            WorksheetValue::Boolean(false)})
                       .number(),
                   4.0 / 6);
}

TEST_F(FuzzyFunctions, EmptyTextsDivideByZero) {
  // The score depends on which length is zero: against the longer text it is 0/3, against the mean
  // 0/1.5, and only against the shorter one 0/0. With both texts empty all three are 0/0.
  EXPECT_EQ(Compare({Txt(u""), Txt(u"abc")}), Txt(u""));
  EXPECT_EQ(Compare({Txt(u""), Txt(u"abc"), Num(2)}), WorksheetValue::Int32(0));
  EXPECT_EQ(Compare({Txt(u""), Txt(u"abc"), Num(3)}), Num(0));
  EXPECT_TRUE(std::isnan(Compare({Txt(u""), Txt(u"abc"), Num(4)}).number()));
  EXPECT_EQ(Compare({Txt(u"abc"), Txt(u""), Num(5)}), Num(0));
  for (double type : {3, 4, 5}) EXPECT_TRUE(std::isnan(Compare({Txt(u""), Txt(u""), Num(type)}).number()));
  EXPECT_EQ(Match({Txt(u""), Txt(u"")}), WorksheetValue::Boolean(false));  // not a number reaches nothing
}

// With 'RAT' and 'STAR' the passes add 1/4 times the strength and 1/4 times its square.
TEST_F(FuzzyFunctions, StrengthsWeightThePasses) {
  // A strength of 5 scores as 1 does, 1/4 three times. Negative strengths are used as they are: -1
  // takes away 1/4 in the first pass and gives it back in the second, and -0.5 ends at 0.1875.
  struct Case {
    double strength, score_long;
  } cases[] = {{5, 0.75}, {1, 0.75}, {0.75, 0.578125}, {0, 0.25}, {-1, 0.25}, {-0.5, 0.25 - 0.125 + 0.0625}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    EXPECT_DOUBLE_EQ(Compare({Txt(u"RAT"), Txt(u"STAR"), Num(3), kMissing, kMissing, Num(c.strength)}).number(),
                     c.score_long);
  }
}

TEST_F(FuzzyFunctions, ReturnTypes) {
  // A number outside 1 to 5 is no failure and gives Empty, while a value that cannot be read as a
  // number ends in the trap result -1. 2.5 rounds to 2 and so asks for the length.
  struct Case {
    WorksheetValue return_type, expected;
  } cases[] = {
      {Num(0), WorksheetValue::Empty()},          {Num(6), WorksheetValue::Empty()},
      {Num(-3), WorksheetValue::Empty()},         {Num(2.5), WorksheetValue::Int32(1)},  // halves to even
      {Txt(u"2"), WorksheetValue::Int32(1)},      {Txt(u"abc"), WorksheetValue::Int16(-1)},
      {WorksheetValue::Error(2015), WorksheetValue::Int16(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.return_type));
    const WorksheetValue result = Compare({Txt(u"RAT"), Txt(u"STAR"), c.return_type});
    EXPECT_EQ(result, c.expected);
    if (result.is_number()) {
      EXPECT_EQ(result.number_type(), c.expected.number_type());
    }
  }
  // The working twin has no trap, so the same bad return type comes out as the failure itself.
  const Outcome<WorksheetValue> untrapped = Call("lvFUZZYCOMPARE_Function", {Txt(u"RAT"), Txt(u"STAR"), Txt(u"abc")});
  ASSERT_FALSE(untrapped.ok());
  EXPECT_EQ(untrapped.failure().code, FailureCode::kTypeMismatch);
}

TEST_F(FuzzyFunctions, CompareLeavesItsArgumentsAsTheyCame) {
  // The strength of 5 is scored as 1, but that limit must not show in the caller's argument.
  ASSERT_TRUE(Call("lvFUZZYCOMPARE", {Txt(u"RAT"), Txt(u"STAR"), kMissing, kMissing, kMissing, Num(5)}).ok());
  const std::vector<WorksheetValue> expected = {Txt(u"RAT"), Txt(u"STAR"), kMissing, kMissing, kMissing, Num(5)};
  EXPECT_EQ(last_args_, expected);
}

TEST_F(FuzzyFunctions, IsFuzzyMatchComparesTheChosenScore) {
  // The strength type is the return type of the comparison less 2: types 1 to 3 pick the three
  // scores, 0 the length, -1 the common text, and 4 falls outside the return types and gives
  // Empty. The minimum is compared as it comes, so the text '0.5' is not read as a number, though
  // a strength type of '2' is.
  struct Case {
    WorksheetValue min_strength, strength_type;
    bool expected;
  } cases[] = {
      {kMissing, kMissing, false},         // 0.578125 against 0.666666666666666
      {kMissing, Num(1), false},
      {kMissing, Num(2), true},            // 0.7708333...
      {kMissing, Num(3), false},           // 0.6607142...
      {Num(0.5), kMissing, true},
      {Num(0.578125), Num(1), true},       // reaching the minimum is enough
      {Txt(u"0.5"), kMissing, false},      // a text is above every number
      {Txt(u"0.5"), Num(1), false},
      {Txt(u"0.5"), Num(2), false},
      {Txt(u"0.5"), Num(3), false},
      {Num(1), Num(0), true},              // type 0: the length of the common text, 1
      {Num(2), Num(0), false},
      {Num(1000), Num(-1), true},          // type -1: the common text, a Text above any number
      {Num(0), Num(4), true},              // type 4: Empty, which counts as 0
      {Num(0.5), Txt(u"2"), true},         // a text that reads as a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.min_strength) + " type " + Show(c.strength_type));
    EXPECT_EQ(Match({Txt(u"RAT"), Txt(u"STAR"), kMissing, c.min_strength, c.strength_type}),
              WorksheetValue::Boolean(c.expected));
  }
}

TEST_F(FuzzyFunctions, IsFuzzyMatchWritesBackOnlyTheMinimum) {
  ASSERT_TRUE(Call("lvISFUZZYMATCH", {Txt(u"RAT"), Txt(u"STAR")}).ok());
  // The default minimum lies slightly below 2/3, so a score of exactly two thirds still reaches
  // it.
  const std::vector<WorksheetValue> expected = {Txt(u"RAT"), Txt(u"STAR"), kMissing, Num(0.666666666666666),
                                                kMissing, kMissing, kMissing};
  EXPECT_EQ(last_args_, expected);
}

TEST_F(FuzzyFunctions, FailuresGiveTheTrapResults) {
  // The two methods trap differently: the comparison gives the Int16 -1, the match an infinite
  // number in place of its usual Boolean.
  const double infinity = std::numeric_limits<double>::infinity();
  const WorksheetValue two_cells =
      WorksheetValue::Range(RangeValue::Make(1, 2, {Txt(u"a"), Txt(u"b")}));
  const WorksheetValue list = WorksheetValue::Array(ArrayValue::OneDimensional({Num(1)}));
  struct Case {
    // The outer braces of a case are the struct, the inner ones its argument list. Each list
    // spoils one argument and leaves the others usable, so the failure can come only from that
    // one. A return type of 1e10 fails, unlike 6, which gives Empty.
    std::vector<WorksheetValue> args;
  } compare_cases[] = {
      {{WorksheetValue::Error(2042), Txt(u"a")}},
      {{Txt(u"a"), two_cells}},
      {{Txt(u"a"), Txt(u"b"), Num(1), Txt(u"maybe")}},
      {{Txt(u"a"), Txt(u"b"), Num(1), kMissing, Txt(u"maybe")}},
      {{Txt(u"a"), Txt(u"b"), Num(1), kMissing, kMissing, Txt(u"strong")}},
      {{Txt(u"a"), Txt(u"b"), Num(1e10)}},
  };
  for (const Case& c : compare_cases) {
    EXPECT_EQ(Compare(c.args), WorksheetValue::Int16(-1));
    EXPECT_FALSE(Call("lvFUZZYCOMPARE_Function", c.args).ok());
  }
  const Case match_cases[] = {
      {{list, Txt(u"a")}},
      {{Txt(u"a"), Txt(u"b"), kMissing, WorksheetValue::Error(2015)}},
      {{Txt(u"a"), Txt(u"b"), kMissing, list}},
      {{Txt(u"a"), Txt(u"b"), kMissing, kMissing, Txt(u"one")}},
      {{Txt(u"a"), Txt(u"b"), kMissing, kMissing, WorksheetValue::Error(2007)}},
      {{Txt(u"a"), Txt(u"b"), Txt(u"maybe")}},
  };
  for (const Case& c : match_cases) {
    EXPECT_EQ(Match(c.args), Num(infinity));
    EXPECT_FALSE(Call("lvISFUZZYMATCH_Function", c.args).ok());
  }
}

// Texts beyond the search's limits fail in order, and the traps give their results.
TEST_F(FuzzyFunctions, LimitsReachedGiveTheTrapResults) {
  // The size of the table alone refuses these texts, whatever they contain.
  std::u16string long_a, long_b;  // 20,000 units each: a bound table of 400 million cells
  for (int k = 0; k < 10000; ++k) {
    long_a += u"ab";
    long_b += u"ba";
  }
  EXPECT_EQ(Compare({Txt(long_a), Txt(long_b)}), WorksheetValue::Int16(-1));
  EXPECT_EQ(Match({Txt(long_a), Txt(long_b)}), Num(std::numeric_limits<double>::infinity()));
  const Outcome<WorksheetValue> untrapped = Call("lvFUZZYCOMPARE_Function", {Txt(long_a), Txt(long_b)});
  ASSERT_FALSE(untrapped.ok());
  EXPECT_EQ(untrapped.failure().code, FailureCode::kOutOfMemory);

  // The step budget is set through the options of CompareTexts, so this part calls it directly.
  // 200 units a side keep the table small, and the steps run out instead.
  fuzzy::CompareOptions options;
  options.limits.step_budget = 10000;
  std::u16string a, b;
  for (int k = 0; k < 200; ++k) {
    // A fixed pattern in place of random letters: the texts begin 'ATGG' and 'ACGT', and the
    // divided term keeps them from repeating every four units.
    a.push_back(u"ACGT"[(k * 7 + k / 3) % 4]);
    b.push_back(u"ACGT"[(k * 5 + k / 7) % 4]);
  }
  const Outcome<fuzzy::Comparison> compared = fuzzy::CompareTexts(*lorvane_, a, b, options);
  ASSERT_FALSE(compared.ok());
  EXPECT_EQ(compared.failure().code, FailureCode::kBudgetExceeded);
}

TEST_F(FuzzyFunctions, TheSearchLeavesItsTextInTheInstance) {
  // The passes are off because each further search replaces the kept text: with them on, the 'A'
  // left in both copies would be found last and stand here instead of 'CT'.
  Compare({Txt(u"CAT"), Txt(u"ACT"), Num(1), kMissing, WorksheetValue::Boolean(false)});
  EXPECT_EQ(lorvane_->best_common_text(), u"CT");
}

}  // namespace
}  // namespace lorvane
