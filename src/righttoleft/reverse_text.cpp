#include "righttoleft/reverse_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "component/values/conversions.h"
#include "component/column_body.h"

namespace lorvane {

namespace {

// Eight units a block as one 16-byte vector of the compiler's generic vectors (SSE2 on
// x86-64, plain words elsewhere), its lanes swapped end for end, then the rest one by one.
using Units = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kUnits = 8;

void ReverseUnits(const char16_t* in, std::size_t size, char16_t* out) {
  std::size_t i = 0;
  for (; i + kUnits <= size; i += kUnits) {
    Units units;
    std::memcpy(&units, in + i, sizeof units);
    const Units reversed = __builtin_shufflevector(units, units, 7, 6, 5, 4, 3, 2, 1, 0);
    std::memcpy(out + size - i - kUnits, &reversed, sizeof reversed);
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
    Units front, back;
    std::memcpy(&front, units + left, sizeof front);
    std::memcpy(&back, units + right - kUnits, sizeof back);
    front = __builtin_shufflevector(front, front, 7, 6, 5, 4, 3, 2, 1, 0);
    back = __builtin_shufflevector(back, back, 7, 6, 5, 4, 3, 2, 1, 0);
    std::memcpy(units + left, &back, sizeof back);
    std::memcpy(units + right - kUnits, &front, sizeof front);
  }
  std::reverse(units + left, units + right);
}

}  // namespace lorvane
