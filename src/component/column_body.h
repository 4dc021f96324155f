// ColumnBody: a function's call prepared for a column of cells.
//
// A host that runs one formula over every row (`lorvane apply`, a pandas column) calls a
// function again and again with the same arguments but one, the row's cell. The work
// that does not depend on that cell (the defaults of the omitted arguments, the checks
// of the fixed ones) is then done once, when the body is prepared, and each row costs
// only the part that reads the cell. A body gives for every cell what the method's own
// body gives with the same arguments: the differential tests of each function compare
// the two ways.
//
//   std::unique_ptr<ColumnBody> body = method.prepare_column(fixed, /*varying=*/0);
//   if (body) result = lorvane.CallColumn(method, *body, cell);   // per row
//   else ...                                                      // the call as it is
//
// A function's list parameter takes part too: the cell is then one element of the list
// (lvEXCLUDE([name]; "a")), and the body gets the list's other elements as they are.
// A single call with the same fixed arguments as an earlier one reuses its body through
// PreparedCallCache (prepared_call_cache.h), so every host gains from one preparation.
//
// A body may serve the rows that its shortcut does not cover by the general way itself
// (GeneralArguments gives the call's arguments with the cell in place). A body holds no
// state of a thread (a compiled pattern is looked up per row in the calling thread's
// cache, or held by the body), so it may be used from any thread, one call at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "component/function_context.h"

namespace lorvane {

class ColumnBody {
 public:
  virtual ~ColumnBody() = default;
  // The body's result with `cell` as the varying argument, before the method's trap.
  virtual Outcome<WorksheetValue> Run(FunctionContext& context, const WorksheetValue& cell) = 0;
  // The arguments, one per parameter, as a call leaves them before it reads the cell
  // (the fixed ones with their defaults written back): what the trap reads.
  virtual Arguments arguments() = 0;
  // What the general call leaves in the cell's argument, for a single call's arguments
  // after it (PreparedCallCache): the cell as it came unless the body says otherwise.
  virtual void LeaveCell(WorksheetValue& cell) { (void)cell; }
  // Takes `value` as parameter `parameter`'s argument from now on, without being prepared
  // again: for a formula whose other arguments vary too, where the body reads that
  // argument row by row (a value it only passes on). false where the body's preparation
  // depends on it; the caller then prepares a body for the new value. A body may read
  // the rebound value in the Run that follows rather than at once (lvREGEX reads a row's
  // not_found_return there): callers rebind a row's arguments and then run that row.
  virtual bool Rebind(std::size_t parameter, const WorksheetValue& value) {
    (void)parameter;
    (void)value;
    return false;
  }
  // The same for element `element` (0-based) of the list parameter's Array.
  virtual bool RebindListElement(std::size_t element, const WorksheetValue& value) {
    (void)element;
    (void)value;
    return false;
  }
};

// Prepares a body for the fixed arguments (one per parameter; the cell's place in them
// a Missing). `varying` is the cell's place among the values as a worksheet formula writes
// them: for a method without a list parameter, the parameter; for one with a list, the
// parameters before the list take one value each and the list the ones after them, so
// that place `varying` of lvEXCLUDE is element `varying` of its list. nullptr when these
// arguments take the general way, which then serves every row: a function prepares only
// the calls whose shortcut it can show is exact.
using ColumnPreparer = std::unique_ptr<ColumnBody> (*)(std::span<const WorksheetValue> fixed, std::size_t varying);

// The argument that varies from row to row: a parameter, or, for a list parameter, one
// element of its Array.
struct ColumnPlace {
  static constexpr std::size_t kWholeParameter = static_cast<std::size_t>(-1);
  std::size_t parameter = 0;
  std::size_t element = kWholeParameter;  // the 0-based element of a list parameter's Array

  constexpr bool in_list() const { return element != kWholeParameter; }
  // Its place among the values as a worksheet formula writes them (what a preparer takes).
  constexpr std::size_t written() const { return in_list() ? parameter + element : parameter; }
};

// The text of a Text value, or of a one-cell Range that holds one (a host's cell), where
// it is; nullptr for any other value, which its conversion reads. A row's cell is read in
// place so that the cell costs no copy.
inline const std::u16string* TextInPlace(const WorksheetValue& value) {
  if (value.is_text()) return &value.text();
  if (value.is_range()) {
    const RangeValue& range = value.range();
    if (range.rows() == 1 && range.columns() == 1 && range.cell(0, 0).is_text()) return &range.cell(0, 0).text();
  }
  return nullptr;
}

// The arguments of the general call for one row: `fixed` (as a preparer took them) with
// `cell` at `place`, a list's Array copied with the cell as its element.
std::vector<WorksheetValue> GeneralArguments(std::span<const WorksheetValue> fixed, ColumnPlace place,
                                             const WorksheetValue& cell);

// A body that keeps its own copy of the fixed arguments, in which its preparation writes
// the defaults (what arguments() gives the trap).
class ColumnBodyWithArguments : public ColumnBody {
 public:
  Arguments arguments() final { return params_; }

 protected:
  explicit ColumnBodyWithArguments(std::span<const WorksheetValue> fixed) : params_(fixed.begin(), fixed.end()) {}
  std::vector<WorksheetValue> params_;  // one per parameter; a body's prepared state may point into them
};

// The preparer of the bodies of type Body for a column in parameter kVarying: Body made
// from the fixed arguments and kept when its Prepare() gives true.
template <class Body, std::size_t kVarying>
std::unique_ptr<ColumnBody> PrepareColumnOf(std::span<const WorksheetValue> fixed, std::size_t varying) {
  if (varying != kVarying) return nullptr;
  auto body = std::make_unique<Body>(fixed);
  if (!body->Prepare()) return nullptr;
  return body;
}

}  // namespace lorvane
