#include "platform/spreadsheet_arguments.h"

#include <cmath>

#include "component/values/conversions.h"

namespace lorvane::platform {

namespace {

constexpr double kPositionLimit = kSpreadsheetPositionLimit;

// The single value that an argument stands for, where it is (a one-cell range's cell, not
// a copy of it), or the failure it makes by itself.
Outcome<const WorksheetValue*> SingleValue(const WorksheetValue& argument) {
  const WorksheetValue* value = &argument;
  if (argument.is_range()) {
    const RangeValue& range = argument.range();
    if (range.rows() != 1 || range.columns() != 1)
      return HostErrorFailure(u"#VALUE!: several cells where one value belongs");
    value = &range.cell(0, 0);
  }
  switch (value->kind()) {
    case ValueKind::kError:
      return HostErrorFailure(u"The argument is an error value", value->error_number());
    case ValueKind::kMissing: return HostErrorFailure(u"#VALUE!: a required argument is missing");
    case ValueKind::kArray:
    case ValueKind::kRange: return HostErrorFailure(u"#VALUE!: several cells where one value belongs");
    default: return value;
  }
}

// A number as a position or count: truncated toward zero and clamped; not finite, #VALUE!.
Outcome<int64_t> TruncatedPosition(double number) {
  if (!std::isfinite(number)) return HostErrorFailure(u"#VALUE!: the number is not finite");
  number = std::trunc(number);
  if (number > kPositionLimit) number = kPositionLimit;
  if (number < -kPositionLimit) number = -kPositionLimit;
  return static_cast<int64_t>(number);
}

}  // namespace

Failure HostErrorFailure(std::u16string_view description, int32_t host_error) {
  return MakeFailure(FailureCode::kHostError, description, host_error);
}

Outcome<std::u16string> SpreadsheetText(const WorksheetValue& argument) {
  if (argument.is_text()) return argument.text();  // one copy, not a copy of the value and then its text
  LV_ASSIGN(const WorksheetValue* const value, SingleValue(argument));
  if (value->is_boolean()) return std::u16string(value->boolean() ? u"TRUE" : u"FALSE");
  // Text, Empty and Number read as the component reads them.
  auto text = ToText(*value);
  if (!text) return HostErrorFailure(u"#VALUE!: the argument is not a text");
  return std::move(text).value();
}

Outcome<std::u16string_view> SpreadsheetTextConverted(const WorksheetValue& argument, std::u16string& storage) {
  LV_ASSIGN(storage, SpreadsheetText(argument));
  return std::u16string_view(storage);
}

Outcome<int64_t> SpreadsheetWholeNumberConverted(const WorksheetValue& argument) {
  if (argument.is_number()) return TruncatedPosition(argument.number());
  LV_ASSIGN(const WorksheetValue* const value, SingleValue(argument));
  double number = 0;
  if (value->is_boolean()) {
    number = value->boolean() ? 1 : 0;
  } else {
    auto read = ToNumber(*value);
    if (!read) return HostErrorFailure(u"#VALUE!: the argument is not a number");
    number = *read;
  }
  return TruncatedPosition(number);
}

}  // namespace lorvane::platform
