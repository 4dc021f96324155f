// A result written straight into its output row as a CSV field (an ASCII text that needs
// no quotes narrowed in place) against the plain way: the cell's text shown, then quoted
// as any field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosting/csv_writer.h"
#include "result_cell.h"

namespace lorvane::cli {
namespace {

std::string Plain(const WorksheetValue& value, const std::string* join, char separator) {
  OutputBuffer shown;
  WriteResultCell(value, join, shown);
  std::string field;
  AppendCsvField(field, shown.text(), separator);
  return field;
}

WorksheetValue Cell(WorksheetValue value) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(value))); }

TEST(ResultField, GivesWhatShowingAndQuotingGive) {
  const std::string join = " | ";
  std::vector<WorksheetValue> values = {
      TextValue(u"Anna Smith"), TextValue(u""), TextValue(u"a,b"), TextValue(u"a;b"), TextValue(u"say \"hi\""),
      TextValue(u"two\nlines"), TextValue(u"cr\r"), TextValue(u"tab\there"), TextValue(u"J\u00f6nsson"),
      TextValue(u"\ufeffmark"), TextValue(u"\U0001F600"), TextValue(std::u16string(1, u'\x7f')),
      TextValue(std::u16string(1, u'\x80')), TextValue(std::u16string(1, u'\0')),
      TextValue(std::u16string(300, u'x') + u","), Cell(TextValue(u"in a cell")), Cell(TextValue(u"x,y")),
      Cell(WorksheetValue::Number(2.5)), WorksheetValue::Number(-12), WorksheetValue::Boolean(true),
      WorksheetValue::Error(2015), WorksheetValue::Empty(),
      WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(u"a"), TextValue(u"b,c")}, 1))};
  for (const char separator : {',', ';', '\t'}) {
    for (const std::string* joined : {static_cast<const std::string*>(nullptr), &join}) {
      OutputBuffer scratch;
      for (const WorksheetValue& value : values) {
        SCOPED_TRACE(Plain(value, joined, separator));
        std::string out = "before" + std::string(1, separator);
        AppendResultField(value, joined, separator, scratch, out);
        EXPECT_EQ(out, "before" + std::string(1, separator) + Plain(value, joined, separator));
      }
    }
  }
}

TEST(ResultField, OnlyAPlainAsciiTextGoesStraightIn) {
  const struct {
    std::u16string text;
    bool straight;
  } cases[] = {{u"plain", true}, {u"", true}, {u"a;b", true}, {u"a,b", false}, {u"q\"", false},
               {u"l\n", false},  {u"r\r", false}, {u"\u00e9", false}, {u"\ufeff", false}};
  for (const auto& c : cases) {
    std::string out = "x";
    EXPECT_EQ(AppendPlainAsciiField(out, c.text, ','), c.straight);
    EXPECT_EQ(out, c.straight ? "x" + std::string(c.text.begin(), c.text.end()) : "x");
  }
}

}  // namespace
}  // namespace lorvane::cli
