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
// A body holds no state of a thread (a compiled pattern is looked up per row in the
// calling thread's cache), so it may be used from any thread, one call at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/function_context.h"

namespace lorvane {

class ColumnBody {
 public:
  virtual ~ColumnBody() = default;
  // The body's result with `cell` as the varying argument, before the method's trap.
  virtual Outcome<WorksheetValue> Run(FunctionContext& context, const WorksheetValue& cell) = 0;
  // The arguments, one per parameter, as a call leaves them before it reads the cell
  // (the fixed ones with their defaults written back): what the trap reads.
  virtual Arguments arguments() = 0;
};

// Prepares a body for the fixed arguments (one per parameter; the one at `varying` is
// only a place). nullptr when these arguments take the general way, which then serves
// every row: a function prepares only the calls whose shortcut it can show is exact.
using ColumnPreparer = std::unique_ptr<ColumnBody> (*)(std::span<const WorksheetValue> fixed, std::size_t varying);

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
