// IsUtf8 against the decoder: bytes are UTF-8 exactly when decoding them replaces nothing,
// that is when decoding and encoding again gives the same bytes. Random strings mix
// ASCII runs (the eight-byte steps), lead and continuation bytes of every kind, and
// the edges of the forbidden ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "component/values/utf.h"
#include "hosting/utf8_check.h"

namespace lorvane {
namespace {

TEST(Utf8Check, IsWhatTheDecoderReadsWithoutAReplacement) {
  std::mt19937 random(7);
  const unsigned char pieces[] = {'a', 'z', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                  0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF};
  for (int round = 0; round < 200000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      if (random() % 4 == 0) {
        bytes.append(random() % 12, 'x');  // a run of ASCII
      } else {
        bytes.push_back(static_cast<char>(pieces[random() % sizeof(pieces)]));
      }
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    ASSERT_EQ(IsUtf8(bytes), Utf16ToUtf8(Utf8ToUtf16(bytes)) == bytes);
  }
}

TEST(Utf8Check, CasesAtTheEdges) {
  struct Case {
    const char* bytes;
    bool utf8;
  } cases[] = {{"", true}, {"Acme", true}, {"Ac\xC3\xA9me", true}, {"\xF0\x9F\x98\x80", true},
               {"\xEF\xBF\xBD", true},  // U+FFFD itself, as a text holds it
               {"Ac\xFFme", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
               {"\xE2\x82", false}, {"abcdefgh\x80", false}};
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << testing::PrintToString(std::string(c.bytes));
}

// The parser notes the first record with a field that is not UTF-8 while it reads it;
// FirstNonUtf8Field starts there. It names the field that checking every field of the
// records asked for names, in chunks of quoted, doubled-quote, unquoted and malformed
// fields, for every range of records.
TEST(Utf8Check, FirstNonUtf8FieldIsTheFirstThatEveryFieldsCheckFinds) {
  std::mt19937 random(11);
  const char* const fields[] = {"a", "b c", "\xC3\xA9t\xC3\xA9", "\"q,\nr\"", "\"d\"\"\xC3\xA9\"", "\xFF", "x\xC3",
                                "\"\xE2\x82\"", "\"\xC3\"\"\xA9\"", ""};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int records = 1 + static_cast<int>(random() % 12);
    for (int r = 0; r < records; ++r) {
      // Mostly good fields, so that a bad one comes late or not at all.
      for (int c = 0; c < 3; ++c) {
        if (c > 0) text += ",";
        text += fields[random() % 8 == 0 ? 5 + random() % 5 : random() % 5];
      }
      text += "\n";
    }
    CsvBatch batch;
    batch.Borrow(text, true);
    ASSERT_TRUE(ParseCsvChunk(batch, ',').ok) << testing::PrintToString(text);
    for (std::size_t from = 0; from <= batch.size(); ++from) {
      for (const std::size_t to : {from + 1, from + 3, batch.size()}) {
        std::optional<std::pair<std::uint64_t, std::size_t>> expected;
        for (std::size_t r = from; r < std::min(to, batch.size()) && !expected; ++r)
          for (std::size_t c = 0; c < batch.record(r).field_count && !expected; ++c)
            if (!IsUtf8(batch.field(batch.record(r), c))) expected.emplace(batch.record(r).line, c);
        const std::optional<CsvError> found = FirstNonUtf8Field(batch, from, to);
        SCOPED_TRACE(testing::PrintToString(text) + " from " + std::to_string(from) + " to " + std::to_string(to));
        ASSERT_EQ(found.has_value(), expected.has_value());
        if (found) {
          EXPECT_EQ(found->line, expected->first);
          EXPECT_EQ(found->field, expected->second);
        }
      }
    }
  }
}

}  // namespace
}  // namespace lorvane
