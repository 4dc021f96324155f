#include "search/get_word.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "component/held_row_value.h"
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

// The defaults that lvGETWORD writes into its own arguments before the engine's.
void WriteGetWordDefaults(Arguments args) {
  static const std::u16string& default_separator = ConstantTextOf(kDefaultWordSeparator);
  args[kWordSeparator].DefaultConstantText(default_separator);
  args[kGetWordNotFoundReturn].DefaultConstantText(ValueErrorConstantText());
}

// The nth word (counted from 1) of the prepared criteria's working text.
Outcome<WorksheetValue> NthWord(const PreparedCriteria& criteria, int32_t nth_word) {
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

// lvGETWORD over a column of cells in string_to_search, or in word_separator with the
// text fixed: the defaults, the criteria and nth_word taken once.
class GetWordColumn final : public ColumnBodyWithArguments {
 public:
  GetWordColumn(std::span<const WorksheetValue> fixed, bool cells_are_separators)
      : ColumnBodyWithArguments(fixed), engine_(params_), cells_are_separators_(cells_are_separators) {
    if (!cells_are_separators_) return;
    general_.assign(fixed.begin(), fixed.end());
    // A text in the cell's place while the other arguments are taken (no default written
    // there); each cell's separator then replaces it.
    params_[kWordSeparator] = WorksheetValue::Text(std::u16string());
  }
  bool Prepare() {
    WriteGetWordDefaults(params_);
    if (!column_.Prepare(engine_.arguments())) return false;
    if (cells_are_separators_ && !column_.TakeSourceText()) return false;
    nth_word_ = WholeNumberOf(params_[kNthWord]);
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext&, const WorksheetValue& cell) override {
    if (!cells_are_separators_) return WordOf(cell);
    // An omitted separator (whose default the general call writes) and one whose
    // conversion fails take the general way.
    if (cell.is_missing() || !column_.RebindFindText(cell)) {
      std::vector<WorksheetValue> args = general_;
      args[kWordSeparator] = cell;
      return GetWord(args);
    }
    return WordOf(column_.source());
  }
  // A separator, a word number or a switch that changes row by row is taken as it comes
  // (the general way of a failing cell then gets it too); an omitted separator (whose
  // default Prepare writes) is prepared again.
  bool Rebind(std::size_t parameter, const WorksheetValue& value) override {
    if (!Take(parameter, value)) return false;
    if (cells_are_separators_) HoldRowValue(general_[parameter], value);
    return true;
  }

 private:
  bool Take(std::size_t parameter, const WorksheetValue& value) {
    switch (parameter) {
      case kWordSeparator:
        return !cells_are_separators_ && !value.is_missing() && column_.RebindFindText(value);
      case kNthWord:
        if (SameRowValue(value, params_[kNthWord])) return true;
        HoldConvertedValue(params_[kNthWord], value);
        nth_word_ = WholeNumberOf(params_[kNthWord]);
        return true;
      case kGetWordNotFoundReturn:
        HoldRowValue(params_[kGetWordNotFoundReturn], value);
        WriteGetWordDefaults(params_);
        return true;
      default: {
        const CriteriaArgument argument = CriteriaArgumentOf(kGetWordBinding, parameter);
        return argument != kCriteriaArgumentCount && column_.RebindArgument(argument, value);
      }
    }
  }
  Outcome<WorksheetValue> WordOf(const WorksheetValue& text) {
    PreparedCriteria criteria;
    LV_TRY(column_.PrepareCell(text, criteria));
    if (!nth_word_) return nth_word_.failure();
    return NthWord(criteria, *nth_word_);
  }

  BoundCriteriaArguments<kGetWordBinding> engine_;
  CriteriaColumn column_;
  Outcome<int32_t> nth_word_ = 0;
  const bool cells_are_separators_;
  std::vector<WorksheetValue> general_;  // the fixed arguments as given, for the general way
};

}  // namespace

Outcome<WorksheetValue> GetWord(Arguments args) {
  WriteGetWordDefaults(args);
  BoundCriteriaArguments<kGetWordBinding> engine(args);
  PreparedCriteria criteria;
  LV_TRY(PrepareCriteria(engine.arguments(), criteria));
  LV_ASSIGN(const int32_t nth_word, WholeNumberOf(args[kNthWord]));
  return NthWord(criteria, nth_word);
}

// The cells in string_to_search (the separator makes the pattern) or in word_separator.
std::unique_ptr<ColumnBody> PrepareGetWordColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  if (varying != kGetWordText && varying != kWordSeparator) return nullptr;
  auto body = std::make_unique<GetWordColumn>(fixed, varying == kWordSeparator);
  if (!body->Prepare()) return nullptr;
  return body;
}

}  // namespace lorvane
