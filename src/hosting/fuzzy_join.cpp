/*
 * Names a join's output columns, refusing clashes, and turns one left row's search into sink
 * calls: its matches in rank order, a single NoMatch, or nothing at all for an unmatched row of an
 * inner join.
 */
#include "hosting/fuzzy_join.h"

#include <algorithm>

namespace lorvane::hosting {

std::optional<std::string> JoinOutputNames(const std::vector<std::string>& left_names, bool with_rank,
                                           const std::vector<std::string>& shown_names,
                                           std::vector<std::string>& names) {
  names.clear();
  if (with_rank) names.push_back("match_rank");
  names.push_back("match_row");
  names.push_back("match_score");
  const auto in_left = [&](const std::string& name) {
    return std::find(left_names.begin(), left_names.end(), name) != left_names.end();
  };
  for (const std::string& name : names)
    if (in_left(name)) return "the left table has a column named " + name + ", which the join writes; rename it";
  for (const std::string& shown : shown_names) {
    const std::string name = in_left(shown) ? "right_" + shown : shown;
    // Catches what the prefix cannot cure: a left table with both country and right_country, a
    // right column shown twice, or a right column itself named match_row. On this return `names`
    // stays partly filled.
    if (in_left(name) || std::find(names.begin(), names.end(), name) != names.end()) {
      const std::string written = name == shown ? "" : " (the right column " + shown + " is written as " + name + ")";
      return "the output would have two columns named " + name + written + "; rename one or leave it out";
    }
    names.push_back(name);
  }
  return std::nullopt;
}

Status JoinRows::Row(FunctionContext& self, std::u16string_view key, std::string_view block, JoinSink& sink) {
  fuzzy::SearchLimits budget;
  const Status found = index_.Find(search_, self, key, block, query_, budget, best_);
  if (!found.ok()) {
    // A failed search reaches the sink even in an inner join, where a mere lack of matches is
    // dropped.
    sink.NoMatch(&found.failure());
    return found;
  }
  if (best_.empty() && !inner_) sink.NoMatch(nullptr);
  for (std::size_t rank = 0; rank < best_.size(); ++rank) sink.Match(rank + 1, best_[rank]);
  return Ok();
}

}  // namespace lorvane::hosting
