#include "hosting/varying_place.h"

namespace lorvane {

std::vector<std::size_t> VaryingPlaces(const MethodSpec& method, const std::vector<bool>& varies) {
  std::vector<std::size_t> places;
  if (method.prepare_column == nullptr) return places;
  // A list before another parameter would make a written place stand for either.
  for (std::size_t p = 0; p + 1 < method.params.size(); ++p)
    if (method.params[p].is_list()) return places;
  for (std::size_t i = 0; i < varies.size(); ++i)
    if (varies[i]) places.push_back(i);
  return places;
}

std::optional<std::size_t> VaryingPlace(const MethodSpec& method, const std::vector<bool>& varies) {
  const std::vector<std::size_t> places = VaryingPlaces(method, varies);
  if (places.size() != 1) return std::nullopt;
  return places.front();
}

}  // namespace lorvane
