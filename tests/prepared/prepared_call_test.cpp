// Every way that a function's call is prepared once and reused against the plain call:
//  - a formula over rows (RepeatedEvaluation), with a column's cell in any argument and
//    constant inner calls computed once, against the same formula with every call taking
//    its method's general way on every row;
//  - a single call served by the kept preparation of an earlier one with the same fixed
//    arguments (PreparedCallCache), against an instance that never keeps one.
// Result, failure code and every argument after the call must agree, for every family.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
WorksheetValue M() { return WorksheetValue::Missing(); }
WorksheetValue Cell(WorksheetValue value) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(value))); }

// The rows' cells [a] and [b]: texts with and without what the formulas look for, empty
// ones, numbers, an error, a one-cell range as `lorvane apply` passes a cell.
const std::vector<std::pair<WorksheetValue, WorksheetValue>>& Rows() {
  static const std::vector<std::pair<WorksheetValue, WorksheetValue>> rows = {
      {T(u"Anna Smith 12"), T(u"Smith 9594")},
      {T(u"Jon Nordmann"), T(u"Jonn Nordman")},
      {T(u""), T(u"x")},
      {Cell(T(u"Olof Jönsson 7.5")), Cell(N(3.25))},
      {Cell(WorksheetValue::Empty()), T(u"=2^3")},
      {N(1234.5), T(u"1+2")},
      {WorksheetValue::Error(2015), T(u"5>=3")},
      {T(u"aaaa a~a*a?"), Cell(T(u"21"))},
      {WorksheetValue::Boolean(true), T(u"Ünïcödé 𝄞 text")},
      {T(u"Peter Okafor"), T(u"-1-2")},
      {T(u"Li Wei 99"), T(u"==5")},
      {T(u"a"), T(u" 4 / 2 ")},
      {T(u"Mia"), T(u"1<>2")},
      {T(u"x"), T(u"2**3")},
      {T(u"y"), T(u"1e3+")},
  };
  return rows;
}

std::unique_ptr<clsLorvane> Instance(bool prepared) {
  std::unique_ptr<clsLorvane> lorvane = std::move(CreateInstance().value());
  lorvane->UsePreparedCalls(prepared);
  return lorvane;
}

void ExpectSameOutcome(const Outcome<WorksheetValue>& a, const Outcome<WorksheetValue>& b) {
  ASSERT_EQ(a.ok(), b.ok());
  if (a.ok()) {
    EXPECT_EQ(a.value(), b.value());
  } else {
    EXPECT_EQ(a.failure().code, b.failure().code);
    EXPECT_EQ(a.failure().description, b.failure().description);
  }
}

