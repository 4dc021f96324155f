// CriteriaSearch: the criteria search engine behind lvSEARCH, lvREPLACE, lvCOUNTINCELL,
// lvGETWORD and lvCONCATULA.
//
// One call takes a text and a set of criteria, turns the criteria into a pattern, finds
// the occurrences and then, by its arguments:
//   - pattern mode (return_type 99): gives the pattern, without searching;
//   - replace mode (replace_text given): replaces the first occurrence, or every one when
//     return_type is TRUE or rounds to -1, and gives the changed text;
//   - search mode: gives one of 21 kinds of result (see criteria_results.h).
// With search_from_right the search runs on the reversed text.
//
// The arguments are the caller's, by reference: every default and conversion lands in
// them, in a fixed order, and stays there even when a later step fails.
//
//   std::array<WorksheetValue, kCriteriaArgumentCount> values;
//   values.fill(WorksheetValue::Missing());
//   values[kStringToSearch] = TextValue(u"one two three");
//   values[kFindText] = TextValue(u" ");
//   CriteriaArguments args;
//   for (std::size_t i = 0; i < args.size(); ++i) args[i] = &values[i];
//   WorksheetValue position = CriteriaSearch(args);   // the Number 4; values now hold
//                                                     // the defaults (TRUE, 1, "", ...)
//
// The engine never fails: no occurrence, and any failure inside it (a text argument that
// is an array, a pattern the service rejects), give the current not_found_return.
//
// The searches of one thread share their compiled patterns (whose match data a search
// fills) and the cache of criteria, so a search must not start another from inside
// ForEachOccurrence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/compiled_regex.h"
#include "platform/regex_service.h"
#include "search/criteria_regex.h"

namespace lorvane {

enum CriteriaArgument : std::size_t {
  kStringToSearch,
  kFindText,
  kReplaceText,
  kCaseSensitive,
  kReturnType,
  kFindBeforeText,
  kFindNotBeforeText,
  kReturnPositionOffset,
  kReturnLengthOffset,
  kSearchFromRight,
  kNotFoundReturn,
  kCriteriaArgumentCount,
};

// The engine's eleven arguments, each the caller's own value.
using CriteriaArguments = std::array<WorksheetValue*, kCriteriaArgumentCount>;

// How the engine takes one of its arguments.
enum class CriteriaTake : uint8_t {
  kBoolean,         // omitted: the default Boolean; read as a Boolean once the texts are
  kNumber,          // omitted: the default Number; read as a number where it is used
  kContextText,     // omitted: the empty text; given: its text
  kNotFoundReturn,  // omitted: "#VALUE!", or FALSE when return_type reads as 21
  kReplaceText,     // given: its text, and the call replaces instead of searching
  kText,            // its text
};

// One of the engine's arguments: its name, how it is taken and what an omitted one
// becomes (a kBoolean's 0 or 1, a kNumber's number).
struct CriteriaArgumentRule {
  CriteriaArgument argument;
  std::string_view name;
  CriteriaTake take;
  double default_number = 0;
};

// The one table of the engine's arguments, in the order in which the engine takes them:
// every default and conversion is written back into the caller's argument in this
// order, and what is written stays when a later one fails. The single call and the
// column take them by this table alike, and the method table shows these defaults.
inline constexpr CriteriaArgumentRule kCriteriaArgumentRules[] = {
    {kCaseSensitive, "case_sensitive", CriteriaTake::kBoolean, 1},
    {kReturnType, "return_type", CriteriaTake::kNumber, 1},
    {kFindBeforeText, "find_before_text", CriteriaTake::kContextText},
    {kFindNotBeforeText, "find_not_before_text", CriteriaTake::kContextText},
    {kReturnPositionOffset, "return_position_offset", CriteriaTake::kNumber, 0},
    {kReturnLengthOffset, "return_length_offset", CriteriaTake::kNumber, 0},
    {kSearchFromRight, "search_from_right", CriteriaTake::kBoolean, 0},
    {kNotFoundReturn, "not_found_return", CriteriaTake::kNotFoundReturn},
    {kReplaceText, "replace_text", CriteriaTake::kReplaceText},
    {kStringToSearch, "string_to_search", CriteriaTake::kText},
    {kFindText, "find_text", CriteriaTake::kText},
};
static_assert(std::size(kCriteriaArgumentRules) == kCriteriaArgumentCount);

constexpr const CriteriaArgumentRule& CriteriaRuleOf(CriteriaArgument argument) {
  for (const CriteriaArgumentRule& rule : kCriteriaArgumentRules)
    if (rule.argument == argument) return rule;
  throw "every argument has a rule";  // a compile-time error where it is used as a constant
}

// The return type whose omitted not_found_return is FALSE instead of "#VALUE!".
inline constexpr double kTrueReturnType = 21;

// Where one of the engine's arguments comes from in a function's call: the function's
// own argument at `parameter`, or, with no parameter, a value that the function gives
// (Missing, or a fixed Number).
struct CriteriaSource {
  int parameter = -1;
  bool fixed_is_number = false;
  double fixed_number = 0;

