// One call of a method over rows whose written arguments vary in several places, served by
// the body that the method prepares for a column (component/column_body.h): the step that
// the formulas of `lorvane apply` and Python's .map both take for such a call.
//
// One varying argument is the body's cell. For each other one, row by row: the same value
// as the body was prepared for -> nothing; else the body takes the new value (Rebind);
// else a body is prepared again for this row's values. When that happens on more than half
// of the first rows (two columns of different texts whose second the body cannot take),
// every later row takes the general way.
//
//   VaryingColumnCall call(method, WorksheetPlan(method, written.size()), {0, 1});
//   // per row: this row's varying values into `written`, then
//   if (auto outcome = call.Call(lorvane, written)) ...   // the body's outcome
//   else ...            // the general way for this row; for every row once call.general()
//   // or, with the varying values where the host keeps them (no copy into `written`):
//   const WorksheetValue* row[] = {&cell_a, &cell_b};
//   call.Call(lorvane, written, row);
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/column_body.h"
#include "hosting/call.h"

namespace lorvane {

class VaryingColumnCall {
 public:
  // `plan` turns the written values into the method's parameters; `varying` holds the
  // written places that change from row to row (VaryingPlaces: not empty). Every body
  // asked of the method is counted in `*preparations` where given (which must then
  // outlive the call).
  VaryingColumnCall(const MethodSpec& method, ArgumentPlan plan, std::vector<std::size_t> varying,
                    std::size_t* preparations = nullptr);

  // The body's outcome for a row whose written values are `written` (the fixed ones as at
  // the first row, the varying ones this row's), which must not change during the call;
  // nullopt where no body serves this row, which then takes the general way.
  std::optional<Outcome<WorksheetValue>> Call(clsLorvane& lorvane, const std::vector<WorksheetValue>& written);
  // The same with varying argument k's value at `*row[k]` (one per place of `varying`),
  // wherever the caller keeps it; `written` holds the fixed values (its varying places are
  // not read). The values must not change during the call.
  std::optional<Outcome<WorksheetValue>> Call(clsLorvane& lorvane, std::span<const WorksheetValue> written,
                                              std::span<const WorksheetValue* const> row);

  // Whether every row from now on takes the general way: the method has no body for any
  // of the places, or a body was prepared again on most of the first rows.
  bool general() const { return general_; }
  // The body that served the last row, nullptr none: with one varying argument a caller
  // may run it on each row's cell itself (ColumnBody) without writing the row's values.
  ColumnBody* body() const { return body_.get(); }

 private:
  static constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);
  static constexpr std::size_t kRowsToJudge = 16;
  bool Prepare(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row, std::size_t cell);
  bool Rebind(std::size_t place, const WorksheetValue& value);
  bool PrepareFirst(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row);
  bool PrepareAgain(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row);
  bool Keep(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row);

  const MethodSpec& method_;
  const ArgumentPlan plan_;
  const std::vector<std::size_t> varying_;
  std::size_t* const preparations_;
  std::size_t list_at_ = static_cast<std::size_t>(-1);  // the written place of the list's first element; none: -1
  bool general_ = false;
  std::size_t cell_ = kNoCell;         // which of `varying_` the body takes as its cell; kNoCell: none chosen yet
  std::unique_ptr<ColumnBody> body_;   // nullptr: none for the last row's values
  std::vector<WorksheetValue> bound_;  // per varying argument but the cell: the value `body_` was prepared for
  std::vector<char> rebound_;          // per varying argument: `body_` takes it row by row (Rebind)
  std::vector<const WorksheetValue*> row_;  // the first Call's pointers into `written`
  std::size_t rows_ = 0, prepared_again_ = 0;  // rows run, and bodies prepared for a row's new values
};

}  // namespace lorvane
