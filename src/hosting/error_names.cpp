/*
 * Translates error numbers to names and back by searching one table of seven entries, which
 * callers can also walk themselves, so the two directions cannot disagree.
 */
#include "hosting/error_names.h"

#include "component/values/worksheet_value.h"

namespace lorvane {

// In the order of their numbers, as messages list them.
const NamedError kErrorNames[7] = {
    {"#NULL!", host_errors::kNull}, {"#DIV/0!", host_errors::kDiv0}, {"#VALUE!", host_errors::kValue},
    {"#REF!", host_errors::kRef},   {"#NAME?", host_errors::kName},  {"#NUM!", host_errors::kNum},
    {"#N/A", host_errors::kNA},
};

std::optional<std::string_view> ErrorName(int32_t host_error_number) {
  for (const NamedError& error : kErrorNames)
    if (error.number == host_error_number) return error.name;
  return std::nullopt;
}

std::optional<int32_t> ErrorNumber(std::u16string_view name) {
  for (const NamedError& error : kErrorNames) {
    // With equal lengths the loop below can index both names alike.
    if (error.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      char16_t unit = name[i];
      // Only a to z are folded: "#n/a" becomes "#N/A", its '#' and '/' unchanged.
      if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
      same = unit == static_cast<char16_t>(error.name[i]);
    }
    if (same) return error.number;
  }
  return std::nullopt;
}

}  // namespace lorvane
