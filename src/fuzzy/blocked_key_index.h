// The engine of a fuzzy join: a right table of keys indexed once, each key with a block
// key, and for a left key the best right rows of the same block, as lvFUZZYVLOOKUP would
// rank them row by row over the rows of that block.
//
//   BlockedKeyIndex right;
//   right.Add(0, u"Smyth", "UK");  right.Add(1, u"Smith", "US");  right.Add(2, u"Smith", "UK");
//   right.Finish();
//   KeySearch search;  SearchLimits budget;  std::vector<RankedKey> best;
//   right.Find(search, self, u"smith", "UK", {.top = 2, .min_score = 0.5}, budget, best);
//   // {2, 1.0}, {0, 0.8}: row 1 is in another block
//
// Keys are texts as they stand, upper-cased here; empty keys take no part. Block keys are
// compared exactly, byte for byte; a table without blocks gives every row the same one.
// Find only reads the index, so threads may share it, each with its own KeySearch.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/fuzzy_key_index.h"

namespace lorvane::fuzzy {

class BlockedKeyIndex {
 public:
  // Rows must rise from call to call.
  void Add(std::size_t row, std::u16string_view key, std::string_view block = {});
  void Finish();

  Status Find(KeySearch& search, FunctionContext& self, std::u16string_view key, std::string_view block,
              const KeyQuery& query, SearchLimits& budget, std::vector<RankedKey>& out) const;

 private:
  std::unordered_map<std::string, FuzzyKeyIndex> blocks_;
};

// Adds a field to a block key: each field after its length, so that no two different
// lists of fields give the same key.
void AppendBlockKey(std::string& key, std::string_view field);

}  // namespace lorvane::fuzzy
