// The block passes of ascii_units.h against the unit-by-unit way, on every length around
// the block size and with a byte or unit that matters at every place.
#include <gtest/gtest.h>

#include <string>

#include "hosting/ascii_units.h"

namespace lorvane {
namespace {

// Compares the answer and the output of each pass with what is expected unit by unit. The first
// two tests build strings of cycling letters with one mark at a chosen place, and the last uses
// fixed texts. Output buffers are sized to the input before the call, which passes only a pointer
// to write through. Widening must give every unit even when it answers false, while narrowed bytes
// are compared only when the answer allows it.
TEST(AsciiUnits, WideningGivesEachByteAndSeesAnyHighOne) {
  for (std::size_t size = 0; size <= 35; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {  // at == size: no high byte
      std::string bytes;
      for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
      if (at < size) bytes[at] = static_cast<char>(0xC3);
      std::u16string units(size, u'\0');
      const bool ascii = WidenAscii(bytes.data(), size, units.data());
      SCOPED_TRACE(std::to_string(size) + " at " + std::to_string(at));
      EXPECT_EQ(ascii, at == size);
      // The byte 0xC3 has to widen to 195; the unsigned cast keeps a signed char from making it
      // -61 here.
      for (std::size_t i = 0; i < size; ++i) EXPECT_EQ(units[i], static_cast<unsigned char>(bytes[i]));
    }
  }
}

TEST(AsciiUnits, NarrowingGivesEachUnitAndSeesWhatNeedsTheGeneralWay) {
  // The separator is part of the case: u';' is plain beside a comma but not as the separator
  // itself. In 0x012c the low byte is 0x2c, a comma, and in 0x2c00 the high byte is, so a test on
  // half a unit would misjudge them.
  const struct {
    char16_t unit;
    char separator;
    bool plain;
  } marks[] = {{u'b', ',', true},   {u',', ',', false},  {u';', ',', true},    {u';', ';', false},
               {u'\t', '\t', false}, {u'"', ',', false}, {u'\n', ',', false},  {u'\r', ',', false},
               {u'\x7f', ',', true}, {u'\x80', ',', false}, {u'\u012c', ',', false}, {u'\xff', ',', false},
               {u'\ufeff', ',', false}, {u'\u2c00', ',', false}};
  for (const auto& mark : marks) {
    for (std::size_t size = 1; size <= 35; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        std::u16string units;
        for (std::size_t i = 0; i < size; ++i) units.push_back(static_cast<char16_t>(u'a' + i % 26));
        units[at] = mark.unit;
        std::string bytes(size, '\0');
        SCOPED_TRACE(std::to_string(static_cast<int>(mark.unit)) + " size " + std::to_string(size) + " at " +
                     std::to_string(at));
        EXPECT_EQ(NarrowPlainAscii(units.data(), size, bytes.data(), mark.separator), mark.plain);
        if (mark.plain) {
          for (std::size_t i = 0; i < size; ++i) EXPECT_EQ(static_cast<unsigned char>(bytes[i]), units[i]);
        }
      }
    }
  }
  // With no units the answer is true and nothing may be written, as the output pointer is null.
  EXPECT_TRUE(NarrowPlainAscii(u"", 0, nullptr, ','));
}

TEST(AsciiUnits, NarrowingTellsQuotesFromUnitsBeyondAscii) {
  // A unit beyond ASCII outranks a need for quotes, so a comma found early cannot settle the
  // answer.
  const struct {
    std::u16string text;
    NarrowedField field;
  } cases[] = {{u"", NarrowedField::kPlain},
               {u"Anna Smith", NarrowedField::kPlain},
               {u"Smith, Anna", NarrowedField::kNeedsQuotes},
               {u"\"", NarrowedField::kNeedsQuotes},
               {u"long enough, with a comma past the first block", NarrowedField::kNeedsQuotes},
               {u"J\u00f6n", NarrowedField::kNotAscii},
               {u"J\u00f6n, \"q\"", NarrowedField::kNotAscii},
               {u"a comma, then beyond ASCII at the end \u00e9", NarrowedField::kNotAscii}};
  for (const auto& c : cases) {
    std::string bytes(c.text.size(), '\0');
    EXPECT_EQ(NarrowAsciiField(c.text.data(), c.text.size(), bytes.data(), ','), c.field);
    // Bytes must be complete for kNeedsQuotes too.
    if (c.field != NarrowedField::kNotAscii) {
      EXPECT_EQ(bytes, std::string(c.text.begin(), c.text.end()));
    }
  }
}

}  // namespace
}  // namespace lorvane
