// lvSEARCH, lvREPLACE, lvCOUNTINCELL and lvGETWORD: the criteria search functions.
//
// Each is a thin forwarder to the criteria search engine: its own arguments go to the
// engine by reference, so the engine's defaults land in them, and the engine's remaining
// arguments get fixed values. Which of its parameters stands for which of the engine's
// arguments is found by name (CriteriaBindingOf), and the defaults shown for them are the
// engine's own (kCriteriaArgumentRules).
#include <initializer_list>
#include <span>
#include <utility>

#include "component/held_row_value.h"
#include "component/method_table.h"
#include "search/criteria_search.h"
#include "search/get_word.h"
#include "search/search_help.h"

namespace lorvane {

namespace {

// What an omitted argument that goes to the engine becomes, from the engine's table.
constexpr DefaultValue EngineDefault(CriteriaArgument argument) {
  const CriteriaArgumentRule& rule = CriteriaRuleOf(argument);
  if (rule.take == CriteriaTake::kBoolean) return DefaultValue::Boolean(rule.default_number != 0);
  if (rule.take == CriteriaTake::kNumber) return DefaultValue::Number(rule.default_number);
  throw "only the switches and numbers have one default value";
}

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
constexpr ParamSpec kStringToSearchParam = {
    .name = "string_to_search", .kind = ParamKind::kText, .description = kTextToSearch};
constexpr ParamSpec kFindTextParam = {.name = "find_text", .kind = ParamKind::kText, .description = kFindCriterion};
constexpr ParamSpec kCaseSensitiveParam = {.name = "case_sensitive",
                                      .kind = ParamKind::kBoolean,
                                      .optional = true,
                                      .description = kCaseSwitch,
                                      .default_value = EngineDefault(kCaseSensitive)};
constexpr ParamSpec kFindBeforeTextParam = {.name = "find_before_text",
                                       .kind = ParamKind::kText,
                                       .optional = true,
                                       .description = kMustFollow,
                                       .default_text = "none"};
constexpr ParamSpec kFindNotBeforeTextParam = {.name = "find_not_before_text",
                                          .kind = ParamKind::kText,
                                          .optional = true,
                                          .description = kMustNotFollow,
                                          .default_text = "none"};
constexpr ParamSpec kSearchFromRightParam = {.name = "search_from_right",
                                        .kind = ParamKind::kBoolean,
                                        .optional = true,
                                        .description = kFromRight,
                                        .default_value = EngineDefault(kSearchFromRight)};

constexpr ParamSpec kSearchParams[] = {
    kStringToSearchParam,
    kFindTextParam,
    kCaseSensitiveParam,
    {.name = "return_type",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description =
         "The kind of result: 1 position, 2 position from the other end, 3 the found text, 4 its length, 5 the text "
         "before, 6 the text after, 7 before and found, 8 found and after, 9 the count, 10 the count of non-empty "
         "pieces, 11 to 14 and 16 to 20 lists, 15 the total length, 21 TRUE, 99 the pattern.",
     .default_value = EngineDefault(lorvane::kReturnType)},
    kFindBeforeTextParam,
    kFindNotBeforeTextParam,
    {.name = "return_position_offset",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Moves the start of every found region by this many characters (negative: to the left).",
     .default_value = EngineDefault(kReturnPositionOffset)},
    {.name = "return_length_offset",
     .kind = ParamKind::kWholeNumber,
     .optional = true,
     .description = "Lengthens every found region at its right end by this many characters.",
     .default_value = EngineDefault(kReturnLengthOffset)},
    kSearchFromRightParam,
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when nothing is found or the arguments cannot be used.",
     .default_text = "\"#VALUE!\" (FALSE for return type 21)"},
};

constexpr ParamSpec kReplaceParams[] = {
    kStringToSearchParam,
    kFindTextParam,
    {.name = "replace_text",
     .kind = ParamKind::kText,
     .description =
         "The replacement; $& stands for the found text, $1 to $99 for its groups, $$ for a $. An empty cell deletes."},
    kCaseSensitiveParam,
    {.name = "replace_all",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "TRUE replaces every occurrence; FALSE or any number other than -1 only the first.",
     .default_text = "the first only"},
    kFindBeforeTextParam,
    kFindNotBeforeTextParam,
    kSearchFromRightParam,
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
    kFindTextParam,
    kCaseSensitiveParam,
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
     .default_value = EngineDefault(kCaseSensitive)},
    {.name = "search_from_right",
     .kind = ParamKind::kBoolean,
     .optional = true,
     .description =
         "TRUE counts the words from the right end; a separator of several characters is then written in reverse.",
     .default_value = EngineDefault(kSearchFromRight)},
    {.name = "not_found_return",
     .kind = ParamKind::kAny,
     .optional = true,
     .description = "The result when there is no such word or the arguments cannot be used.",
     .default_value = DefaultValue::Text(u"#VALUE!")},
};

