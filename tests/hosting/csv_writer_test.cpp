// The field writers that quote in place against the plain way: every byte tested, then
// the field copied byte by byte with each quote doubled.
#include "hosting/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/values/utf.h"

namespace lorvane {
namespace {

std::string PlainField(std::string_view field, char separator) {
  bool quote = field.substr(0, 3) == "\xEF\xBB\xBF";
  for (const char c : field) quote = quote || c == separator || c == '"' || c == '\n' || c == '\r';
  if (!quote) return std::string(field);
  std::string out = "\"";
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// Texts that need quotes at every place of a 16-byte block and of its tail, with runs of
// quotes, ASCII and not.
std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts = {u"",        u"plain",       u"a,b",         u"a;b",        u"tab\there",
                                       u"\"",      u"\"\"",        u"\"quoted\"",  u"say \"hi\"", u"two\nlines",
                                       u"cr\r",    u"\r\n",        u",",           u"J\u00f6n,", u"\u00e9\"\u00e9",
                                       u"\ufeff",  u"\ufeffmark",  u"x\ufeff",     u"\U0001F600\"", u"\u20ac;",
                                       // units whose low byte is a comma, a quote, a line feed
                                       u"\u012c", u"\u0122x", u"\u220a\u010d"};
  for (const std::size_t size : {15, 16, 17, 33, 300})
    for (const std::size_t at : {std::size_t{0}, size / 2, size - 1})
      for (const char16_t mark : {u',', u'"', u'\n', u'\r', u';', u'\u00e9'}) {
        std::u16string text(size, u'x');
        text[at] = mark;
        texts.push_back(text);
        text[size - 1 - at] = u'"';
        texts.push_back(text);
      }
  return texts;
}

TEST(CsvWriter, QuotingInPlaceGivesThePlainField) {
  for (const char separator : {',', ';', '\t'}) {
    for (const std::u16string& text : Texts()) {
      const std::string utf8 = Utf16ToUtf8(text);
      const std::string expected = "lead" + PlainField(utf8, separator);
      SCOPED_TRACE(expected);
      std::string from_units = "lead";
      AppendTextField(from_units, text, separator);
      EXPECT_EQ(from_units, expected);
      std::string from_bytes = "lead";
      AppendCsvField(from_bytes, utf8, separator);
      EXPECT_EQ(from_bytes, expected);
      std::string finished = "lead" + utf8;
      FinishCsvField(finished, 4, separator);
      EXPECT_EQ(finished, expected);
    }
  }
}

}  // namespace
}  // namespace lorvane
