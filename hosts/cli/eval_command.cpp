#include "eval_command.h"

#include <string>

#include "component/values/utf.h"
#include "hosting/cell_display.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "hosting/output_buffer.h"
#include "hosting/result_size.h"
#include "json_writer.h"

namespace lorvane::cli {

int RunEval(std::string_view formula_utf8, bool json,
            const std::function<std::unique_ptr<clsLorvane>()>& create, std::FILE* out, std::FILE* err) {
  const std::u16string formula = Utf8ToUtf16(formula_utf8);
  auto parsed = ParseFormula(formula);
  if (const auto* error = std::get_if<FormulaSyntaxError>(&parsed)) {
    std::fprintf(err, "lorvane eval: %s (at character %zu)\n%s\n", error->message.c_str(), error->position + 1,
                 PointAt(formula, error->position).c_str());
    return kEvalUnreadable;
  }
  std::unique_ptr<clsLorvane> lorvane = create();
  if (!lorvane) return kEvalNoInstance;
  Outcome<WorksheetValue> result = EvaluateFormula(std::get<FormulaNode>(parsed), *lorvane);
  if (!result.ok()) {
    std::fprintf(err, "lorvane eval: %s (error %d)\n", Utf16ToUtf8(result.failure().description).c_str(),
                 static_cast<int>(result.failure().code));
    return kEvalCallFailed;
  }
  if (const auto too_large = TooLargeResult(*result, "the command line writes")) {
    std::fprintf(err, "lorvane eval: %s (error %d)\n", Utf16ToUtf8(*too_large).c_str(),
                 static_cast<int>(FailureCode::kOutOfMemory));
    return kEvalCallFailed;
  }
  OutputBuffer buffer(out);
  if (json) {
    WriteJsonValue(*result, buffer);
    buffer.Append('\n');
  } else {
    WriteCellDisplay(*result, buffer);
  }
  return buffer.Flush() ? kEvalOk : kEvalCallFailed;
}

}  // namespace lorvane::cli