// Formulas of every family, with the cell in one argument or another, constants of
// several kinds, omitted arguments and constant inner calls.
const char16_t* const kFormulas[] = {
    u"lvEXCLUDE([a], \"a\")",
    u"lvEXCLUDE([a], \"a\",\"e\",\"i\",\"o\",\"u\",\"A\",\"E\",\"I\",\"O\",\"U\")",
    u"lvEXCLUDE([a], \"Sm\", \"mi\", 1, TRUE, \"\", \"th\")",
    u"lvEXCLUDE(\"\", [a], \"n\")",
    u"lvEXCLUDE(\"Hello\", [a])",
    u"lvEXCLUDE([a])",
    u"lvEXCLUDENOTNUM([a], \"1\")",
    u"lvEXCLUDENOTNUM([b], \"9\", \".\")",
    u"lvEXTRACT([a], \"a\", \"nn\", \"ö\")",
    u"lvEXTRACT([b], \"ana\", \"a\")",
    u"lvEXTRACTNUM([b], \"0\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\")",
    u"lvEXTRACTNUM([a], \"S\")",
    u"lvEXCLUDE([a], lvREVERSE(\"an\"), \"m\")",
    u"lvEXCLUDE([a], [b])",
    u"lvREGEX([a], \"[0-9]+\", , \"#\", -1, [a])",
    u"lvREGEX([a], \"[0-9]+\", , \"#\", -1)",
    u"lvREGEX([b], \"(\\w+) (\\d+)\", FALSE, \"$2 $1\")",
    u"lvREGEX([a], \"n+\", TRUE, , 4)",
    u"lvREGEX([a], \"n+\", , , 7, \"none\")",
    u"lvREGEX([a], \"(\", , , 1, 0)",
    u"lvREGEX(\"Anna Smith\", [b])",
    u"lvFINDR(\" \", [a])",
    u"lvFINDR(\"n\", [a], 2)",
    u"lvFINDR([b], \"Smith 9594 Smith\")",
    u"lvSEARCHR(\"s*h\", [a])",
    u"lvSEARCHR(\"~*\", [a], 1)",
    u"lvREPLACER([a], 2, 3, \"XY\")",
    u"lvREPLACER(\"abcdef\", [b], 1, \"Z\")",
    u"lvMIDR([a], 2, 3)",
    u"lvMIDR([a], 0, 2)",
    u"lvMIDR(\"abcdef\", [b], 2)",
    u"lvSUBSTITUTER([a], \" \", \"_\")",
    u"lvSUBSTITUTER([a], \"n\", \"NN\", 1)",
    u"lvSUBSTITUTER(\"a b c\", \" \", [b])",
    u"lvREVERSE([a])",
    u"lvST([b])",
    u"lvST([a], TRUE, TRUE)",
    u"lvST(21, [b])",
    u"lvCONCATULA(\"1+2\")",
    u"lvCONCATULA([b])",
    u"lvCONCATULA(lvREVERSE(\"3*4\"))",
    u"lvISFUZZYMATCH([a], [b])",
    u"lvISFUZZYMATCH([a], \"Anna Smyth\")",
    u"lvFUZZYCOMPARE([a], \"John Smith\", 5)",
    u"lvFUZZYCOMPARE(\"Jonn Nordman\", [a])",
    u"lvFUZZYCOMPARE([a], [b], 2)",
    u"lvFUZZYLOOKUP([a], {\"Anna Smith\", \"Jon Nordmann\", \"Mia\", 12}, 2)",
    u"lvFUZZYLOOKUP([a], {\"Anna Smith\", \"Jon Nordmann\"}, 3, 2)",
    u"lvFUZZYLOOKUP([a], {\"Anna Smith\"}, 1, 0)",
    u"lvFUZZYLOOKUP([a], {\"Anna Smith\"}, 4)",
    u"lvFUZZYVLOOKUP([a], {\"Anna Smith\", 1; \"Jon Nordmann\", 2}, 2)",
    u"lvFUZZYVLOOKUP([a], {\"Anna Smith\", 1; \"Jon Nordmann\", 2}, 1, 1, 0.2, 3)",
    u"lvFUZZYVLOOKUP([a], {\"Anna Smith\", 1}, 3)",
    u"lvFUZZYVLOOKUP(\"Anna\", [b])",
    u"lvSEARCH([a], \"son\", FALSE, , , , , , , 0)",
    u"lvREPLACE([a], \" \", \"_\", , -1)",
    u"lvGETWORD([a], 1, , , TRUE)",
    u"lvCOUNTINCELL([a], \"n\")",
    u"lvVERSION()",
};

void TieReferences(const FormulaNode& node, RepeatedEvaluation& evaluation, const WorksheetValue& a,
                   const WorksheetValue& b) {
  if (node.kind == FormulaNode::Kind::kReference) evaluation.TieCell(node, node.reference == u"a" ? a : b);
  for (const FormulaNode& argument : node.arguments) TieReferences(argument, evaluation, a, b);
}

TEST(PreparedCalls, FormulasOverRowsGiveWhatTheGeneralWayGives) {
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const char16_t* text : kFormulas) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    auto parsed = ParseFormula(text, FormulaOptions{.references = true});
    ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    const FormulaNode& formula = std::get<FormulaNode>(parsed);
    RepeatedEvaluation prepared(formula), plain(formula, /*prepared=*/false), tied(formula);
    // The tied evaluation reads the row's cells where they are kept, as `lorvane apply` has them.
    WorksheetValue cell_a, cell_b;
    TieReferences(formula, tied, cell_a, cell_b);
    // Twice over the rows, as a long column runs its body again and again.
    for (int round = 0; round < 2; ++round) {
      for (std::size_t r = 0; r < Rows().size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto resolve = [&](const FormulaNode& reference) -> Outcome<WorksheetValue> {
          return reference.reference == u"a" ? Rows()[r].first : Rows()[r].second;
        };
        const Outcome<WorksheetValue> expected = plain.Evaluate(*plain_instance, resolve);
        ExpectSameOutcome(prepared.Evaluate(*prepared_instance, resolve), expected);
        cell_a = Rows()[r].first;
        cell_b = Rows()[r].second;
        Outcome<WorksheetValue> from_tied = tied.Evaluate(*prepared_instance, resolve);
        ExpectSameOutcome(from_tied, expected);
        // As `lorvane apply` does, the result's storage goes back for the next row's.
        if (from_tied.ok() && from_tied->owns_text())
          prepared_instance->KeepSpareText(std::move(from_tied).value().TakeText());
      }
    }
  }
}

