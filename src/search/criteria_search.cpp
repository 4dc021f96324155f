#include "search/criteria_search.h"

#include <algorithm>
#include <utility>

#include "component/column_body.h"
#include "component/held_row_value.h"
#include "component/values/conversions.h"
#include "component/values/thread_state.h"
#include "component/values/copy_units.h"
#include "righttoleft/reverse_text.h"
#include "search/criteria_pattern.h"
#include "search/criteria_results.h"

// The gnu::always_inline and gnu::noinline attributes below keep a call's common path
// (taking the arguments, the first occurrence, the result) in one frame and the rarer
// paths out of it: without them one call on a 20-unit cell took 1.75 times as long, and
// a column's row 1.17 times (alternated runs of bench/criteria_cases.sh, medians).
namespace lorvane {

namespace {

using platform::RegexMatch;
using platform::RegexService;

// No occurrence gives the same result as a failure (not_found_return), so it travels the
// same way; without a description, since it is never shown and is the common path of
// many calls.
Failure NoOccurrence() { return Failure{FailureCode::kInvalidArgument, {}, 0}; }

// The empty text that omitted text arguments get, as a constant text: writing it back is
// a store, and so is the caller's omitting the argument again.
[[gnu::always_inline]] inline const std::u16string& NoText() {
  static const std::u16string& text = ConstantTextOf(u"");  // made on first use, whenever that is
  return text;
}

// "#VALUE!", the omitted not_found_return, kept here as NoText is, so that writing it
// back costs no call.
[[gnu::always_inline]] inline const std::u16string& ValueErrorTextHere() {
  static const std::u16string& text = ValueErrorConstantText();
  return text;
}

// ToTextLoose of a value that is not a text, written back into it. A host's one cell
// holding a text, the commonest such value, gives a copy of that text, made in place.
[[gnu::noinline]] Status WriteTextOf(WorksheetValue& value) {
  if (value.is_range()) {
    const RangeValue& range = value.range();
    if (range.rows() == 1 && range.columns() == 1 && range.cell(0, 0).is_text()) {
      value = WorksheetValue(WorksheetValue::TextCopy{}, range.cell(0, 0).text());  // copied before the range goes
      return Ok();
    }
  }
  LV_ASSIGN(std::u16string text, ToTextLoose(value));
  value = WorksheetValue::Text(std::move(text));
  return Ok();
}

// ToTextLoose of the argument, written back into it; a text stays as it is (the check is
// inline, as it is the common case).
[[gnu::always_inline]] inline Status ConvertToText(WorksheetValue& value) {
  if (value.is_text()) return Ok();
  return WriteTextOf(value);
}

// An omitted argument gets its default; a given one its text.
[[gnu::always_inline]] inline Status DefaultOrConvertToText(WorksheetValue& value) {
  if (value.is_missing()) {
    value.DefaultConstantText(NoText());
    return Ok();
  }
  return ConvertToText(value);
}

// ToNumber, with the kind that the defaults give taken first.
inline Outcome<double> AsNumber(const WorksheetValue& value) {
  if (value.is_number()) return value.number();
  return ToNumber(value);
}

}  // namespace

// What the searches of one thread share: per thread, since a search fills the match data
// of its compiled pattern and the buffer of occurrences, which no other thread may touch.
struct SearchThread {
  CriteriaRegexCache criteria;
  std::vector<RegexMatch> matches;
  bool matches_in_use = false;
};

namespace {

// The occurrences of one search, in a buffer of the thread that is reused from call to
// call, so that a search of a short cell allocates nothing for them. A buffer that grew
// large is given back at the end of the search; a search inside another (which the
// engine never starts) gets a buffer of its own.
class OccurrenceBuffer {
 public:
  explicit OccurrenceBuffer(SearchThread& thread) : thread_(thread) {
    if (thread_.matches_in_use) {
      matches_ = &own_;
    } else {
      thread_.matches_in_use = true;
      matches_ = &thread_.matches;
      matches_->clear();
    }
  }
  ~OccurrenceBuffer() {
    if (matches_ != &thread_.matches) return;
    if (thread_.matches.capacity() > kKeptCapacity) thread_.matches = {};
    thread_.matches_in_use = false;
  }
  OccurrenceBuffer(const OccurrenceBuffer&) = delete;
  OccurrenceBuffer& operator=(const OccurrenceBuffer&) = delete;

  std::vector<RegexMatch>& matches() { return *matches_; }

