#include "calc_values.h"

#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <vector>

#include "component/values/conversions.h"

namespace lorvane::calc {

namespace {

using css::uno::Any;
using css::uno::Sequence;

std::u16string FromOUString(const rtl::OUString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.getStr()), static_cast<std::size_t>(text.getLength()));
}

rtl::OUString ToOUString(std::u16string_view text) {
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.data()), static_cast<sal_Int32>(text.size()));
}

// A cell of a block: "" and void are blank cells.
WorksheetValue CellFromAny(const Any& any) {
  rtl::OUString text;
  if (any >>= text) return text.isEmpty() ? WorksheetValue::Empty() : WorksheetValue::Text(FromOUString(text));
  double number = 0;
  if (any >>= number) return WorksheetValue::Number(number);
  bool flag = false;
  if (any.getValueTypeClass() == css::uno::TypeClass_BOOLEAN && (any >>= flag)) return WorksheetValue::Boolean(flag);
  return WorksheetValue::Empty();
}

enum class BlockKind { kRange, kArray };

template <class Element>
WorksheetValue BlockFromRows(const Sequence<Sequence<Element>>& rows, BlockKind kind) {
  const std::size_t row_count = static_cast<std::size_t>(rows.getLength());
  const std::size_t column_count = row_count ? static_cast<std::size_t>(rows[0].getLength()) : 0;
  std::vector<WorksheetValue> cells;
  cells.reserve(row_count * column_count);
  for (const auto& row : rows)
    for (std::size_t c = 0; c < column_count; ++c)
      cells.push_back(c < static_cast<std::size_t>(row.getLength()) ? CellFromAny(Any(row[static_cast<sal_Int32>(c)]))
                                                                   : WorksheetValue::Empty());
  if (cells.empty()) return WorksheetValue::Empty();
  if (kind == BlockKind::kArray)
    return WorksheetValue::Array(ArrayValue::TwoDimensional(row_count, column_count, std::move(cells)));
  return WorksheetValue::Range(RangeValue::Make(row_count, column_count, std::move(cells)));
}

// Calc's matrices hold at most a million rows of a thousand columns; a larger result
// could not be shown and would only exhaust memory.
constexpr uint64_t kMaxResultCells = 16u * 1024u * 1024u;

WorksheetValue FromAny(const Any& any, BlockKind block_kind) {
  if (!any.hasValue()) return WorksheetValue::Missing();
  Sequence<Sequence<Any>> rows;
  if (any >>= rows) return BlockFromRows(rows, block_kind);
  Sequence<Sequence<double>> numbers;
  if (any >>= numbers) return BlockFromRows(numbers, block_kind);
  Sequence<Any> list;
  if (any >>= list) {
    // A variable list: Calc gives each block in it by its values, so a block is an
    // Array, which the list's reader takes row by row.
    std::vector<WorksheetValue> elements;
    elements.reserve(static_cast<std::size_t>(list.getLength()));
    for (const Any& element : list) elements.push_back(FromAny(element, BlockKind::kArray));
    return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements)));
  }
  rtl::OUString text;
  if (any >>= text) return WorksheetValue::Text(FromOUString(text));
  if (any.getValueTypeClass() == css::uno::TypeClass_BOOLEAN) {
    bool flag = false;
    any >>= flag;
    return WorksheetValue::Boolean(flag);
  }
  double number = 0;
  if (any >>= number) return WorksheetValue::Number(number);
  return WorksheetValue::Missing();
}

}  // namespace

WorksheetValue FromAny(const Any& any) { return FromAny(any, BlockKind::kRange); }

Outcome<Any> ToAny(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kEmpty: return Any(rtl::OUString());
    case ValueKind::kMissing: return Any();
    case ValueKind::kText: return Any(ToOUString(value.text()));
    case ValueKind::kNumber: return Any(value.number());
    case ValueKind::kBoolean: return Any(value.boolean() ? 1.0 : 0.0);
    case ValueKind::kError:
      return MakeFailure(FailureCode::kTypeMismatch, u"The result is an error value, which an add-in cannot return");
    case ValueKind::kRange: return ToAny(value.range().Value());
    case ValueKind::kArray: {
      const ArrayValue& array = value.array();
      if (array.cell_count() > kMaxResultCells)
        return MakeFailure(FailureCode::kOutOfMemory, u"The result is too large for a sheet");
      const std::size_t rows = array.dimensions() == 2 ? array.extent(1) : 1;
      const std::size_t columns = array.dimensions() == 2 ? array.extent(2) : array.extent(1);
      Sequence<Sequence<Any>> out(static_cast<sal_Int32>(rows));
      auto* out_rows = out.getArray();
      for (std::size_t r = 0; r < rows; ++r) {
        Sequence<Any> row(static_cast<sal_Int32>(columns));
        auto* cells = row.getArray();
        for (std::size_t c = 0; c < columns; ++c) {
          const WorksheetValue& element = array.dimensions() == 2 ? array.at_offset(r, c) : array.at_offset(c, 0);
          if (element.is_array()) return MakeFailure(FailureCode::kTypeMismatch, u"The result holds nested arrays");
          LV_ASSIGN(cells[c], ToAny(element));
        }
        out_rows[r] = row;
      }
      return Any(out);
    }
  }
  return Any();
}

Any ToFunctionArgument(const WorksheetValue& value) {
  const WorksheetValue read = ReadValue(value);
  switch (read.kind()) {
    case ValueKind::kText: return Any(ToOUString(read.text()));
    case ValueKind::kNumber: return Any(read.number());
    case ValueKind::kBoolean: return Any(read.boolean());
    case ValueKind::kEmpty: return Any(rtl::OUString());
    default: {
      auto any = ToAny(read);
      return any.ok() ? *any : Any();
    }
  }
}

}  // namespace lorvane::calc