  static constexpr CriteriaSource Parameter(int index) { return {index}; }
  static constexpr CriteriaSource Omitted() { return {}; }
  static constexpr CriteriaSource Fixed(double number) { return {-1, true, number}; }
  friend constexpr bool operator==(const CriteriaSource&, const CriteriaSource&) = default;
};

// The sources of all eleven arguments, in the engine's order: how a function's own
// arguments map onto the engine's.
using CriteriaBinding = std::array<CriteriaSource, kCriteriaArgumentCount>;

// The engine's argument that a function's parameter `parameter` stands for in `binding`;
// kCriteriaArgumentCount where it stands for none.
constexpr CriteriaArgument CriteriaArgumentOf(const CriteriaBinding& binding, std::size_t parameter) {
  for (std::size_t k = 0; k < kCriteriaArgumentCount; ++k)
    if (binding[k].parameter >= 0 && static_cast<std::size_t>(binding[k].parameter) == parameter)
      return static_cast<CriteriaArgument>(k);
  return kCriteriaArgumentCount;
}

// The engine's arguments of one call of a function bound by kBinding: its own by
// reference (the engine's defaults land in them), the values it gives held here. Made
// per call, so the binding is a constant: only the given values are built.
template <const CriteriaBinding& kBinding>
class BoundCriteriaArguments {
 public:
  explicit BoundCriteriaArguments(std::span<WorksheetValue> args)
      : given_(GivenValues(std::make_index_sequence<kGivenCount>())),
        pointers_(PointersOf(args, std::make_index_sequence<kCriteriaArgumentCount>())) {}
  BoundCriteriaArguments(const BoundCriteriaArguments&) = delete;  // the pointers point into it
  BoundCriteriaArguments& operator=(const BoundCriteriaArguments&) = delete;

  const CriteriaArguments& arguments() const { return pointers_; }

 private:
  // The place of engine argument k among the given values: the count of given ones
  // before it.
  static constexpr std::size_t GivenSlot(std::size_t k) {
    std::size_t slot = 0;
    for (std::size_t i = 0; i < k; ++i) slot += kBinding[i].parameter < 0 ? 1 : 0;
    return slot;
  }
  static constexpr std::size_t kGivenCount = GivenSlot(kCriteriaArgumentCount);
  // The source of the given value in `slot`.
  static constexpr CriteriaSource GivenSource(std::size_t slot) {
    for (std::size_t k = 0; k < kCriteriaArgumentCount; ++k)
      if (kBinding[k].parameter < 0 && GivenSlot(k) == slot) return kBinding[k];
    return {};
  }

  template <std::size_t... slot>
  static std::array<WorksheetValue, kGivenCount> GivenValues(std::index_sequence<slot...>) {
    return {(GivenSource(slot).fixed_is_number ? WorksheetValue::Number(GivenSource(slot).fixed_number)
                                               : WorksheetValue::Missing())...};
  }
  template <std::size_t k>
  WorksheetValue* PointerOf(std::span<WorksheetValue> args) {
    if constexpr (kBinding[k].parameter >= 0) {
      return &args[static_cast<std::size_t>(kBinding[k].parameter)];
    } else {
      return &given_[GivenSlot(k)];
    }
  }
  template <std::size_t... k>
  CriteriaArguments PointersOf(std::span<WorksheetValue> args, std::index_sequence<k...>) {
    return {PointerOf<k>(args)...};
  }

