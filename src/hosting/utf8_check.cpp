#include "hosting/utf8_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lorvane {

bool IsUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time: most input is ASCII.
    if (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      if ((word & 0x8080808080808080u) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      if (b == 0xE0) low = 0xA0;   // no overlong form
      if (b == 0xED) high = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) low = 0x90;   // no overlong form
      if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= n) return false;  // cut short
    if (s[i + 1] < low || s[i + 1] > high) return false;
    for (int k = 2; k <= extra; ++k)
      if ((s[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::optional<CsvError> FirstNonUtf8Field(const CsvBatch& batch, std::size_t from, std::size_t to) {
  // The parser found the first record with such a field: the records before it need no
  // look (unless the search starts after it).
  const std::size_t first = batch.first_non_utf8_record();
  if (first == CsvBatch::kNoRecord || first >= to) return std::nullopt;
  from = std::max(from, first);
  for (std::size_t r = from; r < std::min(to, batch.size()); ++r) {
    const CsvBatch::Record& record = batch.record(r);
    for (std::size_t c = 0; c < record.field_count; ++c)
      if (!batch.plain_ascii(record, c) && !IsUtf8(batch.field(record, c)))  // the parser saw the ASCII ones
        return CsvError{record.line, c,
                        "bytes that are not UTF-8, each read as U+FFFD where the field is read as text (the first "
                        "such field; there may be more)"};
  }
  return std::nullopt;
}

}  // namespace lorvane
