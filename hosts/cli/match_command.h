// `lorvane match LEFT RIGHT --on NAME[=RIGHT_NAME]`: a fuzzy join of two CSV or TSV
// files. RIGHT is read once and its key column indexed (fuzzy/blocked_key_index.h); LEFT
// streams through the pipeline of `lorvane apply`, and each of its rows is written with
// its best RIGHT rows, ranked as lvFUZZYVLOOKUP ranks them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_lookup_functions.h"

namespace lorvane::cli {

struct MatchOptions {
  std::string left = "-";  // "-": standard input
  std::string right;
  std::string on;                    // NAME or NAME=RIGHT_NAME
  std::vector<std::string> blocks;   // COL or COL=RIGHT_COL, each compared exactly
  std::optional<std::string> right_columns;  // RIGHT columns written after its key
  std::string output;                // empty or "-": standard output
  bool tsv = false;
  bool header = true;
  unsigned jobs = 0;  // 0: one per core
  bool progress = true;
  double min_score = kDefaultMinFuzzyScore;  // as lvFUZZYVLOOKUP
  std::optional<unsigned> top;  // given: up to this many rows per LEFT row, with match_rank
  bool inner = false;           // drop LEFT rows without a match
  bool score_every_row = false;  // compare every RIGHT row, the bounds unused (for checks)
};

// The exit statuses are those of `lorvane apply` (apply_command.h); 1 when some LEFT rows'
// searches failed.
int RunMatch(const MatchOptions& options, std::FILE* err);

}  // namespace lorvane::cli