  std::array<WorksheetValue, kGivenCount> given_;
  CriteriaArguments pointers_;
};

inline constexpr double kPatternReturnType = 99;

WorksheetValue CriteriaSearch(const CriteriaArguments& args);
// The same, failing where CriteriaSearch gives not_found_return: for a function whose
// trap gives that argument anyway, which then needs no copy of a result.
Outcome<WorksheetValue> CriteriaSearchUntrapped(const CriteriaArguments& args);

// What the searches of one thread share (the cache of criteria, a buffer of
// occurrences), reached once per call.
struct SearchThread;

// The criteria of one call after their defaults and conversions.
struct PreparedCriteria {
  SearchThread* thread = nullptr;
  bool replace_mode = false;
  bool from_right = false;
  bool ignore_case = false;
  // return_type compared as a number; a failure when it cannot be.
  Outcome<double> return_number = 1.0;
  // The pattern and its compiled form, from the thread's cache (see criteria_regex.h).
  const CriteriaRegex* regex = nullptr;
  std::u16string_view source;  // string_to_search, as converted in the caller's argument
  std::u16string reversed;     // the reversed source, when searching from the right
  std::u16string_view working;  // the source, or its reversal: see working_text

  PreparedCriteria() = default;
  PreparedCriteria(const PreparedCriteria&) = delete;  // `working` may point into `reversed`
  PreparedCriteria& operator=(const PreparedCriteria&) = delete;

  std::u16string_view pattern() const { return regex->pattern; }
  // The text that the search works on (w): the source, or its reversal.
  std::u16string_view working_text() const { return working; }
};

// What search mode reads of the arguments besides the text and the criteria: the
// return type, and the offsets that it reads as numbers. Made per call, or once for a
// column of cells.
struct ResultPlan {
  // 1 to 21; 0 for any other return number, which gives not_found_return whatever the
  // text holds, so that nothing needs to be searched for it.
  int return_type = 0;
  double position_offset = 0, length_offset = 0;  // 0 where the return type reads none
  // Ok, or the failure of an offset that the return type reads but that is no number,
  // which a text with an occurrence gives.
  Status offsets = Ok();
};

// The defaults and conversions of the engine, written into the arguments, then the
// working text and the pattern, into `criteria`. Callers that pick from the occurrences
// themselves (lvGETWORD) use it with ForEachOccurrence; the arguments must outlive
// `criteria`, and the thread prepares no other criteria while it is in use.
Status PrepareCriteria(const CriteriaArguments& args, PreparedCriteria& criteria);

// The engine's steps for a column of cells searched with the same other arguments: the
// arguments are taken once, by Prepare (the same step as a call's, string_to_search left
// out), and each cell then costs its conversion, the lookup of the compiled pattern and
// the search. Where taking the other arguments fails, or return_type reads as no number,
// Prepare gives false and every cell takes CriteriaSearch (whose failure then comes
// from the same step, in the same order).
//
//   CriteriaColumn column;
//   if (column.Prepare(args)) result = column.SearchUntrapped(cell);   // per row
//
// The arguments must outlive the column; Prepare writes the defaults into them, as a call
// would, and SearchUntrapped reads them without changing them (string_to_search is never
// read: the cell stands in its place).
//
// A column whose find text (or replacement) changes row by row takes each one by
// RebindFindText (RebindReplaceText) without taking the other arguments again; a column
// whose cells are the find texts of one fixed text takes that text by TakeSourceText and
// searches it for each cell rebound:
//
//   if (column.Prepare(args) && column.TakeSourceText())   // once
//     if (column.RebindFindText(cell)) result = column.SearchUntrapped(column.source());
class CriteriaColumn {
 public:
  bool Prepare(const CriteriaArguments& args);
  // CriteriaSearchUntrapped with `cell` as string_to_search.
  Outcome<WorksheetValue> SearchUntrapped(const WorksheetValue& cell);
  // PrepareCriteria with `cell` as string_to_search, for a caller that walks the
  // occurrences itself (lvGETWORD). `criteria` is valid until the next cell.
  Status PrepareCell(const WorksheetValue& cell, PreparedCriteria& criteria);
  // CriteriaSearch with `cell` as string_to_search: not_found_return for any failure.
  WorksheetValue Search(const WorksheetValue& cell);
  // Takes `value` as find_text from now on, converted as a call converts it, without
  // taking the other arguments again: a column whose find text changes row by row (does
  // column A hold column B). false when the conversion fails; the column is then left
  // for a new one (Prepare), which fails there as a call would.
  //
  // A find text whose pattern is a plain literal (LiteralOfCriterion), with no context
  // texts, is searched by the column's own literal pattern, made from it here: no
  // translated pattern, no lookup in the thread's cache of criteria, no copy into the
  // arguments (whose find_text then keeps the last one that was no such literal: the
  // cells' searches read only the literal, and no caller reads the rebound argument).
  bool RebindFindText(const WorksheetValue& value);
  // The same for replace_text, in a column that replaces (whose replace_text was given);
  // false for an omitted one, which would make it search instead.
  bool RebindReplaceText(const WorksheetValue& value);
  // For a column whose cells are find texts and whose string_to_search is fixed: takes
  // string_to_search as a call takes it, after Prepare (a call converts it after every
  // other argument but find_text); false where that fails. The cells are then rebound
  // (RebindFindText) and searched in source().
  bool TakeSourceText();
  const WorksheetValue& source() const { return *args_[kStringToSearch]; }
  // Takes `value` as one of the arguments that the pattern does not depend on (return_type,
  // the offsets, search_from_right, not_found_return) or as case_sensitive, from now on:
  // the column's arguments are taken again by the same step as a call's, so a row's value
  // gets the same default, conversion and failure, and a failing row is searched as any
  // other (its failure comes where the call's would). false for any other argument, and
  // where the column's own literal pattern would no longer serve (letter case or return
  // type 99 changed while it is in use); the column is then left for a new one (Prepare).
  bool RebindArgument(CriteriaArgument argument, const WorksheetValue& value);

