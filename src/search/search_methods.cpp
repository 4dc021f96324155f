// lvSEARCH, lvREPLACE, lvCOUNTINCELL and lvGETWORD: the criteria search functions.
//
// Each is a thin forwarder to the criteria search engine: its own arguments go to the
// engine by reference, so the engine's defaults land in them, and the engine's remaining
// arguments get fixed values.
#include <span>

#include "component/method_table.h"
#include "search/criteria_search.h"
#include "search/get_word.h"
#include "search/search_help.h"

namespace lorvane {

namespace {

// Descriptions that several functions share.
constexpr std::string_view kTextToSearch = "The text to search: a text, a number (in its number text) or one cell.";
constexpr std::string_view kFindCriterion =
    "What to find: a criterion in which * is any characters, ? any one character, and . $ + stand for "
    "themselves; brackets, braces, | and groups keep their pattern meaning.";
constexpr std::string_view kCaseSwitch = "TRUE: letter case must match; FALSE ignores it.";
constexpr std::string_view kMustFollow =
    "A criterion for text that must follow the found text directly; it is not part of what is found.";
constexpr std::string_view kMustNotFollow = "A criterion for text that must not follow the found text directly.";
constexpr std::string_view kFromRight =
    "TRUE searches the reversed text: the first occurrence is the rightmost one, and the criteria are "
    "written as the text reads from right to left.";

// The parameters that several functions share.
constexpr ParamSpec kStringToSearch = {
    .name = "string_to_search", .kind = ParamKind::kText, .description = kTextToSearch};
constexpr ParamSpec kFindText = {.name = "find_text", .kind = ParamKind::kText, .description = kFindCriterion};
constexpr ParamSpec kCaseSensitive = {.name = "case_sensitive",
                                      .kind = ParamKind::kBoolean,
                                      .optional = true,
                                      .description = kCaseSwitch,
                                      .default_value = DefaultValue::Boolean(true)};
constexpr ParamSpec kFindBeforeText = {.name = "find_before_text",
                                       .kind = ParamKind::kText,
                                       .optional = true,
                                       .description = kMustFollow,
                                       .default_text = "none"};
constexpr ParamSpec kFindNotBeforeText = {.name = "find_not_before_text",
                                          .kind = ParamKind::kText,
                                          .optional = true,
                                          .description = kMustNotFollow,
                                          .default_text = "none"};
constexpr ParamSpec kSearchFromRight = {.name = "search_from_right",
                                        .kind = ParamKind::kBoolean,
                                        .optional = true,
                                        .description = kFromRight,
                                        .default_value = DefaultValue::Boolean(false)};

constexpr ParamSpec kSearchParams[] = {
    kStringToSearch,
    kFindText,
    kCaseSensitive,
    {.name = "return_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description =
         "The kind of result: 1 position, 2 position from the other end, 3 the found text, 4 its length, 5 the text "
         "before, 6 the text after, 7 before and found, 8 found and after, 9 the count, 10 the count of non-empty "
         "pieces, 11 to 14 and 16 to 20 lists, 15 the total length, 21 TRUE, 99 the pattern.",
     .default_value = DefaultValue::Number(1)},
    kFindBeforeText,
    kFindNotBeforeText,
    {.name = "return_position_offset",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Moves the start of every found region by this many characters (negative: to the left).",
     .default_value = DefaultValue::Number(0)},
    {.name = "return_length_offset",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Lengthens every found region at its right end by this many characters.",
     .default_value = DefaultValue::Number(0)},
    kSearchFromRight,
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when nothing is found or the arguments cannot be used.",
     .default_text = "\"#VALUE!\" (FALSE for return type 21)"},
};

constexpr ParamSpec kReplaceParams[] = {
    kStringToSearch,
    kFindText,
    {.name = "replace_text",
     .kind = ParamKind::kText,
     .description =
         "The replacement; $& stands for the found text, $1 to $99 for its groups, $$ for a $. An empty cell deletes."},
    kCaseSensitive,
    {.name = "replace_all",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "TRUE replaces every occurrence; FALSE or any number other than -1 only the first.",
     .default_text = "the first only"},
    kFindBeforeText,
    kFindNotBeforeText,
    kSearchFromRight,
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when nothing is found or the arguments cannot be used.",
     .default_value = DefaultValue::Text(u"#VALUE!")},
};

constexpr ParamSpec kCountParams[] = {
    {.name = "cell_reference",
     .kind = ParamKind::kText,
     .description = "The cell or text to count in; a number counts in its number text."},
    kFindText,
    kCaseSensitive,
};

constexpr ParamSpec kGetWordParams[] = {
    {.name = "string_to_search",
     .kind = ParamKind::kText,
     .description = "The text: a text, a number (in its number text) or one cell."},
    {.name = "nth_word",
     .kind = ParamKind::kWholeNumber,
     .description = "Which word, counted from 1 (rounded to a whole number)."},
    {.name = "word_separator",
     .kind = ParamKind::kText,
     .optional = true,
     .description = "The separator: a criterion as in lvSEARCH; words are the non-empty pieces between separators.",
     .default_text = "a run of spaces or a run of tabs"},
    {.name = "case_sensitive",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description = "TRUE: the letter case of the separator must match; FALSE ignores it.",
     .default_value = DefaultValue::Boolean(true)},
    {.name = "search_from_right",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description =
         "TRUE counts the words from the right end; a separator of several characters is then written in reverse.",
     .default_value = DefaultValue::Boolean(false)},
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when there is no such word or the arguments cannot be used.",
     .default_value = DefaultValue::Text(u"#VALUE!")},
};

