#include "search/get_word.h"

#include <algorithm>

#include "component/values/conversions.h"
#include "search/criteria_search.h"

namespace lorvane {

namespace {

// The trap turns it into not_found_return, so it needs no description (and costs no
// allocation on the common path of a text without the word).
Failure NoSuchWord() { return Failure{FailureCode::kInvalidArgument, {}, 0}; }

// ToWholeNumber, with a Number that is already a whole number taken as it stands (which
// is what rounding it would give).
Outcome<int32_t> WholeNumberOf(const WorksheetValue& value) {
  if (value.is_number()) {
    const double number = value.number();
    if (number >= -2147483648.0 && number <= 2147483647.0 && number == static_cast<double>(static_cast<int32_t>(number)))
      return static_cast<int32_t>(number);
  }
  return ToWholeNumber(value);
}

}  // namespace

Outcome<WorksheetValue> GetWord(Arguments args) {
  WorksheetValue& word_separator = args[2];
  WorksheetValue& not_found_return = args[5];
  static const std::u16string& default_separator = ConstantTextOf(kDefaultWordSeparator);
  word_separator.DefaultConstantText(default_separator);
  not_found_return.DefaultConstantText(ValueErrorConstantText());

  // The engine converts the text and the separator and defaults case_sensitive and
  // search_from_right into this function's own arguments, as its search for the pieces
  // of return type 18 does. Only one piece is wanted, so the occurrences are walked one
  // at a time instead of building that list, and the walk stops at the end of the word.
  WorksheetValue replace_text = WorksheetValue::Missing(), return_type = WorksheetValue::Number(18);
  WorksheetValue find_before_text = WorksheetValue::Missing(), find_not_before_text = WorksheetValue::Missing();
  WorksheetValue position_offset = WorksheetValue::Missing(), length_offset = WorksheetValue::Missing();
  WorksheetValue engine_not_found = WorksheetValue::Missing();
  const CriteriaArguments engine_args = {&args[0],         &word_separator,       &replace_text,
                                         &args[3],         &return_type,          &find_before_text,
                                         &find_not_before_text, &position_offset, &length_offset,
                                         &args[4],         &engine_not_found};
  PreparedCriteria criteria;
  LV_TRY(PrepareCriteria(engine_args, criteria));
  LV_ASSIGN(const int32_t nth_word, WholeNumberOf(args[1]));
  if (nth_word < 1) return NoSuchWord();

  // The pieces lie between the occurrences, one more than there are occurrences; the
  // words are the pieces that are not empty.
  const std::u16string_view w = criteria.working_text();
  std::size_t piece_start = 0, occurrences = 0;
  int32_t words = 0;
  std::u16string_view word;
  bool found = false;
  auto piece = [&](std::size_t end) {
    if (end > piece_start && ++words == nth_word) {
      word = w.substr(piece_start, end - piece_start);
      found = true;
    }
    return !found;
  };
  LV_TRY(ForEachOccurrence(criteria, [&](const platform::RegexMatch& m) {
    ++occurrences;
    const bool go_on = piece(static_cast<std::size_t>(m.first_index));
    piece_start = static_cast<std::size_t>(m.first_index) + static_cast<std::size_t>(m.length);
    return go_on;
  }));
  // A text without a separator has no words.
  if (occurrences == 0) return NoSuchWord();
  if (!found) piece(w.size());
  if (!found) return NoSuchWord();
  if (!criteria.from_right) return WorksheetValue(WorksheetValue::TextCopy{}, word);
  return WorksheetValue::Text(std::u16string(word.rbegin(), word.rend()));
}

}  // namespace lorvane
