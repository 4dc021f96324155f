/*
 * Rules out, test by test, the calls that must take the general way, then returns the position of
 * the one varying parameter.
 */
#include "hosting/column_parameter.h"

#include <algorithm>

namespace lorvane {

std::optional<std::size_t> ColumnParameter(const MethodSpec& method, const std::vector<bool>& varies) {
  if (method.prepare_column == nullptr || varies.size() != method.params.size()) return std::nullopt;
  if (std::any_of(method.params.begin(), method.params.end(), [](const ParamSpec& p) { return p.is_list(); }))
    return std::nullopt;
  if (std::count(varies.begin(), varies.end(), true) != 1) return std::nullopt;
  // The count above guarantees a hit, so this index is below the parameter count.
  return static_cast<std::size_t>(std::find(varies.begin(), varies.end(), true) - varies.begin());
}

}  // namespace lorvane
