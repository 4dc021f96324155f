// The UTF-8 and UTF-16 conversions, whose ASCII runs go many bytes at a time, checked
// against a plain decoder of one byte at a time on random texts: ASCII runs of every
// length around the block sizes, encoded characters of every length, malformed bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "component/values/utf.h"

namespace lorvane {
namespace {

// The plain way: each sequence checked on its own, a malformed byte as U+FFFD.
std::u16string PlainUtf8ToUtf16(std::string_view text) {
  std::u16string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = s[i];
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    bool valid = extra >= 0;
    for (int k = 1; valid && k <= extra; ++k) {
      valid = i + k < text.size() && (s[i + k] & 0xC0) == 0x80;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    valid = valid && cp >= least[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string RandomUtf8(std::mt19937& random) {
  static const char* const pieces[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF",
                                       "\xFF", "\x80", "\xE2\x82", "\xF4\x90\x80\x80", "\x7F"};
  std::string text;
  const int parts = static_cast<int>(random() % 5);
  for (int p = 0; p < parts; ++p) {
    const std::size_t ascii = random() % 40;  // runs shorter and longer than 8 and 16
    for (std::size_t k = 0; k < ascii; ++k) text.push_back(static_cast<char>(' ' + random() % 95));
    if (random() % 3 != 0) text += pieces[random() % std::size(pieces)];
  }
  return text;
}

TEST(UtfTest, AgreesWithThePlainDecoderOnRandomTexts) {
  std::mt19937 random(7);
  std::u16string reused;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = RandomUtf8(random);
    const std::u16string expected = PlainUtf8ToUtf16(text);
    ASSERT_EQ(Utf8ToUtf16(text), expected) << text;
    Utf8ToUtf16(text, reused);
    ASSERT_EQ(reused, expected) << text;
    // Valid text goes back as it came.
    if (expected.find(u'\xFFFD') == std::u16string::npos) ASSERT_EQ(Utf16ToUtf8(expected), text);
  }
}

TEST(UtfTest, AppendingKeepsWhatTheBufferHeld) {
  std::string out = "a,";
  AppendUtf16AsUtf8(u"caf\u00e9", out);
  AppendUtf16AsUtf8(u"", out);
  AppendUtf16AsUtf8(u"\xD800!", out);  // a lone surrogate cannot be carried
  EXPECT_EQ(out, "a,caf\xC3\xA9\xEF\xBF\xBD!");
}

}  // namespace
}  // namespace lorvane
