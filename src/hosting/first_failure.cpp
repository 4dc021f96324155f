/*
 * Counts failed cells and keeps the details of a single one, the lowest row's after a merge.
 */
#include "hosting/first_failure.h"

namespace lorvane {

void FirstFailure::Add(std::uint64_t at_row, std::size_t at_formula, const Failure& failed) {
  if (count++ > 0) return;
  row = at_row;
  formula = at_formula;
  failure = failed;
}

void FirstFailure::Merge(const FirstFailure& other) {
  if (!other.any()) return;
  if (!any() || other.row < row) {
    // Summed first, since the assignment below overwrites count.
    const std::uint64_t total = count + other.count;
    *this = other;
    count = total;
    return;
  }
  count += other.count;
}

}  // namespace lorvane
