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
#include "component/held_row_value.h"
#include "component/values/utf.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "hosting/varying_column_call.h"
#include "hosting/instance.h"
#include "same_outcome.h"

namespace lorvane {
namespace {

WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
WorksheetValue M() { return WorksheetValue::Missing(); }
WorksheetValue Cell(WorksheetValue value) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(value))); }

// The rows' cells [a] and [b]: texts with and without what the formulas look for, empty
// ones, numbers, an error, a one-cell range as `lorvane apply` passes a cell; [b] also as a
// position: a number within the text or beyond it, a negative one, an empty cell.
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
      {T(u"Zoë Quinn"), N(-2)},
      {T(u"Bo Li"), Cell(WorksheetValue::Empty())},
      {T(u"Eve Long Name"), N(40)},
      {T(u"Ann a~?"), N(2)},
      {T(u"Ann Lee"), Cell(N(0))},
      {T(u"Sam Ray"), T(u"~?")},
  };
  return rows;
}

std::unique_ptr<clsLorvane> Instance(bool prepared) {
  std::unique_ptr<clsLorvane> lorvane = std::move(CreateInstance().value());
  lorvane->UsePreparedCalls(prepared);
  return lorvane;
}

// Formulas of every family, with the cell in one argument or another, constants of
// several kinds, omitted arguments and constant inner calls.
const char16_t* const kFormulas[] = {
    u"lvEXCLUDE([a], \"a\")",
    u"lvEXCLUDE([a], \"a\",\"e\",\"i\",\"o\",\"u\",\"A\",\"E\",\"I\",\"O\",\"U\")",
    u"lvEXCLUDE([a], \"Sm\", \"mi\", 1, TRUE, \"\", \"th\")",
    u"lvEXCLUDE(\"\", [a], \"n\")",
    u"lvEXCLUDE(\"Hello\", [a])",
    u"lvEXTRACT(\"Anna Smith 12\", \"n\", [a], \"1\")",
    u"lvEXCLUDENOTNUM(\"\", \"Item 7: 3.5 kg\", [b])",
    u"lvEXTRACTNUM(lvREVERSE(\"21 htimS\"), [a])",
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
    u"lvREGEX([a], \"x*\", , \"-\", -1)",
    u"lvREGEX([a], \"N\", FALSE, \"[$`|$&|$']\", -1)",
    u"lvREGEX([a], \"(a)|(n)\", , \"$2$1$$\", 0)",
    u"lvREGEX([a], \"[aeiou]\", TRUE, , 5)",
    u"lvREGEX([a], \"\\w+\", , , 6)",
    u"lvREGEX([a], \"\\d*\", , , 7)",
    u"lvREGEX([a], \"s\", FALSE, , 3)",
    u"lvREGEX([a], \"Smith\", , , 2)",
    u"lvREGEX([a], \"n\", , \"\", 4)",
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
    // Two arguments or more that vary: the body keeps one as its cell, takes another row
    // by row or is prepared again when it changes, and gives way to the general way.
    u"lvREGEX([a], \"[0-9]+\", , \"#\", -1, [b])",
    u"lvREGEX([a], \"n+\", , , 4, [a])",
    u"lvREGEX([a], \"(\\w+)\", , \"<$1>\", 0, lvREVERSE([a]))",
    u"lvREGEX([a], [b])",
    u"lvREGEX([a], \"n+\", , [b], -1)",
    u"lvREGEX([b], \"[0-9]\", , [a])",
    u"lvREGEX([b], \"(\\d)(\\d)\", , [a], 2, [a])",
    u"lvFINDR([b], [a])",
    u"lvFINDR([a], [a], 2)",
    u"lvSEARCHR([b], [a], 2)",
    u"lvSUBSTITUTER([a], [b], \"x\")",
    u"lvSUBSTITUTER([a], \" \", [b])",
    u"lvREPLACER([a], 1, 2, [b])",
    u"lvREPLACER([a], [b], 1, \"Z\")",
    u"lvREPLACER([a], 2, [b], [a])",
    u"lvMIDR([a], [b], 2)",
    u"lvMIDR([a], 2, [b])",
    u"lvFINDR(\"n\", [a], [b])",
    u"lvFINDR([b], [a], [b])",
    u"lvSEARCHR([a], [b])",
    u"lvSEARCHR(\"n\", [a], [b])",
    u"lvSUBSTITUTER([a], \"n\", \"N\", [b])",
    u"lvSUBSTITUTER([a], [b], [b], [b])",
    u"lvEXCLUDE([a], [b], \"n\")",
    u"lvEXTRACT([b], \"a\", [a])",
    u"lvEXTRACT([a], [b], \"a\")",
    u"lvEXCLUDENOTNUM([b], [a], 1)",
    u"lvEXTRACTNUM([b], [b], \"1\", [a])",
    u"lvEXCLUDE([a], lvMIDR([b], 1, 1))",
    u"lvEXTRACT(\"Anna Smith Jon\", [a], [b])",
    u"lvEXCLUDE(\"Anna Smith 9594\", [b], \"a\", [a])",
    u"lvEXTRACT([a], lvMIDR([b], 1, 2), [b], \"a\")",
    u"lvEXCLUDE([a], [b], \"a\", \"n\", \"e\", \"o\", \"i\", \"S\", \"m\", \"th\")",
    u"lvEXTRACTNUM([a], [b], [a], \"n\", \"S\")",
    u"lvGETWORD([a], [b])",
    u"lvSEARCH([a], [b])",
    u"lvFUZZYCOMPARE([b], [a])",
    u"lvISFUZZYMATCH([b], [a], 0.5, 2, FALSE)",
    u"lvST([a], [b])",
    // A nested call among the varying arguments (computed row by row, the references read
    // where they are kept), a reference used twice, and nested calls that fail or trap.
    u"lvMIDR([a], 2, lvFINDR(\" \", [a]))",
    u"lvSUBSTITUTER([a], lvGETWORD([b], 1), [b])",
    u"lvMIDR([a], lvFINDR(\"zz\", [b]), 1)",
    u"lvREPLACE([b], lvMIDR([a], 1, 1), [a], , -1)",
    u"lvSEARCH(lvREVERSE([b]), lvREVERSE([a]), , 1)",
    u"lvCOUNTINCELL([a], [a])",
    u"lvST(lvCOUNTINCELL([a], [b]))",
    u"lvFINDR(lvST([b]), [a], lvCONCATULA([b]))",
};

