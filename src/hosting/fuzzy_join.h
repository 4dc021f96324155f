// What a fuzzy join gives for each left row, written once for every host that joins
// tables (the command line's `match`, Python's lorvane.match): the names of its output
// columns, and the rows of one left row's matches, handed out as they are ranked.
//
//   std::vector<std::string> names;
//   if (auto problem = JoinOutputNames({"name", "country"}, false, {"company", "country"}, names))
//     ...;                               // names: match_row, match_score, company, right_country
//   JoinRows rows(index, {.top = 3}, /*inner=*/false);
//   rows.Row(self, u"Acme", "", sink);   // sink.Match(1, {row, score}) ..., or sink.NoMatch(...)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "component/values/failure.h"
#include "fuzzy/blocked_key_index.h"

namespace lorvane {
class FunctionContext;
}

namespace lorvane::hosting {

// The columns that a join writes after the left table's own: match_rank (`with_rank`),
// match_row, match_score, then the right table's shown columns, a name that the left
// table has too taken with the prefix right_. Into `names`; a message naming the column
// when two output columns would have the same name (a left column named match_row, a
// left table with both country and right_country, a right column shown twice), for
// the host to report as a bad argument.
std::optional<std::string> JoinOutputNames(const std::vector<std::string>& left_names, bool with_rank,
                                           const std::vector<std::string>& shown_names,
                                           std::vector<std::string>& names);

// Where the rows of one left row go.
class JoinSink {
 public:
  virtual ~JoinSink() = default;
  // One match: its rank from 1, its right row from 0 and its score. In rank order.
  virtual void Match(std::size_t rank, const fuzzy::RankedKey& match) = 0;
  // The one row of a left row without a match (`failure` null), or whose search failed.
  virtual void NoMatch(const Failure* failure) = 0;
};

// The row loop of a join over one right index, for one thread: each call searches one
// left row and hands its rows to the sink.
class JoinRows {
 public:
  JoinRows(const fuzzy::BlockedKeyIndex& index, const fuzzy::KeyQuery& query, bool inner)
      : index_(index), query_(query), inner_(inner) {}

  // The left row's key (its text; empty takes no part) and block key. Each row has its
  // own budget, as one lookup has. Gives the search's failure after NoMatch(failure).
  Status Row(FunctionContext& self, std::u16string_view key, std::string_view block, JoinSink& sink);

 private:
  const fuzzy::BlockedKeyIndex& index_;
  fuzzy::KeyQuery query_;
  bool inner_;
  fuzzy::KeySearch search_;
  std::vector<fuzzy::RankedKey> best_;
};

}  // namespace lorvane::hosting
