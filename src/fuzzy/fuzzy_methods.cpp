// The fuzzy comparison functions.
#include <vector>

#include "component/held_row_value.h"
#include "component/method_table.h"
#include "component/values/comparisons.h"
#include "component/values/conversions.h"
#include "fuzzy/fuzzy_compare.h"
#include "fuzzy/table_memory.h"
#include "fuzzy/fuzzy_lookup_functions.h"
#include "fuzzy/lookup_table_cache.h"

namespace lorvane {

namespace {

constexpr double kDefaultStrength = 0.75;

// Parameter positions of lvFUZZYCOMPARE(_Function) and lvISFUZZYMATCH(_Function).
enum CompareParam : std::size_t { kCompare1, kCompare2, kReturnType, kCompareCase, kCompareOutOfOrder, kCompareStrength };
enum MatchParam : std::size_t { kMatch1, kMatch2, kMatchCase, kMinStrength, kMinStrengthType, kMatchOutOfOrder, kMatchStrength };


template <class T, class Convert>
Outcome<T> Optional(const WorksheetValue& value, T when_missing, Convert convert) {
  if (value.is_missing()) return when_missing;
  return convert(value);
}

// ToText of a value, without a copy when it is a Text already or a cell holding one (a
// column of comparisons converts two texts per row); `converted` holds any other's text.
Outcome<std::u16string_view> TextOf(const WorksheetValue& value, std::u16string& converted) {
  if (const std::u16string* text = TextInPlace(value)) return std::u16string_view(*text);
  LV_ASSIGN(converted, ToText(value));
  return std::u16string_view(converted);
}

// The return type and the options of a comparison, read from its arguments in order.
struct CompareSettings {
  int32_t return_type = 1;
  fuzzy::CompareOptions options;
};
Outcome<CompareSettings> ReadCompareSettings(const WorksheetValue& return_type, const WorksheetValue& case_sensitive,
                                             const WorksheetValue& out_of_order, const WorksheetValue& strength) {
  // Defaults stay in working values; the arguments are left as they came.
  CompareSettings settings;
  LV_ASSIGN(settings.return_type, Optional<int32_t>(return_type, 1, ToWholeNumber));
  LV_ASSIGN(settings.options.case_sensitive, Optional<bool>(case_sensitive, true, ToBoolean));
  LV_ASSIGN(settings.options.out_of_order, Optional<bool>(out_of_order, true, ToBoolean));
  LV_ASSIGN(const double weight, Optional<double>(strength, kDefaultStrength, ToNumber));
  settings.options.strength = weight > 1 ? 1 : weight;
  settings.options.keep_common = settings.return_type == 1;
  return settings;
}

Outcome<WorksheetValue> Compare(FunctionContext& self, const CompareSettings& settings, std::u16string_view text_1,
                                std::u16string_view text_2) {
  LV_ASSIGN(fuzzy::Comparison comparison, fuzzy::CompareTexts(self, text_1, text_2, settings.options));
  switch (settings.return_type) {
    case 1: return WorksheetValue::Text(std::move(comparison.common));
    case 2: return WorksheetValue::Int32(comparison.common_length);
    case 3: return WorksheetValue::Number(comparison.score_long);
    case 4: return WorksheetValue::Number(comparison.score_short);
    case 5: return WorksheetValue::Number(comparison.score_mean);
    default: return WorksheetValue::Empty();
  }
}

Outcome<WorksheetValue> lvFUZZYCOMPARE_Function(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const CompareSettings settings, ReadCompareSettings(args[kReturnType], args[kCompareCase],
                                                                args[kCompareOutOfOrder], args[kCompareStrength]));
  std::u16string converted_1, converted_2;
  LV_ASSIGN(const std::u16string_view text_1, TextOf(args[kCompare1], converted_1));
  LV_ASSIGN(const std::u16string_view text_2, TextOf(args[kCompare2], converted_2));
  return Compare(self, settings, text_1, text_2);
}

// lvISFUZZYMATCH's comparison: the score type as lvFUZZYCOMPARE's return type, and its
// options. Writes min_strength's default back first.
Outcome<CompareSettings> ReadMatchSettings(Arguments args) {
  if (args[kMinStrength].is_missing()) args[kMinStrength] = WorksheetValue::Number(kDefaultMinFuzzyScore);
  // Score types 1, 2 and 3 are return types 3, 4 and 5 of lvFUZZYCOMPARE; any other
  // value picks whatever return type the sum gives.
  int32_t return_type = 3;
  if (!args[kMinStrengthType].is_missing()) {
    LV_ASSIGN(const double type, ToNumber(args[kMinStrengthType]));
    LV_ASSIGN(return_type, RoundToWholeNumber(type + 2));
  }
  return ReadCompareSettings(WorksheetValue::Number(return_type), args[kMatchCase], args[kMatchOutOfOrder],
                             args[kMatchStrength]);
}

Outcome<WorksheetValue> Match(FunctionContext& self, const CompareSettings& settings, std::u16string_view text_1,
                              std::u16string_view text_2, const WorksheetValue& min_strength) {
  LV_ASSIGN(const WorksheetValue score, Compare(self, settings, text_1, text_2));
  LV_ASSIGN(const std::partial_ordering order, CompareValues(score, min_strength));
  return WorksheetValue::Boolean(order == std::partial_ordering::greater || order == std::partial_ordering::equivalent);
}

Outcome<WorksheetValue> lvISFUZZYMATCH_Function(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const CompareSettings settings, ReadMatchSettings(args));
  std::u16string converted_1, converted_2;
  LV_ASSIGN(const std::u16string_view text_1, TextOf(args[kMatch1], converted_1));
  LV_ASSIGN(const std::u16string_view text_2, TextOf(args[kMatch2], converted_2));
  return Match(self, settings, text_1, text_2, args[kMinStrength]);
}