 private:
  Status PrepareCellInline(const WorksheetValue& cell, PreparedCriteria& criteria);
  // The arguments taken again after a rebound one: the state that they give, or a failure
  // that every cell gives (`taken_`).
  void TakeAgain();
  Status FailureForCell(const WorksheetValue& cell);

  CriteriaArguments args_ = {};
  uint64_t ticket_ = 0;  // of the cache entry that the last cell's search used
  double return_number_ = 1;
  // Whether not_found_return was given: an omitted one gets its default again whenever
  // return_type changes (FALSE for return type 21).
  bool not_found_given_ = false;
  // Ok, or the failure of taking the arguments (after a rebound value), which every cell
  // gives: before converting the cell where the call fails before it (return_type no
  // number with not_found_return omitted), after it otherwise (a switch that is no
  // Boolean, a return_type that is no number).
  Status taken_ = Ok();
  bool taken_failed_ = false;  // !taken_.ok(), read per cell
  bool taken_fails_before_cell_ = false;
  bool replace_mode_ = false, from_right_ = false, ignore_case_ = false;
  // Whether a rebound find text may take the column's own literal: no context texts, and
  // a result that is not the pattern itself (which the literal does not keep).
  bool literal_allowed_ = false;
  // Whether the cells are searched by `literal_` (for the find text last rebound).
  bool literal_find_ = false;
  // The literal pattern of the find text; only its compiled pattern is set.
  CriteriaRegex literal_;
  std::u16string literal_units_;  // LiteralOfCriterion's buffer
  ResultPlan plan_;  // of search mode
  std::u16string converted_;  // the converted text of the last cell that was not a text
};

// Keeps a row's number or switch (a value that is only converted) as its conversion reads
// it: the cell of a one-cell range (ToNumber and ToBoolean read that cell alone), a text
// written into the storage of the text held before, so that a row's value costs no
// allocation once that storage is large enough; any other value as HoldRowValue keeps it.
void HoldConvertedValue(WorksheetValue& held, const WorksheetValue& value);

// The occurrences of the pattern in the working text, leftmost first, one at a time,
// until on_occurrence returns false. A pattern that the service rejects fails.
template <class OnOccurrence>
Status ForEachOccurrence(const PreparedCriteria& criteria, OnOccurrence&& on_occurrence) {
  platform::CompiledRegex& regex = *criteria.regex->regex;
  const std::u16string_view w = criteria.working_text();
  LV_TRY(regex.PrepareToScan(w));
  platform::CompiledRegex::Budget budget;
  return regex.Scan(w, 0, true, budget, [&](std::span<const std::size_t> groups) {
    return static_cast<bool>(on_occurrence(platform::MatchOf(groups)));
  });
}
// The same occurrences, every one or only the first, appended to `into`. Inline, as a
// list result of a short cell does little else before it builds the list.
inline Status FindOccurrences(const PreparedCriteria& criteria, bool every_one,
                              std::vector<platform::RegexMatch>& into) {
  platform::CompiledRegex& regex = *criteria.regex->regex;
  const std::u16string_view w = criteria.working_text();
  LV_TRY(regex.PrepareToScan(w));
  platform::CompiledRegex::Budget budget;
  return regex.CollectMatches(w, every_one, budget, into);
}

}  // namespace lorvane
