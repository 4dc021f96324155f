#include "apply_plan.h"

#include <algorithm>

#include "component/values/utf.h"
#include "hosting/formula_parser.h"

namespace lorvane::cli {

namespace {

std::string Located(const ReadFormula& formula, std::size_t position, const std::string& message) {
  return "--formula " + formula.name + ": " + message + " (at character " + std::to_string(position + 1) + ")\n" +
         PointAt(formula.text, position);
}

}  // namespace

std::variant<ReadFormula, std::string> ReadFormulaOption(std::string_view option) {
  const std::size_t equals = option.find('=');
  std::string_view name = equals == std::string_view::npos ? std::string_view() : option.substr(0, equals);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.empty())
    return "--formula '" + std::string(option) +
           "': write it as NAME=FORMULA, for example 'surname=lvGETWORD([name], 1, , , TRUE)'";
  ReadFormula formula;
  formula.name = std::string(name);
  formula.text = Utf8ToUtf16(option.substr(equals + 1));
  auto parsed = ParseFormula(formula.text, FormulaOptions{.references = true});
  if (const auto* error = std::get_if<FormulaSyntaxError>(&parsed)) return Located(formula, error->position, error->message);
  formula.tree = std::make_unique<FormulaNode>(std::move(std::get<FormulaNode>(parsed)));
  return formula;
}

std::variant<ApplyPlan, std::string> MakeApplyPlan(const ApplyOptions& options, std::vector<ReadFormula> formulas,
                                                   ColumnNames columns, bool pass_columns) {
  ApplyPlan plan;
  plan.separator = options.tsv ? '\t' : ',';
  plan.keep_text = options.keep_text;
  plan.join = options.join;
  for (ReadFormula& formula : formulas) {
    for (const PlannedFormula& earlier : plan.formulas)
      if (earlier.formula.name == formula.name) return "--formula " + formula.name + ": the name is given twice";
    PlannedFormula planned;
    // The input column it replaces is the one of its name (below): not one of two.
    if (auto place = ResultColumn(formula.name, columns); std::holds_alternative<std::string>(place))
      return "--formula " + formula.name + ": " + std::get<std::string>(place);
    auto resolved = ResolveReferences(*formula.tree, columns);
    if (const auto* problem = std::get_if<ReferenceProblem>(&resolved))
      return Located(formula, problem->position, problem->message);
    for (const auto& [reference, c] : std::get<std::vector<ResolvedReference>>(resolved)) {
      planned.references.emplace_back(reference, c);
      if (pass_columns && reference == formula.tree.get()) {
        planned.passes_column = c;
        continue;
      }
      if (std::find(plan.referenced_columns.begin(), plan.referenced_columns.end(), c) == plan.referenced_columns.end())
        plan.referenced_columns.push_back(c);
    }
    planned.formula = std::move(formula);
    plan.formulas.push_back(std::move(planned));
  }

  std::vector<std::size_t> kept;
  if (options.keep) {
    auto found = FindColumns(*options.keep, columns);
    if (const auto* message = std::get_if<std::string>(&found)) return "--keep: " + *message;
    kept = std::get<std::vector<std::size_t>>(found);
  } else {
    for (std::size_t c = 0; c < columns.count; ++c) kept.push_back(c);
  }
  if (options.drop) {
    auto found = FindColumns(*options.drop, columns);
    if (const auto* message = std::get_if<std::string>(&found)) return "--drop: " + *message;
    const auto& dropped = std::get<std::vector<std::size_t>>(found);
    std::erase_if(kept, [&](std::size_t c) { return std::find(dropped.begin(), dropped.end(), c) != dropped.end(); });
  }
  // A result named like a written input column takes that column's place; the others
  // follow the input columns, in the order of the options.
  for (const std::size_t c : kept) {
    OutputColumn column{false, c};
    for (std::size_t f = 0; f < plan.formulas.size(); ++f) {
      if (c < columns.headers.size() && !plan.formulas[f].replaces && plan.formulas[f].formula.name == columns.headers[c]) {
        plan.formulas[f].replaces = c;
        column = OutputColumn{true, f};
        break;
      }
    }
    plan.output.push_back(column);
  }
  for (std::size_t f = 0; f < plan.formulas.size(); ++f)
    if (!plan.formulas[f].replaces) plan.output.push_back(OutputColumn{true, f});
  plan.input_row_first = plan.output.size() >= columns.count;
  for (std::size_t c = 0; c < columns.count && plan.input_row_first; ++c)
    plan.input_row_first = !plan.output[c].is_result && plan.output[c].index == c;
  plan.columns = std::move(columns);
  return plan;
}

}  // namespace lorvane::cli