// A comparison or a match over a column of cells in one of the two texts: the settings
// and the other text read once. Either conversion failing takes the general way.
template <bool kMatch>
class CompareColumn final : public ColumnBodyWithArguments {
 public:
  CompareColumn(std::span<const WorksheetValue> fixed, std::size_t varying)
      : ColumnBodyWithArguments(fixed), varying_(varying) {}
  bool Prepare() {
    Outcome<CompareSettings> settings =
        kMatch ? ReadMatchSettings(params_)
               : ReadCompareSettings(params_[kReturnType], params_[kCompareCase], params_[kCompareOutOfOrder],
                                     params_[kCompareStrength]);
    if (!settings.ok()) return false;
    settings_ = settings.value();
    Outcome<std::u16string_view> other = TextOf(params_[1 - varying_], other_storage_);
    if (!other.ok()) return false;
    other_ = other.value();
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    LV_ASSIGN(const std::u16string_view text, TextOf(cell, cell_storage_));
    const std::u16string_view text_1 = varying_ == 0 ? text : other_, text_2 = varying_ == 0 ? other_ : text;
    if constexpr (kMatch) return Match(self, settings_, text_1, text_2, params_[kMinStrength]);
    return Compare(self, settings_, text_1, text_2);
  }
  // The other text of a row whose texts both vary (lvISFUZZYMATCH([name], [other])): the
  // settings do not depend on it, so only its conversion is done again. One that does not
  // convert leaves the general way to fail.
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (parameter != 1 - varying_ || value.is_missing()) return false;
    HoldRowValue(params_[parameter], value);
    Outcome<std::u16string_view> other = TextOf(params_[parameter], other_storage_);
    if (!other.ok()) return false;
    other_ = other.value();
    return true;
  }

 private:
  const std::size_t varying_;
  CompareSettings settings_;
  std::u16string other_storage_, cell_storage_;
  std::u16string_view other_;  // into params_ or other_storage_
};

template <bool kMatch>
std::unique_ptr<ColumnBody> PrepareCompareColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  if (varying > 1) return nullptr;
  auto body = std::make_unique<CompareColumn<kMatch>>(fixed, varying);
  if (!body->Prepare()) return nullptr;
  return body;
}

// The worksheet functions run their working twins inside their own traps, which the
// dispatch applies around these bodies.
Outcome<WorksheetValue> lvFUZZYCOMPARE(FunctionContext& self, Arguments args) {
  return lvFUZZYCOMPARE_Function(self, args);
}

