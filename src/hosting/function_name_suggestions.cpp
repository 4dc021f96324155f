#include "hosting/function_name_suggestions.h"

#include <algorithm>

#include "component/method_table.h"
#include "component/values/text_primitives.h"
#include "component/values/utf.h"
#include "fuzzy/common_text_search.h"

namespace lorvane {

namespace {

// Names this far below the best one are not worth showing beside it.
constexpr double kShownBelowBest = 0.15;
constexpr double kLeastScore = 0.5;

double NameScore(std::u16string_view written_upper, std::u16string_view name_upper) {
  const std::size_t longer = std::max(written_upper.size(), name_upper.size());
  if (longer == 0) return 0;
  // Names are short: the search takes a few hundred steps, far below any limit.
  auto common = fuzzy::FindCommonText(written_upper, name_upper);
  return common.ok() ? static_cast<double>(common->size()) / static_cast<double>(longer) : 0;
}

}  // namespace

std::vector<std::string_view> ClosestFunctionNames(std::u16string_view written, std::size_t most) {
  // A name as long as a sentence is no misspelt function name.
  constexpr std::size_t kLongestName = 64;
  if (written.empty() || written.size() > kLongestName) return {};
  const std::u16string written_upper = UpperText(written);
  struct Scored {
    double score;
    std::string_view name;
  };
  std::vector<Scored> scored;
  for (const MethodSpec* method : MethodTable()) {
    const double score = NameScore(written_upper, UpperText(Utf8ToUtf16(method->name)));
    if (score >= kLeastScore) scored.push_back({score, method->name});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<std::string_view> names;
  for (const Scored& candidate : scored) {
    if (names.size() == most || candidate.score < scored.front().score - kShownBelowBest) break;
    names.push_back(candidate.name);
  }
  return names;
}

std::string NamesInWords(const std::vector<std::string_view>& names) {
  std::string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) words += i + 1 == names.size() ? " or " : ", ";
    words += names[i];
  }
  return words;
}

}  // namespace lorvane
