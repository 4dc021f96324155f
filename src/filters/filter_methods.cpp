// lvEXCLUDE, lvEXCLUDENOTNUM, lvEXTRACT and lvEXTRACTNUM: the character filters.
//
// Each takes its variable list of values as one Array argument and hands a copy of it to
// an engine (filter_engines.h). They have no trap: a value that cannot be read ends the
// call with a failure status that names it.
#include "component/held_row_value.h"
#include "component/method_table.h"
#include "component/values/conversions.h"
#include "filters/filter_engines.h"
#include "filters/filter_help.h"
#include "filters/filter_list.h"
#include "filters/locale_decimal_separator.h"

namespace lorvane {

namespace {

using Engine = Outcome<std::u16string> (*)(const WorksheetValue& list, bool number_mode);

Outcome<WorksheetValue> RunFilter(std::span<const WorksheetValue> args, Engine engine, bool number_mode) {
  // Arrays are immutable, so this copy shares the caller's elements and nothing that the
  // engine does can reach the caller's list.
  const WorksheetValue list = args[0];
  LV_ASSIGN(std::u16string text, engine(list, number_mode));
  return WorksheetValue::Text(std::move(text));
}

Outcome<WorksheetValue> lvEXCLUDE(FunctionContext&, Arguments args) {
  return RunFilter(args, ExcludeCharacters, false);
}
Outcome<WorksheetValue> lvEXCLUDENOTNUM(FunctionContext&, Arguments args) {
  return RunFilter(args, ExcludeCharacters, true);
}
Outcome<WorksheetValue> lvEXTRACT(FunctionContext&, Arguments args) {
  return RunFilter(args, ExtractCharacters, false);
}
Outcome<WorksheetValue> lvEXTRACTNUM(FunctionContext&, Arguments args) {
  return RunFilter(args, ExtractCharacters, true);
}

// A filter over a column of cells, each the text to filter: the list's items read and
// their automaton built once. Prepared when the elements before the cell's are all empty
// texts (the cell is then the text whenever its own text is not empty) and every element
// after it reads; a cell that is an array, or whose text is empty or cannot be read, takes
// the general way, which gives what the list then means.
template <Engine kGeneral, bool kExclude, bool kNumberMode>
class FilterColumn final : public ColumnBodyWithArguments {
 public:
  FilterColumn(std::span<const WorksheetValue> fixed, std::size_t element)
      : ColumnBodyWithArguments(fixed), place_{0, element} {}

  bool Prepare() {
    if (params_.size() != 1 || !params_[0].is_array()) return false;
    const ArrayValue& list = params_[0].array();
    const std::size_t element = place_.element;
    if (list.dimensions() != 1 || list.is_cross_list() || list.extent(1) <= element) return false;
    const std::span<const WorksheetValue> elements(&list.at_offset(0, 0), list.extent(1));
    const Outcome<FilterList> before = ReadFilterItems(elements.first(element));
    if (!before.ok() || !before->items.empty()) return false;
    // Each later element's items apart, so that one that varies too is read again alone.
    held_.assign(elements.size() - element - 1, WorksheetValue::Missing());
    element_items_.clear();
    element_items_.reserve(held_.size());
    for (std::size_t k = element + 1; k < elements.size(); ++k) {
      Outcome<FilterList> items = ReadFilterItems(elements.subspan(k, 1));
      if (!items.ok()) return false;
      element_items_.push_back(std::move(items).value());
    }
    BuildFilter();
    return true;
  }

  // A later list element that varies too (lvEXCLUDE([name], [other])): its items are read
  // from the row's value, the other elements' kept as read, and the filter built for them
  // when the row runs.
  bool RebindListElement(std::size_t element, const WorksheetValue& value) override {
    if (element <= place_.element || element - place_.element > held_.size() || value.is_missing()) return false;
    const std::size_t k = element - place_.element - 1;
    HoldRowValue(held_[k], value);
    // Read in place: on a failure the caller drops this body for one prepared anew.
    if (!ReadFilterItems(std::span<const WorksheetValue>(&held_[k], 1), element_items_[k]).ok()) return false;
    rebound_ = true;
    stale_ = true;
    return true;
  }

  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    LV_ASSIGN(const char16_t separator, LocaleDecimalSeparator());
    const std::u16string_view text = TextOf(cell);
    if (text.empty()) return RunFilter(GeneralArguments(CurrentArguments(), place_, cell), kGeneral, kNumberMode);
    // Built once for all the elements that the row changed, not once for each.
    if (stale_) {
      BuildFilter();
      stale_ = false;
    }
    LV_ASSIGN(std::u16string filtered, filter_->Run(text, kNumberMode, separator, self.TakeSpareText()));
    return WorksheetValue::Text(std::move(filtered));
  }

