#include "filters/filter_list.h"

#include <string_view>

#include "component/column_body.h"
#include "component/values/conversions.h"

namespace lorvane {

namespace {

std::u16string Decimal(int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

class ListReader {
 public:
  // With `items_only`, every text is an item: the list's text came before.
  explicit ListReader(FilterList& out, bool items_only = false) : out_(out), items_only_(items_only) {}

  // One element of the list, at its 1-based position.
  Status ReadElement(const WorksheetValue& element, std::size_t position) {
    if (element.is_error() || element.is_missing()) {
      Take(kValueErrorText);
      return Ok();
    }
    if (element.is_array()) return ReadArrayElement(element.array(), position);
    return ReadValue(element, [&] { return u"The list value at position " + Decimal(Position(position)); });
  }

 private:
  static int64_t Position(std::size_t position) { return static_cast<int64_t>(position); }

  template <class Where>
  Status ReadValue(const WorksheetValue& value, Where where) {
    // A text, or a host's cell that holds one, is viewed where it is.
    if (const std::u16string* text = TextInPlace(value)) {
      Take(*text);
      return Ok();
    }
    Outcome<std::u16string> text = ToText(value);
    if (!text.ok()) {
      Failure failure = std::move(text).failure();
      failure.description = where() + u" could not be read as text: " + failure.description;
      return failure;
    }
    if (!text->empty()) Take(out_.converted.emplace_front(std::move(text).value()));
    return Ok();
  }

  Status ReadArrayElement(const ArrayValue& array, std::size_t position) {
    if (array.dimensions() != 2)
      return TypeMismatch(u"The list value at position " + Decimal(Position(position)) +
                          u" is an array of one dimension; an array in the list must have two");
    const auto where = [&](std::size_t row, std::size_t column) {
      return [&, row, column] {
        return u"The list value at position " + Decimal(Position(position)) + u", row " +
               Decimal(array.lower_bound(1) + Position(row)) + u", column " +
               Decimal(array.lower_bound(2) + Position(column)) + u",";
      };
    };
    if (array.is_cross_list()) {
      // Row 1 holds every element, and row k (k > 1) element k in column 1 and Empty
      // after it; Empty adds nothing, so only those cells are read, not all m * m.
      const std::span<const WorksheetValue> elements = array.list_elements();
      for (std::size_t column = 0; column < elements.size(); ++column)
        LV_TRY(ReadValue(elements[column], where(0, column)));
      for (std::size_t row = 1; row < elements.size(); ++row) LV_TRY(ReadValue(elements[row], where(row, 0)));
      return Ok();
    }
    for (std::size_t row = 0; row < array.extent(1); ++row)
      for (std::size_t column = 0; column < array.extent(2); ++column)
        LV_TRY(ReadValue(array.at_offset(row, column), where(row, column)));
    return Ok();
  }

  void Take(std::u16string_view text) {
    if (text.empty()) return;
    if (out_.text.empty() && !items_only_) {
      out_.text = text;
    } else {
      out_.items.push_back(text);
    }
  }

  FilterList& out_;
  const bool items_only_;
};

}  // namespace

Outcome<FilterList> ReadFilterList(const WorksheetValue& list) {
  FilterList out;
  ListReader reader(out);
  if (list.is_missing()) return out;
  if (list.is_array() && list.array().dimensions() == 1) {
    const ArrayValue& array = list.array();
    out.items.reserve(array.extent(1));
    for (std::size_t i = 0; i < array.extent(1); ++i) LV_TRY(reader.ReadElement(array.at_offset(i, 0), i + 1));
    return out;
  }
  LV_TRY(reader.ReadElement(list, 1));
  return out;
}

Outcome<FilterList> ReadFilterItems(std::span<const WorksheetValue> elements) {
  FilterList out;
  LV_TRY(ReadFilterItems(elements, out));
  return out;
}

Status ReadFilterItems(std::span<const WorksheetValue> elements, FilterList& out) {
  out.text = {};
  out.items.clear();
  out.converted.clear();
  // One element whose text is in place (a row's cell read as a list element row by row):
  // its text is the one item, as the reader below would take it, without its round.
  if (elements.size() == 1) {
    if (const std::u16string* text = TextInPlace(elements[0])) {
      if (!text->empty()) out.items.push_back(*text);
      return Ok();
    }
  }
  ListReader reader(out, /*items_only=*/true);
  for (std::size_t i = 0; i < elements.size(); ++i) LV_TRY(reader.ReadElement(elements[i], i + 1));
  return Ok();
}

}  // namespace lorvane