// A body builds its result in the storage that the host gave back: no allocation a row.
TEST(PreparedCalls, ResultsAreBuiltInTheTextGivenBack) {
  std::unique_ptr<clsLorvane> lorvane = Instance(true);
  for (const char16_t* text : {u"lvEXCLUDE([a], \"a\")", u"lvEXTRACT([a], \"n\", \"a\")",
                               u"lvEXTRACTNUM([a], \"1\", \"2\")", u"lvREVERSE([a])",
                               u"lvST([a])", u"lvST([a], FALSE, TRUE)"}) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    auto parsed = ParseFormula(text, FormulaOptions{.references = true});
    ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    const FormulaNode& formula = std::get<FormulaNode>(parsed);
    RepeatedEvaluation evaluation(formula);
    const WorksheetValue cell = T(u"Anna Smith 12");
    TieReferences(formula, evaluation, cell, cell);
    std::u16string spare;
    spare.reserve(100);
    const char16_t* storage = spare.data();
    lorvane->KeepSpareText(std::move(spare));
    Outcome<WorksheetValue> result = evaluation.Evaluate(*lorvane);
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(result->owns_text());
    EXPECT_EQ(result->text().data(), storage);
  }
}

// What runs once and what runs per row, counted: a call of constants alone once, a call
// with a cell once per row, and the general way every call on every row.
TEST(PreparedCalls, ConstantCallsRunOnceForAllRows) {
  std::unique_ptr<clsLorvane> lorvane = Instance(true);
  const struct {
    const char16_t* formula;
    std::size_t prepared_calls, general_calls;  // over kRows rows
    bool constant;  // every row gives the same outcome
  } cases[] = {
      {u"lvCONCATULA(\"1+2\")", 1, 5, true},
      {u"lvEXCLUDE(lvREVERSE(\"abc\"), lvVERSION())", 3, 15, true},
      {u"lvEXCLUDE([a], lvREVERSE(\"an\"))", 1 + 5, 10, false},
      {u"lvREVERSE(lvREVERSE([a]))", 10, 10, false},
      {u"\"x\"", 0, 0, true},
      {u"[a]", 0, 0, false},
  };
  constexpr std::size_t kRows = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.formula));
    auto parsed = ParseFormula(c.formula, FormulaOptions{.references = true});
    ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    const FormulaNode& formula = std::get<FormulaNode>(parsed);
    RepeatedEvaluation prepared(formula), plain(formula, /*prepared=*/false);
    for (std::size_t r = 0; r < kRows; ++r) {
      const auto resolve = [&](const FormulaNode&) -> Outcome<WorksheetValue> { return Rows()[r].first; };
      ExpectSameOutcome(prepared.Evaluate(*lorvane, resolve), plain.Evaluate(*lorvane, resolve));
    }
    EXPECT_EQ(prepared.calls_made(), c.prepared_calls);
    EXPECT_EQ(plain.calls_made(), c.general_calls);
    EXPECT_EQ(prepared.constant(), c.constant);
  }
}

// A single call, one per parameter, as `lorvane call` and a worksheet cell make it.
struct SingleCall {
  std::string_view function;
  std::vector<WorksheetValue> args;
  std::size_t shape = 0;  // its place among the calls made for one row
};

