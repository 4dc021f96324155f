// The first failed call of a run over rows (`lorvane apply`, Python's .map and apply):
// the cells whose call ended with a failure status are counted, and the first of them in
// row order is the one reported.
//
//   FirstFailure failures;                       // one per worker, or per batch of rows
//   failures.Add(row, formula, outcome.failure());
//   total.Merge(failures);                       // in any order: the lowest row wins
#pragma once

#include <cstddef>
#include <cstdint>

#include "component/values/failure.h"

namespace lorvane {

struct FirstFailure {
  std::uint64_t count = 0;  // failed cells
  std::uint64_t row = 0;    // of the first: the row (or line) the caller counts by
  std::size_t formula = 0;  // of the first: which of the caller's formulas (0 for one call)
  Failure failure;          // of the first

  bool any() const { return count > 0; }
  // A failed cell; rows are added in their order, so only the first is kept.
  void Add(std::uint64_t at_row, std::size_t at_formula, const Failure& failed);
  // The failures of other rows: counts add up, and the earlier row's failure is kept.
  void Merge(const FirstFailure& other);
};

}  // namespace lorvane
