#include "hosting/decimal_number.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace lorvane {

namespace {

// Whether the magnitude of the number is at least 1, from its digits and exponent, to tell
// an overflow from an underflow when the conversion gives neither.
bool AtLeastOne(std::string_view text) {
  int64_t first_digit_exponent = 0;  // of the first significant digit
  bool seen_point = false, significant = false;
  int64_t integer_digits = 0, fraction_zeros = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      if (!significant && c != '0') significant = true;
      if (!seen_point && significant) ++integer_digits;
      if (seen_point && !significant) ++fraction_zeros;
    }
  }
  first_digit_exponent = integer_digits > 0 ? integer_digits - 1 : -(fraction_zeros + 1);
  int64_t exponent = 0;
  bool negative = false;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '-') negative = true;
    else if (text[i] >= '0' && text[i] <= '9' && exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
  }
  return first_digit_exponent + (negative ? -exponent : exponent) >= 0;
}

}  // namespace

DecimalRead ReadDecimalNumber(std::string_view text, double& out) {
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (ec == std::errc::result_out_of_range) {
    if (AtLeastOne(digits)) return DecimalRead::kOverflow;
    out = 0.0;
  }
  if (negative) out = -out;
  return DecimalRead::kOk;
}

}  // namespace lorvane
