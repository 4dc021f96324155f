// The formula reader and evaluator of `lorvane eval`, on fuzzed formulas.
//
// Properties:
// - a formula is read or refused with a position inside it, and the message with its
//   caret can be built;
// - a formula that is read evaluates to a value or a failure status, never a crash; a
//   value shows as a cell shows it, and its JSON encoding reads back to the same
//   encoding.
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "hosting/cell_display.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "json_reader.h"
#include "json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorvane;
  const std::u16string formula = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  FormulaOptions options;
  options.references = size > 0 && data[0] == '[';
  auto read = ParseFormula(formula, options);
  if (const auto* error = std::get_if<FormulaSyntaxError>(&read)) {
    fuzz::Require(error->position <= formula.size(), "a syntax error outside the formula");
    fuzz::Require(!error->message.empty(), "a syntax error without a message");
    (void)PointAt(formula, error->position);
    return 0;
  }
  const FormulaNode& tree = std::get<FormulaNode>(read);
  Outcome<WorksheetValue> result = EvaluateFormula(
      tree, fuzz::Lorvane(), [](const FormulaNode&) -> Outcome<WorksheetValue> { return TextValue(u"cell"); });
  if (!result.ok()) return 0;
  (void)CellDisplay(*result);
  const std::string json = cli::JsonText(*result);
  auto back = cli::ReadJsonValue(json);
  const auto* value = std::get_if<WorksheetValue>(&back);
  fuzz::Require(value != nullptr, "a result's encoding does not read back", json);
  fuzz::Require(cli::JsonText(*value) == json, "a result's encoding reads back as another value", json);
  return 0;
}