Outcome<WorksheetValue> lvISFUZZYMATCH(FunctionContext& self, Arguments args) {
  return lvISFUZZYMATCH_Function(self, args);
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
    {.name = "find_text",
     .kind = ParamKind::kText,
     .description = "The text to look for (its text, as lvFUZZYCOMPARE reads it).",
     .plain_text = true},
    {.name = "lookup_range",
     .kind = ParamKind::kRange,
     .description = "The list to look in: a range or array, read row by row, or a single value."},
    {.name = "return_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "1 the matching item itself, 2 its position in the list (from 1), 3 its score.",
     .default_value = DefaultValue::Number(1)},
    {.name = "return_index",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Which match: 1 the best, 2 the second best, and so on.",
     .default_value = DefaultValue::Number(1)},
};
constexpr ParamSpec kVLookupParams[] = {
    {.name = "lookup_value",
     .kind = ParamKind::kText,
     .description = "The value to look for (its text, as lvFUZZYCOMPARE reads it)."},
    {.name = "table_array", .kind = ParamKind::kRange, .description = "The table to look in: a range or array of rows."},
    {.name = "col_index_num",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "The column of the table whose cell is returned, from 1.",
     .default_text = "col_lookup_num"},
    {.name = "col_lookup_num",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "The column of the table that holds the keys to compare, from 1.",
     .default_value = DefaultValue::Number(1)},
    {.name = "min_fuzzy_match_score",
     .kind = ParamKind::kNumber,
     .optional = true,
     .description = "The lowest score that counts as a match.",
     .default_value = DefaultValue::Number(kDefaultMinFuzzyScore)},
    {.name = "return_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "1 the cell in column col_index_num of the best row, 2 the row's number in the table (from 1), "
                    "3 its score.",
     .default_value = DefaultValue::Number(1)},
};
constexpr ParamSpec kMatchParams[] = {
    kFirstText,
    kSecondText,
    kCaseSensitive,
    {.name = "min_match_strength",
     .kind = ParamKind::kNumber,
     .optional = true,
     .description = "The score that the texts must reach.",
     .default_value = DefaultValue::Number(kDefaultMinFuzzyScore)},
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
  "of freezing the spreadsheet. Comparisons on several threads at once (a column computed in parallel) take " \
  "their tables beyond the first 1 MiB of each from pools of 762 MiB together (six up to 64 MiB, two larger "  \
  "ones at once), so that memory stays bounded however many threads compare long texts."
static_assert(fuzzy::SearchLimits::kDefaultStepBudget == 200'000'000 &&
                  fuzzy::SearchLimits::kDefaultTableBytes == std::size_t{256} << 20 &&
                  fuzzy::TablePool::kPooledBytes == std::size_t{762} << 20 &&
                  fuzzy::TablePool::kMediumBytes == std::size_t{64} << 20 &&
                  fuzzy::TablePool::kUnpooledBytes == std::size_t{1} << 20,
              "the limits in the help text");
static_assert(fuzzy::LookupTableCache::kMaxBytes == std::size_t{64} << 20, "the kept lists in the help text");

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

// The reach of one lookup: what its comparisons and bounds may take together.
#define LV_FUZZY_LOOKUP_LIMITS_TEXT                                                                               \
  "Limits: all the comparisons of one call together may take 200,000,000 counted steps of the search (one to "   \
  "three seconds of work), the cheap bounds that spare most comparisons counted too, and each comparison 256 "   \
  "MiB of tables. A name is looked up among 10,000 names in some tens of microseconds and among 1,000,000 in a " \
  "few milliseconds, once the list is prepared (about a millisecond for 10,000 names); the last few lists "      \
  "looked up (up to 64 MiB together) are kept prepared, so a column of lookups into one range prepares it "      \
  "once. Long texts that all resemble the text looked for can reach the limit (a hundred of 2,000 characters "   \
  "do), and the call then gives #VALUE! instead of freezing the spreadsheet. Comparisons on several threads "   \
  "at once take their tables beyond the first 1 MiB of each from pools of 762 MiB together."

#define LV_FUZZY_LOOKUP_SCORE_TEXT                                                                                \
  "The score of an item is lvFUZZYCOMPARE(text, item, 3, FALSE): relative to the longer text, letter case "       \
  "ignored, out-of-order matches counted with strength 0.75 (the score that lvISFUZZYMATCH compares by default). " \
  "Items are the Text, Number and Boolean cells whose text is not empty (numbers by their text, as in a cell); "   \
  "empty cells, error values and empty texts are skipped. A match needs a score above 0; matches rank by score, "  \
  "highest first, and equal scores go to the earlier item (row by row)."

constexpr const char kLookupHelp[] =
    "Finds the items of a list that most closely resemble a text: the best match, or the second best, and so on.\n\n"
    LV_FUZZY_LOOKUP_SCORE_TEXT
    "\n\nThe list: a range or a two-dimensional array read row by row, a one-dimensional array in order, any other "
    "single value a list of that one item. Positions count every cell from 1, skipped ones included.\n\n"
    "Return types: 1 (the default) the item itself (a number stays a number), 2 its position in the list, 3 its "
    "score; any other whole number gives an empty result without searching. return_index (default 1) picks the "
    "match; when the list has fewer matches the result is the error value #N/A. The defaults of return_type and "
    "return_index are written back into the arguments.\n\n"
    "Failure: a find_text that has no text, a return_type or return_index that is no whole number, a return_index "
    "below 1, or a lookup beyond the limits below gives the text #VALUE!.\n\n" LV_FUZZY_LOOKUP_LIMITS_TEXT
    "\n\nExamples: =lvFUZZYLOOKUP(\"Smith\", {\"Jones\";\"Smyth\";\"SMITH\"}) gives SMITH (score 1); with return_index "
    "2 it gives Smyth (0.8); =lvFUZZYLOOKUP(\"Smith\", {\"Jones\";\"Smyth\";\"SMITH\"}, 2) gives 3.";

constexpr const char kVLookupHelp[] =
    "A fuzzy vertical lookup: finds the row of a table whose key most closely resembles a value, and returns a cell "
    "of that row, its number or its score.\n\n" LV_FUZZY_LOOKUP_SCORE_TEXT
    "\n\nThe table: a range or a two-dimensional array as rows; a one-dimensional array is one row; any other "
    "single value a table of one cell. The keys are the cells of column col_lookup_num (default 1); col_index_num "
    "(default col_lookup_num) is the column returned; both count from 1 and must lie within the table. The best "
    "row is the best match among the keys; when there is none, or its score is below min_fuzzy_match_score "
    "(default 0.666666666666666), the result is the error value #N/A.\n\n"
    "Return types: 1 (the default) the cell in column col_index_num of the best row, as it stands; 2 the row's "
    "number within the table, from 1; 3 its score; any other whole number gives an empty result without "
    "searching. The defaults are written back into the arguments.\n\n"
    "Failure: a lookup_value that has no text, a column that is no whole number or lies outside the table, a "
    "min_fuzzy_match_score that is no number, a return_type that is no whole number, or a lookup beyond the "
    "limits below gives the text #VALUE!.\n\n" LV_FUZZY_LOOKUP_LIMITS_TEXT
    "\n\nExamples: =lvFUZZYVLOOKUP(\"Smith\", {\"Jones\",1;\"Smyth\",2}, 2) gives 2 (Smyth scores 0.8); with "
    "min_fuzzy_match_score 0.9 it gives #N/A.";

}  // namespace

