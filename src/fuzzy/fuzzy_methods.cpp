// The fuzzy comparison functions.
#include <vector>

#include "component/method_table.h"
#include "component/values/comparisons.h"
#include "component/values/conversions.h"
#include "fuzzy/fuzzy_compare.h"

namespace lorvane {

namespace {

constexpr double kDefaultMinMatchStrength = 0.666666666666666;  // fifteen sixes, as users have always had it
constexpr double kDefaultStrength = 0.75;

// Parameter positions of lvFUZZYCOMPARE(_Function) and lvISFUZZYMATCH(_Function).
enum CompareParam : std::size_t { kCompare1, kCompare2, kReturnType, kCompareCase, kCompareOutOfOrder, kCompareStrength };
enum MatchParam : std::size_t { kMatch1, kMatch2, kMatchCase, kMinStrength, kMinStrengthType, kMatchOutOfOrder, kMatchStrength };


template <class T, class Convert>
Outcome<T> Optional(const WorksheetValue& value, T when_missing, Convert convert) {
  if (value.is_missing()) return when_missing;
  return convert(value);
}

// ToText of a value, without a copy when it is a Text already (a column of comparisons
// converts two texts per row); `converted` holds the text of any other value.
Outcome<std::u16string_view> TextOf(const WorksheetValue& value, std::u16string& converted) {
  if (value.is_text()) return std::u16string_view(value.text());
  LV_ASSIGN(converted, ToText(value));
  return std::u16string_view(converted);
}

Outcome<WorksheetValue> lvFUZZYCOMPARE_Function(FunctionContext& self, Arguments args) {
  // Defaults stay in working values; the arguments are left as they came.
  LV_ASSIGN(const int32_t return_type, Optional<int32_t>(args[kReturnType], 1, ToWholeNumber));
  fuzzy::CompareOptions options;
  LV_ASSIGN(options.case_sensitive, Optional<bool>(args[kCompareCase], true, ToBoolean));
  LV_ASSIGN(options.out_of_order, Optional<bool>(args[kCompareOutOfOrder], true, ToBoolean));
  LV_ASSIGN(const double strength, Optional<double>(args[kCompareStrength], kDefaultStrength, ToNumber));
  options.strength = strength > 1 ? 1 : strength;
  options.keep_common = return_type == 1;
  std::u16string converted_1, converted_2;
  LV_ASSIGN(const std::u16string_view text_1, TextOf(args[kCompare1], converted_1));
  LV_ASSIGN(const std::u16string_view text_2, TextOf(args[kCompare2], converted_2));

  LV_ASSIGN(fuzzy::Comparison comparison, fuzzy::CompareTexts(self, text_1, text_2, options));
  switch (return_type) {
    case 1: return WorksheetValue::Text(std::move(comparison.common));
    case 2: return WorksheetValue::Int32(comparison.common_length);
    case 3: return WorksheetValue::Number(comparison.score_long);
    case 4: return WorksheetValue::Number(comparison.score_short);
    case 5: return WorksheetValue::Number(comparison.score_mean);
    default: return WorksheetValue::Empty();
  }
}

Outcome<WorksheetValue> lvISFUZZYMATCH_Function(FunctionContext& self, Arguments args) {
  if (args[kMinStrength].is_missing()) args[kMinStrength] = WorksheetValue::Number(kDefaultMinMatchStrength);
  // Score types 1, 2 and 3 are return types 3, 4 and 5 of lvFUZZYCOMPARE; any other
  // value picks whatever return type the sum gives.
  int32_t return_type = 3;
  if (!args[kMinStrengthType].is_missing()) {
    LV_ASSIGN(const double type, ToNumber(args[kMinStrengthType]));
    LV_ASSIGN(return_type, RoundToWholeNumber(type + 2));
  }
  std::vector<WorksheetValue> compare_args = {args[kMatch1], args[kMatch2], WorksheetValue::Number(return_type),
                                              args[kMatchCase], args[kMatchOutOfOrder], args[kMatchStrength]};
  LV_ASSIGN(const WorksheetValue score, lvFUZZYCOMPARE_Function(self, compare_args));
  LV_ASSIGN(const std::partial_ordering order, CompareValues(score, args[kMinStrength]));
  return WorksheetValue::Boolean(order == std::partial_ordering::greater || order == std::partial_ordering::equivalent);
}

// The worksheet functions run their working twins inside their own traps, which the
// dispatch applies around these bodies.
Outcome<WorksheetValue> lvFUZZYCOMPARE(FunctionContext& self, Arguments args) {
  return lvFUZZYCOMPARE_Function(self, args);
}

Outcome<WorksheetValue> lvISFUZZYMATCH(FunctionContext& self, Arguments args) {
  return lvISFUZZYMATCH_Function(self, args);
}

// Declared with their full parameter lists for the add-in; they do no work.
Outcome<WorksheetValue> lvFUZZYLOOKUP(FunctionContext&, Arguments) { return WorksheetValue::Empty(); }
Outcome<WorksheetValue> lvFUZZYVLOOKUP(FunctionContext&, Arguments) { return WorksheetValue::Empty(); }

// A parameter of the lookups, which take their arguments and do no work yet.
constexpr ParamSpec NotUsedYet(std::string_view name, ParamKind kind, std::string_view description) {
  return {.name = name, .kind = kind, .optional = true, .description = description, .default_text = "none"};
}

// The parameters that the comparison and the match share.
constexpr ParamSpec kFirstText = {.name = "fuzzy_string_1", .kind = ParamKind::kText, .description = "The first text."};
constexpr ParamSpec kSecondText = {
    .name = "fuzzy_string_2", .kind = ParamKind::kText, .description = "The second text."};
constexpr ParamSpec kCaseSensitive = {
    .name = "case_sensitive",
    .kind = ParamKind::kBoolean,
    .optional = true,
    .description = "TRUE makes letter case count; FALSE compares the upper-case forms.",
    .default_value = DefaultValue::Boolean(true)};
constexpr ParamSpec kOutOfOrder = {.name = "include_out_of_order_matches",
                                   .kind = ParamKind::kBoolean,
                                   .optional = true,
                                   .description = "TRUE also counts common characters in a different order.",
                                   .default_value = DefaultValue::Boolean(true)};
constexpr ParamSpec kOutOfOrderStrength = {
    .name = "out_of_order_match_strength",
    .kind = ParamKind::kNumber,
    .optional = true,
    .description =
        "The weight of the first out-of-order pass; each later pass counts a further power of it. Above 1 "
        "counts as 1.",
    .default_value = DefaultValue::Number(kDefaultStrength)};

constexpr ParamSpec kLookupParams[] = {
    {.name = "find_text", .kind = ParamKind::kText, .description = "The text to look for."},
    {.name = "lookup_range", .kind = ParamKind::kRange, .description = "The list to look in."},
    NotUsedYet("return_type", ParamKind::kWholeNumber, "The kind of result (not used yet)."),
    NotUsedYet("return_index", ParamKind::kWholeNumber, "Which match (not used yet)."),
};
constexpr ParamSpec kVLookupParams[] = {
    {.name = "lookup_value", .kind = ParamKind::kAny, .description = "The value to look for."},
    {.name = "table_array", .kind = ParamKind::kRange, .description = "The table to look in."},
    NotUsedYet("col_index_num", ParamKind::kWholeNumber, "The column of the result (not used yet)."),
    NotUsedYet("col_lookup_num", ParamKind::kWholeNumber, "The column to look in (not used yet)."),
    NotUsedYet("min_fuzzy_match_score", ParamKind::kNumber, "The lowest score that counts (not used yet)."),
    NotUsedYet("return_type", ParamKind::kWholeNumber, "The kind of result (not used yet)."),
};
constexpr ParamSpec kMatchParams[] = {
    kFirstText,
    kSecondText,
    kCaseSensitive,
    {.name = "min_match_strength",
     .kind = ParamKind::kNumber,
     .optional = true,
     .description = "The score that the texts must reach.",
     .default_value = DefaultValue::Number(kDefaultMinMatchStrength)},
    {.name = "min_match_strength_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Which score is compared: 1 relative to the longer text, 2 to the shorter, 3 to their mean length.",
     .default_value = DefaultValue::Number(1)},
    kOutOfOrder,
    kOutOfOrderStrength,
};
constexpr ParamSpec kCompareParams[] = {
    kFirstText,
    kSecondText,
    {.name = "return_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description =
         "1 the common text, 2 its length, 3 the score relative to the longer text, 4 to the shorter, 5 to their mean "
         "length.",
     .default_value = DefaultValue::Number(1)},
    kCaseSensitive,
    kOutOfOrder,
    kOutOfOrderStrength,
};

#define LV_FUZZY_LIMITS_TEXT                                                                                    \
  "Limits: one comparison, all its passes together, may take 200,000,000 counted steps of the search (one to "  \
  "three seconds of work) and 256 MiB of tables. Names, addresses and sentences take microseconds; passages "   \
  "of prose of a thousand characters take a few hundredths of a second, of four thousand about a second; "      \
  "longer texts can reach a limit. A comparison that reaches a limit fails (the failure result below) instead " \
  "of freezing the spreadsheet."
static_assert(fuzzy::SearchLimits::kDefaultStepBudget == 200'000'000 &&
                  fuzzy::SearchLimits::kDefaultTableBytes == std::size_t{256} << 20,
              "the limits in the help text");

constexpr const char kCompareHelp[] =
    "Compares two texts by the text they have in common: the characters found in both in the same order, not "
    "necessarily next to each other.\n\n"
    "The longer text (the first when both are as long) is searched against the shorter, depth first and character "
    "by character; the longest common text that this search reaches is the common text. The search is not "
    "exhaustive: 'TEA' and 'EAT' have 'T' in common, 'EAT' and 'TEA' have 'EA'.\n\n"
    "Return types: 1 (the default) the common text, in upper case when case_sensitive is FALSE; 2 its length; "
    "3 the score relative to the longer text; 4 the score relative to the shorter text; 5 the score relative to the "
    "mean length of the two; any other number gives an empty result. A return type is rounded to a whole number, "
    "halves to even (2.5 gives 2).\n\n"
    "Scores: the length of the common text divided by the length in question. With include_out_of_order_matches "
    "TRUE (the default) the characters already counted are removed (each by its first occurrence) and the rest are "
    "searched again, and again, until nothing common is left; each pass adds its length divided in the same way, "
    "weighted by out_of_order_match_strength (default 0.75) for the first pass, its square for the second, and so "
    "on. A strength above 1 counts as 1; 0 makes the passes count nothing; a negative strength subtracts the odd "
    "passes. An empty text gives 0 / 0, which is not a number.\n\n"
    "Failure: a text argument that has no text, a return type that is no whole number, a case_sensitive or "
    "include_out_of_order_matches that is no boolean, a strength that is no number, or a comparison beyond the "
    "limits below gives -1.\n\n" LV_FUZZY_LIMITS_TEXT
    "\n\nExamples: =lvFUZZYCOMPARE(\"CAT\", \"ACT\") gives CT; =lvFUZZYCOMPARE(\"RAT\", \"STAR\", 3) gives "
    "0.578125 (1/4 for 'T', then 'A' and 'R' out of order with weights 0.75 and 0.5625); =lvFUZZYCOMPARE(\"Smith\", "
    "\"SMYTHE\", 1, FALSE) gives SMTH.";

constexpr const char kMatchHelp[] =
    "Tells whether two texts are alike enough: TRUE when their fuzzy score (as lvFUZZYCOMPARE computes it) reaches "
    "min_match_strength, FALSE otherwise.\n\n"
    "min_match_strength defaults to 0.666666666666666 (written back into the argument). min_match_strength_type "
    "picks the score: 1 (the default) relative to the longer text, 2 relative to the shorter, 3 relative to their "
    "mean length; other values pick the lvFUZZYCOMPARE return type two above them (0 compares the length of the "
    "common text, -1 the common text itself). The score and min_match_strength are compared as two worksheet "
    "values: a text is above every number, so a min_match_strength given as text (such as \"0.5\") gives FALSE "
    "for every score; a score that is not a number (empty texts) gives FALSE.\n\n"
    "case_sensitive, include_out_of_order_matches and out_of_order_match_strength act as in lvFUZZYCOMPARE.\n\n"
    "Failure: any argument that cannot be used, or a comparison beyond the limits below, gives positive "
    "infinity.\n\n" LV_FUZZY_LIMITS_TEXT
    "\n\nExamples: =lvISFUZZYMATCH(\"RAT\", \"STAR\") gives FALSE (0.578125); =lvISFUZZYMATCH(\"RAT\", \"STAR\", , , "
    "2) gives TRUE (0.7708333...).";

}  // namespace

extern const MethodSpec kFuzzyLookupMethod = {
    .name = "lvFUZZYLOOKUP", .params = kLookupParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCannotFail,
    .summary = "Finds which items of a list most closely resemble a target item.",
    .registration_row = 17,
    .registered_description = "Finds which items in a list most closely resemble a target item.",
    .help = "Reserved: returns an empty result for any arguments, which it does not read.", .body = lvFUZZYLOOKUP};

extern const MethodSpec kFuzzyVLookupMethod = {
    .name = "lvFUZZYVLOOKUP", .params = kVLookupParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCannotFail,
    .summary = "A fuzzy vertical lookup.",
    .registration_row = 0, .registered_description = "",
    .help = "Reserved: returns an empty result for any arguments, which it does not read.", .body = lvFUZZYVLOOKUP};

extern const MethodSpec kIsFuzzyMatchMethod = {
    .name = "lvISFUZZYMATCH", .params = kMatchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kPositiveInfinity,
    .summary = "Whether two texts are alike enough.",
    .registration_row = 16,
    .registered_description = "Compares two text strings and determines whether they are alike enough to meet a "
                              "minimum fuzzy match score.",
    .help = kMatchHelp, .body = lvISFUZZYMATCH};

extern const MethodSpec kIsFuzzyMatchFunctionMethod = {
    .name = "lvISFUZZYMATCH_Function", .params = kMatchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCallFails, .summary = "lvISFUZZYMATCH without its trap.",
    .registration_row = 0, .registered_description = "",
    .help = "lvISFUZZYMATCH without its trap: the same result, and a failed call where lvISFUZZYMATCH gives positive "
            "infinity.",
    .body = lvISFUZZYMATCH_Function};

extern const MethodSpec kFuzzyCompareMethod = {
    .name = "lvFUZZYCOMPARE", .params = kCompareParams, .result = ResultKind::kValue,
    .failure = FailureResult::kMinusOneInt16,
    .summary = "Compares two texts: their common text or a score.",
    .registration_row = 15,
    .registered_description = "Compares two text strings. Returns the string they have in common, or a fuzzy "
                              "comparison score.",
    .help = kCompareHelp, .body = lvFUZZYCOMPARE};

extern const MethodSpec kFuzzyCompareFunctionMethod = {
    .name = "lvFUZZYCOMPARE_Function", .params = kCompareParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCallFails, .summary = "lvFUZZYCOMPARE without its trap.",
    .registration_row = 0, .registered_description = "",
    .help = "lvFUZZYCOMPARE without its trap: the same result, and a failed call where lvFUZZYCOMPARE gives -1.",
    .body = lvFUZZYCOMPARE_Function};

}  // namespace lorvane
