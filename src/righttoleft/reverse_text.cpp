#include "righttoleft/reverse_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "component/values/conversions.h"
#include "component/column_body.h"

namespace lorvane {

namespace {

// Eight units a block as one 16-byte vector of the compiler's generic vectors (SSE2 on
// x86-64, plain words elsewhere): its four 32-bit words reversed, then the two units of
// each word swapped by shifts (GCC lowers a shuffle of 16-bit lanes unit by unit through
// general registers; this is four vector instructions). Then four units as one 64-bit
// word the same way, then the rest one by one: 0.80 of the unit-by-unit loop's time on
// 12-unit names, 0.49 on 30-unit ones (bench/reverse_text_bench.cpp prints the ratios).
using Words = std::uint32_t __attribute__((vector_size(16)));
constexpr std::size_t kUnits = 8;

inline Words ReversedBlock(Words words) {
  words = __builtin_shufflevector(words, words, 3, 2, 1, 0);
  return (words << 16) | (words >> 16);
}

inline std::uint64_t ReversedQuarter(std::uint64_t units) {
  units = (units << 32) | (units >> 32);
  return ((units & 0x0000FFFF0000FFFFull) << 16) | ((units >> 16) & 0x0000FFFF0000FFFFull);
}

void ReverseUnits(const char16_t* in, std::size_t size, char16_t* out) {
  std::size_t i = 0;
  for (; i + kUnits <= size; i += kUnits) {
    Words words;
    std::memcpy(&words, in + i, sizeof words);
    words = ReversedBlock(words);
    std::memcpy(out + size - i - kUnits, &words, sizeof words);
  }
  if (i + 4 <= size) {
    std::uint64_t units;
    std::memcpy(&units, in + i, sizeof units);
    units = ReversedQuarter(units);
    std::memcpy(out + size - i - 4, &units, sizeof units);
    i += 4;
  }
  for (; i < size; ++i) out[size - 1 - i] = in[i];
}

}  // namespace

std::u16string ReverseText(std::u16string_view text) {
  std::u16string out;
  ReverseTextInto(text, out);
  return out;
}

// Sized first and then written: assign() from reverse iterators would build a temporary.
void ReverseTextInto(std::u16string_view text, std::u16string& out) {
  out.resize(text.size());
  ReverseUnits(text.data(), text.size(), out.data());
}

Outcome<std::u16string> ReverseText(const WorksheetValue& value) {
  // A text, or a cell holding one, is reversed straight from where it is: ToText would
  // copy it first, and every right-to-left call reverses a text or two per row.
  if (const std::u16string* text = TextInPlace(value)) return ReverseText(std::u16string_view(*text));
  LV_ASSIGN(std::u16string text, ToText(value));
  ReverseTextInPlace(text);
  return text;
}

Outcome<std::u16string> ReverseText(WorksheetValue&& value) {
  if (!value.is_text()) return ReverseText(static_cast<const WorksheetValue&>(value));
  std::u16string text = std::move(value).TakeText();
  ReverseTextInPlace(text);
  return text;
}

// The outer blocks swapped pairwise as ReverseUnits turns them, then the middle that no
// pair of whole blocks covers one by one.
void ReverseTextInPlace(std::u16string& text) {
  char16_t* units = text.data();
  std::size_t left = 0, right = text.size();
  for (; left + 2 * kUnits <= right; left += kUnits, right -= kUnits) {
    Words front, back;
    std::memcpy(&front, units + left, sizeof front);
    std::memcpy(&back, units + right - kUnits, sizeof back);
    front = ReversedBlock(front);
    back = ReversedBlock(back);
    std::memcpy(units + left, &back, sizeof back);
    std::memcpy(units + right - kUnits, &front, sizeof front);
  }
  std::reverse(units + left, units + right);
}

}  // namespace lorvane