extern const MethodSpec kFuzzyLookupMethod = {
    .name = "lvFUZZYLOOKUP", .params = kLookupParams, .result = ResultKind::kValue,
    .failure = FailureResult::kValueText,
    .summary = "Finds which items of a list most closely resemble a target item.",
    .registration_row = 17,
    .registered_description = "Finds which items in a list most closely resemble a target item.",
    .help = kLookupHelp, .body = lvFUZZYLOOKUP,
    .prepare_column = PrepareFuzzyLookupColumn};

extern const MethodSpec kFuzzyVLookupMethod = {
    .name = "lvFUZZYVLOOKUP", .params = kVLookupParams, .result = ResultKind::kValue,
    .failure = FailureResult::kValueText,
    .summary = "Finds the row of a table whose key most closely resembles a value.",
    .registration_row = 0, .registered_description = "",
    .help = kVLookupHelp, .body = lvFUZZYVLOOKUP,
    .prepare_column = PrepareFuzzyVLookupColumn};

extern const MethodSpec kIsFuzzyMatchMethod = {
    .name = "lvISFUZZYMATCH", .params = kMatchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kPositiveInfinity,
    .summary = "Whether two texts are alike enough.",
    .registration_row = 16,
    .registered_description = "Compares two text strings and determines whether they are alike enough to meet a "
                              "minimum fuzzy match score.",
    .help = kMatchHelp, .body = lvISFUZZYMATCH,
    .prepare_column = PrepareCompareColumn<true>, .call_cell = ColumnPlace{}};

extern const MethodSpec kIsFuzzyMatchFunctionMethod = {
    .name = "lvISFUZZYMATCH_Function", .params = kMatchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCallFails, .summary = "lvISFUZZYMATCH without its trap.",
    .registration_row = 0, .registered_description = "",
    .help = "lvISFUZZYMATCH without its trap: the same result, and a failed call where lvISFUZZYMATCH gives positive "
            "infinity.",
    .body = lvISFUZZYMATCH_Function,
    .prepare_column = PrepareCompareColumn<true>, .call_cell = ColumnPlace{}};

extern const MethodSpec kFuzzyCompareMethod = {
    .name = "lvFUZZYCOMPARE", .params = kCompareParams, .result = ResultKind::kValue,
    .failure = FailureResult::kMinusOneInt16,
    .summary = "Compares two texts: their common text or a score.",
    .registration_row = 15,
    .registered_description = "Compares two text strings. Returns the string they have in common, or a fuzzy "
                              "comparison score.",
    .help = kCompareHelp, .body = lvFUZZYCOMPARE,
    .prepare_column = PrepareCompareColumn<false>, .call_cell = ColumnPlace{}};

extern const MethodSpec kFuzzyCompareFunctionMethod = {
    .name = "lvFUZZYCOMPARE_Function", .params = kCompareParams, .result = ResultKind::kValue,
    .failure = FailureResult::kCallFails, .summary = "lvFUZZYCOMPARE without its trap.",
    .registration_row = 0, .registered_description = "",
    .help = "lvFUZZYCOMPARE without its trap: the same result, and a failed call where lvFUZZYCOMPARE gives -1.",
    .body = lvFUZZYCOMPARE_Function,
    .prepare_column = PrepareCompareColumn<false>, .call_cell = ColumnPlace{}};

}  // namespace lorvane