 private:
  static constexpr std::size_t kKeptCapacity = 4096;
  SearchThread& thread_;
  std::vector<RegexMatch> own_;
  std::vector<RegexMatch>* matches_;
};

// The literal replacement of the occurrences, when the replacement text has no "$" and
// so no token of the service: the same text that the service's Replace would give,
// built from the occurrences already found instead of scanning the text again.
std::u16string ReplaceLiterally(std::u16string_view w, std::span<const RegexMatch> matches,
                                std::u16string_view replacement) {
  // Sized exactly first, then filled piece by piece.
  std::size_t size = w.size();
  for (const RegexMatch& m : matches) size = size - static_cast<std::size_t>(m.length) + replacement.size();
  std::u16string out(size, u'\0');
  char16_t* to = out.data();
  // The occurrences lie in w, in order, so the pieces between them are read in place.
  const char16_t* from = w.data();
  std::size_t at = 0;
  for (const RegexMatch& m : matches) {
    const auto start = static_cast<std::size_t>(m.first_index);
    to = CopyUnits(from + at, start - at, to);
    to = CopyUnits(replacement.data(), replacement.size(), to);
    at = start + static_cast<std::size_t>(m.length);
  }
  CopyUnits(from + at, w.size() - at, to);
  return out;
}

[[gnu::noinline]] Outcome<WorksheetValue> Replace(const PreparedCriteria& criteria, const CriteriaArguments& args) {
  // Every occurrence only when the bitwise complement of return_type is zero: TRUE (-1)
  // or a number that rounds to -1.
  // A whole number in range (TRUE's -1, a switch's 0) is its own rounding.
  const double return_number = *criteria.return_number;
  int32_t return_type = 0;
  if (return_number >= -2147483648.0 && return_number <= 2147483647.0 &&
      return_number == static_cast<double>(static_cast<int32_t>(return_number))) [[likely]] {
    return_type = static_cast<int32_t>(return_number);
  } else {
    LV_ASSIGN(return_type, RoundToWholeNumber(return_number));
  }
  const bool every_one = ~return_type == 0;
  const std::u16string_view w = criteria.working_text();
  const std::u16string& replacement = args[kReplaceText]->text();
  std::u16string changed;
  if (replacement.find(u'$') == std::u16string::npos) {
    OccurrenceBuffer buffer(*criteria.thread);
    const std::vector<RegexMatch>& matches = buffer.matches();
    LV_TRY(FindOccurrences(criteria, every_one, buffer.matches()));
    if (matches.empty()) return NoOccurrence();
    changed = ReplaceLiterally(w, matches, replacement);
  } else {
    // The service expands the tokens, with the criteria's compiled pattern; its Replace
    // goes on from the first match that Test found.
    RegexService regex(criteria.regex->regex);
    regex.SetGlobal(every_one);
    LV_ASSIGN(const bool found, regex.Test(w));
    if (!found) return NoOccurrence();
    LV_ASSIGN(changed, regex.Replace(w, replacement));
  }
  if (criteria.from_right) std::reverse(changed.begin(), changed.end());
  return WorksheetValue::Text(std::move(changed));
}

[[gnu::always_inline]] inline ResultPlan PlanOf(double return_number, const CriteriaArguments& args) {
  ResultPlan plan;
  if (!(return_number >= 1 && return_number <= 21 &&
        return_number == static_cast<double>(static_cast<int>(return_number))))
    return plan;
  plan.return_type = static_cast<int>(return_number);
  // Each offset that the type reads as ToNumber reads it, a Number taken as it stands;
  // the first that fails is the plan's failure.
  const auto offset = [&plan](const WorksheetValue& value, bool used, double& into) {
    if (!used) return;
    if (value.is_number()) {
      into = value.number();
      return;
    }
    Outcome<double> number = ToNumber(value);
    if (number) {
      into = *number;
    } else if (plan.offsets.ok()) {
      plan.offsets = std::move(number).failure();
    }
  };
  offset(*args[kReturnPositionOffset], UsesPositionOffset(plan.return_type), plan.position_offset);
  offset(*args[kReturnLengthOffset], UsesLengthOffset(plan.return_type), plan.length_offset);
  return plan;
}

// The first occurrence alone, when a result needs no other: no buffer, no loop.
Outcome<bool> FindFirstOccurrence(const PreparedCriteria& criteria, RegexMatch& first) {
  platform::CompiledRegex& regex = *criteria.regex->regex;
  const std::u16string_view w = criteria.working_text();
  LV_TRY(regex.PrepareToScan(w));
  platform::CompiledRegex::Budget budget;
  const int found = regex.Search(w, 0, budget);
  if (found < 0) return platform::CompiledRegex::SearchFailure(found);
  if (found > 0) first = platform::MatchOf(regex.groups());
  return found > 0;
}

// The result of the plan's return type from the occurrences found (at least one).
[[gnu::always_inline]] inline Outcome<WorksheetValue> ResultOf(const ResultPlan& plan,
                                                               std::span<const RegexMatch> matches,
                                                               const PreparedCriteria& criteria) {
  LV_TRY(plan.offsets);
  // The offsets stored together as the result reads them (read at once from two stores
  // apart, they would wait for both to land).
  const OccurrenceTable table{.text = criteria.working_text(), .matches = matches, .turn_back = criteria.from_right,
                              .position_offset = plan.position_offset, .length_offset = plan.length_offset};
  return SearchResult(plan.return_type, table);
}

// The results of every occurrence. Out of line, as are Replace and the general steps of
// preparing, so that the call that needs the first occurrence alone, nearly all of it
// inline, keeps a small frame.
[[gnu::noinline]] Outcome<WorksheetValue> SearchEveryOccurrence(const ResultPlan& plan,
                                                                const PreparedCriteria& criteria) {
  OccurrenceBuffer buffer(*criteria.thread);
  const std::vector<RegexMatch>& matches = buffer.matches();
  LV_TRY(FindOccurrences(criteria, true, buffer.matches()));
  if (matches.empty()) return NoOccurrence();
  return ResultOf(plan, matches, criteria);
}

// The count (return type 9), which reads neither offset nor any occurrence: the
// occurrences counted as they are found, without the buffer.
Outcome<WorksheetValue> CountEveryOccurrence(const PreparedCriteria& criteria) {
  platform::CompiledRegex& regex = *criteria.regex->regex;
  const std::u16string_view w = criteria.working_text();
  LV_TRY(regex.PrepareToScan(w));
  platform::CompiledRegex::Budget budget;
  LV_ASSIGN(const std::size_t count, regex.CountMatches(w, budget));
  if (count == 0) return NoOccurrence();
  return WorksheetValue::Number(static_cast<double>(count));
}

[[gnu::always_inline]] inline Outcome<WorksheetValue> SearchAsPlanned(const PreparedCriteria& criteria,
                                                                      const ResultPlan& plan) {
  if (plan.return_type == 0) return NoOccurrence();
  if (plan.return_type == 9) return CountEveryOccurrence(criteria);
  if (!NeedsEveryOccurrence(plan.return_type)) {
    RegexMatch first;
    LV_ASSIGN(const bool found, FindFirstOccurrence(criteria, first));
    if (!found) return NoOccurrence();
    return ResultOf(plan, {&first, 1}, criteria);
  }
  return SearchEveryOccurrence(plan, criteria);
}

// Search mode with a plan made once (a column of cells), or from the arguments.
Outcome<WorksheetValue> Search(const PreparedCriteria& criteria, const ResultPlan& plan) {
  return SearchAsPlanned(criteria, plan);
}
Outcome<WorksheetValue> Search(const PreparedCriteria& criteria, const CriteriaArguments& args) {
  return SearchAsPlanned(criteria, PlanOf(*criteria.return_number, args));
}

}  // namespace

namespace {

// Takes one argument by its rule (the table's entry kIndex): the default of an omitted
// one, the conversion of a given one, written back. kWithSource false leaves
// string_to_search out (a column, whose cells stand in its place). The rule is named by
// its index because clang 14 takes no reference to an array element as a template
// argument.
template <std::size_t kIndex, bool kWithSource>
[[gnu::always_inline]] inline Status TakeArgument(const CriteriaArguments& args, PreparedCriteria& criteria) {
  constexpr const CriteriaArgumentRule& kRule = kCriteriaArgumentRules[kIndex];
  WorksheetValue& value = *args[kRule.argument];
  if constexpr (kRule.take == CriteriaTake::kBoolean) {
    value.DefaultBoolean(kRule.default_number != 0);
  } else if constexpr (kRule.take == CriteriaTake::kNumber) {
    value.DefaultNumber(kRule.default_number);
  } else if constexpr (kRule.take == CriteriaTake::kContextText) {
    return DefaultOrConvertToText(value);
  } else if constexpr (kRule.take == CriteriaTake::kNotFoundReturn) {
    // return_type is read here, before its default could be needed, but its failure
    // counts only where not_found_return has no value without it.
    criteria.return_number = AsNumber(*args[kReturnType]);
    if (value.is_missing()) {
      value.DefaultConstantText(ValueErrorTextHere());
      if (!criteria.return_number) return criteria.return_number.failure();
      if (*criteria.return_number == kTrueReturnType) value.AssignBoolean(false);
    }
  } else if constexpr (kRule.take == CriteriaTake::kReplaceText) {
    criteria.replace_mode = !value.is_missing();
    if (criteria.replace_mode) return ConvertToText(value);
  } else if constexpr (kRule.take == CriteriaTake::kText) {
    if (kWithSource || kRule.argument != kStringToSearch) return ConvertToText(value);
  }
  return Ok();
}

// The one step that takes the engine's arguments: each by its rule, in the table's
// order from rule kFrom on, stopping at the first failure; then the two switches read.
template <bool kWithSource, std::size_t kFrom = 0>
[[gnu::always_inline]] inline Status TakeArguments(const CriteriaArguments& args, PreparedCriteria& criteria) {
  if constexpr (kFrom < kCriteriaArgumentCount) {
    LV_TRY((TakeArgument<kFrom, kWithSource>(args, criteria)));
    return TakeArguments<kWithSource, kFrom + 1>(args, criteria);
  } else {
    // A Boolean (what the defaults give) read as it stands, without an Outcome between.
    const WorksheetValue& from_right = *args[kSearchFromRight];
    if (from_right.is_boolean()) [[likely]] {
      criteria.from_right = from_right.boolean();
    } else {
      LV_ASSIGN(criteria.from_right, ToBoolean(from_right));
    }
    const WorksheetValue& case_sensitive = *args[kCaseSensitive];
    if (case_sensitive.is_boolean()) [[likely]] {
      criteria.ignore_case = !case_sensitive.boolean();
    } else {
      LV_ASSIGN(const bool sensitive, ToBoolean(case_sensitive));
      criteria.ignore_case = !sensitive;
    }
    return Ok();
  }
}

// The working text: string_to_search itself, or its reversal when searching from the
// right.
[[gnu::always_inline]] inline void SetWorkingText(std::u16string_view text, PreparedCriteria& criteria) {
  criteria.source = text;
  criteria.working = text;
  if (criteria.from_right) {
    criteria.reversed = ReverseText(criteria.source);
    criteria.working = criteria.reversed;
  }
}

// The entry of the arguments' criteria in the thread's cache.
[[gnu::always_inline]] inline const CriteriaRegex& CriteriaEntry(SearchThread& thread, const CriteriaArguments& args,
                                                                 bool ignore_case) {
  return thread.criteria.For(args[kFindText]->text(), args[kFindBeforeText]->text(), args[kFindNotBeforeText]->text(),
                             ignore_case);
}

// The arguments taken, then the working text and the pattern.
[[gnu::always_inline]] inline Status Prepare(const CriteriaArguments& args, PreparedCriteria& criteria) {
  LV_TRY(TakeArguments<true>(args, criteria));
  SetWorkingText(args[kStringToSearch]->text(), criteria);
  criteria.thread = &ThreadState<SearchThread>();
  criteria.regex = &CriteriaEntry(*criteria.thread, args, criteria.ignore_case);
  return Ok();
}

// The pattern, the changed text or the search result of prepared criteria; the plan of
// the search result made from the arguments, unless one is given.
[[gnu::always_inline]] inline Outcome<WorksheetValue> Run(const PreparedCriteria& criteria,
                                                          const CriteriaArguments& args,
                                                          const ResultPlan* plan = nullptr) {
  if (!criteria.return_number) return criteria.return_number.failure();
  if (*criteria.return_number == kPatternReturnType) return WorksheetValue(WorksheetValue::TextCopy{}, criteria.pattern());
  if (criteria.replace_mode) return Replace(criteria, args);
  return plan != nullptr ? Search(criteria, *plan) : Search(criteria, args);
}

// string_to_search's text as ConvertToText makes it, for a cell that is not a text,
// without writing it back: a one-cell range's text read where it is (as WriteTextOf
// copies it), any other value converted into `converted`.
[[gnu::noinline]] Outcome<std::u16string_view> TextOfCell(const WorksheetValue& cell, std::u16string& converted) {
  if (cell.is_range()) {
    const RangeValue& range = cell.range();
    if (range.rows() == 1 && range.columns() == 1 && range.cell(0, 0).is_text())
      return std::u16string_view(range.cell(0, 0).text());
  }
  LV_ASSIGN(converted, ToTextLoose(cell));
  return std::u16string_view(converted);
}

}  // namespace

Outcome<WorksheetValue> CriteriaSearchUntrapped(const CriteriaArguments& args) {
  PreparedCriteria criteria;
  LV_TRY(Prepare(args, criteria));
  return Run(criteria, args);
}

bool CriteriaColumn::Prepare(const CriteriaArguments& args) {
  // Read before the step writes not_found_return's default into it.
  const bool not_found_given = !args[kNotFoundReturn]->is_missing();
  args_ = args;
  not_found_given_ = not_found_given;
  literal_find_ = false;
  replace_mode_ = !args[kReplaceText]->is_missing();
  TakeAgain();
  if (!taken_failed_) return true;
  // A failure of a number or a switch (which a row may change) is every cell's failure;
  // one of a text (the texts are converted where the step stops at nothing else) leaves
  // every cell to the general way.
  const auto converted = [](const WorksheetValue* value) { return value->is_text(); };
  return converted(args[kFindBeforeText]) && converted(args[kFindNotBeforeText]) && converted(args[kFindText]) &&
         (!replace_mode_ || converted(args[kReplaceText]));
}

void CriteriaColumn::TakeAgain() {
  // An omitted not_found_return is omitted again, so that its default follows return_type.
  if (!not_found_given_) *args_[kNotFoundReturn] = WorksheetValue::Missing();
  PreparedCriteria taken;
  taken_ = TakeArguments<false>(args_, taken);
  // The step fails before the cell's conversion only at not_found_return's default (the
  // texts before it were taken when the column was prepared); else at a switch, after it.
  // A return_type that is no number, with not_found_return given, fails after the cell
  // too, as the call's search does.
  taken_fails_before_cell_ = !taken_.ok() && !not_found_given_ && !taken.return_number;
  if (taken_.ok() && !taken.return_number) taken_ = std::move(taken.return_number).failure();
  taken_failed_ = !taken_.ok();
  if (taken_failed_) return;
  return_number_ = *taken.return_number;
  from_right_ = taken.from_right;
  ignore_case_ = taken.ignore_case;
  plan_ = PlanOf(return_number_, args_);
  literal_allowed_ = return_number_ != kPatternReturnType && args_[kFindBeforeText]->text().empty() &&
                     args_[kFindNotBeforeText]->text().empty();
}

bool CriteriaColumn::RebindArgument(CriteriaArgument argument, const WorksheetValue& value) {
  switch (argument) {
    case kCaseSensitive:
    case kReturnType:
    case kReturnPositionOffset:
    case kReturnLengthOffset:
    case kSearchFromRight:
      break;
    case kNotFoundReturn:
      not_found_given_ = !value.is_missing();
      break;
    default:
      return false;
  }
  // The value held already (a nested call's count that repeats) leaves everything as it is.
  if (SameRowValue(value, *args_[argument])) return true;
  const bool ignored_case = ignore_case_, literal_was_allowed = literal_allowed_;
  if (argument == kNotFoundReturn) {
    HoldRowValue(*args_[argument], value);  // given back as it is
  } else {
    HoldConvertedValue(*args_[argument], value);
  }
  TakeAgain();
  if (ignore_case_ != ignored_case) ticket_ = 0;  // the last cell's entry was for the other case
  return !literal_find_ || (ignore_case_ == ignored_case && literal_allowed_ == literal_was_allowed);
}

// A cell's failure while taking the arguments again failed: the cell's own conversion
// where the call converts it before the failing step.
[[gnu::noinline]] Status CriteriaColumn::FailureForCell(const WorksheetValue& cell) {
  if (!taken_fails_before_cell_ && !cell.is_text()) LV_TRY(TextOfCell(cell, converted_));
  return taken_;
}

// PrepareCell, inline where a search follows.
[[gnu::always_inline]] inline Status CriteriaColumn::PrepareCellInline(const WorksheetValue& cell,
                                                                      PreparedCriteria& criteria) {
  if (taken_failed_) [[unlikely]] return FailureForCell(cell);
  std::u16string_view text;
  if (cell.is_text()) {
    text = cell.text();
  } else {
    LV_ASSIGN(text, TextOfCell(cell, converted_));
  }
  criteria.return_number = return_number_;
  criteria.replace_mode = replace_mode_;
  criteria.from_right = from_right_;
  criteria.ignore_case = ignore_case_;
  SetWorkingText(text, criteria);
  // The criteria's entry: by the ticket while the thread's cache holds it (a column
  // searched on its own, or beside other criteria columns), by the criteria's texts
  // otherwise.
  SearchThread& thread = ThreadState<SearchThread>();
  criteria.thread = &thread;
  if (literal_find_) {
    criteria.regex = &literal_;
    return Ok();
  }
  criteria.regex = ticket_ != 0 ? thread.criteria.Find(ticket_) : nullptr;
  if (criteria.regex == nullptr) {
    criteria.regex = &CriteriaEntry(thread, args_, ignore_case_);
    ticket_ = criteria.regex->ticket;
  }
  return Ok();
}

Status CriteriaColumn::PrepareCell(const WorksheetValue& cell, PreparedCriteria& criteria) {
  return PrepareCellInline(cell, criteria);
}

Outcome<WorksheetValue> CriteriaColumn::SearchUntrapped(const WorksheetValue& cell) {
  PreparedCriteria criteria;
  LV_TRY(PrepareCellInline(cell, criteria));
  return Run(criteria, args_, &plan_);
}

WorksheetValue CriteriaColumn::Search(const WorksheetValue& cell) {
  Outcome<WorksheetValue> result = SearchUntrapped(cell);
  if (result.ok()) return std::move(result).value();
  return *args_[kNotFoundReturn];
}

bool CriteriaColumn::RebindFindText(const WorksheetValue& value) {
  // find_text is the last argument that a call takes, so no failure of another one can
  // come after its conversion.
  static_assert(kCriteriaArgumentRules[kCriteriaArgumentCount - 1].argument == kFindText);
  ticket_ = 0;  // the entry of the last cell was that of the old find text
  // The column's own literal for a find text whose pattern is one.
  const auto take_literal = [this](std::u16string_view text) {
    if (!literal_allowed_) return false;
    const std::optional<std::u16string_view> units = LiteralOfCriterion(text, literal_units_);
    return units && platform::CompiledRegex::LiteralInto(literal_.regex, *units, ignore_case_);
  };
  const std::u16string* text = TextInPlace(value);
  literal_find_ = text != nullptr && take_literal(*text);
  if (literal_find_) return true;
  WorksheetValue& find_text = *args_[kFindText];
  if (text != nullptr) {
    find_text.AssignText(*text);  // what the conversion gives, in the last find text's buffer
  } else {
    find_text = value;
    if (!ConvertToText(find_text).ok()) return false;
    literal_find_ = take_literal(find_text.text());
  }
  return true;
}

bool CriteriaColumn::TakeSourceText() {
  static_assert(kCriteriaArgumentRules[kCriteriaArgumentCount - 2].argument == kStringToSearch);
  return ConvertToText(*args_[kStringToSearch]).ok();
}

bool CriteriaColumn::RebindReplaceText(const WorksheetValue& value) {
  if (!replace_mode_ || value.is_missing()) return false;
  // Converted as the call converts it; where that fails, the column is left for a new one
  // (Prepare), which fails there as a call would.
  WorksheetValue& replace_text = *args_[kReplaceText];
  if (const std::u16string* text = TextInPlace(value)) {
    replace_text.AssignText(*text);
    return true;
  }
  replace_text = value;
  return ConvertToText(replace_text).ok();
}

void HoldConvertedValue(WorksheetValue& held, const WorksheetValue& value) {
  const WorksheetValue* source = &value;
  if (value.is_range()) {
    const RangeValue& range = value.range();
    if (range.rows() != 1 || range.columns() != 1 || range.cell(0, 0).is_range()) {
      HoldRowValue(held, value);
      return;
    }
    source = &range.cell(0, 0);
  }
  if (source->is_text()) {
    held.AssignText(source->text());
  } else {
    held = *source;
  }
}

Status PrepareCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) { return Prepare(args, criteria); }

WorksheetValue CriteriaSearch(const CriteriaArguments& args) {
  Outcome<WorksheetValue> result = CriteriaSearchUntrapped(args);
  if (result.ok()) return std::move(result).value();
  return *args[kNotFoundReturn];
}

}  // namespace lorvane
