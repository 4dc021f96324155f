// What `lorvane match` writes for each LEFT row, worked out once (MatchPlan), and the
// workers that write it (MatchRows), each with its own clsLorvane instance and search
// scratch over the one RIGHT index that they share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "apply_workers.h"
#include "component/cls_lorvane.h"
#include "fuzzy/blocked_key_index.h"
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

class MatchRows : public RowWorker {
 public:
  MatchRows(const MatchPlan& plan, std::unique_ptr<clsLorvane> lorvane) : plan_(plan), lorvane_(std::move(lorvane)) {}
  void AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end, std::string& out,
                 CallFailures& failures) override;

 private:
  // One output row: the LEFT fields, then the match cells (`match` null: empty ones).
  void AppendOutput(const CsvBatch& batch, const CsvBatch::Record& record, const fuzzy::RankedKey* match,
                    std::size_t rank, std::string_view fill, std::string_view line_end, std::string& out);

  const MatchPlan& plan_;
  std::unique_ptr<clsLorvane> lorvane_;
  fuzzy::KeySearch search_;
  std::vector<fuzzy::RankedKey> best_;
  std::string block_;
  OutputBuffer score_;
};

}  // namespace lorvane::cli
