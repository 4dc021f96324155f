// The cell references of a formula run over rows (`lorvane apply`, Python's apply), each
// tied to a place of the row: the resolver that gives a reference the current row's value
// of its place.
//
//   TiedReferences references = {{&node_of_name, 0}, {&node_of_city, 1}};
//   ReferenceResolver resolve = ResolveTied(references, [&](std::size_t place) { return cells[place]; });
//   RepeatedEvaluation(tree).Evaluate(lorvane, resolve);
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "hosting/formula_evaluator.h"
#include "hosting/formula_tree.h"

namespace lorvane {

using TiedReferences = std::vector<std::pair<const FormulaNode*, std::size_t>>;

// The failure of a reference that is not among the tied ones (a tree that was not tied).
Failure UntiedReference();

// `references` must outlive the resolver; `value(place)` gives a place's value of the row
// being evaluated.
template <class PlaceValue>
ReferenceResolver ResolveTied(const TiedReferences& references, PlaceValue value) {
  return [&references, value](const FormulaNode& node) -> Outcome<WorksheetValue> {
    for (const auto& [reference, place] : references)
      if (reference == &node) return value(place);
    return UntiedReference();
  };
}

}  // namespace lorvane
