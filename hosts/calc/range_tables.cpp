#include "range_tables.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/XModifyBroadcaster.hpp>
#include <com/sun/star/util/XModifyListener.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <algorithm>
#include <atomic>

#include "calc_values.h"

namespace lorvane::calc {

namespace {

using css::table::CellRangeAddress;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Set once anything tells that the cells may have changed: the range's modification
// notice, or the range's or the document's end.
class ChangeListener : public cppu::WeakImplHelper1<css::util::XModifyListener> {
 public:
  void SAL_CALL modified(const css::lang::EventObject&) override { changed_ = true; }
  void SAL_CALL disposing(const css::lang::EventObject&) override { changed_ = true; }
  bool changed() const { return changed_; }

 private:
  std::atomic<bool> changed_{false};
};

bool SameAddress(const CellRangeAddress& a, const CellRangeAddress& b) {
  return a.Sheet == b.Sheet && a.StartColumn == b.StartColumn && a.StartRow == b.StartRow &&
         a.EndColumn == b.EndColumn && a.EndRow == b.EndRow;
}

CellRangeAddress AddressOf(const Reference<css::table::XCellRange>& range) {
  return Reference<css::sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
}

std::size_t CellCount(const CellRangeAddress& a) {
  return static_cast<std::size_t>(a.EndColumn - a.StartColumn + 1) * static_cast<std::size_t>(a.EndRow - a.StartRow + 1);
}

// The values of `range`'s cells, as Calc would hand them to an `any` parameter. Reading
// them first computes any formula among them that is pending.
WorksheetValue ReadValues(const Reference<css::table::XCellRange>& range) {
  const Sequence<Sequence<Any>> rows = Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
  return FromAny(Any(rows));
}

void FailOnErrorValue(const Reference<css::table::XCellRange>& range) {
  const auto errors = Reference<css::sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)
                          ->queryFormulaCells(css::sheet::FormulaResult::ERROR);
  if (errors.is() && errors->getCount() > 0)
    throw css::uno::RuntimeException("The table holds an error value");
}

// The blocks of formula cells in `range`, relative to its top-left cell.
std::vector<CellRangeAddress> FormulaBlocks(const Reference<css::table::XCellRange>& range,
                                            const CellRangeAddress& address) {
  std::vector<CellRangeAddress> blocks;
  const auto formulas = Reference<css::sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)
                            ->queryContentCells(css::sheet::CellFlags::FORMULA);
  if (!formulas.is()) return blocks;
  for (CellRangeAddress block : formulas->getRangeAddresses()) {
    block.StartColumn -= address.StartColumn;
    block.EndColumn -= address.StartColumn;
    block.StartRow -= address.StartRow;
    block.EndRow -= address.StartRow;
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace

struct RangeTables::Kept {
  Reference<css::uno::XInterface> document;
  Reference<css::table::XCellRange> range;  // Calc's object of the first read: it follows its cells
  CellRangeAddress address;                 // where the cells were when read
  rtl::Reference<ChangeListener> listener;
  std::vector<CellRangeAddress> formula_blocks;
  WorksheetValue value;
  std::size_t cells = 0;
  uint64_t last_used = 0;

  ~Kept() {
    // The document may be closed by now; its objects then refuse, which changes nothing.
    try {
      Reference<css::util::XModifyBroadcaster> broadcaster(range, UNO_QUERY);
      if (broadcaster.is()) broadcaster->removeModifyListener(modify_listener());
      Reference<css::lang::XComponent> component(document, UNO_QUERY);
      if (component.is()) component->removeEventListener(event_listener());
    } catch (...) {
    }
  }

  Reference<css::util::XModifyListener> modify_listener() const { return listener.get(); }
  Reference<css::lang::XEventListener> event_listener() const { return listener.get(); }

  // Whether the cells at `address` are still those read, by what Calc tells and by the
  // kept object's place (a range whose sheet is gone may refuse to tell it: not current).
  bool Current() const {
    if (listener->changed()) return false;
    try {
      return SameAddress(AddressOf(range), address);
    } catch (const css::uno::Exception&) {
      return false;
    }
  }

  // Whether the formula cells, read again through `now` (the same cells), give what they
  // gave when kept.
  bool SameFormulaResults(const Reference<css::table::XCellRange>& now) const {
    const RangeValue& kept = value.range();
    for (const CellRangeAddress& block : formula_blocks) {
      const Reference<css::table::XCellRange> block_cells =
          now->getCellRangeByPosition(block.StartColumn, block.StartRow, block.EndColumn, block.EndRow);
      const WorksheetValue read = ReadValues(block_cells);
      FailOnErrorValue(block_cells);
      if (!read.is_range()) return false;
      const RangeValue& fresh = read.range();
      for (std::size_t r = 0; r < fresh.rows(); ++r)
        for (std::size_t c = 0; c < fresh.columns(); ++c)
          if (!(fresh.cell(r, c) == kept.cell(static_cast<std::size_t>(block.StartRow) + r,
                                              static_cast<std::size_t>(block.StartColumn) + c)))
            return false;
    }
    return true;
  }
};

RangeTables::RangeTables() = default;
RangeTables::~RangeTables() = default;

std::shared_ptr<RangeTables::Kept> RangeTables::Find(const Reference<css::uno::XInterface>& document,
                                                     const CellRangeAddress& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::shared_ptr<Kept>& kept : kept_) {
    if (kept->document == document && SameAddress(kept->address, address)) {
      kept->last_used = ++clock_;
      return kept;
    }
  }
  return nullptr;
}

void RangeTables::Drop(const std::shared_ptr<Kept>& kept) {
  std::lock_guard<std::mutex> lock(mutex_);
  kept_.erase(std::remove(kept_.begin(), kept_.end(), kept), kept_.end());
}

void RangeTables::Keep(std::shared_ptr<Kept> kept) {
  // Declared before the lock: the tables that give way stop listening after it is released.
  std::vector<std::shared_ptr<Kept>> evicted;
  std::lock_guard<std::mutex> lock(mutex_);
  // Tables told of a change go (a closed document's among them, never asked for again),
  // and so does one of the same cells that another call kept meanwhile (a formula of the
  // table calling a lookup): the newer read stands.
  for (auto it = kept_.begin(); it != kept_.end();) {
    if ((*it)->listener->changed() ||
        ((*it)->document == kept->document && SameAddress((*it)->address, kept->address))) {
      evicted.push_back(*it);
      it = kept_.erase(it);
    } else {
      ++it;
    }
  }
  auto cells_kept = [&] {
    std::size_t total = 0;
    for (const auto& k : kept_) total += k->cells;
    return total;
  };
  // Room for it: the least recently used tables give way.
  while (!kept_.empty() && (kept_.size() >= kMaxTables || cells_kept() + kept->cells > kMaxCells)) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                   [](const auto& a, const auto& b) { return a->last_used < b->last_used; });
    evicted.push_back(*oldest);
    kept_.erase(oldest);
  }
  kept->last_used = ++clock_;
  kept_.push_back(std::move(kept));
}

