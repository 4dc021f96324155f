// A result written straight into its output row as a CSV field (a text narrowed in place,
// an Array shown piece by piece and quoted once) against the plain way: the cell's text
// shown into a buffer, then tested and quoted byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosting/csv_writer.h"
#include "result_cell.h"

namespace lorvane::cli {
namespace {

// The expected field, in two passes: the first decides whether the whole text needs quotes, the
// second doubles each quote inside it. With ';' the text a;b becomes "a;b", with ',' it stays as
// it is; say "hi" becomes "say ""hi""" under each separator. An empty text comes back empty,
// without quotes.
std::string Plain(const WorksheetValue& value, const std::string* join, char separator) {
  OutputBuffer shown;
  WriteResultCell(value, join, shown);
  const std::string& text = shown.text();
  // Only a mark at the very start counts. substr from 0 just gives a shorter piece when the text
  // has under three bytes, even none.
  bool quote = text.substr(0, 3) == "\xEF\xBB\xBF";
  for (const char c : text) quote = quote || c == separator || c == '"' || c == '\n' || c == '\r';
  if (!quote) return text;
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field.push_back('"');
    field.push_back(c);
  }
  return field + "\"";
}

WorksheetValue List(std::vector<WorksheetValue> elements) {
  return WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements), 1));
}

WorksheetValue Cell(WorksheetValue value) { return WorksheetValue::Range(RangeValue::SingleCell(std::move(value))); }

TEST(ResultField, GivesWhatShowingAndQuotingGive) {
  // quoting_join and long_join hold quotes themselves, so a shown text that contains one of them
  // needs quoting under each separator, even where no element does.
  const std::string join = " | ", quoting_join = "\",\"", long_join = " and \"also\"; ";
  // Every kind of element, quotes and separators inside them, 1-D, 2-D, nested, crossed.
  const std::vector<WorksheetValue> kinds = {
      TextValue(u"Anna"), TextValue(u""), TextValue(u"say \"hi\""), TextValue(u"a,b;c"), TextValue(u"J\u00f6n\""),
      TextValue(u"line\nend\r"), TextValue(u"\ufeffmark"), WorksheetValue::Number(2.5), WorksheetValue::Number(-7),
      WorksheetValue::Number(1e300), WorksheetValue::Boolean(false), WorksheetValue::Error(2042),
      WorksheetValue::Error(99), WorksheetValue::Empty(), WorksheetValue::Missing()};
  // 0x7f is the last unit that takes one byte in UTF-8, 0x80 the first that takes two; the 300 x's
  // put the comma after a long plain run. The low bytes of U+012C and U+0122 are 0x2C and 0x22, a
  // comma and a quote, so cutting units to bytes without a range check would show here.
  std::vector<WorksheetValue> values = {
      TextValue(u"Anna Smith"), TextValue(u""), TextValue(u"a,b"), TextValue(u"a;b"), TextValue(u"say \"hi\""),
      TextValue(u"two\nlines"), TextValue(u"cr\r"), TextValue(u"tab\there"), TextValue(u"J\u00f6nsson"),
      TextValue(u"\ufeffmark"), TextValue(u"\U0001F600"), TextValue(std::u16string(1, u'\x7f')),
      TextValue(std::u16string(1, u'\x80')), TextValue(std::u16string(1, u'\0')),
      TextValue(std::u16string(300, u'x') + u","), Cell(TextValue(u"in a cell")), Cell(TextValue(u"x,y")),
      Cell(WorksheetValue::Number(2.5)), WorksheetValue::Number(-12), WorksheetValue::Boolean(true),
      WorksheetValue::Error(2015), WorksheetValue::Empty(),
      WorksheetValue::Array(ArrayValue::OneDimensional({TextValue(u"a"), TextValue(u"b,c")}, 1)),
      List(kinds), List({}), List({TextValue(u"\ufefffirst"), TextValue(u"x")}),
      List({TextValue(u"\""), TextValue(u"\u012c\u0122")}),
      List({TextValue(std::u16string(40, u'y') + u"\"" + std::u16string(40, u'z')), WorksheetValue::Number(3)}),
      WorksheetValue::Array(ArrayValue::TwoDimensional(2, 3,
                                                       {TextValue(u"r1"), TextValue(u"q\"q"), WorksheetValue::Number(1),
                                                        List({TextValue(u"in"), TextValue(u"n;d")}),
                                                        WorksheetValue::Empty(), TextValue(u"\u00e9")})),
      WorksheetValue::Array(
          ArrayValue::CrossList({TextValue(u"c1"), TextValue(u"c\"2"), WorksheetValue::Boolean(true)})),
      Cell(List({TextValue(u"ranged"), TextValue(u"a,b")}))};
  for (const char separator : {',', ';', '\t'}) {
    for (const std::string* joined : {static_cast<const std::string*>(nullptr), &join, &quoting_join, &long_join}) {
      for (const WorksheetValue& value : values) {
        SCOPED_TRACE(Plain(value, joined, separator));
        // The row already holds a field and a separator, so the comparison also fails if the call
        // overwrites them or lets that earlier separator decide whether the new field is quoted.
        std::string out = "before" + std::string(1, separator);
        AppendResultField(value, joined, separator, out);
        EXPECT_EQ(out, "before" + std::string(1, separator) + Plain(value, joined, separator));
      }
    }
  }
}

// A false return must leave the row as it was, so that the field can still be written another way;
// a;b goes straight in because the separator here is ','.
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