void TieReferences(const FormulaNode& node, RepeatedEvaluation& evaluation, const WorksheetValue& a,
                   const WorksheetValue& b) {
  if (node.kind == FormulaNode::Kind::kReference) evaluation.TieCell(node, node.reference == u"a" ? a : b);
  for (const FormulaNode& argument : node.arguments) TieReferences(argument, evaluation, a, b);
}

using RowCells = std::vector<std::pair<WorksheetValue, WorksheetValue>>;

// The formula over the rows ([a], [b]), twice, as a long column runs its body again and
// again: prepared, and read from where the row's cells are kept (as `lorvane apply` has
// them), against the general way.
void ExpectPreparedAsGeneral(std::u16string_view text, const RowCells& rows, clsLorvane& prepared_instance,
                             clsLorvane& plain_instance) {
  SCOPED_TRACE(Utf16ToUtf8(text));
  auto parsed = ParseFormula(text, FormulaOptions{.references = true});
  ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
  const FormulaNode& formula = std::get<FormulaNode>(parsed);
  RepeatedEvaluation prepared(formula), plain(formula, /*prepared=*/false), tied(formula);
  WorksheetValue cell_a, cell_b;
  TieReferences(formula, tied, cell_a, cell_b);
  for (int round = 0; round < 2; ++round) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      const auto resolve = [&](const FormulaNode& reference) -> Outcome<WorksheetValue> {
        return reference.reference == u"a" ? rows[r].first : rows[r].second;
      };
      // The general way last: what it leaves in the thread's caches must not be what
      // makes the prepared ways right.
      const Outcome<WorksheetValue> from_prepared = prepared.Evaluate(prepared_instance, resolve);
      cell_a = rows[r].first;
      cell_b = rows[r].second;
      Outcome<WorksheetValue> from_tied = tied.Evaluate(prepared_instance, resolve);
      const Outcome<WorksheetValue> expected = plain.Evaluate(plain_instance, resolve);
      ExpectSameOutcome(from_prepared, expected);
      ExpectSameOutcome(from_tied, expected);
      // As `lorvane apply` does, the result's storage goes back for the next row's.
      if (from_tied.ok() && from_tied->owns_text())
        prepared_instance.KeepSpareText(std::move(from_tied).value().TakeText());
    }
  }
}

TEST(PreparedCalls, FormulasOverRowsGiveWhatTheGeneralWayGives) {
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const char16_t* text : kFormulas) ExpectPreparedAsGeneral(text, Rows(), *prepared_instance, *plain_instance);
}

