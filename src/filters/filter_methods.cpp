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

// A filter over a column of cells, with every element of the list but the cell's read
// once. Where the elements before the cell's hold no text, each cell is the text to filter
// (whenever its own text is not empty) and the items are read and their search built once;
// a cell that is an array, or whose text is empty or cannot be read, takes the general
// way, which gives what the list then means. Where they hold one (lvEXCLUDE("a b", [x])),
// that is the text and each cell gives items: the search is built for them row by row,
// and a cell that cannot be read takes the general way, which names it. Every element
// after the cell's must read.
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
    // Every text before the cell's, the first of them the text to filter.
    if (!ReadFilterItems(elements.first(element), before_).ok()) return false;
    // Each later element's items apart, so that one that varies too is read again alone.
    held_.assign(elements.size() - element - 1, WorksheetValue::Missing());
    element_items_.clear();
    element_items_.reserve(held_.size());
    for (std::size_t k = element + 1; k < elements.size(); ++k) {
      Outcome<FilterList> items = ReadFilterItems(elements.subspan(k, 1));
      if (!items.ok()) return false;
      element_items_.push_back(std::move(items).value());
    }
    if (!cell_gives_items()) BuildFilter(nullptr);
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
    std::u16string_view text;
    if (cell_gives_items()) {
      text = before_.items.front();
      if (!ReadFilterItems(std::span<const WorksheetValue>(&cell, 1), cell_items_).ok())
        return RunFilter(GeneralArguments(CurrentArguments(), place_, cell), kGeneral, kNumberMode);
      BuildFilter(&cell_items_);
    } else {
      text = TextOf(cell);
      if (text.empty()) return RunFilter(GeneralArguments(CurrentArguments(), place_, cell), kGeneral, kNumberMode);
      // Built once for all the elements that the row changed, not once for each.
      if (stale_) {
        BuildFilter(nullptr);
        stale_ = false;
      }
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

  // Whether the text comes before the cell's element, which then gives items.
  bool cell_gives_items() const { return !before_.items.empty(); }

  // The filter of the list's items in order: those after the text before the cell's
  // element, the cell's (`cell`, when it gives items), and each later element's. One part
  // alone (lvEXCLUDE([name], [other])) is taken as read, where it stays while the body
  // lives; several are gathered.
  void BuildFilter(const FilterList* cell) {
    const std::span<const std::u16string_view> before =
        cell != nullptr ? std::span<const std::u16string_view>(before_.items).subspan(1)
                        : std::span<const std::u16string_view>();
    std::size_t parts = before.empty() ? 0 : 1;
    const std::vector<std::u16string_view>* only = nullptr;
    const auto count = [&](const std::vector<std::u16string_view>& part) {
      if (part.empty()) return;
      only = &part;
      ++parts;
    };
    if (cell != nullptr) count(cell->items);
    for (const FilterList& list : element_items_) count(list.items);
    const std::vector<std::u16string_view>* items = &items_;
    if (parts == 1 && only != nullptr) {
      items = only;
    } else {
      items_.assign(before.begin(), before.end());
      if (cell != nullptr) items_.insert(items_.end(), cell->items.begin(), cell->items.end());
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
  FilterList before_;      // the texts before the cell's element: none, or the text and items
  FilterList cell_items_;  // the row's cell's items, when it gives items; views into the cell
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
