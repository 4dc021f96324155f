// Garbled input gives a value or an error message, never a crash or a hang: lines and
// formulas mutated byte by byte from good ones (a fixed seed, so a failure repeats).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "component/values/utf.h"
#include "hosting/formula_parser.h"
#include "json_reader.h"
#include "json_writer.h"

namespace lorvane::cli {
namespace {

std::string Mutate(std::string text, std::mt19937& random) {
  const char pieces[] = "{}[]\",:\\u0dDe-+.9 ntf;#()=\x80\xC3\xED\xF4\xFF";
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const std::size_t at = random() % text.size();
    const char piece = pieces[random() % (sizeof pieces - 1)];
    switch (random() % 4) {
      case 0: text[at] = piece; break;
      case 1: text.insert(at, 1, piece); break;
      case 2: text.erase(at, 1); break;
      default: text.resize(at); break;  // cut off
    }
  }
  return text;
}

TEST(GarbledInput, CallLinesGiveACallOrAnError) {
  const std::string good[] = {
      R"({"fn":"lvSEARCH","args":["one two three"," ",{"missing":true},11]})",
      R"({"fn":"lvEXCLUDE","args":[{"array":["Hello, World",{"array":["o","l"]}],"base":[0]}]})",
      R"({"fn":"lvREVERSE","args":[{"matrix":[[1e300,-0.5],[{"number":"nan"},{"error":2015}]],"base":[2,3]}]})",
      R"({"fn":"lvREVERSE","args":[{"range":[["\ud800\u00e9","é"],[true,null]]}]})",
  };
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    const std::string line = Mutate(good[round % 4], random);
    auto read = ReadCallRequest(line);
    if (auto* call = std::get_if<CallRequest>(&read)) {
      for (const WorksheetValue& arg : call->args) {
        // What was read writes back to text that reads as the same value.
        auto again = ReadJsonValue(JsonText(arg));
        ASSERT_TRUE(std::holds_alternative<WorksheetValue>(again)) << line;
        ASSERT_TRUE(std::get<WorksheetValue>(again) == arg) << line;
      }
    } else {
      ASSERT_FALSE(std::get<JsonError>(read).message.empty()) << line;
      ASSERT_LE(std::get<JsonError>(read).offset, line.size()) << line;
    }
  }
}

TEST(GarbledInput, FormulasGiveATreeOrAnError) {
  const std::string good[] = {
      R"(=lvSEARCH("one ""two"" three", " ", , 11, {1,2;3,#N/A}))",
      R"(=lvEXCLUDE(lvREVERSE("é"), -1.5E+3, TRUE, #DIV/0!, [col]))",
  };
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const std::u16string formula = Utf8ToUtf16(Mutate(good[round % 2], random));
    auto parsed = ParseFormula(formula, FormulaOptions{round % 3 == 0});
    if (auto* error = std::get_if<FormulaSyntaxError>(&parsed)) {
      ASSERT_LE(error->position, formula.size());
      ASSERT_FALSE(PointAt(formula, error->position).empty());
    }
  }
}

}  // namespace
}  // namespace lorvane::cli
