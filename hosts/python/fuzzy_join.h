// The fuzzy join of lorvane.match: the right frame's key column indexed once
// (fuzzy/blocked_key_index.h), and for each row of the left frame its best right rows,
// ranked as lvFUZZYVLOOKUP ranks them, found on worker threads without the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fuzzy/blocked_key_index.h"

namespace lorvane::python {

namespace py = pybind11;

class JoinIndex {
 public:
  // `keys` a column of the right frame's keys; `blocks` its block columns, each as long.
  // A key is a cell's text (a number by its number text); an empty text, an Empty cell
  // and an Error take no part. Block cells are compared by their texts, code unit for
  // code unit (a number by the text a cell shows).
  JoinIndex(py::handle keys, py::list blocks);

  // The matches of the left frame's `keys` under its `blocks`, in row order: a tuple of
  // numpy arrays (left row, rank from 1, right row, score, failed), one element per
  // output row; a left row without a match has one output row with rank 0 and right row
  // -1 (none at all with `inner`), a row whose search failed one output row that is
  // failed. Then the first failed row (None without one) and its message.
  py::tuple Find(py::handle keys, py::list blocks, std::size_t top, double min_score, bool inner,
                 unsigned jobs) const;

 private:
  fuzzy::BlockedKeyIndex index_;
};

// The names of the join's columns after the left frame's (hosting/fuzzy_join.h); a
// ValueError naming the column when two would be the same.
py::list JoinOutputNames(const std::vector<std::string>& left_names, bool with_rank,
                         const std::vector<std::string>& shown_names);

}  // namespace lorvane::python