// The criteria functions with a find text or a replacement that changes from row to row
// ([b]), against the general way: criteria that are literals and that are not, wildcards
// and escaped ones, the engine's own escapes, letter case ignored (with letters beyond
// ASCII: sharp s, dotted capital I, Greek sigmas), empty and omitted find texts, find
// texts longer than the cell, surrogates (paired and alone), one the pattern service
// rejects, values that are no text; every return type, and rows without an occurrence.
TEST(PreparedCalls, AFindTextFromTheRowGivesWhatTheGeneralWayGives) {
  const std::u16string long_find(5000, u'a');
  const RowCells rows = {
      {T(u"Anna Smith Smith"), Cell(T(u"Smith"))},
      {T(u"anna smith"), T(u"SMITH")},
      {T(u"\u00c5SA \u00e5sa"), T(u"\u00e5sa")},
      {T(u"a.b$c+d.e"), T(u".")},
      {T(u"a*b?c*"), T(u"\\*")},
      {T(u"a*b?c*"), T(u"b?")},
      {T(u"x\\y\\z"), T(u"\\\\")},
      {T(u"abc"), T(u"")},
      {T(u"abc"), Cell(WorksheetValue::Empty())},
      {T(u"\U0001D11Ea\U0001D11Eb"), T(u"\U0001D11E")},
      {T(u"x\xD834y\xD834"), T(u"\xD834")},
      {T(u"aaaaa"), T(u"aa")},
      {T(u"one  two three"), T(u" ")},
      {T(u"a(b"), T(u"(")},
      {T(u"ab ab"), T(u"a*")},
      {T(u"k K \u212a"), T(u"k")},
      {T(u"JOHNSON \u017fon \u212aSON"), T(u"SoN")},
      {T(u"\u212a\xD834k"), T(u"K")},
      {N(12.5), N(2)},
      {T(u"TRUE or FALSE"), WorksheetValue::Boolean(true)},
      {T(u"Ab"), WorksheetValue::Error(2015)},
      {T(long_find + u"b"), T(long_find)},
      {T(u"Smith"), T(u"Smith")},
      {T(u"Stra\u00dfe STRASSE stra\u00dfe"), T(u"\u00df")},
      {T(u"\u0130stanbul istanbul \u0130STANBUL"), T(u"\u0130st")},
      {T(u"\u03a3\u03bf\u03c6\u03af\u03b1 \u03c3\u03bf\u03c6\u03b9\u03b1 \u03c2"), T(u"\u03c3")},
      {T(u"short"), T(u"much longer than the cell")},
      {T(u"a~b a*b a.b"), T(u"~*")},
      {T(u"a~b a*b a?b"), T(u"a\\?b")},
      {T(u"1+1=2 $5 a.b"), T(u"1+1")},
      {T(u"x\\.y x\\ay"), T(u"\\.")},
      {T(u"(a) [b] {c} ^d|e"), T(u"\\(a\\)")},
      {T(u"ends with a backslash \\"), T(u"\\")},
      {T(u"TAB\there"), T(u"\t")},
      {T(u"Anna Smith 12"), T(u"anna SMITH 12")},
      {T(u"Anna Smith 12"), T(u"Anna Smith 12 and more")},
      {T(u"eight units: abcdefgh abcdefgh"), T(u"abcdefgh")},
      {T(u"nine units ABCDEFGHI abcdefghi"), T(u"abcdefghI")},
  };
  std::vector<std::u16string> formulas = {
      u"lvSEARCH([a], [b], FALSE)",
      u"lvSEARCH([a], [b], , 3, \"b\")",
      u"lvSEARCH([a], [b], , 1, , \"t\")",
      u"lvSEARCH([a], [b], , 3, , , 1, 1)",
      u"lvSEARCH([a], [b], , 8, , , , , TRUE)",
      u"lvSEARCH([a], [b], , 2, , , , , , \"none\")",
      u"lvSEARCH([b], [a])",
      u"lvREPLACE([a], [b], \"_\")",
      u"lvREPLACE([a], [b], \"<$&>\", , -1)",
      u"lvREPLACE([a], [b], \"\", FALSE, TRUE, , , TRUE)",
      u"lvCOUNTINCELL([a], [b])",
      u"lvCOUNTINCELL([a], [b], FALSE)",
      u"lvGETWORD([a], 1, [b])",
      u"lvGETWORD([a], 2, [b], FALSE, TRUE)",
      u"lvGETWORD([a], 2, [b], FALSE)",
      // A replacement from the row, with a find text that is fixed or from the row too.
      u"lvREPLACE([a], \"a\", [b])",
      u"lvREPLACE([a], \"s\", [b], FALSE, -1)",
      u"lvREPLACE([a], [b], [b], , TRUE)",
      u"lvREPLACE([b], [a], [a])",
      u"lvREPLACE([a], \"(a)\", [b], , , , , TRUE)",
      u"lvSEARCH([a], [b], FALSE, 9)",
      u"lvSEARCH([a], [b], FALSE, 3, , , , , TRUE)",
      u"lvSEARCH([a], [b], FALSE, 99)",
      u"lvSEARCH([a], [b], FALSE, , \" \")",
      u"lvSEARCH([a], [b], , , , \"x\")",
      // The find text alone from the row, in a fixed text.
      u"lvSEARCH(\"Anna Smith a.b$c+d a*b?c x\\y\\z (a) Stra\u00dfe \u0130st \u03c3\u03bf\u03c6\u03af\u03b1 k\", [b])",
      u"lvSEARCH(\"Anna SMITH a.b$c+d ab ab \u00c5SA \u212aSON aaaaa one  two\", [b], FALSE, 3)",
      u"lvSEARCH(\"Anna Smith Smith\", [b], , 9)",
      u"lvSEARCH(\"Anna Smith Smith\", [b], FALSE, 12, , , , , TRUE)",
      u"lvSEARCH(\"Anna Smith Smith\", [b], , 99)",
      u"lvSEARCH(\"Anna Smith Smith\", [b], , 1, \" \")",
      u"lvSEARCH(\"\", [b])",
      u"lvSEARCH(1234.5, [b], , 3)",
      u"lvREPLACE(\"Anna Smith Smith a.b\", [b], \"<$&>\", , -1)",
      u"lvREPLACE(\"Anna Smith Smith a.b\", [b], \"_\", FALSE)",
      u"lvCOUNTINCELL(\"Anna Smith Smith aaaaa \u00e5sa\", [b])",
      u"lvCOUNTINCELL(\"Anna Smith Smith aaaaa \u00e5sa\", [b], FALSE)",
      u"lvGETWORD(\"Anna Smith Smith\", 2, [b])",
      u"lvGETWORD(\"Anna Smith Smith\", 1, [b], FALSE, TRUE)",
      u"lvGETWORD(\"a.b$c+d a*b?c\", -1, [b], , , \"none\")",
  };
  for (int type = 1; type <= 21; ++type) {
    const std::string digits = std::to_string(type);
    formulas.push_back(u"lvSEARCH([a], [b], , " + std::u16string(digits.begin(), digits.end()) + u")");
  }
  formulas.push_back(u"lvSEARCH([a], [b], , 99)");
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const std::u16string& text : formulas) ExpectPreparedAsGeneral(text, rows, *prepared_instance, *plain_instance);
}

