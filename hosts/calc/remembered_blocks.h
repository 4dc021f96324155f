// The blocks of cells of recent calls, recognised when they come again without being
// converted and compared whole.
//
// Calc hands a range given to an `any` parameter as a fresh sequence of rows on every
// call: a column of =LVCOUNTINCELL(B$1:B$10000;A1) hands the same 10,000 cells 10,000
// times, and converting them costs far more than the count. (The lookups' tables are cell
// range parameters instead, read by range_tables.h.) Calc builds each text element from the
// string that its cell holds, so the same cells arrive as the same string objects. A
// block whose every element is the very string object (or the same number, bits and all)
// of a block kept here is that block: the kept one holds references to those strings, so
// none of them can have been freed and another made in its place. Its converted value is
// then given again, the same shared block. Any other block is converted as FromAny converts it, and kept.
//
//   RememberedBlocks blocks;                       // one per add-in object, under its lock
//   WorksheetValue value = blocks.FromAny(any);    // as calc::FromAny(any)
#pragma once

#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "component/values/worksheet_value.h"

namespace lorvane::calc {

class RememberedBlocks {
 public:
  // The blocks kept, and the cells they may hold together.
  static constexpr std::size_t kMaxBlocks = 4;
  static constexpr std::size_t kMaxCells = std::size_t{4} << 20;

  // What calc::FromAny gives for `any`; for a block, the value made for the same cells
  // when they came last.
  WorksheetValue FromAny(const css::uno::Any& any);

  // For tests: how many blocks were converted, not recognised.
  uint64_t converted() const { return converted_; }

 private:
  struct Kept {
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows;  // holds Calc's strings
    WorksheetValue value;
    std::size_t cells = 0;
    uint64_t last_used = 0;
  };
  std::vector<Kept> kept_;
  uint64_t clock_ = 0;
  uint64_t converted_ = 0;
};

// Whether two elements of a block are the same object: the same string object, the same
// number by its bits, the same Boolean, or both void.
bool SameElement(const css::uno::Any& a, const css::uno::Any& b);

}  // namespace lorvane::calc
