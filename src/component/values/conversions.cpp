#include "component/values/conversions.h"


#include <cerrno>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "component/values/c_number.h"
#include "component/values/locale.h"
#include "component/values/utf.h"

namespace lorvane {

namespace {

Failure ConversionFailure(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kMissing: return TypeMismatch(u"Type mismatch: an omitted argument has no value");
    case ValueKind::kError: return TypeMismatch(u"Type mismatch: an error value");
    case ValueKind::kArray: return TypeMismatch(u"Type mismatch: an array where a single value belongs");
    default: return TypeMismatch(u"Type mismatch");
  }
}

std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// ReadValue without a copy: the cell of a one-cell range and any value that is no range
// are read where they are (a text is not copied); a larger range's Array is made in `larger`.
const WorksheetValue& ReadInPlace(const WorksheetValue& value, WorksheetValue& larger) {
  if (!value.is_range()) return value;
  const RangeValue& range = value.range();
  if (range.rows() == 1 && range.columns() == 1) return range.cell(0, 0);
  larger = range.Value();
  return larger;
}

}  // namespace

WorksheetValue ReadValue(const WorksheetValue& value) {
  if (value.is_range()) return value.range().Value();
  return value;
}

namespace {

// NumberText's text appended to `out`, of UTF-16 or UTF-8 units alike, with `separator`
// (the locale's decimal separator in the same encoding) between whole and fraction.
template <class Text>
void AppendNumberTextTo(double number, std::basic_string_view<typename Text::value_type> separator, Text& out) {
  auto ascii = [&out](std::string_view text) { out.append(text.begin(), text.end()); };
  if (std::isnan(number)) return ascii("NaN");
  if (std::isinf(number)) return ascii(number > 0 ? "Infinity" : "-Infinity");
  if (number == 0) return ascii("0");
  // Scientific form with 14 fraction digits rounds to 15 significant digits and gives the
  // exponent of the rounded value (the digits of "%.14e", several times faster).
  char buffer[40];
  *std::to_chars(buffer, buffer + sizeof buffer - 1, number, std::chars_format::scientific, 14).ptr = '\0';
  const bool negative = buffer[0] == '-';
  const char* mantissa = buffer + (negative ? 1 : 0);
  char significant[16];
  std::size_t count = 0;
  significant[count++] = mantissa[0];
  const char* p = mantissa + 2;  // past "d."
  while (*p >= '0' && *p <= '9') significant[count++] = *p++;
  const int exponent = std::atoi(p + 1);  // past "e"
  while (count > 1 && significant[count - 1] == '0') --count;
  const std::string_view digits(significant, count);

  if (negative) ascii("-");
  if (exponent > -5 && exponent < 15) {
    if (exponent < 0) {
      ascii("0");
      out.append(separator);
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      ascii(digits);
    } else {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        ascii(digits);
        out.append(whole - digits.size(), '0');
      } else {
        ascii(digits.substr(0, whole));
        out.append(separator);
        ascii(digits.substr(whole));
      }
    }
    return;
  }
  ascii(digits.substr(0, 1));
  if (digits.size() > 1) {
    out.append(separator);
    ascii(digits.substr(1));
  }
  char exponent_text[16];
  std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  ascii(exponent_text);
}

// NumberText of a whole number below 10^15 appended to `out`, when `number` is one: its
// 15 significant digits are all its digits, and the rule above writes them as they stand
// (no exponent, no separator), as the integer's own text; without the scientific form.
template <class Text>
bool AppendWholeNumberText(double number, Text& out) {
  if (!(std::fabs(number) < 1e15) || static_cast<double>(static_cast<int64_t>(number)) != number) return false;
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(number)).ptr;
  out.append(static_cast<const char*>(digits), end);
  return true;
}

}  // namespace

std::u16string NumberText(double number) {
  std::u16string out;
  if (AppendWholeNumberText(number, out)) return out;
  const char16_t separator = platform::CurrentLocale().decimal_separator();
  AppendNumberTextTo(number, std::u16string_view(&separator, 1), out);
  return out;
}

void AppendNumberTextUtf8(double number, std::string& out) {
  if (AppendWholeNumberText(number, out)) return;
  const char16_t separator = platform::CurrentLocale().decimal_separator();
  const std::string encoded = Utf16ToUtf8(std::u16string_view(&separator, 1));
  AppendNumberTextTo(number, std::string_view(encoded), out);
}

std::u16string NumberText(double number, NumberType type) {
  if (type == NumberType::kDouble) return NumberText(number);
  return Ascii(std::to_string(static_cast<int64_t>(number)));
}