// The criteria functions with a number or a switch from the row ([b], or a nested call):
// word numbers, return types, offsets, letter case, search_from_right and not_found_return
// taken row by row, against the general way. [b] holds numbers (whole, fractional,
// negative, zero, out of range, 21 and 99), number texts, texts that are no number,
// Booleans, an empty cell, errors and one-cell ranges; nested calls give numbers and lists.
TEST(PreparedCalls, ANumberOrSwitchFromTheRowGivesWhatTheGeneralWayGives) {
  const RowCells rows = {
      {T(u"Anna Smith Jones"), N(2)},
      {T(u"anna  smith\tjones x"), T(u"3")},
      {T(u"Anna Smith"), T(u"two")},
      {T(u"a b c d"), WorksheetValue::Boolean(true)},
      {T(u"ANNA anna"), WorksheetValue::Boolean(false)},
      {T(u"one"), Cell(WorksheetValue::Empty())},
      {T(u"Anna Smith"), WorksheetValue::Error(2015)},
      {T(u"Anna Smith Jones"), N(-1)},
      {T(u"Anna Smith Jones"), N(0)},
      {T(u"Anna Smith Jones"), N(7)},
      {T(u"Anna Smith Jones"), N(99)},
      {T(u"Anna Smith Jones"), N(21)},
      {T(u"Anna Smith Jones"), N(2.6)},
      {T(u"Anna Smith Jones"), N(1e12)},
      {T(u"Anna Smith Jones"), Cell(T(u"1"))},
      {T(u"Anna Smith Jones"), Cell(N(3))},
      {T(u"Anna Smith Jones"), T(u"")},
      {T(u"Anna Smith Jones"), T(u"TRUE")},
      {T(u"Anna Smith Jones"), N(9)},
      {T(u"Anna Smith Jones"), N(12)},
      {Cell(T(u"Lee Anna")), N(1)},
      {N(12.5), N(4)},
      {WorksheetValue::Error(2042), N(1)},
      {WorksheetValue::Error(2042), T(u"two")},  // which failure comes first
      {WorksheetValue::Error(2007), N(99)},
      {Cell(WorksheetValue::Empty()), N(1)},
      {T(u""), N(1)},
      {T(u"no separators"), N(1)},
  };
  const char16_t* const formulas[] = {
      u"lvGETWORD([a], [b])",
      u"lvGETWORD([a], lvCOUNTINCELL([a], \" \"))",
      u"lvGETWORD([a], lvSEARCH([a], \" \", , 11))",
      u"lvGETWORD([a], 1, , [b])",
      u"lvGETWORD([a], 1, \"A\", [b])",
      u"lvGETWORD([a], 1, , , [b])",
      u"lvGETWORD([a], 5, , , , [b])",
      u"lvGETWORD([a], [b], \"a\", [b], [b], [b])",
      u"lvGETWORD(\"Anna Smith Jones\", [b], [a])",
      u"lvSEARCH([a], \" \", , lvCOUNTINCELL([a], \" \"))",
      u"lvSEARCH([a], \" \", , lvSEARCH([a], \"n\", , 11))",
      u"lvSEARCH([a], \"a\", [b])",
      u"lvSEARCH([a], \"a\", , [b])",
      u"lvSEARCH([a], \"a\", , [b], , , , , , \"none\")",
      u"lvSEARCH([a], \"a\", , [b], \"n\")",
      u"lvSEARCH([a], \"n\", , 3, , , [b], [b])",
      u"lvSEARCH([a], \"n\", , [b], , , [b], 1, [b], [b])",
      u"lvSEARCH([a], \"a\", FALSE, 1, , , , , , [b])",
      u"lvSEARCH([a], \"a\", FALSE, 8, , , , , [b])",
      u"lvSEARCH(\"Anna SMITH anna\", [a], [b])",
      u"lvSEARCH(\"Anna SMITH anna\", [a], [b], [b])",
      u"lvSEARCH([a], [a], [b], 99)",
      u"lvREPLACE([a], \"a\", \"_\", [b])",
      u"lvREPLACE([a], \"a\", \"_\", , [b])",
      u"lvREPLACE([a], \"a\", \"<$&>\", , -1, , , [b], [b])",
      u"lvREPLACE(\"Anna anna\", \"a\", [a], , [b])",
      u"lvCOUNTINCELL([a], \"a\", [b])",
      u"lvCOUNTINCELL(\"Anna anna ANNA\", [a], [b])",
  };
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const char16_t* text : formulas) ExpectPreparedAsGeneral(text, rows, *prepared_instance, *plain_instance);
}