// The index of the parameter named `name`; a compile-time error where there is none.
template <std::size_t N>
constexpr int ParamIndex(const ParamSpec (&params)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (params[i].name == name) return static_cast<int>(i);
  throw "no parameter of that name";
}

// A function's engine arguments: each the parameter of the engine argument's own name,
// unless `own` gives it another source (a parameter of another name, or a value of the
// function's); an engine argument without either is omitted.
template <std::size_t N>
constexpr CriteriaBinding CriteriaBindingOf(const ParamSpec (&params)[N],
                                            std::initializer_list<std::pair<CriteriaArgument, CriteriaSource>> own = {}) {
  CriteriaBinding binding;
  for (const CriteriaArgumentRule& rule : kCriteriaArgumentRules) {
    CriteriaSource& source = binding[rule.argument];
    for (std::size_t i = 0; i < N; ++i)
      if (params[i].name == rule.name) source = CriteriaSource::Parameter(static_cast<int>(i));
    for (const auto& [argument, given] : own)
      if (argument == rule.argument) source = given;
  }
  return binding;
}

constexpr CriteriaBinding kSearchBinding = CriteriaBindingOf(kSearchParams);
// replace_all stands in the place of return_type.
constexpr CriteriaBinding kReplaceBinding =
    CriteriaBindingOf(kReplaceParams, {{kReturnType, CriteriaSource::Parameter(ParamIndex(kReplaceParams, "replace_all"))}});
// The count (return type 9) of the cell, 0 when there is none.
constexpr CriteriaBinding kCountBinding = CriteriaBindingOf(
    kCountParams, {{kStringToSearch, CriteriaSource::Parameter(ParamIndex(kCountParams, "cell_reference"))},
                   {kReturnType, CriteriaSource::Fixed(9)},
                   {kNotFoundReturn, CriteriaSource::Fixed(0)}});

// Whether every parameter of a function is the source of one of the engine's arguments:
// a parameter whose name matches none would silently leave the engine's argument omitted.
template <std::size_t N>
constexpr bool BindsEveryParameter(const CriteriaBinding& binding, const ParamSpec (&)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    bool bound = false;
    for (const CriteriaSource& source : binding) bound = bound || source.parameter == static_cast<int>(i);
    if (!bound) return false;
  }
  return true;
}
static_assert(BindsEveryParameter(kSearchBinding, kSearchParams));
static_assert(BindsEveryParameter(kReplaceBinding, kReplaceParams));
static_assert(BindsEveryParameter(kCountBinding, kCountParams));

}  // namespace

// lvGETWORD's binding, written with its parameters' places, is the one that its
// parameters' names give.
static_assert(kGetWordBinding ==
              CriteriaBindingOf(kGetWordParams,
                                {{kFindText, CriteriaSource::Parameter(ParamIndex(kGetWordParams, "word_separator"))},
                                 {kReturnType, CriteriaSource::Fixed(18)},
                                 {kNotFoundReturn, CriteriaSource::Omitted()}}));
static_assert(kGetWordParams[kNthWord].name == "nth_word" && kGetWordParams[kWordSeparator].name == "word_separator" &&
              kGetWordParams[kGetWordNotFoundReturn].name == "not_found_return");

namespace {

// The general call of a function bound by kBinding. lvSEARCH and lvREPLACE pass their
// own not_found_return, which their trap gives on a failure, so they take the engine's
// failure as it is; lvCOUNTINCELL gives the engine's not_found_return (0) itself.
template <const CriteriaBinding& kBinding, bool kEngineTraps>
Outcome<WorksheetValue> GeneralCriteriaCall(Arguments args) {
  const BoundCriteriaArguments<kBinding> engine(args);
  if constexpr (kEngineTraps) return CriteriaSearch(engine.arguments());
  return CriteriaSearchUntrapped(engine.arguments());
}

Outcome<WorksheetValue> lvSEARCH(FunctionContext&, Arguments args) {
  return GeneralCriteriaCall<kSearchBinding, false>(args);
}
Outcome<WorksheetValue> lvREPLACE(FunctionContext&, Arguments args) {
  return GeneralCriteriaCall<kReplaceBinding, false>(args);
}
Outcome<WorksheetValue> lvCOUNTINCELL(FunctionContext&, Arguments args) {
  return GeneralCriteriaCall<kCountBinding, true>(args);
}

// The three over a column of cells in string_to_search, or in find_text with
// string_to_search fixed (does a fixed text hold each cell), the engine's steps for the
// other arguments taken once (CriteriaColumn).
template <const CriteriaBinding& kBinding, bool kEngineTraps>
class CriteriaColumnBody final : public ColumnBodyWithArguments {
 public:
  static constexpr int kFindParameter = kBinding[kFindText].parameter;