Outcome<std::u16string> ToText(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kText: return value.text();
    case ValueKind::kEmpty: return std::u16string();
    case ValueKind::kBoolean: return std::u16string(value.boolean() ? u"True" : u"False");
    case ValueKind::kNumber: return NumberText(value.number(), value.number_type());
    case ValueKind::kRange: {
      WorksheetValue larger;
      const WorksheetValue& cell = ReadInPlace(value, larger);
      if (cell.is_range()) return ConversionFailure(cell);
      return ToText(cell);
    }
    default: return ConversionFailure(value);
  }
}

Outcome<std::u16string> ToTextLoose(const WorksheetValue& value) {
  WorksheetValue larger;
  const WorksheetValue& read = ReadInPlace(value, larger);
  if (read.is_error()) return u"Error " + Ascii(std::to_string(read.error_number()));
  if (read.is_range()) return ConversionFailure(read);
  return ToText(read);
}

Outcome<double> ParseNumberText(std::u16string_view text) {
  const platform::UserLocale& locale = platform::CurrentLocale();
  const char16_t decimal = locale.decimal_separator();
  const char16_t group = locale.group_separator();
  std::size_t i = 0, n = text.size();
  auto is_digit = [&](std::size_t at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
  while (i < n && text[i] == u' ') ++i;
  std::string ascii;
  ascii.reserve(n);
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii.push_back(static_cast<char>(text[i++]));
  if (!is_digit(i)) return TypeMismatch(u"Type mismatch: the text is not a number");
  // Digits, with group separators between them.
  while (true) {
    while (is_digit(i)) ascii.push_back(static_cast<char>(text[i++]));
    if (group != u'\0' && i < n && text[i] == group && is_digit(i + 1)) {
      ++i;
      continue;
    }
    break;
  }
  if (i < n && text[i] == decimal && is_digit(i + 1)) {
    ++i;
    ascii.push_back('.');
    while (is_digit(i)) ascii.push_back(static_cast<char>(text[i++]));
  }
  if (i < n && (text[i] == u'E' || text[i] == u'e')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent.push_back(static_cast<char>(text[j++]));
    if (!is_digit(j)) return TypeMismatch(u"Type mismatch: the text is not a number");
    while (is_digit(j)) exponent.push_back(static_cast<char>(text[j++]));
    ascii += exponent;
    i = j;
  }
  while (i < n && text[i] == u' ') ++i;
  if (i != n) return TypeMismatch(u"Type mismatch: the text is not a number");
  bool out_of_range = false;
  const double number = platform::ReadCNumber(ascii.c_str(), out_of_range);
  if (out_of_range && std::isinf(number)) return OverflowFailure(u"Overflow: the number is too large");
  return number;
}

Outcome<double> ToNumber(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kNumber: return value.number();
    case ValueKind::kBoolean: return BooleanAsNumber(value.boolean());
    case ValueKind::kEmpty: return 0.0;
    case ValueKind::kText: return ParseNumberText(value.text());
    case ValueKind::kRange: {
      const WorksheetValue cell = value.range().Value();
      if (cell.is_range()) return ConversionFailure(cell);
      return ToNumber(cell);
    }
    default: return ConversionFailure(value);
  }
}

Outcome<int32_t> RoundToWholeNumber(double number) {
  if (std::isnan(number)) return OverflowFailure(u"Overflow: not a number");
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  const double rounded = std::nearbyint(number);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return OverflowFailure();
  return static_cast<int32_t>(rounded);
}

Outcome<int32_t> ToWholeNumber(const WorksheetValue& value) {
  LV_ASSIGN(const double number, ToNumber(value));
  return RoundToWholeNumber(number);
}

Outcome<int16_t> ToWholeNumber16(const WorksheetValue& value) {
  LV_ASSIGN(const int32_t whole, ToWholeNumber(value));
  if (whole < -32768 || whole > 32767) return OverflowFailure();
  return static_cast<int16_t>(whole);
}

Outcome<bool> ToBoolean(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kBoolean: return value.boolean();
    case ValueKind::kNumber: return value.number() != 0;
    case ValueKind::kEmpty: return false;
    case ValueKind::kText: {
      auto equals_ignoring_case = [](std::u16string_view text, std::u16string_view name) {
        if (text.size() != name.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
          char16_t c = text[i];
          if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
          if (c != name[i]) return false;
        }
        return true;
      };
      if (equals_ignoring_case(value.text(), u"TRUE")) return true;
      if (equals_ignoring_case(value.text(), u"FALSE")) return false;
      auto number = ParseNumberText(value.text());
      if (!number) return TypeMismatch(u"Type mismatch: the text is neither a boolean nor a number");
      return *number != 0;
    }
    case ValueKind::kRange: {
      const WorksheetValue cell = value.range().Value();
      if (cell.is_range()) return ConversionFailure(cell);
      return ToBoolean(cell);
    }
    default: return ConversionFailure(value);
  }
}

}  // namespace lorvane