// The right-to-left functions with a find text, a new text, a start, a count or an
// instance from the row ([b]), and inner calls as positions, against the general way
// (which reverses the texts and asks the host): occurrences that overlap, empty texts,
// wildcards and "~" escapes for lvSEARCHR, letter case, surrogates (paired, alone, and
// halves that pair up only once reversed), starts and counts of zero, below it, beyond the
// text and not numbers, cells that are no text, texts not found.
TEST(PreparedCalls, RightToLeftArgumentsFromTheRowGiveWhatTheGeneralWayGives) {
  const RowCells rows = {
      {T(u"Anna Smith Smith"), Cell(T(u"Smith"))},
      {T(u"abcabc"), T(u"bc")},
      {T(u"aaa"), T(u"aa")},
      {Cell(T(u"aaaaa")), T(u"aa")},
      {T(u""), T(u"")},
      {T(u"abc"), T(u"")},
      {T(u""), T(u"a")},
      {T(u"ANNA anna"), T(u"Anna")},
      {T(u"\u00c5SA \u00e5sa x"), T(u"\u00e5SA")},
      {T(u"JOHNSON \u017fon \u212aSON"), T(u"SoN")},
      {T(u"a*b?c~d"), T(u"~*")},
      {T(u"a*b?c~d"), T(u"?")},
      {T(u"a*b?c~d"), T(u"*")},
      {T(u"abc~"), T(u"~")},
      {T(u"a~?b?"), T(u"~?")},
      {T(u"xABx abx"), T(u"b?")},
      {T(u"ab ab"), T(u"a*")},
      {T(u"x\U0001D11Ey\U0001D11E"), T(u"\U0001D11E")},
      {T(u"x\xD834y\xD834"), T(u"\xD834")},
      {T(u"\xDD1E\xD834"), T(u"\U0001D11E")},
      {T(u"Smith and Smith, and Smith and yet more Smith"), T(u"Smith")},
      {T(u"a a a a a a a a a a a a a a a a a a"), T(u"a a")},
      {T(u"\U0001D11E\U0001D11E 0123456789abcdef \U0001D11E"), T(u"\U0001D11E")},
      {T(u"0123456789abcdef0123456789abcdef"), T(u"f0")},
      {T(u"abcdef"), N(0)},
      {T(u"abcdef"), N(-1)},
      {T(u"abcdef"), N(2)},
      {T(u"abcdef"), N(2.9)},
      {T(u"abcdef"), N(6)},
      {T(u"abcdef"), N(7)},
      {T(u"abcdef"), N(100)},
      {T(u"abcdef"), T(u"3")},
      {T(u"abcdef"), Cell(N(3))},
      {T(u"abcdef"), Cell(WorksheetValue::Empty())},
      {T(u"abcdef"), WorksheetValue::Boolean(true)},
      {T(u"abcdef"), WorksheetValue::Error(2015)},
      {N(1231.5), T(u"1")},
      {WorksheetValue::Boolean(false), T(u"A")},
      {WorksheetValue::Error(2042), T(u"r")},
      {Cell(WorksheetValue::Empty()), T(u"")},
  };
  const char16_t* const formulas[] = {
      u"lvFINDR([b], [a])",
      u"lvFINDR([b], [a], 2)",
      u"lvFINDR(\"a\", [a], [b])",
      u"lvFINDR([b], [a], [b])",
      u"lvFINDR(\"\", [a])",
      u"lvFINDR(\"c\", [a], 3)",
      u"lvSEARCHR([b], [a])",
      u"lvSEARCHR([b], [a], 2)",
      u"lvSEARCHR(\"b?\", [a], [b])",
      u"lvSEARCHR(\"~*\", [a])",
      u"lvSUBSTITUTER([a], [b], \"X\")",
      u"lvSUBSTITUTER([a], [b], \"X\", 1)",
      u"lvSUBSTITUTER([a], [b], \"XY\", 2)",
      u"lvSUBSTITUTER([a], \"a\", [b])",
      u"lvSUBSTITUTER([a], \"a\", \"-\", [b])",
      u"lvSUBSTITUTER([a], [b], [b], 1)",
      u"lvSUBSTITUTER([a], \"aa\", \"X\")",
      u"lvSUBSTITUTER([a], \"\", \"X\")",
      u"lvREPLACER([a], 2, 1, [b])",
      u"lvREPLACER([a], [b], 2, \"X\")",
      u"lvREPLACER([a], 1, [b], \"X\")",
      u"lvREPLACER([a], 10, 0, [b])",
      u"lvREPLACER([a], 3, 100, \"\")",
      u"lvMIDR([a], 2, [b])",
      u"lvMIDR([a], [b], 2)",
      u"lvMIDR([a], [b], 100)",
      u"lvMIDR([a], 1, lvFINDR(\" \", [a]))",
      u"lvMIDR([a], lvFINDR([b], [a]), 2)",
      u"lvMIDR([a], 3, 0)",
      u"lvMIDR([a], 7, 1)",
      u"lvMIDR([a], 2, -1)",
  };
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const char16_t* text : formulas) ExpectPreparedAsGeneral(text, rows, *prepared_instance, *plain_instance);
}

