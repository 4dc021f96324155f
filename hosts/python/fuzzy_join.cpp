/*
 * Joins two frames on approximate keys in two phases: the constructor indexes the right frame's
 * rows and finishes the index, and Find then searches it for each left row. Both sides read their
 * columns into a JoinColumns while the GIL is held, release it, and let the same Take turn a row
 * into a key text and a block key, so that the two sides compare alike. In Find the workers put
 * matches and failures into slots indexed by row. The output arrays are built from those slots
 * afterwards, in row order and with the GIL held again.
 */
#include "fuzzy_join.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "column_cells.h"
#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "fuzzy/lookup_table.h"
#include "python_values.h"
#include "row_formulas.h"
#include "worker_pool.h"

namespace lorvane::python {

namespace {

// The key column and the block columns of one frame, read under the GIL except for the
// texts (ColumnCells).
struct JoinColumns {
  std::vector<ColumnCells> columns;  // the key first, then the blocks

  // The length of each block column is compared with the key column, which is the one rows() asks,
  // so Take can index every column by one row number. Messages count the blocks from 1: blocks[0]
  // is "block column 1".
  JoinColumns(py::handle keys, py::list blocks, const std::string& frame) {
    columns.emplace_back(keys, FrameCell, frame + " key column");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      columns.emplace_back(blocks[b], FrameCell, frame + " block column " + std::to_string(b + 1));
      if (columns.back().size() != rows()) throw py::value_error("a block column is not as long as the key column");
    }
  }
  std::size_t rows() const { return columns.front().size(); }

  // The row's key text (empty when the cell takes no part) and block key.
  void Take(std::size_t row, std::u16string& key, std::string& block) {
    const WorksheetValue cell = columns[0].Take(row);
    // The caller reuses its buffers from row to row. Clearing first means that a cell that is no
    // key, or whose conversion to text fails, leaves an empty key and not the key of the row
    // before.
    key.clear();
    if (fuzzy::IsKeyCell(cell)) {
      if (cell.is_text()) {
        key = cell.text();
      } else if (auto text = ToText(cell); text.ok()) {
        key = std::move(*text);
      }
    }
    block.clear();
    for (std::size_t c = 1; c < columns.size(); ++c) {
      // A text by its code units, so that two lone surrogates stay two blocks (UTF-8
      // would make both the replacement character); any other cell by the text it shows.
      const WorksheetValue block_cell = columns[c].Take(row);
      const std::u16string units = block_cell.is_text() ? block_cell.text() : Utf8ToUtf16(CellText(block_cell));
      fuzzy::AppendBlockKey(block, std::string_view(reinterpret_cast<const char*>(units.data()),
                                                    units.size() * sizeof(char16_t)));
    }
  }
};

template <class T>
py::array_t<T> ArrayOf(const std::vector<T>& values) {
  py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

}  // namespace

JoinIndex::JoinIndex(py::handle keys, py::list blocks) {
  JoinColumns right(keys, blocks, "right");
  // Declared after the columns, so it is destroyed before them and the GIL is held again when they
  // go.
  py::gil_scoped_release release;
  std::u16string key;
  std::string block;
  for (std::size_t row = 0; row < right.rows(); ++row) {
    right.Take(row, key, block);
    // The row number is the id of the entry; Find gives it back as the right row.
    index_.Add(row, key, block);
  }
  index_.Finish();
}

py::tuple JoinIndex::Find(py::handle keys, py::list blocks, std::size_t top, double min_score, bool inner,
                          unsigned jobs) const {
  if (top < 1) throw py::value_error("top is a number of matches, at least 1");
  JoinColumns left(keys, blocks, "left");
  const std::size_t rows = left.rows();
  const fuzzy::KeyQuery query{.top = top, .min_score = min_score};
  // Sized before the workers start, so that writing one row's slot never moves the storage another
  // worker is using.
  std::vector<std::vector<fuzzy::RankedKey>> best(rows);
  std::vector<std::unique_ptr<Failure>> failures(rows);
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    fuzzy::KeySearch search;
    std::u16string key;
    std::string block;
    for (std::size_t row = begin; row < end; ++row) {
      left.Take(row, key, block);
      fuzzy::SearchLimits budget;  // one budget per left row, as one lookup has
      const Status found = index_.Find(search, lorvane, key, block, query, budget, best[row]);
      // A failure is kept for its row and the loop goes on, so one failed search does not end the
      // join.
      if (!found.ok()) failures[row] = std::make_unique<Failure>(found.failure());
    }
  };
  // Declared outside the block because raising builds a Python exception: the block has to end,
  // and the GIL be back, before the failure is looked at.
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, work);
  }
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);

  std::vector<std::int64_t> left_rows, ranks, right_rows;
  std::vector<double> scores;
  std::vector<bool> failed;
  py::object first_failed = py::none();
  std::u16string first_message;
  auto output = [&](std::size_t row, std::int64_t rank, std::int64_t right_row, double score, bool fails) {
    left_rows.push_back(static_cast<std::int64_t>(row));
    ranks.push_back(rank);
    right_rows.push_back(right_row);
    scores.push_back(score);
    failed.push_back(fails);
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  // If row 0 has two matches, row 1 none and row 2 failed, the left rows are 0, 0, 1, 2 and the
  // ranks 1, 2, 0, 0. With `inner` row 1 is left out, but the failed row 2 still appears.
  for (std::size_t row = 0; row < rows; ++row) {
    if (failures[row]) {
      if (first_failed.is_none()) {
        first_failed = py::int_(row);
        first_message = failures[row]->description;
      }
      output(row, 0, -1, none, true);
    } else if (best[row].empty()) {
      if (!inner) output(row, 0, -1, none, false);
    } else {
      for (std::size_t rank = 0; rank < best[row].size(); ++rank)
        output(row, static_cast<std::int64_t>(rank + 1), static_cast<std::int64_t>(best[row][rank].id),
               best[row][rank].score, false);
    }
    best[row] = {};  // the output holds it now
  }
  py::array_t<bool> failed_array(static_cast<py::ssize_t>(failed.size()));
  for (std::size_t i = 0; i < failed.size(); ++i) failed_array.mutable_data()[i] = failed[i];
  return py::make_tuple(ArrayOf(left_rows), ArrayOf(ranks), ArrayOf(right_rows), ArrayOf(scores), failed_array,
                        first_failed, StrOf(first_message));
}

}  // namespace lorvane::python
