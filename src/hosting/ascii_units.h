// The ASCII passes of the per-cell path: a field's bytes widened to UTF-16 units, and a
// result's units narrowed to bytes while checking whether CSV would quote it. Most cells
// are short ASCII texts, for which these passes are the whole conversion.
//
// Both take eight units a block as one 16-byte vector (the compiler's generic vectors,
// which it lowers to SSE2 on x86-64 and to plain words elsewhere), then the rest one by
// one: 0.56 to 0.58 times the unit-by-unit loop's time on 12-unit names, 0.34 to 0.50 on
// 30-unit ones (bench/ascii_units_bench.cpp prints the ratios).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lorvane {

namespace ascii_blocks {
using Units = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
inline constexpr std::size_t kUnits = 8;
}  // namespace ascii_blocks

// Writes size units to `out`, each byte of `in` as its unit; true when every byte is
// ASCII (else the units are not the text's UTF-16 and the caller decodes it properly).
inline bool WidenAscii(const char* in, std::size_t size, char16_t* out) {
  using namespace ascii_blocks;
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + kUnits <= size; i += kUnits) {
    Bytes bytes;
    std::memcpy(&bytes, in + i, sizeof bytes);
    std::uint64_t word;
    std::memcpy(&word, &bytes, sizeof word);
    high |= word;
    const Units units = __builtin_convertvector(bytes, Units);
    std::memcpy(out + i, &units, sizeof units);
  }
  unsigned char rest = 0;
  for (; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    rest |= byte;
    out[i] = byte;
  }
  return (high & 0x8080808080808080ull) == 0 && rest < 0x80;
}

// What narrowing a text as a CSV field found: every unit ASCII and none that makes CSV quote
// the field; ASCII with one (`separator`, a quote, CR or LF); or some unit from 0x80 on.
enum class NarrowedField { kPlain, kNeedsQuotes, kNotAscii };

// Writes size bytes to `out`, each unit of `in` as its low byte (the text itself when it is
// ASCII), and says which of the three the text is.
inline NarrowedField NarrowAsciiField(const char16_t* in, std::size_t size, char* out, char separator) {
  using namespace ascii_blocks;
  const auto sep = static_cast<std::uint16_t>(static_cast<unsigned char>(separator));
  // The units that make CSV quote a field, each in every lane (compared as vectors of the
  // same type: clang 14 fails on a vector compared with a char16_t).
  const Units seps = Units{} + sep, quotes = Units{} + std::uint16_t{'"'}, line_feeds = Units{} + std::uint16_t{'\n'},
              returns = Units{} + std::uint16_t{'\r'};
  std::size_t i = 0;
  Units bits = {}, quote = {};
  for (; i + kUnits <= size; i += kUnits) {
    Units units;
    std::memcpy(&units, in + i, sizeof units);
    bits |= units;
    quote |= reinterpret_cast<Units>((units == seps) | (units == quotes) | (units == line_feeds) | (units == returns));
    const Bytes bytes = __builtin_convertvector(units, Bytes);
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
  std::uint16_t any_bits = 0, any_quote = 0;
  // Folding the lanes is skipped for a text shorter than a block (a list's words).
  if (i > 0) {
    for (std::size_t k = 0; k < kUnits; ++k) {
      any_bits |= bits[k];
      any_quote |= quote[k];
    }
  }
  for (; i < size; ++i) {
    const char16_t unit = in[i];
    any_bits |= unit;
    any_quote |= (unit == sep) | (unit == u'"') | (unit == u'\n') | (unit == u'\r');
    out[i] = static_cast<char>(unit);
  }
  if (any_bits >= 0x80) return NarrowedField::kNotAscii;
  return any_quote == 0 ? NarrowedField::kPlain : NarrowedField::kNeedsQuotes;
}

// True when every unit is ASCII and none makes CSV quote the field (it is then written as
// it is).
inline bool NarrowPlainAscii(const char16_t* in, std::size_t size, char* out, char separator) {
  return NarrowAsciiField(in, size, out, separator) == NarrowedField::kPlain;
}

}  // namespace lorvane