// A body builds its result in the storage that the host gave back: no allocation a row.
TEST(PreparedCalls, ResultsAreBuiltInTheTextGivenBack) {
  std::unique_ptr<clsLorvane> lorvane = Instance(true);
  for (const char16_t* text : {u"lvEXCLUDE([a], \"a\")", u"lvEXTRACT([a], \"n\", \"a\")",
                               u"lvEXTRACTNUM([a], \"1\", \"2\")", u"lvREVERSE([a])",
                               u"lvST([a])", u"lvST([a], FALSE, TRUE)", u"lvREGEX([a], \"(\\w+)$\", , , 3)",
                               u"lvREGEX([a], \"n\", , \"N\", -1)"}) {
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
    const auto resolve = [&](const FormulaNode&) -> Outcome<WorksheetValue> { return cell; };
    Outcome<WorksheetValue> result = evaluation.Evaluate(*lorvane, resolve);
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

// A call with two varying arguments keeps its body while the second one stays the same,
// takes a row's own value where the body reads it row by row, and stops preparing bodies
// when the second one changes on most rows. The rows: [a] a name, [b] a text that stays
// the same in runs of `run` rows (0: a different one on every row).
TEST(PreparedCalls, ABodyIsKeptWhileTheOtherVaryingArgumentsStayTheSame) {
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  const struct {
    const char16_t* formula;
    std::size_t run;
    std::size_t preparations;  // over kRows rows
  } cases[] = {
      {u"lvFINDR([b], [a])", 10, 1},  // find_text taken row by row, reversed
      {u"lvSUBSTITUTER([a], [b], \"x\")", 20, 1},
      {u"lvSUBSTITUTER([a], \" \", [b])", 0, 1},
      {u"lvSEARCHR([b], [a], 2)", 0, 1},
      {u"lvREPLACER([a], 1, 2, [b])", 0, 1},
      {u"lvREGEX([a], \"[0-9]+\", , \"#\", -1, [a])", 0, 1},  // not_found_return taken row by row
      {u"lvREGEX([a], \"[0-9]+\", , \"#\", -1, [b])", 0, 1},
      {u"lvREGEX([a], [b])", 10, 1},  // the pattern taken row by row, compiled when new
      {u"lvREGEX([a], [b])", 0, 1},
      {u"lvREGEX([a], \"n+\", , [b], -1)", 0, 1},  // replace_text read row by row, the pattern kept
      {u"lvFINDR([b], [a])", 0, 1},
      {u"lvEXCLUDE([a], [b])", 0, 1},  // a list element read row by row, the others' items kept
      {u"lvEXTRACT([a], \"a\", [b], 7)", 0, 1},
      {u"lvISFUZZYMATCH([a], [b])", 0, 1},  // the other text read row by row
      {u"lvFUZZYCOMPARE([b], [a], 2)", 0, 1},
      {u"lvSEARCH([a], [b])", 0, 1},  // the find text taken row by row, the other arguments kept
      {u"lvSEARCH([a], [b], FALSE, 3, \"x\")", 0, 1},
      {u"lvCOUNTINCELL([a], [b])", 0, 1},
      {u"lvREPLACE([a], [b], \"_\", , -1)", 0, 1},
      {u"lvGETWORD([a], 2, [b])", 0, 1},
      // A number or a switch taken row by row, [b] being no number: every row fails in the body.
      {u"lvGETWORD([a], [b])", 0, 1},
      {u"lvGETWORD([a], 1, , [b], [b], [b])", 0, 1},
      {u"lvSEARCH([a], \"a\", [b])", 0, 1},
      {u"lvSEARCH([a], \"n\", , [b], , , [b], [b], [b], [b])", 0, 1},
      {u"lvREPLACE([a], \"a\", \"_\", [b], [b])", 0, 1},
      {u"lvCOUNTINCELL([a], \"a\", [b])", 0, 1},
  };
  constexpr std::size_t kRows = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.formula) + " run " + std::to_string(c.run));
    auto parsed = ParseFormula(c.formula, FormulaOptions{.references = true});
    ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    const FormulaNode& formula = std::get<FormulaNode>(parsed);
    RepeatedEvaluation prepared(formula), plain(formula, /*prepared=*/false);
    for (std::size_t r = 0; r < kRows; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      const WorksheetValue a = Cell(T(r % 3 == 0 ? u"Anna Smith 12" : r % 3 == 1 ? u"Jon Nordmann" : u"a+n"));
      const std::size_t group = c.run == 0 ? r : r / c.run;
      const WorksheetValue b = Cell(T(u"n" + std::u16string(group % 4, u'+')));
      const auto resolve = [&](const FormulaNode& reference) -> Outcome<WorksheetValue> {
        return reference.reference == u"a" ? a : b;
      };
      ExpectSameOutcome(prepared.Evaluate(*prepared_instance, resolve), plain.Evaluate(*plain_instance, resolve));
    }
    EXPECT_EQ(prepared.preparations(), c.preparations);
    EXPECT_EQ(prepared.calls_made(), kRows);
  }
}

// The same step with the parameters' values as they are, one each (Python's .map over
// several columns): the body kept, handed the other text row by row, or given way after
// the first rows; every row's result that of the general call.
TEST(PreparedCalls, AColumnCallOfOneValuePerParameterKeepsItsBody) {
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  const struct {
    std::string_view function;
    std::vector<WorksheetValue> fixed;  // by parameter, the varying ones and those after Missing
    std::vector<std::size_t> varying;
    std::size_t preparations;  // over kRows rows, the second text new on every row
    bool general;              // every later row takes the general way
  } cases[] = {
      {"lvFUZZYCOMPARE", {M(), M(), N(5)}, {0, 1}, 1, false},
      {"lvFUZZYCOMPARE", {M(), M(), N(1), WorksheetValue::Boolean(false)}, {0, 1}, 1, false},
      {"lvISFUZZYMATCH", {M(), M()}, {0, 1}, 1, false},
      {"lvREGEX", {M(), T(u"n+"), M(), M(), N(-1)}, {0, 3}, 1, false},  // the replacement read row by row
      {"lvFINDR", {M(), M()}, {0, 1}, 1, false},  // the find text reversed row by row
      {"lvMIDR", {M(), M(), N(2)}, {0, 1}, 2, true},  // a start that is no number: no body for either place
  };
  constexpr std::size_t kRows = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.function));
    const MethodSpec& method = *FindMethod(c.function);
    std::vector<WorksheetValue> written = c.fixed;
    written.resize(method.params.size(), M());
    ArgumentPlan by_parameter;
    for (std::size_t p = 0; p < written.size(); ++p) by_parameter.parameters.push_back({{p, p + 1}, false});
    std::size_t preparations = 0;
    VaryingColumnCall call(method, by_parameter, c.varying, &preparations);
    for (std::size_t r = 0; r < kRows; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      written[c.varying[0]] = T(r % 3 == 0 ? u"Anna Smith 12" : r % 3 == 1 ? u"Jon Nordmann" : u"a+n");
      written[c.varying[1]] = T(u"n" + std::u16string(r % 4, u'+') + Utf8ToUtf16(std::to_string(r)));
      std::vector<WorksheetValue> plain = written;
      const Outcome<WorksheetValue> expected = CallFunction(*plain_instance, method, plain);
      std::optional<Outcome<WorksheetValue>> outcome = call.Call(*prepared_instance, written);
      if (!outcome) {
        std::vector<WorksheetValue> args = written;
        outcome = CallFunction(*prepared_instance, method, args);
      }
      ExpectSameOutcome(*outcome, expected);
    }
    EXPECT_EQ(preparations, c.preparations);
    EXPECT_EQ(call.general(), c.general);
  }
}