WorksheetValue RangeTables::Read(const Reference<css::table::XCellRange>& range,
                                 const Reference<css::beans::XPropertySet>& document_properties) {
  if (!range.is()) throw css::uno::RuntimeException("The table is not a range");
  const CellRangeAddress address = AddressOf(range);
  const Reference<css::uno::XInterface> document(document_properties, UNO_QUERY);  // its identity

  if (document.is()) {
    if (std::shared_ptr<Kept> kept = Find(document, address)) {
      if (kept->Current() && kept->SameFormulaResults(range)) return kept->value;
      Drop(kept);
    }
  }

  const std::size_t cells = CellCount(address);
  if (!document.is() || cells > kMaxCells) {
    WorksheetValue value = ReadValues(range);
    FailOnErrorValue(range);
    return value;
  }
  auto kept = std::make_shared<Kept>();
  kept->document = document;
  kept->range = range;
  kept->address = address;
  kept->cells = cells;
  kept->listener = new ChangeListener;
  // Listening starts before the read, so that no change can fall between the two.
  Reference<css::util::XModifyBroadcaster>(range, UNO_QUERY_THROW)->addModifyListener(kept->modify_listener());
  Reference<css::lang::XComponent> component(document, UNO_QUERY);
  if (component.is()) component->addEventListener(kept->event_listener());
  kept->value = ReadValues(range);
  FailOnErrorValue(range);
  kept->formula_blocks = FormulaBlocks(range, address);
  if (!kept->value.is_range()) return kept->value;
  const WorksheetValue value = kept->value;
  Keep(std::move(kept));
  return value;
}

}  // namespace lorvane::calc
