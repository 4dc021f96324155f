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

// The engine's steps for a column of cells searched with the same other arguments: what
// does not depend on string_to_search is done once, by Prepare, and each cell then costs
// its conversion, the lookup of the compiled pattern and the search. Only for the calls
// that need no conversion but string_to_search's (the rest fail or succeed the same on
// every row, but take the general steps): where Prepare gives false, every cell takes
// CriteriaSearch.
//
//   CriteriaColumn column;
//   if (column.Prepare(args)) result = column.SearchUntrapped(cell);   // per row
//
// The arguments must outlive the column; Prepare writes the defaults into them, as a call
// would, and SearchUntrapped reads them without changing them (string_to_search is never
// read: the cell stands in its place).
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

 private:
  Status PrepareCellInline(const WorksheetValue& cell, PreparedCriteria& criteria);

  CriteriaArguments args_ = {};
  uint64_t ticket_ = 0;  // of the cache entry that the last cell's search used
  double return_number_ = 1;
  bool replace_mode_ = false, from_right_ = false, ignore_case_ = false;
  ResultPlan plan_;  // of search mode
  std::u16string converted_;  // the converted text of the last cell that was not a text
};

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
