// What `lorvane apply` works out before the first row: column references, the value of an
// input cell (number detection in the user's locale), the output's columns, and how a
// result is written into one cell.
#include <gtest/gtest.h>

#include "apply_plan.h"
#include "component/values/locale.h"
#include "component/values/utf.h"
#include "hosting/cell_reading.h"
#include "hosting/column_references.h"
#include "progress_bar.h"
#include "result_cell.h"

namespace lorvane::cli {
namespace {

ColumnNames Columns(std::vector<std::string> headers) {
  ColumnNames columns;
  columns.count = headers.size();
  columns.headers = std::move(headers);
  return columns;
}

TEST(ColumnReferences, LettersAndNames) {
  EXPECT_EQ(ColumnFromLetters(u"A"), 0u);
  EXPECT_EQ(ColumnFromLetters(u"z"), 25u);
  EXPECT_EQ(ColumnFromLetters(u"AA"), 26u);
  EXPECT_EQ(ColumnFromLetters(u"XFD"), 16383u);
  EXPECT_EQ(ColumnFromLetters(u"A1"), std::nullopt);
  EXPECT_EQ(ColumnFromLetters(u"ZZZZZZZZ"), std::nullopt);
  for (const std::size_t column : {0u, 25u, 26u, 701u, 702u, 16383u})
    EXPECT_EQ(ColumnFromLetters(Utf8ToUtf16(ColumnLetters(column))), column);

  const ColumnNames columns = Columns({"name", "City", "city2", "Dup", "dup", "A", "twice", "x", "twice"});
  struct Case {
    std::u16string_view reference;
    bool bracketed;
    std::variant<std::size_t, std::string> expected;  // a column, or a part of the message
  } const cases[] = {
      {u"name", true, 0u},
      {u"NAME", true, 0u},     // in any letter case when only one header matches
      {u"b", false, 1u},       // a bare letter is a column letter
      {u"name", false, 0u},    // a bare name past the last column is a header name
      {u"A", false, 0u},       // the letter wins over the header "A" when bare...
      {u"A", true, 5u},        // ...the header in brackets
      {u"Dup", true, 3u},      // an exact match first
      {u"DUP", true, std::string("more than one header")},
      // The very same header on two columns: neither is taken for the other.
      {u"twice", true, std::string("[twice] is the header of more than one column (G, I); use its letter")},
      {u"twice", false, std::string("[twice] is the header of more than one column (G, I)")},
      {u"TWICE", true, std::string("more than one header")},
      {u"nmae", true, std::string("unknown column [nmae] (the columns: A name, B City")},
      {u"J", false, std::string("unknown column J")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference.begin(), c.reference.end()));
    const auto found = FindColumn(c.reference, c.bracketed, columns);
    if (const auto* column = std::get_if<std::size_t>(&c.expected)) {
      ASSERT_TRUE(std::holds_alternative<std::size_t>(found)) << std::get<std::string>(found);
      EXPECT_EQ(std::get<std::size_t>(found), *column);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(found));
      EXPECT_NE(std::get<std::string>(found).find(std::get<std::string>(c.expected)), std::string::npos)
          << std::get<std::string>(found);
    }
  }
  // Without a header row a letter in brackets is still a column.
  ColumnNames no_header;
  no_header.count = 3;
  EXPECT_EQ(std::get<std::size_t>(FindColumn(u"C", true, no_header)), 2u);
  EXPECT_EQ(std::get<std::vector<std::size_t>>(FindColumns(" C, [name] ,,a", columns)), (std::vector<std::size_t>{2, 0, 0}));
}

TEST(CellReading, NumbersInTheUsersLocaleUnlessKeptAsText) {
  struct Case {
    const char* field;
    WorksheetValue expected;
  };
  const Case dot_locale[] = {
      {"42", WorksheetValue::Number(42)},
      {" -1,234.5 ", WorksheetValue::Number(-1234.5)},
      {"+7", WorksheetValue::Number(7)},
      {"1e3", WorksheetValue::Number(1000)},
      {"00123", WorksheetValue::Number(123)},
      {"", WorksheetValue::Empty()},
      {" ", TextValue(u" ")},
      {"12abc", TextValue(u"12abc")},
      {".5", TextValue(u".5")},
      {"1e999", TextValue(u"1e999")},  // too large for a Number: stays Text
      {"TRUE", TextValue(u"TRUE")},
      {"\xC3\xA9t\xC3\xA9", TextValue(u"\u00e9t\u00e9")},
  };
  {
    platform::ScopedLocaleOverride dot(platform::UserLocale::WithSeparators(u'.', u','));
    for (const Case& c : dot_locale) {
      SCOPED_TRACE(c.field);
      EXPECT_EQ(ReadCell(c.field, false), c.expected);
      EXPECT_EQ(ReadCell(c.field, true), WorksheetValue::Text(Utf8ToUtf16(c.field)));
    }
  }
  platform::ScopedLocaleOverride comma(platform::UserLocale::WithSeparators(u',', u'.'));
  EXPECT_EQ(ReadCell("1,5", false), WorksheetValue::Number(1.5));
  EXPECT_EQ(ReadCell("1.234,5", false), WorksheetValue::Number(1234.5));
  EXPECT_EQ(ReadCell("1.5", false), WorksheetValue::Number(15));  // '.' groups digits there
  EXPECT_EQ(ReadCell("1,5", true), TextValue(u"1,5"));
  EXPECT_EQ(ReadCell("", true), TextValue(u""));
}

