#include "remembered_blocks.h"

#include <rtl/ustring.hxx>

#include <algorithm>
#include <cstring>

#include "calc_values.h"

namespace lorvane::calc {

namespace {

using css::uno::Any;
using css::uno::Sequence;
using Rows = Sequence<Sequence<Any>>;

std::size_t CellCount(const Rows& rows) {
  std::size_t cells = 0;
  for (const Sequence<Any>& row : rows) cells += static_cast<std::size_t>(row.getLength());
  return cells;
}

bool SameRows(const Rows& a, const Rows& b) {
  if (a.getLength() != b.getLength()) return false;
  for (sal_Int32 r = 0; r < a.getLength(); ++r) {
    const Sequence<Any>& x = a[r];
    const Sequence<Any>& y = b[r];
    if (x.getLength() != y.getLength()) return false;
    for (sal_Int32 c = 0; c < x.getLength(); ++c)
      if (!SameElement(x[c], y[c])) return false;
  }
  return true;
}

}  // namespace

bool SameElement(const Any& a, const Any& b) {
  const css::uno::TypeClass type = a.getValueTypeClass();
  if (type != b.getValueTypeClass()) return false;
  switch (type) {
    case css::uno::TypeClass_VOID: return true;
    case css::uno::TypeClass_STRING:
      return static_cast<const rtl::OUString*>(a.getValue())->pData ==
             static_cast<const rtl::OUString*>(b.getValue())->pData;
    case css::uno::TypeClass_DOUBLE: return std::memcmp(a.getValue(), b.getValue(), sizeof(double)) == 0;
    case css::uno::TypeClass_BOOLEAN:
      return *static_cast<const sal_Bool*>(a.getValue()) == *static_cast<const sal_Bool*>(b.getValue());
    default: return false;  // nothing a cell holds: never taken for the same
  }
}

WorksheetValue RememberedBlocks::FromAny(const Any& any) {
  Rows rows;
  if (any.getValueTypeClass() != css::uno::TypeClass_SEQUENCE || !(any >>= rows)) return calc::FromAny(any);
  ++clock_;
  for (Kept& kept : kept_) {
    if (SameRows(kept.rows, rows)) {
      kept.last_used = clock_;
      return kept.value;
    }
  }
  ++converted_;
  WorksheetValue value = calc::FromAny(any);
  const std::size_t cells = CellCount(rows);
  if (cells > kMaxCells) return value;
  // Room for it: the least recently used blocks give way.
  auto cells_kept = [&] {
    std::size_t total = 0;
    for (const Kept& kept : kept_) total += kept.cells;
    return total;
  };
  while (!kept_.empty() && (kept_.size() >= kMaxBlocks || cells_kept() + cells > kMaxCells)) {
    kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.last_used < b.last_used; }));
  }
  kept_.push_back(Kept{rows, value, cells, clock_});
  return value;
}

}  // namespace lorvane::calc
