// The formula reader of `lorvane eval` (and `lorvane apply`): every element of the
// syntax, the places it names in errors, and evaluation with a reference hook.
#include <gtest/gtest.h>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "hosting/formula_evaluator.h"
#include "hosting/formula_parser.h"
#include "hosting/instance.h"
#include "json_writer.h"

namespace lorvane::cli {
namespace {

// A compact picture of a tree: constants in their JSON encoding, "_" for an omitted
// argument, NAME(a;b) for a call, [name] or name for a reference.
std::string Picture(const FormulaNode& node) {
  switch (node.kind) {
    case FormulaNode::Kind::kConstant: return JsonText(node.constant);
    case FormulaNode::Kind::kOmitted: return "_";
    case FormulaNode::Kind::kReference: {
      std::string name(node.reference.begin(), node.reference.end());
      return node.bracketed ? "[" + name + "]" : name;
    }
    case FormulaNode::Kind::kCall: {
      std::string text = std::string(node.method->name) + "(";
      for (std::size_t i = 0; i < node.arguments.size(); ++i) text += (i ? ";" : "") + Picture(node.arguments[i]);
      return text + ")";
    }
  }
  return "?";
}

std::string ParsePicture(std::u16string_view formula, bool references = false) {
  auto parsed = ParseFormula(formula, FormulaOptions{references});
  if (auto* error = std::get_if<FormulaSyntaxError>(&parsed)) return "error at " + std::to_string(error->position) + ": " + error->message;
  return Picture(std::get<FormulaNode>(parsed));
}

TEST(FormulaReader, ReadsEverySyntaxElement) {
  struct Case {
    std::u16string_view formula;
    const char* picture;
  } const cases[] = {
      {u"=lvTEST()", "lvTEST()"},
      {u"lvtest()", "lvTEST()"},                               // no '=', any letter case
      {u"  =  LvVersion ( )  ", "lvVERSION()"},                // white space between the parts
      {u"=\"one two\"", "\"one two\""},
      {u"=\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},          // a doubled quote stands for one
      {u"=\"\"", "\"\""},
      {u"=\"\U0001F600\u00e9\"", "\"\xF0\x9F\x98\x80\xC3\xA9\""},
      {u"=42", "42"}, {u"=-2.5", "-2.5"}, {u"=+7", "7"}, {u"=- 3", "-3"}, {u"=.5", "0.5"}, {u"=5.", "5"},
      {u"=1.5E-7", "1.5e-7"}, {u"=2e+3", "2000"}, {u"=1e-400", "0"},
      {u"=TRUE", "true"}, {u"=false", "false"},
      {u"=#NULL!", "{\"error\":2000}"}, {u"=#DIV/0!", "{\"error\":2007}"}, {u"=#VALUE!", "{\"error\":2015}"},
      {u"=#REF!", "{\"error\":2023}"}, {u"=#name?", "{\"error\":2029}"}, {u"=#NUM!", "{\"error\":2036}"},
      {u"=#N/A", "{\"error\":2042}"},
      {u"={1,2;3,4}", "{\"matrix\":[[1,2],[3,4]]}"},
      {u"={ \"a\" , TRUE , #N/A , -1 }", "{\"matrix\":[[\"a\",true,{\"error\":2042},-1]]}"},
      {u"={1;2}", "{\"matrix\":[[1],[2]]}"},
      {u"=lvREVERSE(lvREVERSE(\"ab\"))", "lvREVERSE(lvREVERSE(\"ab\"))"},
      {u"=lvSEARCH(\"a b\",\" \",,11)", "lvSEARCH(\"a b\";\" \";_;11)"},
      {u"=lvSEARCH(\"a b\",\" \",)", "lvSEARCH(\"a b\";\" \";_)"},
      {u"=lvSEARCH(,)", "lvSEARCH(_;_)"},
      {u"=lvEXCLUDE(\"Hello\",\"o\",\"l\",{1,2})", "lvEXCLUDE(\"Hello\";\"o\";\"l\";{\"matrix\":[[1,2]]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula.begin(), c.formula.end()));
    EXPECT_EQ(ParsePicture(c.formula), c.picture);
  }
}

TEST(FormulaReader, ReadsReferencesWhenAllowed) {
  EXPECT_EQ(ParsePicture(u"=lvREVERSE([first name])", true), "lvREVERSE([first name])");
  EXPECT_EQ(ParsePicture(u"=lvSEARCH(A, B2)", true), "lvSEARCH(A;B2)");
  EXPECT_EQ(ParsePicture(u"=TRUE", true), "true");  // still the Boolean, not a reference
  EXPECT_EQ(ParsePicture(u"=[]", true), "error at 1: a reference needs a name between '[' and ']'");
  EXPECT_EQ(ParsePicture(u"=[a", true), "error at 1: the reference has no closing ']'");
}

TEST(FormulaReader, NamesThePlaceOfEachError) {
  struct Case {
    std::u16string_view formula;
    std::size_t position;
    const char* message_part;
  } const cases[] = {
      {u"", 0, "ends where a value should follow"},
      {u"=", 1, "ends where a value should follow"},
      {u"=lvTEST(", 8, "ends where a value should follow"},
      {u"=lvREVERSE(\"a\"", 14, "ends where ',' or ')' should follow"},
      {u"=lvREVERSE(\"a\" \"b\")", 15, "expected ',' or ')'"},
      {u"=lvTEST() x", 10, "unexpected text after the formula"},
      {u"=lvNOSUCH(1)", 1, "unknown function \"lvNOSUCH\""},
      {u"=lvVERSION(1)", 11, "lvVERSION takes at most 0 arguments"},
      {u"=lvREVERSE(1, 2)", 14, "lvREVERSE takes at most 1 argument"},
      {u"=lvREVERSE(1,)", 13, "takes at most 1 argument"},  // an empty place counts too
      {u"=lvGETWORD(\"one two\")", 20, "lvGETWORD needs at least 2 arguments (string_to_search, nth_word)"},
      {u"=lvgetword()", 11, "lvGETWORD needs at least 2 arguments"},  // the table's spelling
      {u"=lvREVERSE()", 11, "lvREVERSE needs at least 1 argument (text)"},
      {u"=lvEXCLUDE()", 11, "lvEXCLUDE needs at least 1 argument"},  // a list parameter
      {u"=lvREVERSE(lvSEARCH(\"a\"))", 23, "lvSEARCH needs at least 2 arguments"},  // an inner call
      {u"=lvGETWROD(\"a b\", 1)", 1, "unknown function \"lvGETWROD\": did you mean lvGETWORD?"},
      {u"=GETWORD(\"a b\", 1)", 1, "did you mean lvGETWORD?"},
      {u"=lvREVERS(\"a\")", 1, "did you mean lvREVERSE?"},
      {u"=lvQQQQ(1)", 1, "unknown function \"lvQQQQ\" (`lorvane functions` lists them all)"},
      {u"=1+2", 2, "there are no operators"},
      {u"=lvST(1) & \"x\"", 9, "there are no operators"},
      {u"=word", 1, "unknown name \"word\""},
      {u"=[a]", 1, "references to cells are not available here"},
      {u"=\"open", 1, "no closing double quote"},
      {u"=-", 1, "a sign stands only before a number"},
      {u"=-lvTEST()", 1, "a sign stands only before a number"},
      {u"=1e", 3, "digits in its exponent"},
      {u"=1e400", 1, "beyond the range of a double"},
      {u"=.", 1, "a number needs a digit"},
      {u"=#VALUE", 1, "unknown error value"},
      {u"={}", 2, "at least one value"},
      {u"={1,2;3}", 6, "equal length"},
      {u"={1,{2}}", 4, "an array constant holds"},
      {u"={1,lvTEST()}", 4, "an array constant holds"},
      {u"={1,2", 5, "',', ';' or '}'"},
      {u"=\U0001F600", 1, "expected a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula.begin(), c.formula.end()));
    auto parsed = ParseFormula(c.formula);
    ASSERT_TRUE(std::holds_alternative<FormulaSyntaxError>(parsed));
    const auto& error = std::get<FormulaSyntaxError>(parsed);
    EXPECT_EQ(error.position, c.position);
    EXPECT_NE(error.message.find(c.message_part), std::string::npos) << error.message;
  }
}

TEST(FormulaReader, RefusesDeepNestingWithoutRecursingDown) {
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"lvREVERSE(";
  auto parsed = ParseFormula(deep);
  ASSERT_TRUE(std::holds_alternative<FormulaSyntaxError>(parsed));
  EXPECT_NE(std::get<FormulaSyntaxError>(parsed).message.find("nest too deeply"), std::string::npos);
}

TEST(FormulaReader, PointsAtTheCharacter) {
  EXPECT_EQ(PointAt(u"=lvTEST(", 8), "=lvTEST(\n        ^");
  // A character outside the basic plane is one column, though two code units.
  EXPECT_EQ(PointAt(u"=\"\U0001F600\" x", 6), "=\"\xF0\x9F\x98\x80\" x\n     ^");
}

TEST(FormulaEvaluator, GathersAListParameterIntoOneArray) {
  const MethodSpec& exclude = *FindMethod("lvEXCLUDE");
  std::vector<WorksheetValue> args =
      ArrangeArguments(exclude, {TextValue(u"Hello"), WorksheetValue::Missing(), TextValue(u"l")});
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(JsonText(args[0]), "{\"array\":[\"Hello\",{\"missing\":true},\"l\"]}");
  EXPECT_EQ(JsonText(ArrangeArguments(exclude, {})[0]), "{\"array\":[]}");
  // Parameters left over are Missing.
  std::vector<WorksheetValue> search = ArrangeArguments(*FindMethod("lvSEARCH"), {TextValue(u"a")});
  EXPECT_EQ(search.size(), FindMethod("lvSEARCH")->params.size());
  EXPECT_TRUE(search.back().is_missing());
}

class FormulaEvaluation : public ::testing::Test {
 protected:
  Outcome<WorksheetValue> Evaluate(std::u16string_view formula, const ReferenceResolver& resolve = nullptr) {
    auto parsed = ParseFormula(formula, FormulaOptions{resolve != nullptr});
    EXPECT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    return EvaluateFormula(std::get<FormulaNode>(parsed), **instance_, resolve);
  }
  Outcome<std::unique_ptr<clsLorvane>> instance_ = CreateInstance();
};

TEST_F(FormulaEvaluation, CallsNestedFunctionsInnerFirst) {
  ASSERT_TRUE(instance_.ok());
  EXPECT_EQ(JsonText(*Evaluate(u"=lvTEST()")), "\"Welcome to lorvane " + std::string(kVersionTextUtf8) + "!\"");
  EXPECT_EQ(JsonText(*Evaluate(u"=lvREVERSE(lvREVERSE(\"abc\"))")), "\"abc\"");
  EXPECT_EQ(JsonText(*Evaluate(u"={1,2}")), "{\"matrix\":[[1,2]]}");
}

TEST_F(FormulaEvaluation, ResolvesReferencesThroughTheHook) {
  ASSERT_TRUE(instance_.ok());
  std::vector<std::u16string> asked;
  auto resolve = [&asked](const FormulaNode& reference) -> Outcome<WorksheetValue> {
    asked.push_back(reference.reference);
    if (reference.reference == u"missing column") return InvalidArgument(u"No column \"missing column\"");
    return TextValue(u"xyz");
  };
  EXPECT_EQ(JsonText(*Evaluate(u"=lvREVERSE([name])", resolve)), "\"zyx\"");
  EXPECT_EQ(JsonText(*Evaluate(u"=lvREVERSE(B)", resolve)), "\"zyx\"");
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"name", u"B"}));
  // A failure anywhere ends the whole formula with it.
  auto failed = Evaluate(u"=lvREVERSE(lvREVERSE([missing column]))", resolve);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().description, u"No column \"missing column\"");
}


// A formula run row after row, whose calls have one computed argument (the row's cell, or
// an inner call) and so take the body their method prepares for a column: every row must
// give what the general way gives, including a failing reference.
TEST_F(FormulaEvaluation, ColumnCallsGiveWhatEachCallGives) {
  ASSERT_TRUE(instance_.ok());
  const std::vector<WorksheetValue> cells = {
      TextValue(u"one two"), WorksheetValue::Range(RangeValue::SingleCell(TextValue(u"no zero"))),
      WorksheetValue::Number(100.5), WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(u"o")})),
      TextValue(u""), WorksheetValue::Range(RangeValue::SingleCell(WorksheetValue::Number(7)))};
  const std::u16string formulas[] = {
      u"=lvSEARCH([a],\"o\",,3)",          u"=lvSEARCH([a],\"*o\",FALSE,18,,,1)",
      u"=lvREPLACE([a],\"o\",\"0\",,TRUE)", u"=lvCOUNTINCELL([a],\"o\")",
      u"=lvSEARCH(lvREPLACE([a],\"o\",\"0\"),\"0\",,9,,,,,,\"none\")", u"=lvSEARCH(\"one\",[a])",
      u"=lvREPLACE([a],\"o\",[a])",           u"=lvGETWORD([a],2)", u"=lvGETWORD([a],1.5,\"O\",FALSE,TRUE,0)"};
  for (const std::u16string& formula : formulas) {
    auto parsed = ParseFormula(formula, FormulaOptions{true});
    ASSERT_TRUE(std::holds_alternative<FormulaNode>(parsed));
    RepeatedEvaluation column(std::get<FormulaNode>(parsed)), general(std::get<FormulaNode>(parsed), false);
    for (std::size_t row = 0; row <= cells.size(); ++row) {
      SCOPED_TRACE(Utf16ToUtf8(formula) + " row " + std::to_string(row));
      // The row past the cells has no cell: its reference fails.
      auto resolve = [&](const FormulaNode&) -> Outcome<WorksheetValue> {
        if (row == cells.size()) return InvalidArgument(u"No cell");
        return cells[row];
      };
      const Outcome<WorksheetValue> got = column.Evaluate(**instance_, resolve);
      const Outcome<WorksheetValue> alone = general.Evaluate(**instance_, resolve);
      ASSERT_EQ(got.ok(), alone.ok());
      EXPECT_EQ(got.ok() ? JsonText(*got) : Utf16ToUtf8(got.failure().description),
                alone.ok() ? JsonText(*alone) : Utf16ToUtf8(alone.failure().description));
    }
  }
}

}  // namespace
}  // namespace lorvane::cli
