// The tables that the lookups receive as cell ranges, read once and kept until their
// cells change.
//
// A column of =LVFUZZYLOOKUP(A1;B$1:B$10000) names the same 10,000 cells in every call.
// Declared as a cell range, the table arrives as Calc's range object rather than as a
// copy of its values, so a table seen before costs no copy at all. A kept table is
// given again only when all of these hold:
// - the same document (the caller's model, by identity), sheet and cell address;
// - no change notice since it was read: the range object kept from that read tells of
//   every edit, undo, paste or clearing of its cells (XModifyBroadcaster; Calc tells it
//   after any change to its document, so a kept table is read again once after each),
//   and the document of its closing;
// - that kept object still covers the address it was read at: Calc moves and resizes a
//   range object with its cells, so an inserted or deleted row or sheet shows as a
//   changed address, and the cells now at the old address are read afresh;
// - its formula cells, read again on every call, give the values they gave: Calc tells
//   of a recalculated result only after the recalculation, too late for the lookups
//   within it.
// A kept table is the same shared block each time, by which the lookups find their
// prepared index (equal keys, the fuzzy index) at once; a table read afresh is a new
// block, so an index made for the old one is never taken for it.
//
//   RangeTables tables;                                   // one per add-in object
//   WorksheetValue table = tables.Read(range, document);  // throws RuntimeException
//
// Read calls back into Calc, where computing a formula of the table may call the add-in
// again: it must be called without the add-in's own lock held; it takes its own lock only
// around its bookkeeping.
#pragma once

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "component/values/worksheet_value.h"

namespace lorvane::calc {

class RangeTables {
 public:
  // The tables kept, and the cells they may hold together.
  static constexpr std::size_t kMaxTables = 4;
  static constexpr std::size_t kMaxCells = std::size_t{4} << 20;

  RangeTables();
  ~RangeTables();
  RangeTables(const RangeTables&) = delete;
  RangeTables& operator=(const RangeTables&) = delete;

  // The range's cells as a Range value, as the values Calc hands to an `any` parameter
  // read (a blank cell is Empty). A range holding an error value fails, as Calc itself
  // refuses such a range as a value. `document` is the caller's model; without one the
  // table is read and not kept.
  WorksheetValue Read(const css::uno::Reference<css::table::XCellRange>& range,
                      const css::uno::Reference<css::beans::XPropertySet>& document);

 private:
  struct Kept;
  std::shared_ptr<Kept> Find(const css::uno::Reference<css::uno::XInterface>& document,
                             const css::table::CellRangeAddress& address);
  void Drop(const std::shared_ptr<Kept>& kept);
  void Keep(std::shared_ptr<Kept> kept);

  std::mutex mutex_;  // guards the fields below, never held while Calc is called
  std::vector<std::shared_ptr<Kept>> kept_;
  uint64_t clock_ = 0;
};

}  // namespace lorvane::calc