 private:
  // The cell's text as the list reads an element; empty where the general way must
  // decide (an array, a text that cannot be read, an empty one).
  std::u16string_view TextOf(const WorksheetValue& cell) {
    if (const std::u16string* text = TextInPlace(cell)) return *text;
    if (cell.is_error() || cell.is_missing()) return kValueErrorText;
    if (cell.is_array()) return {};
    Outcome<std::u16string> converted = ToText(cell);
    if (!converted.ok()) return {};
    converted_ = std::move(converted).value();
    return converted_;
  }

  void BuildFilter() {
    // One element after the cell's (lvEXCLUDE([name], [other])): its items as read, which
    // stay where they are while the body lives; else all of them gathered in list order.
    const std::vector<std::u16string_view>* items = &items_;
    if (element_items_.size() == 1) {
      items = &element_items_.front().items;
    } else {
      items_.clear();
      for (const FilterList& list : element_items_) items_.insert(items_.end(), list.items.begin(), list.items.end());
    }
    if (filter_) {
      filter_->Rebuild(*items);
    } else {
      filter_ = kExclude ? PreparedFilter::Exclusion(*items) : PreparedFilter::Extraction(*items);
    }
  }

  // The arguments with the row's values of the elements taken row by row.
  std::vector<WorksheetValue> CurrentArguments() const {
    if (!rebound_) return params_;
    const ArrayValue& list = params_[0].array();
    std::vector<WorksheetValue> elements(&list.at_offset(0, 0), &list.at_offset(0, 0) + list.extent(1));
    for (std::size_t k = 0; k < held_.size(); ++k)
      if (!held_[k].is_missing()) elements[place_.element + 1 + k] = held_[k];
    return {WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements)))};
  }

  const ColumnPlace place_;
  std::vector<WorksheetValue> held_;         // per element after the cell's: its row value, once taken
  std::vector<FilterList> element_items_;    // per element after the cell's; views into params_, held_ or itself
  bool rebound_ = false;
  bool stale_ = false;  // element_items_ changed since the filter was built
  std::vector<std::u16string_view> items_;   // all of them in list order, for several elements
  std::unique_ptr<PreparedFilter> filter_;
  std::u16string converted_;
};

template <Engine kGeneral, bool kExclude, bool kNumberMode>
std::unique_ptr<ColumnBody> PrepareFilterColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  auto body = std::make_unique<FilterColumn<kGeneral, kExclude, kNumberMode>>(fixed, varying);
  if (!body->Prepare()) return nullptr;
  return body;
}

// A single call's text is the list's first element.
constexpr ColumnPlace kFirstOfTheList = {.parameter = 0, .element = 0};

constexpr ParamSpec kExcludeParams[] = {
    {.name = "exclude_list",
     .kind = ParamKind::kList,
     .description =
         "The text to filter, then the characters or texts to remove from it: texts, numbers, cells, or arrays "
         "read row by row."},
};
constexpr ParamSpec kExtractParams[] = {
    {.name = "extract_list",
     .kind = ParamKind::kList,
     .description =
         "The text to filter, then the characters or texts to pick out of it: texts, numbers, cells, or arrays "
         "read row by row."},
};

}  // namespace

extern const MethodSpec kExcludeMethod = {
    .name = "lvEXCLUDE", .params = kExcludeParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Removes characters from a text.",
    .registration_row = 5, .registered_description = "Excludes undesired characters from text.",
    .help = filter_help::kExclude,
    .body = lvEXCLUDE,
    .prepare_column = PrepareFilterColumn<ExcludeCharacters, true, false>, .call_cell = kFirstOfTheList};

extern const MethodSpec kExcludeNotNumMethod = {
    .name = "lvEXCLUDENOTNUM", .params = kExcludeParams, .result = ResultKind::kText,
    .failure = FailureResult::kCallFails,
    .summary = "Keeps the number in a text, less the characters listed.",
    .registration_row = 6,
    .registered_description = "Excludes non-numeric and other undesired characters and/or digits from text.",
    .help = filter_help::kExcludeNotNum,
    .body = lvEXCLUDENOTNUM,
    .prepare_column = PrepareFilterColumn<ExcludeCharacters, true, true>, .call_cell = kFirstOfTheList};

extern const MethodSpec kExtractMethod = {
    .name = "lvEXTRACT", .params = kExtractParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Keeps only the characters listed.",
    .registration_row = 7, .registered_description = "Retrieves desired characters from text.",
    .help = filter_help::kExtract,
    .body = lvEXTRACT,
    .prepare_column = PrepareFilterColumn<ExtractCharacters, false, false>, .call_cell = kFirstOfTheList};

extern const MethodSpec kExtractNumMethod = {
    .name = "lvEXTRACTNUM", .params = kExtractParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Keeps the number and the characters listed.",
    .registration_row = 8,
    .registered_description = "Retrieves numeric and other desired characters from text.",
    .help = filter_help::kExtractNum,
    .body = lvEXTRACTNUM,
    .prepare_column = PrepareFilterColumn<ExtractCharacters, false, true>, .call_cell = kFirstOfTheList};

}  // namespace lorvane
