/*
 * Parses formulas into trees, ties their references to numbered cell slots and evaluates them on
 * one row after another. Read gives each column in use one place, and an Evaluation keeps one slot
 * for each place. For a row the caller first refills the slots through Cell, then calls Evaluate
 * for the formulas it wants. The RowFormulas must outlive its Evaluations, which refer to it and
 * its trees.
 */
#include "row_formulas.h"

#include <algorithm>

#include "hosting/column_references.h"
#include "hosting/cell_display.h"
#include "hosting/formula_parser.h"
#include "hosting/output_buffer.h"
#include "hosting/tied_references.h"

namespace lorvane::python {

// Stops at the first formula with a problem and returns only that; the formulas read before it are
// dropped.
std::variant<RowFormulas, FormulaProblem> RowFormulas::Read(const std::vector<std::u16string>& texts,
                                                             const std::vector<std::string>& column_names) {
  const ColumnNames columns{column_names.size(), column_names};
  auto problem = [&](std::size_t f, std::size_t position, std::string message) {
    return FormulaProblem{f, position, std::move(message), PointAt(texts[f], position)};
  };
  RowFormulas read;
  for (std::size_t f = 0; f < texts.size(); ++f) {
    auto parsed = ParseFormula(texts[f], FormulaOptions{.references = true});
    if (const auto* error = std::get_if<FormulaSyntaxError>(&parsed))
      return problem(f, error->position, error->message);
    Formula formula{std::make_unique<FormulaNode>(std::move(std::get<FormulaNode>(parsed))), {}};
    auto resolved = ResolveReferences(*formula.tree, columns);
    if (const auto* unknown = std::get_if<ReferenceProblem>(&resolved))
      return problem(f, unknown->position, unknown->message);
    for (const auto& [reference, c] : std::get<std::vector<ResolvedReference>>(resolved)) {
      // Places follow first use across all formulas: references to columns 4, 2 and 4 make the
      // list [4, 2] and get places 0, 1 and 0.
      auto place = std::find(read.referenced_.begin(), read.referenced_.end(), c);
      if (place == read.referenced_.end()) place = read.referenced_.insert(read.referenced_.end(), c);
      formula.references.emplace_back(reference, static_cast<std::size_t>(place - read.referenced_.begin()));
    }
    read.formulas_.push_back(std::move(formula));
  }
  return read;
}

RowFormulas::Evaluation::Evaluation(const RowFormulas& formulas)
    : formulas_(formulas), cells_(formulas.referenced_.size()) {
  for (const Formula& formula : formulas.formulas_) {
    evaluations_.emplace_back(*formula.tree);
    // The row's cells read where they are kept, by the column calls and the references.
    for (const auto& [reference, place] : formula.references) evaluations_.back().TieCell(*reference, cells_[place].value());
    resolvers_.push_back(ResolveTied(formula.references, [this](std::size_t place) { return cells_[place].value(); }));
  }
}

// Reads whatever the slots hold now, so one refill serves all formulas of a row, and a slot left
// unfilled still shows the row before.
Outcome<WorksheetValue> RowFormulas::Evaluation::Evaluate(clsLorvane& lorvane, std::size_t f) {
  return evaluations_[f].Evaluate(lorvane, resolvers_[f]);
}

std::string CellText(const WorksheetValue& value) {
  OutputBuffer shown;
  WriteOneCell(value.is_range() ? value.range().Value() : value, shown);
  return shown.Take();
}

}  // namespace lorvane::python
