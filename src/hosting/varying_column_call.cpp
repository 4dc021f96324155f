#include "hosting/varying_column_call.h"

#include <utility>

#include "component/held_row_value.h"

namespace lorvane {

VaryingColumnCall::VaryingColumnCall(const MethodSpec& method, ArgumentPlan plan, std::vector<std::size_t> varying,
                                     std::size_t* preparations)
    : method_(method), plan_(std::move(plan)), varying_(std::move(varying)), preparations_(preparations) {
  // Parameters one per written place where no list takes part of them (VaryingPlaces
  // refuses a list before another parameter, so a place below the list's is its parameter,
  // and a place from it on is an element of the list).
  if (!method_.params.empty() && method_.params.back().is_list()) list_at_ = method_.params.size() - 1;
}

// Hands a row's value at `place` to the body: a parameter's, or an element of the list.
bool VaryingColumnCall::Rebind(std::size_t place, const WorksheetValue& value) {
  return place >= list_at_ ? body_->RebindListElement(place - list_at_, value) : body_->Rebind(place, value);
}

// A body for this row's values with varying argument `cell` as its cell: the other
// varying ones are taken as fixed, as they stand now, each held in `bound_` (so that the
// body keeps none of the host's cells).
bool VaryingColumnCall::Prepare(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row,
                                std::size_t cell) {
  bound_.resize(varying_.size());
  rebound_.assign(varying_.size(), false);
  std::vector<WorksheetValue> values(written.begin(), written.end());
  for (std::size_t k = 0; k < varying_.size(); ++k) {
    const std::size_t place = varying_[k];
    if (k == cell) {
      values[place] = WorksheetValue::Missing();
    } else {
      HoldRowValue(bound_[k], *row[k]);
      values[place] = bound_[k];
    }
  }
  std::vector<WorksheetValue> fixed;
  ArrangeArguments(plan_, [&](std::size_t i, WorksheetValue& target) { target = std::move(values[i]); }, fixed);
  if (preparations_ != nullptr) ++*preparations_;
  body_ = method_.prepare_column(fixed, varying_[cell]);
  return body_ != nullptr;
}

// The first row's body: with the first place that the method gives a body for as its
// cell, the single call's cell first; none such gives every row to the general way.
bool VaryingColumnCall::PrepareFirst(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row) {
  std::vector<std::size_t> order;
  const std::optional<ColumnPlace>& preferred = method_.call_cell;
  for (std::size_t k = 0; k < varying_.size(); ++k)
    if (preferred && varying_[k] == preferred->written()) order.push_back(k);
  for (std::size_t k = 0; k < varying_.size(); ++k)
    if (order.empty() || order.front() != k) order.push_back(k);
  for (std::size_t k : order) {
    if (Prepare(written, row, k)) {
      cell_ = k;
      return true;
    }
  }
  general_ = true;
  return false;
}

bool VaryingColumnCall::PrepareAgain(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row) {
  ++prepared_again_;
  return Prepare(written, row, cell_);
}

// Whether the body serves this row: prepared (PrepareFirst), or kept because every other
// varying argument is the same as the body holds or was handed to it; else a body
// prepared again for this row's values. The preparations are out of line, so that the
// step of most rows stays small.
bool VaryingColumnCall::Keep(std::span<const WorksheetValue> written, std::span<const WorksheetValue* const> row) {
  if (cell_ == kNoCell) return PrepareFirst(written, row);
  if (!body_) return PrepareAgain(written, row);
  for (std::size_t k = 0; k < varying_.size(); ++k) {
    if (k == cell_) continue;
    const std::size_t place = varying_[k];
    const WorksheetValue& value = *row[k];
    // An argument that the body took row by row once is handed to it on every row, without
    // a comparison.
    if (rebound_[k]) {
      if (Rebind(place, value)) continue;
    } else if (SameRowValue(value, bound_[k])) {
      continue;
    } else if (Rebind(place, value)) {
      rebound_[k] = true;
      continue;
    }
    return PrepareAgain(written, row);
  }
  return true;
}

std::optional<Outcome<WorksheetValue>> VaryingColumnCall::Call(clsLorvane& lorvane,
                                                               const std::vector<WorksheetValue>& written) {
  row_.resize(varying_.size());
  for (std::size_t k = 0; k < varying_.size(); ++k) row_[k] = &written[varying_[k]];
  return Call(lorvane, written, row_);
}

std::optional<Outcome<WorksheetValue>> VaryingColumnCall::Call(clsLorvane& lorvane,
                                                               std::span<const WorksheetValue> written,
                                                               std::span<const WorksheetValue* const> row) {
  if (general_) return std::nullopt;
  // One varying argument, its body prepared: the cell alone, without the bookkeeping of
  // other arguments.
  if (varying_.size() == 1 && body_) return lorvane.CallColumn(method_, *body_, *row.front());
  ++rows_;
  // A body prepared again on most rows costs more than the general way: after a few rows
  // that show it, every row takes the general way.
  if (rows_ > kRowsToJudge && 2 * prepared_again_ > rows_) {
    general_ = true;
    body_.reset();
    bound_.clear();
  }
  if (general_ || !Keep(written, row)) return std::nullopt;
  return lorvane.CallColumn(method_, *body_, *row[cell_]);
}

}  // namespace lorvane
