/*
 * Keeps one fuzzy index per block key, so that a lookup searches just the rows of its own block.
 */
#include "fuzzy/blocked_key_index.h"

#include "component/values/text_primitives.h"

namespace lorvane::fuzzy {

void BlockedKeyIndex::Add(std::size_t row, std::u16string_view key, std::string_view block) {
  if (key.empty()) return;
  blocks_[std::string(block)].Add(row, UpperText(key));
}

void BlockedKeyIndex::Finish() {
  for (auto& [block, index] : blocks_) index.Finish();
}

Status BlockedKeyIndex::Find(KeySearch& search, FunctionContext& self, std::u16string_view key, std::string_view block,
                             const KeyQuery& query, SearchLimits& budget, std::vector<RankedKey>& out) const {
  // Cleared before the block lookup, so an unknown block returns Ok with no rows rather than those
  // of an earlier call.
  out.clear();
  const auto found = blocks_.find(std::string(block));
  if (found == blocks_.end()) return Ok();
  return found->second.Find(search, self, UpperText(key), query, budget, out);
}

void AppendBlockKey(std::string& key, std::string_view field) {
  // "ab", "c" gives "2:ab1:c", but "a", "bc" gives "1:a2:bc"; plain joining would make both "abc".
  key += std::to_string(field.size());
  key.push_back(':');
  key.append(field);
}

}  // namespace lorvane::fuzzy
