// The host's error values by name, as a cell shows them and a formula writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lorvane {

// "#VALUE!" for 2015, ...; nullopt for a number that has no name.
std::optional<std::string_view> ErrorName(int32_t host_error_number);
// The number of an error name ("#n/a" in any letter case); nullopt for any other text.
std::optional<int32_t> ErrorNumber(std::u16string_view name);
// All the names; none is the beginning of another, so a reader can try them in turn.
struct NamedError {
  std::string_view name;
  int32_t number;
};
extern const NamedError kErrorNames[7];

}  // namespace lorvane