// A value kept past its row holds its own one-cell range, refilled in place, so that the
// host's range stays unshared; it is the same row value as a range of the same cell.
TEST(PreparedCalls, AHeldRowValueLeavesTheHostsCellAlone) {
  const WorksheetValue host = Cell(T(u"Anna"));
  WorksheetValue held;
  HoldRowValue(held, host);
  EXPECT_EQ(host.range_ptr().use_count(), 1);
  EXPECT_TRUE(SameRowValue(host, held));
  const RangeValue* own = held.range_ptr().get();
  HoldRowValue(held, Cell(T(u"Jon")));
  EXPECT_EQ(held.range_ptr().get(), own);
  EXPECT_FALSE(SameRowValue(host, held));
  EXPECT_TRUE(SameRowValue(Cell(T(u"Jon")), held));
  EXPECT_FALSE(SameRowValue(T(u"Jon"), held));  // a text is not a cell holding it
  HoldRowValue(held, N(2));
  EXPECT_TRUE(SameRowValue(N(2), held));
  EXPECT_FALSE(SameRowValue(Cell(N(2)), held));
}

// lvREGEX with its pattern or its replacement from the row ([b]), against the general
// way: patterns that are literals and that are not, that come again a few rows later and
// that do not, that the service rejects; replacements with groups, $0, $&, $$, $`, $',
// references past the last group and backslashes, empty ones and empty cells; empty
// matches, letter case ignored, surrogates (paired and alone), values that are no text.
TEST(PreparedCalls, APatternOrReplacementFromTheRowGivesWhatTheGeneralWayGives) {
  const RowCells rows = {
      {T(u"Anna Smith 12"), Cell(T(u"(\\w+) (\\w+)"))},
      {T(u"Anna Smith 12"), T(u"$2, $1")},
      {T(u"Jon Nordmann"), Cell(T(u"n+"))},
      {T(u"Jon Nordmann"), T(u"[$0|$&|$$|$`|$'|$9|$10]")},
      {T(u"a.b$c"), T(u"\\.")},
      {T(u"a.b$c"), T(u"\\$")},
      {T(u"abc"), T(u"x*")},
      {T(u"abc"), T(u"")},
      {T(u"abc"), Cell(WorksheetValue::Empty())},
      {T(u"a(b"), T(u"(")},
      {T(u"a(b"), T(u"[")},
      {T(u"ANNA anna"), T(u"anna")},
      {T(u"\U0001D11Ea\U0001D11Eb"), T(u"\U0001D11E")},
      {T(u"x\xD834y\xD834"), T(u"\xD834")},
      {T(u"x\xD834y\xD834"), T(u"[\xD800-\xDBFF]")},
      {T(u"Smith 9594"), Cell(T(u"n+"))},
      {T(u"Ab12cd345"), T(u"(\\d)(\\d)?")},
      {T(u"Ab12cd345"), T(u"$2$1\\n")},
      {N(12.5), N(2)},
      {T(u"TRUE or FALSE"), WorksheetValue::Boolean(true)},
      {T(u"Ab"), WorksheetValue::Error(2015)},
      {T(u"(?<y>\\d+)"), T(u"$<y>")},
      {T(u"2027-01-02"), T(u"(?<y>\\d+)")},
  };
  // The rows again in another order, so that patterns come back after others.
  RowCells mixed = rows;
  for (std::size_t r = 0; r < rows.size(); ++r) mixed.push_back(rows[(r * 7) % rows.size()]);
  const char16_t* const formulas[] = {
      u"lvREGEX([a], [b])",
      u"lvREGEX([a], [b], FALSE, , 4)",
      u"lvREGEX([a], [b], , , 7, \"none\")",
      u"lvREGEX([a], [b], FALSE, \"<$&>\", -1)",
      u"lvREGEX([a], [b], , \"$1$2$$\", 0, [a])",
      u"lvREGEX([a], \"(\\w)(\\w)?\", , [b], -1)",
      u"lvREGEX([a], \"N\", FALSE, [b])",
      u"lvREGEX([a], \"(?<y>\\d+)|x*\", , [b], TRUE, 0)",
      u"lvREGEX([a], \"n\", , [b], 3)",
      u"lvREGEX([a], [b], , [b], -1)",
      u"lvREGEX([b], [a], TRUE, [a], 4)",
  };
  std::unique_ptr<clsLorvane> prepared_instance = Instance(true), plain_instance = Instance(false);
  for (const char16_t* text : formulas) ExpectPreparedAsGeneral(text, mixed, *prepared_instance, *plain_instance);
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
      for (std::size_t p = 0; p < left.size(); ++p) {
        if (p != place.parameter) {
          EXPECT_EQ(left[p], body_args[p]) << "parameter " << p;
        }
      }
    }
  }
  // The calls took the prepared way: far fewer preparations than calls.
  EXPECT_GT(prepared_instance->prepared_calls().preparations(), 0u);
  EXPECT_LT(prepared_instance->prepared_calls().preparations(), calls.size());
  EXPECT_EQ(plain_instance->prepared_calls().preparations(), 0u);
}

