#include "search/criteria_search.h"

#include <algorithm>

#include "component/values/conversions.h"
#include "platform/thread_state.h"
#include "righttoleft/reverse_text.h"
#include "search/criteria_results.h"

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
  if (value.is_text()) [[likely]] return Ok();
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

// ToNumber and ToBoolean, with the kind that the defaults give taken first.
inline Outcome<double> AsNumber(const WorksheetValue& value) {
  if (value.is_number()) [[likely]] return value.number();
  return ToNumber(value);
}
inline Outcome<bool> AsBoolean(const WorksheetValue& value) {
  if (value.is_boolean()) [[likely]] return value.boolean();
  return ToBoolean(value);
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
    if (thread_.matches_in_use) [[unlikely]] {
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

// An omitted argument gets its default.
inline void Default(WorksheetValue& value, bool default_value) { value.DefaultBoolean(default_value); }
inline void Default(WorksheetValue& value, double default_value) { value.DefaultNumber(default_value); }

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
  auto put = [&to](std::u16string_view piece) { to = std::copy(piece.begin(), piece.end(), to); };
  std::size_t at = 0;
  for (const RegexMatch& m : matches) {
    const auto start = static_cast<std::size_t>(m.first_index);
    put(w.substr(at, start - at));
    put(replacement);
    at = start + static_cast<std::size_t>(m.length);
  }
  put(w.substr(at));
  return out;
}

[[gnu::noinline]] Outcome<WorksheetValue> Replace(const PreparedCriteria& criteria, const CriteriaArguments& args) {
  // Every occurrence only when the bitwise complement of return_type is zero: TRUE (-1)
  // or a number that rounds to -1.
  LV_ASSIGN(const int32_t return_type, RoundToWholeNumber(*criteria.return_number));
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
    if (value.is_number()) [[likely]] {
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
  if (found < 0) [[unlikely]] return platform::CompiledRegex::SearchFailure(found);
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

// Whether the arguments need none of the engine's conversions but perhaps that of
// string_to_search (a host's cell): the other texts are texts (or omitted where they may
// be), the switches Booleans and return_type a number or a Boolean (lvREPLACE's
// replace_all), each perhaps omitted. Nothing else can then fail before the search, and
// the general steps convert string_to_search after every default, so
// PrepareCommonCriteria can stand in for them. The offsets are converted only by the
// results that read them, and not_found_return never is, so they may be anything.
[[gnu::always_inline]] inline bool IsCommonCall(const CriteriaArguments& args) {
  const auto missing_or = [](const WorksheetValue* value, ValueKind kind) {
    return value->kind() == kind || value->is_missing();
  };
  return args[kFindText]->is_text() &&
         missing_or(args[kReplaceText], ValueKind::kText) && missing_or(args[kCaseSensitive], ValueKind::kBoolean) &&
         (missing_or(args[kReturnType], ValueKind::kNumber) || args[kReturnType]->is_boolean()) &&
         missing_or(args[kFindBeforeText], ValueKind::kText) &&
         missing_or(args[kFindNotBeforeText], ValueKind::kText) &&
         missing_or(args[kSearchFromRight], ValueKind::kBoolean);
}

// The working text, at first string_to_search itself (`source`, passed as its two words:
// a view stored in memory and read back as one 16-byte copy would wait on the two stores
// that wrote it, which the processor cannot forward).
[[gnu::always_inline]] inline void StartFromSource(const char16_t* data, std::size_t size, PreparedCriteria& criteria) {
  criteria.source = std::u16string_view(data, size);
  criteria.working = std::u16string_view(data, size);
}

// The working text: string_to_search itself, or its reversal when searching from the
// right.
[[gnu::always_inline]] inline void SetWorkingText(const char16_t* data, std::size_t size, PreparedCriteria& criteria) {
  StartFromSource(data, size, criteria);
  if (criteria.from_right) [[unlikely]] {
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

// What every way of preparing ends with, once every argument holds its final value and
// the switches are set: the working text and the pattern.
[[gnu::always_inline]] inline void FinishCriteria(const CriteriaArguments& args, const char16_t* data, std::size_t size,
                                                  PreparedCriteria& criteria) {
  SetWorkingText(data, size, criteria);
  criteria.thread = &ThreadState<SearchThread>();
  criteria.regex = &CriteriaEntry(*criteria.thread, args, criteria.ignore_case);
}
[[gnu::always_inline]] inline void FinishCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) {
  const std::u16string& text = args[kStringToSearch]->text();
  FinishCriteria(args, text.data(), text.size(), criteria);
}

// The defaults of the arguments that are omitted, as the general steps write them, for
// a call that needs no conversion (so that their order cannot matter).
[[gnu::always_inline]] inline void WriteDefaults(const CriteriaArguments& args) {
  Default(*args[kCaseSensitive], true);
  Default(*args[kReturnType], 1.0);
  args[kFindBeforeText]->DefaultConstantText(NoText());
  args[kFindNotBeforeText]->DefaultConstantText(NoText());
  Default(*args[kReturnPositionOffset], 0.0);
  Default(*args[kReturnLengthOffset], 0.0);
  Default(*args[kSearchFromRight], false);
}

// Whether every argument after the criterion is omitted: the commonest call of all (a
// column of =lvSEARCH(A1, "x")), which needs no conversion either when the text and the
// criterion are texts. A call that gives one of them stops at the first.
[[gnu::always_inline]] inline bool AllOthersOmitted(const CriteriaArguments& args) {
  for (std::size_t k = kReplaceText; k < kCriteriaArgumentCount; ++k)
    if (!args[k]->is_missing()) return false;
  return true;
}

// The steps for that call: the defaults written back and taken as they are (return type
// 1, letter case counting, from the left, no context), without reading them back.
[[gnu::always_inline]] inline void PrepareOmittedCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) {
  WriteDefaults(args);
  args[kNotFoundReturn]->DefaultConstantText(ValueErrorConstantText());
  criteria.return_number = 1.0;
  criteria.replace_mode = criteria.from_right = criteria.ignore_case = false;
  const std::u16string& text = args[kStringToSearch]->text();
  StartFromSource(text.data(), text.size(), criteria);
  criteria.thread = &ThreadState<SearchThread>();
  criteria.regex = &criteria.thread->criteria.ForFindText(args[kFindText]->text());
}

// The defaults of a call that needs no conversion but perhaps string_to_search's, written
// back as the general steps write them, and the return type read from them; nothing here
// can fail.
[[gnu::always_inline]] inline double WriteCommonDefaults(const CriteriaArguments& args) {
  WriteDefaults(args);
  const WorksheetValue& return_type = *args[kReturnType];
  const double return_number =
      return_type.is_number() ? return_type.number() : BooleanAsNumber(return_type.boolean());  // as ToNumber
  WorksheetValue& not_found_return = *args[kNotFoundReturn];
  if (not_found_return.is_missing()) {
    if (return_number == 21) {
      not_found_return.DefaultBoolean(false);
    } else {
      not_found_return.DefaultConstantText(ValueErrorConstantText());
    }
  }
  return return_number;
}

// The general steps for a call that needs no conversion but perhaps string_to_search's:
// the same defaults written back, then that conversion, the last step that can fail.
[[gnu::always_inline]] inline Status PrepareCommonCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) {
  criteria.return_number = WriteCommonDefaults(args);
  criteria.replace_mode = !args[kReplaceText]->is_missing();
  LV_TRY(ConvertToText(*args[kStringToSearch]));
  criteria.from_right = args[kSearchFromRight]->boolean();
  criteria.ignore_case = !args[kCaseSensitive]->boolean();
  FinishCriteria(args, criteria);
  return Ok();
}

// The general steps, for every other call.
Status PrepareAnyCriteria(const CriteriaArguments& args, PreparedCriteria& criteria);

// The steps that a call needs, the shortest first.
[[gnu::always_inline]] inline Status Prepare(const CriteriaArguments& args, PreparedCriteria& criteria) {
  if (args[kStringToSearch]->is_text() && args[kFindText]->is_text() && AllOthersOmitted(args)) [[likely]] {
    PrepareOmittedCriteria(args, criteria);
  } else if (IsCommonCall(args)) [[likely]] {
    return PrepareCommonCriteria(args, criteria);
  } else {
    return PrepareAnyCriteria(args, criteria);
  }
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
  if (!IsCommonCall(args)) return false;
  args_ = args;
  return_number_ = WriteCommonDefaults(args);
  replace_mode_ = !args[kReplaceText]->is_missing();
  from_right_ = args[kSearchFromRight]->boolean();
  ignore_case_ = !args[kCaseSensitive]->boolean();
  plan_ = PlanOf(return_number_, args);
  return true;
}

// PrepareCell, inline where a search follows.
[[gnu::always_inline]] inline Status CriteriaColumn::PrepareCellInline(const WorksheetValue& cell,
                                                                      PreparedCriteria& criteria) {
  std::u16string_view text;
  if (cell.is_text()) [[likely]] {
    text = cell.text();
  } else {
    LV_ASSIGN(text, TextOfCell(cell, converted_));
  }
  criteria.return_number = return_number_;
  criteria.replace_mode = replace_mode_;
  criteria.from_right = from_right_;
  criteria.ignore_case = ignore_case_;
  SetWorkingText(text.data(), text.size(), criteria);
  // The criteria's entry: by the ticket while it is the thread's most recent one (a
  // column searched on its own), by the criteria's texts otherwise.
  SearchThread& thread = ThreadState<SearchThread>();
  criteria.thread = &thread;
  criteria.regex = thread.criteria.Front(ticket_);
  if (criteria.regex == nullptr) [[unlikely]] {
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

Status PrepareCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) { return Prepare(args, criteria); }

namespace {

Status PrepareAnyCriteria(const CriteriaArguments& args, PreparedCriteria& criteria) {
  // The defaults and conversions, in this order; what is written stays written when a
  // later step fails.
  Default(*args[kCaseSensitive], true);
  Default(*args[kReturnType], 1.0);
  LV_TRY(DefaultOrConvertToText(*args[kFindBeforeText]));
  LV_TRY(DefaultOrConvertToText(*args[kFindNotBeforeText]));
  Default(*args[kReturnPositionOffset], 0.0);
  Default(*args[kReturnLengthOffset], 0.0);
  Default(*args[kSearchFromRight], false);
  criteria.return_number = AsNumber(*args[kReturnType]);
  WorksheetValue& not_found_return = *args[kNotFoundReturn];
  if (not_found_return.is_missing()) {
    not_found_return.DefaultConstantText(ValueErrorConstantText());
    if (!criteria.return_number) return criteria.return_number.failure();
    if (*criteria.return_number == 21) not_found_return.AssignBoolean(false);
  }
  criteria.replace_mode = !args[kReplaceText]->is_missing();
  if (criteria.replace_mode) LV_TRY(ConvertToText(*args[kReplaceText]));
  LV_TRY(ConvertToText(*args[kStringToSearch]));
  LV_TRY(ConvertToText(*args[kFindText]));

  LV_ASSIGN(criteria.from_right, AsBoolean(*args[kSearchFromRight]));
  LV_ASSIGN(const bool case_sensitive, AsBoolean(*args[kCaseSensitive]));
  criteria.ignore_case = !case_sensitive;
  FinishCriteria(args, criteria);
  return Ok();
}

}  // namespace

WorksheetValue CriteriaSearch(const CriteriaArguments& args) {
  Outcome<WorksheetValue> result = CriteriaSearchUntrapped(args);
  if (result.ok()) return std::move(result).value();
  return *args[kNotFoundReturn];
}

}  // namespace lorvane
