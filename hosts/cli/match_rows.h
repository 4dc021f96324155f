// What `lorvane match` writes for each LEFT row, worked out once (MatchPlan), and the
// workers that write it (MatchRows), each with its own clsLorvane instance and the join's
// row loop (hosting/fuzzy_join.h) over the one RIGHT index that they share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "apply_workers.h"
#include "component/cls_lorvane.h"
#include "fuzzy/blocked_key_index.h"
#include "hosting/fuzzy_join.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

// RIGHT as the join needs it: its keys indexed, and of each data row the fields that the
// output shows (the key and the --right-columns), kept in one block of bytes.
struct RightTable {
  fuzzy::BlockedKeyIndex index;
  std::size_t shown_columns = 0;
  std::string bytes;
  std::vector<std::size_t> field_ends;  // shown_columns per row, ends of fields in bytes

  std::string_view Field(std::size_t row, std::size_t column) const {
    const std::size_t i = row * shown_columns + column;
    const std::size_t begin = i == 0 ? 0 : field_ends[i - 1];
    return std::string_view(bytes).substr(begin, field_ends[i] - begin);
  }
};

struct MatchPlan {
  char separator = ',';
  std::size_t left_key = 0;
  std::vector<std::size_t> left_blocks;
  const RightTable* right = nullptr;
  fuzzy::KeyQuery query;
  bool with_rank = false;
  bool inner = false;
};

// Each output row goes out as the row loop ranks it: once the rows held pass
// kSpillBytes they are handed to the writer, so that a LEFT row with K matches costs the
// memory of its ranking, not of K output rows.
class MatchRows : public RowWorker, private hosting::JoinSink {
 public:
  MatchRows(const MatchPlan& plan, std::unique_ptr<clsLorvane> lorvane)
      : plan_(plan), lorvane_(std::move(lorvane)), rows_(plan.right->index, plan.query, plan.inner) {}
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end, std::string& out,
                 CallFailures& failures) override;

 private:
  void Match(std::size_t rank, const fuzzy::RankedKey& match) override;
  void NoMatch(const Failure* failure) override;
  // One output row: the LEFT fields, then the match cells (`match` null: `fill` in each).
  void AppendOutput(const fuzzy::RankedKey* match, std::size_t rank, std::string_view fill);

  const MatchPlan& plan_;
  std::unique_ptr<clsLorvane> lorvane_;
  hosting::JoinRows rows_;
  std::string block_;
  OutputBuffer score_;
  // The record being joined, while AppendRow runs.
  const CsvBatch* batch_ = nullptr;
  const CsvBatch::Record* record_ = nullptr;
  std::string_view line_end_;
  std::string* out_ = nullptr;
};

}  // namespace lorvane::cli