// The criteria functions' column bodies, run for one cell, against the general call:
// every return type of lvSEARCH (the lists too), replacing, counting and words, with
// omitted and given arguments, letter case ignored, a bad pattern, a bad return type and
// cells of every kind, those without a text among them. The same outcome, and where the
// general call takes every argument and succeeds, the same fixed arguments after it.
TEST(PreparedCalls, CriteriaColumnBodiesGiveWhatTheGeneralWayGives) {
  std::unique_ptr<clsLorvane> lorvane = Instance(false);
  const WorksheetValue f = WorksheetValue::Boolean(false), t = WorksheetValue::Boolean(true);
  const WorksheetValue cells[] = {
      T(u"Anna Nordmann ann"), T(u""), T(u"no such thing"), Cell(T(u"ANN, anna; Ann")), N(1234.5), Cell(N(12)),
      WorksheetValue::Error(2015), WorksheetValue::Boolean(true), WorksheetValue::Empty(),
      // Without a text: the general call stops at the cell, before it takes find_text.
      M(), WorksheetValue::Array(ArrayValue::OneDimensional({T(u"ann")})),
      WorksheetValue::Range(RangeValue::Make(1, 2, {T(u"ann"), T(u"x")})),
  };
  constexpr std::size_t kCellsWithText = 9;
  // The fixed arguments after string_to_search, one per parameter from the second on.
  std::vector<std::pair<std::string_view, std::vector<WorksheetValue>>> shapes;
  for (const WorksheetValue& type : {N(0), N(22), N(99), N(2.5), T(u"x"), T(u"7"), M()})
    shapes.push_back({"lvSEARCH", {T(u"an"), M(), type}});
  for (int type = 1; type <= 21; ++type) {
    shapes.push_back({"lvSEARCH", {T(u"an"), f, N(type)}});
    shapes.push_back({"lvSEARCH", {T(u"n"), M(), N(type), M(), T(u"a"), N(1), N(-1), t, M()}});
    shapes.push_back({"lvSEARCH", {N(5), t, N(type), T(u"n"), M(), T(u"x"), M(), f, N(-7)}});
  }
  shapes.push_back({"lvSEARCH", {T(u"a(n"), M(), N(1)}});  // a bad pattern
  shapes.push_back({"lvSEARCH", {T(u"a*"), f, N(3), M(), M(), M(), M(), M(), T(u"none")}});
  shapes.push_back({"lvSEARCH", {Cell(T(u"an")), f, N(9)}});
  shapes.push_back({"lvSEARCH", {T(u"an"), f, N(1), M(), M(), T(u"q")}});  // an offset that is no number
  for (const WorksheetValue& all : {M(), t, f, N(-1), N(2), T(u"x")}) {
    shapes.push_back({"lvREPLACE", {T(u"an"), T(u"_"), f, all}});
    shapes.push_back({"lvREPLACE", {T(u"(a)(n)"), T(u"[$2$1$&$$]"), M(), all, M(), M(), t}});
    shapes.push_back({"lvREPLACE", {T(u"n"), M(), M(), all}});
  }
  shapes.push_back({"lvREPLACE", {N(1), N(0), t, t, M(), M(), M(), T(u"none")}});
  shapes.push_back({"lvREPLACE", {T(u"[n"), T(u"_"), M(), t}});
  for (const WorksheetValue& separator : {M(), T(u"an"), T(u" "), N(3), T(u"(")}) {
    shapes.push_back({"lvCOUNTINCELL", {separator}});
    shapes.push_back({"lvCOUNTINCELL", {separator, f}});
    for (const WorksheetValue& nth : {N(1), N(2), N(-1), T(u"x"), N(2.6)}) {
      shapes.push_back({"lvGETWORD", {nth, separator}});
      shapes.push_back({"lvGETWORD", {nth, separator, f, t, T(u"none")}});
    }
  }
  std::size_t bodies = 0;
  for (const auto& [function, fixed] : shapes) {
    const MethodSpec& method = *FindMethod(function);
    std::vector<WorksheetValue> given = {M()};
    given.insert(given.end(), fixed.begin(), fixed.end());
    given.resize(method.params.size(), M());
    const std::unique_ptr<ColumnBody> column = method.prepare_column(given, 0);
    if (!column) continue;
    ++bodies;
    for (std::size_t c = 0; c < std::size(cells); ++c) {
      SCOPED_TRACE(std::string(function) + " shape " + ::testing::PrintToString(fixed) + " cell " + std::to_string(c));
      std::vector<WorksheetValue> args = given;
      args[0] = cells[c];
      std::vector<WorksheetValue> body_args = args;
      ExpectSameOutcome(lorvane->CallColumn(method, *column, cells[c]), lorvane->Call(method, args));
      if (!method.body(*lorvane, body_args).ok() || c >= kCellsWithText) continue;
      const Arguments left = column->arguments();
      for (std::size_t p = 1; p < left.size(); ++p) EXPECT_EQ(left[p], body_args[p]) << "parameter " << p;
    }
  }
  // Only the shapes whose fixed arguments cannot be taken (a return type that is no
  // number) take the general way for every row.
  EXPECT_GT(bodies, shapes.size() - 8);
  // The same cells as find texts (word separators) in fixed texts, the shape's own find
  // text left out.
  std::size_t find_bodies = 0;
  for (const auto& [function, fixed] : shapes) {
    const MethodSpec& method = *FindMethod(function);
    const std::size_t find = function == "lvGETWORD" ? 2 : 1;
    for (const WorksheetValue& text : {T(u"Anna Nordmann ann an(n"), Cell(N(1234.5)), T(u"")}) {
      std::vector<WorksheetValue> given = {text};
      given.insert(given.end(), fixed.begin(), fixed.end());
      given.resize(method.params.size(), M());
      given[find] = M();
      const std::unique_ptr<ColumnBody> column = method.prepare_column(given, find);
      if (!column) continue;
      ++find_bodies;
      for (std::size_t c = 0; c < std::size(cells); ++c) {
        SCOPED_TRACE(std::string(function) + " find texts, shape " + ::testing::PrintToString(fixed) + " cell " +
                     std::to_string(c));
        std::vector<WorksheetValue> args = given;
        args[find] = cells[c];
        ExpectSameOutcome(lorvane->CallColumn(method, *column, cells[c]), lorvane->Call(method, args));
      }
    }
  }
  EXPECT_GT(find_bodies, 3 * (shapes.size() - 8));
}

}  // namespace
}  // namespace lorvane
