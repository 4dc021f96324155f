#include "hosting/varying_place.h"

#include <algorithm>

namespace lorvane {

std::optional<std::size_t> VaryingPlace(const MethodSpec& method, const std::vector<bool>& varies) {
  if (method.prepare_column == nullptr) return std::nullopt;
  // A list before another parameter would make a written place stand for either.
  for (std::size_t p = 0; p + 1 < method.params.size(); ++p)
    if (method.params[p].is_list()) return std::nullopt;
  if (std::count(varies.begin(), varies.end(), true) != 1) return std::nullopt;
  return static_cast<std::size_t>(std::find(varies.begin(), varies.end(), true) - varies.begin());
}

}  // namespace lorvane