  CriteriaColumnBody(std::span<const WorksheetValue> fixed, bool cells_are_find_texts)
      : ColumnBodyWithArguments(fixed), engine_(params_), cells_are_find_texts_(cells_are_find_texts) {
    if (!cells_are_find_texts_) return;
    general_.assign(fixed.begin(), fixed.end());
    // A text in the cell's place while the other arguments are taken; each cell's find
    // text then replaces it.
    params_[static_cast<std::size_t>(kFindParameter)] = WorksheetValue::Text(std::u16string());
  }
  bool Prepare() { return column_.Prepare(engine_.arguments()) && (!cells_are_find_texts_ || column_.TakeSourceText()); }
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override {
    if (!cells_are_find_texts_) return Search(cell);
    // A cell whose conversion fails takes the general way, which fails at it.
    if (!column_.RebindFindText(cell)) {
      std::vector<WorksheetValue> args = general_;
      args[static_cast<std::size_t>(kFindParameter)] = cell;
      return GeneralCriteriaCall<kBinding, kEngineTraps>(args);
    }
    return Search(column_.source());
  }
  // A find text, a replacement, a number or a switch that changes row by row is taken as
  // it comes; the general way of a failing cell then gets it too.
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (!Take(parameter, value)) return false;
    if (cells_are_find_texts_) HoldRowValue(general_[parameter], value);
    return true;
  }

 private:
  bool Take(std::size_t parameter, const WorksheetValue& value) {
    const int place = static_cast<int>(parameter);
    if (place == kFindParameter) return !cells_are_find_texts_ && column_.RebindFindText(value);
    if (place == kBinding[kReplaceText].parameter) return column_.RebindReplaceText(value);
    const CriteriaArgument argument = CriteriaArgumentOf(kBinding, parameter);
    return argument != kCriteriaArgumentCount && column_.RebindArgument(argument, value);
  }
  Outcome<WorksheetValue> Search(const WorksheetValue& text) {
    if constexpr (kEngineTraps) return column_.Search(text);
    return column_.SearchUntrapped(text);
  }

  BoundCriteriaArguments<kBinding> engine_;
  CriteriaColumn column_;
  const bool cells_are_find_texts_;
  std::vector<WorksheetValue> general_;  // the fixed arguments as given, for the general way
};

// The cells in string_to_search (the criteria make the pattern) or in find_text.
template <const CriteriaBinding& kBinding, bool kEngineTraps>
std::unique_ptr<ColumnBody> PrepareCriteriaColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  using Body = CriteriaColumnBody<kBinding, kEngineTraps>;
  const bool find_texts = static_cast<int>(varying) == Body::kFindParameter;
  if (!find_texts && static_cast<int>(varying) != kBinding[kStringToSearch].parameter) return nullptr;
  auto body = std::make_unique<Body>(fixed, find_texts);
  if (!body->Prepare()) return nullptr;
  return body;
}

template <const CriteriaBinding& kBinding, bool kEngineTraps>
constexpr ColumnPreparer kCriteriaColumn = PrepareCriteriaColumn<kBinding, kEngineTraps>;

Outcome<WorksheetValue> lvGETWORD(FunctionContext&, Arguments args) { return GetWord(args); }

}  // namespace

extern const MethodSpec kSearchMethod = {
    .name = "lvSEARCH", .params = kSearchParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = ParamIndex(kSearchParams, "not_found_return"),
    .summary = "Finds text by criteria and returns one of 21 kinds of result.",
    .registration_row = 1, .registered_description = "Extremely versatile and flexible text search.",
    .help = search_help::kSearch, .body = lvSEARCH,
    .prepare_column = kCriteriaColumn<kSearchBinding, false>};

extern const MethodSpec kReplaceMethod = {
    .name = "lvREPLACE", .params = kReplaceParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = ParamIndex(kReplaceParams, "not_found_return"),
    .summary = "Replaces text found by criteria.",
    .registration_row = 2, .registered_description = "Extremely versatile and flexible text replacement.",
    .help = search_help::kReplace, .body = lvREPLACE,
    .prepare_column = kCriteriaColumn<kReplaceBinding, false>};

extern const MethodSpec kCountInCellMethod = {
    .name = "lvCOUNTINCELL", .params = kCountParams, .result = ResultKind::kValue, .failure = FailureResult::kValueText,
    .summary = "Counts the occurrences of a criterion in a cell or text.",
    .registration_row = 3,
    .registered_description = "Counts the occurrences of a given string in a worksheet cell, or within in any "
                              "text string, allowing versatile and flexible criteria.",
    .help = search_help::kCountInCell, .body = lvCOUNTINCELL,
    .prepare_column = kCriteriaColumn<kCountBinding, true>};

extern const MethodSpec kGetWordMethod = {
    .name = "lvGETWORD", .params = kGetWordParams, .result = ResultKind::kValue,
    .failure = FailureResult::kNotFoundReturn, .not_found_return_index = kGetWordNotFoundReturn,
    .summary = "Returns the nth word of a text.",
    .registration_row = 4,
    .registered_description = "Returns the nth word in a string, with allowing versatile and flexible criteria "
                              "for word separators.",
    .help = search_help::kGetWord, .body = lvGETWORD,
    .prepare_column = PrepareGetWordColumn};

}  // namespace lorvane