TEST(PreparedCalls, SingleCallsGiveWhatTheGeneralWayGives) {
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  const auto list = [](std::vector<WorksheetValue> values) {
    return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(values)));
  };
  std::vector<SingleCall> calls;
  // Each cell with each call's fixed arguments: the cache serves all but the first.
  for (const auto& [a, b] : Rows()) {
    const std::size_t row_begin = calls.size();
    for (const char* filter : {"lvEXCLUDE", "lvEXCLUDENOTNUM", "lvEXTRACT", "lvEXTRACTNUM"}) {
      calls.push_back({filter, {list({a, T(u"a"), T(u"1")})}});
      calls.push_back({filter, {list({a, N(2), T(u"nn"), b})}});
      calls.push_back({filter, {list({a})}});
      calls.push_back({filter, {a}});
    }
    calls.push_back({"lvREGEX", {a, T(u"[0-9]+"), M(), T(u"#"), N(-1), a}});
    calls.push_back({"lvREGEX", {a, T(u"n"), WorksheetValue::Boolean(false), M(), N(4), M()}});
    calls.push_back({"lvREGEX", {a, T(u"(a)(n?)"), M(), T(u"[$2$1]"), M(), N(0)}});
    calls.push_back({"lvFINDR", {T(u"n"), a, M()}});
    calls.push_back({"lvFINDR", {T(u"n"), a, N(3)}});
    calls.push_back({"lvSEARCHR", {T(u"~?"), a, M()}});
    calls.push_back({"lvSEARCHR", {T(u"s*"), a, N(2)}});
    calls.push_back({"lvREPLACER", {a, N(2), N(1), T(u"_")}});
    calls.push_back({"lvMIDR", {a, N(2), N(2)}});
    calls.push_back({"lvMIDR", {a, N(0), M()}});
    calls.push_back({"lvSUBSTITUTER", {a, T(u" "), T(u"_"), M()}});
    calls.push_back({"lvSUBSTITUTER", {a, T(u"a"), T(u""), N(2)}});
    calls.push_back({"lvREVERSE", {a}});
    calls.push_back({"lvST", {a, M(), M()}});
    calls.push_back({"lvST", {b, WorksheetValue::Boolean(true), N(1)}});
    calls.push_back({"lvCONCATULA", {b}});
    calls.push_back({"lvISFUZZYMATCH", {a, T(u"Anna Smyth"), M(), M(), M()}});
    calls.push_back({"lvFUZZYCOMPARE", {a, T(u"Jon Nordman"), N(5), M()}});
    calls.push_back({"lvFUZZYLOOKUP", {a, list({T(u"Anna Smith"), T(u"Jon Nordmann"), N(12)}), N(2)}});
    calls.push_back({"lvFUZZYVLOOKUP", {a, list({T(u"Anna Smith"), T(u"Jon")}), M(), M(), N(0.1)}});
    for (std::size_t i = row_begin; i < calls.size(); ++i) calls[i].shape = i - row_begin;
  }
  // Each call over every row in turn, as a column of cells calls it.
  std::stable_sort(calls.begin(), calls.end(), [](const SingleCall& x, const SingleCall& y) { return x.shape < y.shape; });
  for (int round = 0; round < 2; ++round) {
    for (SingleCall& call : calls) {
      const MethodSpec& method = *FindMethod(call.function);
      std::vector<WorksheetValue> prepared_args = call.args, plain_args = call.args;
      prepared_args.resize(method.params.size(), M());
      plain_args.resize(method.params.size(), M());
      SCOPED_TRACE(std::string(call.function) + ::testing::PrintToString(call.args.size()));
      const Outcome<WorksheetValue> plain = plain_instance->Call(method, plain_args);
      ExpectSameOutcome(prepared_instance->Call(method, prepared_args), plain);
      EXPECT_EQ(prepared_args, plain_args);
      // The column body for the call's cell, run directly: the same outcome, and after a
      // body that succeeds (no trap taken) the same arguments.
      if (method.prepare_column == nullptr) continue;
      std::vector<WorksheetValue> args = call.args;
      args.resize(method.params.size(), M());
      const ColumnPlace place = method.call_cell.value_or(ColumnPlace{});
      const std::unique_ptr<ColumnBody> column =
          method.prepare_column(GeneralArguments(args, place, M()), place.written());
      if (!column) continue;
      ExpectSameOutcome(prepared_instance->CallColumn(method, *column, CellAt(args, place)), plain);
      std::vector<WorksheetValue> body_args = args;
      if (!method.body(*plain_instance, body_args).ok()) continue;
      const Arguments left = column->arguments();
      for (std::size_t p = 0; p < left.size(); ++p)
        if (p != place.parameter) EXPECT_EQ(left[p], body_args[p]) << "parameter " << p;
    }
  }
  // The calls took the prepared way: far fewer preparations than calls.
  EXPECT_GT(prepared_instance->prepared_calls().preparations(), 0u);
  EXPECT_LT(prepared_instance->prepared_calls().preparations(), calls.size());
  EXPECT_EQ(plain_instance->prepared_calls().preparations(), 0u);
}

}  // namespace
}  // namespace lorvane