std::vector<ReadFormula> Formulas(std::initializer_list<const char*> options) {
  std::vector<ReadFormula> formulas;
  for (const char* option : options) formulas.push_back(std::move(std::get<ReadFormula>(ReadFormulaOption(option))));
  return formulas;
}

// The output's columns as text: input columns by letter, results by name.
std::string Layout(const ApplyPlan& plan) {
  std::string text;
  for (const OutputColumn& column : plan.output)
    text += (text.empty() ? "" : " ") + (column.is_result ? plan.formulas[column.index].formula.name : ColumnLetters(column.index));
  return text;
}

TEST(ApplyPlan, OutputColumnsAndReferences) {
  const ColumnNames columns = Columns({"name", "city", "phone"});
  ApplyOptions options;
  auto plan = MakeApplyPlan(options, Formulas({"surname=lvGETWORD([name], 1, , , TRUE)", "city=lvREVERSE(B)"}), columns);
  ASSERT_TRUE(std::holds_alternative<ApplyPlan>(plan)) << std::get<std::string>(plan);
  EXPECT_EQ(Layout(std::get<ApplyPlan>(plan)), "A city C surname");  // "city" takes the input column's place
  EXPECT_EQ(std::get<ApplyPlan>(plan).referenced_columns, (std::vector<std::size_t>{0, 1}));

  options.keep = "phone,name";
  EXPECT_EQ(Layout(std::get<ApplyPlan>(MakeApplyPlan(options, Formulas({"w=lvTEST()"}), columns))), "C A w");
  options.keep = "";
  EXPECT_EQ(Layout(std::get<ApplyPlan>(MakeApplyPlan(options, Formulas({"w=lvTEST()"}), columns))), "w");
  options.keep.reset();
  options.drop = "B";
  EXPECT_EQ(Layout(std::get<ApplyPlan>(MakeApplyPlan(options, Formulas({"w=lvTEST()"}), columns))), "A C w");
}

TEST(ApplyPlan, MessagesNameTheFormulaAndThePlace) {
  struct Case {
    const char* option;
    const char* message;
  } const cases[] = {
      {"lvTEST()", "write it as NAME=FORMULA"},
      {"=lvTEST()", "write it as NAME=FORMULA"},
      {"w=lvGETWORD([name] 2)", "--formula w: expected ',' or ')' (at character 18)\nlvGETWORD([name] 2)\n                 ^"},
      {"w=lvNOSUCH(A)", "--formula w: unknown function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const auto read = ReadFormulaOption(c.option);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(c.message), std::string::npos) << std::get<std::string>(read);
  }
  const auto unknown = MakeApplyPlan({}, Formulas({"w=lvGETWORD(A, [nmae])"}), Columns({"name"}));
  ASSERT_TRUE(std::holds_alternative<std::string>(unknown));
  EXPECT_EQ(std::get<std::string>(unknown),
            "--formula w: unknown column [nmae] (the columns: A name) (at character 14)\nlvGETWORD(A, [nmae])\n             ^");
  const auto twice = MakeApplyPlan({}, Formulas({"w=lvTEST()", "w=lvVERSION()"}), Columns({"name"}));
  EXPECT_NE(std::get<std::string>(twice).find("given twice"), std::string::npos);
  ApplyOptions keep_unknown;
  keep_unknown.keep = "name,zip";
  EXPECT_NE(std::get<std::string>(MakeApplyPlan(keep_unknown, Formulas({"w=lvTEST()"}), Columns({"name"}))).find("--keep: unknown column zip"),
            std::string::npos);
}

TEST(ResultCell, AsACellShowsItOrJoined) {
  const WorksheetValue list = WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(u"a"), WorksheetValue::Number(2.5)}));
  const WorksheetValue grid = WorksheetValue::Array(ArrayValue::TwoDimensional(
      2, 2, {TextValue(u"a"), TextValue(u"b"), WorksheetValue::Boolean(true), WorksheetValue::Error(2042)}));
  const WorksheetValue cross = WorksheetValue::Array(ArrayValue::CrossList({TextValue(u"4"), TextValue(u"8")}));
  const std::string semicolon = "; ";
  struct Case {
    const char* name;
    WorksheetValue value;
    const std::string* join;
    const char* shown;
  } const cases[] = {
      {"text", TextValue(u"x"), nullptr, "x"},
      {"a one-cell range shows its value", WorksheetValue::Range(RangeValue::SingleCell(WorksheetValue::Number(0.1))), nullptr, "0.1"},
      {"list", list, nullptr, "{a,2.5}"},
      {"grid", grid, nullptr, "{a,b;TRUE,#N/A}"},
      {"list joined", list, &semicolon, "a; 2.5"},
      {"grid joined row by row", grid, &semicolon, "a; b; TRUE; #N/A"},
      {"cross layout joined as its list", cross, &semicolon, "4; 8"},
      {"a scalar is not joined", TextValue(u"x"), &semicolon, "x"},
      {"empty", WorksheetValue::Empty(), nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputBuffer out;
    WriteResultCell(c.value, c.join, out);
    EXPECT_EQ(out.text(), c.shown);
  }
}

TEST(ProgressBar, LineWithAndWithoutTheInputSize) {
  EXPECT_EQ(ProgressBar::Line(1234567, 2.0, 0, 0), "lorvane apply: 1,234,567 rows  617,283 rows/s  0:02");
  EXPECT_EQ(ProgressBar::Line(500, 10.0, 250, 1000),
            "lorvane apply: 500 rows  50 rows/s  [######..................] 25%  0:30 left");
}

}  // namespace
}  // namespace lorvane::cli