// Each function's arguments as the engine's: its own by reference, the engine's others
// held here with the fixed values the function gives them.
struct SearchEngineArguments {
  WorksheetValue replace_text = WorksheetValue::Missing();  // search mode
  CriteriaArguments Of(Arguments args) {
    return {&args[0], &args[1], &replace_text, &args[2], &args[3], &args[4],
            &args[5], &args[6], &args[7],      &args[8], &args[9]};
  }
};

struct ReplaceEngineArguments {
  // replace_all stands in the place of return_type.
  WorksheetValue position_offset = WorksheetValue::Missing(), length_offset = WorksheetValue::Missing();
  CriteriaArguments Of(Arguments args) {
    return {&args[0], &args[1],         &args[2],       &args[3], &args[4], &args[5],
            &args[6], &position_offset, &length_offset, &args[7], &args[8]};
  }
};

struct CountEngineArguments {
  WorksheetValue replace_text = WorksheetValue::Missing(), return_type = WorksheetValue::Number(9);
  WorksheetValue find_before_text = WorksheetValue::Missing(), find_not_before_text = WorksheetValue::Missing();
  WorksheetValue position_offset = WorksheetValue::Missing(), length_offset = WorksheetValue::Missing();
  WorksheetValue search_from_right = WorksheetValue::Missing(), not_found_return = WorksheetValue::Number(0);
  CriteriaArguments Of(Arguments args) {
    return {&args[0],          &args[1],           &replace_text,   &args[2],
            &return_type,      &find_before_text,  &find_not_before_text,
            &position_offset,  &length_offset,     &search_from_right, &not_found_return};
  }
};

// lvSEARCH and lvREPLACE pass their own not_found_return, which their trap gives on a
// failure, so they take the engine's failure as it is; lvCOUNTINCELL gives the engine's
// not_found_return (0) itself.
Outcome<WorksheetValue> lvSEARCH(FunctionContext&, Arguments args) {
  SearchEngineArguments engine;
  return CriteriaSearchUntrapped(engine.Of(args));
}

Outcome<WorksheetValue> lvREPLACE(FunctionContext&, Arguments args) {
  ReplaceEngineArguments engine;
  return CriteriaSearchUntrapped(engine.Of(args));
}

Outcome<WorksheetValue> lvCOUNTINCELL(FunctionContext&, Arguments args) {
  CountEngineArguments engine;
  return CriteriaSearch(engine.Of(args));
}

// The three over a column of cells in string_to_search, the engine's steps for the other
// arguments taken once (CriteriaColumn).
template <class EngineArguments, bool kEngineTraps>
class CriteriaColumnBody final : public ColumnBodyWithArguments {
 public:
  explicit CriteriaColumnBody(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() { return column_.Prepare(engine_.Of(params_)); }
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override {
    if constexpr (kEngineTraps) return column_.Search(cell);
    return column_.SearchUntrapped(cell);
  }

 private:
  EngineArguments engine_;
  CriteriaColumn column_;
};

// Only string_to_search varies: the criteria make the pattern.
template <class EngineArguments, bool kEngineTraps>
constexpr ColumnPreparer kCriteriaColumn = PrepareColumnOf<CriteriaColumnBody<EngineArguments, kEngineTraps>, 0>;

Outcome<WorksheetValue> lvGETWORD(FunctionContext&, Arguments args) { return GetWord(args); }

}  // namespace

extern const MethodSpec kSearchMethod = {
    .name = "lvSEARCH", .params = kSearchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = 9,
    .summary = "Finds text by criteria and returns one of 21 kinds of result.",
    .registration_row = 1, .registered_description = "Extremely versatile and flexible text search.",
    .help = search_help::kSearch, .body = lvSEARCH,
    .prepare_column = kCriteriaColumn<SearchEngineArguments, false>};

extern const MethodSpec kReplaceMethod = {
    .name = "lvREPLACE", .params = kReplaceParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = 8,
    .summary = "Replaces text found by criteria.",
    .registration_row = 2, .registered_description = "Extremely versatile and flexible text replacement.",
    .help = search_help::kReplace, .body = lvREPLACE,
    .prepare_column = kCriteriaColumn<ReplaceEngineArguments, false>};

extern const MethodSpec kCountInCellMethod = {
    .name = "lvCOUNTINCELL", .params = kCountParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "Counts the occurrences of a criterion in a cell or text.",
    .registration_row = 3,
    .registered_description = "Counts the occurrences of a given string in a worksheet cell, or within in any "
                              "text string, allowing versatile and flexible criteria.",
    .help = search_help::kCountInCell, .body = lvCOUNTINCELL,
    .prepare_column = kCriteriaColumn<CountEngineArguments, true>};

extern const MethodSpec kGetWordMethod = {
    .name = "lvGETWORD", .params = kGetWordParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = 5,
    .summary = "Returns the nth word of a text.",
    .registration_row = 4,
    .registered_description = "Returns the nth word in a string, with allowing versatile and flexible criteria "
                              "for word separators.",
    .help = search_help::kGetWord, .body = lvGETWORD,
    .prepare_column = PrepareGetWordColumn};

}  // namespace lorvane
