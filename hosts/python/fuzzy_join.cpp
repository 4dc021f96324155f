/*
 * Indexes the right frame's rows once, then searches that index for every left row on worker
 * threads. Both frames turn a row into a key text and a block key through the same
 * JoinColumns::Take, so equal cells give equal keys on either side. Columns are opened and numpy
 * arrays built under the GIL, while indexing and searching run without it. Workers write into the
 * slot of the row in hand, and the slots are flattened in row order at the end.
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
#include "hosting/fuzzy_join.h"
#include "python_values.h"
#include "row_formulas.h"
#include "worker_pool.h"

namespace lorvane::python {

namespace {

// The key column and the block columns of one frame, read under the GIL except for the
// texts (ColumnCells).
struct JoinColumns {
  std::vector<ColumnCells> columns;  // the key first, then the blocks

  JoinColumns(py::handle keys, py::list blocks, const std::string& frame) {
    columns.emplace_back(keys, FrameCell, frame + " key column");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      columns.emplace_back(blocks[b], FrameCell, frame + " block column " + std::to_string(b + 1));
      // Take indexes every column with the key column's row numbers, so a shorter block column
      // would be read past its end.
      if (columns.back().size() != rows()) throw py::value_error("a block column is not as long as the key column");
    }
  }
  std::size_t rows() const { return columns.front().size(); }

  // The row's key text (empty when the cell takes no part) and block key.
  void Take(std::size_t row, std::u16string& key, std::string& block) {
    // A value that is not a text is moved out of its column here, so taking the same row twice
    // would find a moved-from cell.
    const WorksheetValue cell = columns[0].Take(row);
    // The caller reuses both strings from row to row; without the clearing, a cell that takes no
    // part or fails in ToText would keep the previous row's key.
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
      // The length is given in bytes, 6 for a text of 3 units, because the units of plain letters
      // contain zero bytes.
      fuzzy::AppendBlockKey(block, std::string_view(reinterpret_cast<const char*>(units.data()),
                                                    units.size() * sizeof(char16_t)));
    }
  }
};

}  // namespace

JoinIndex::JoinIndex(py::handle keys, py::list blocks) {
  JoinColumns right(keys, blocks, "right");
  // Declared after the columns and so destroyed before them: the GIL is held again when they drop
  // their Python references.
  py::gil_scoped_release release;
  std::u16string key;
  std::string block;
  for (std::size_t row = 0; row < right.rows(); ++row) {
    right.Take(row, key, block);
    // The row number is the key's id, which a match brings back as its right row.
    index_.Add(row, key, block);
  }
  index_.Finish();
}

namespace {

// One output row of a left row: a match (rank from 1), none (rank 0, right row -1), or a
// failed search.
struct OutputRow {
  std::int64_t rank;
  std::int64_t right_row;
  double score;
  bool failed;
};

// Each left row's output rows, as the join's row loop hands them out.
class RowsOfEach : public hosting::JoinSink {
 public:
  explicit RowsOfEach(std::vector<std::vector<OutputRow>>& rows) : rows_(rows) {}
  // Match and NoMatch are not told the row, so this must come before each JoinRows::Row.
  void Start(std::size_t row) { row_ = row; }
  void Match(std::size_t rank, const fuzzy::RankedKey& match) override {
    rows_[row_].push_back({static_cast<std::int64_t>(rank), static_cast<std::int64_t>(match.id), match.score, false});
  }
  void NoMatch(const Failure* failure) override {
    rows_[row_].push_back({0, -1, std::numeric_limits<double>::quiet_NaN(), failure != nullptr});
  }

 private:
  std::vector<std::vector<OutputRow>>& rows_;
  std::size_t row_ = 0;
};

}  // namespace

py::tuple JoinIndex::Find(py::handle keys, py::list blocks, std::size_t top, double min_score, bool inner,
                          unsigned jobs) const {
  if (top < 1) throw py::value_error("top is a number of matches, at least 1");
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(min_score >= 0 && min_score <= 1)) throw py::value_error("min_score is a score from 0 to 1");
  JoinColumns left(keys, blocks, "left");
  const std::size_t rows = left.rows();
  const fuzzy::KeyQuery query{.top = top, .min_score = min_score};
  // Sized before the workers start, so the outer vectors never reallocate while threads fill
  // different elements.
  std::vector<std::vector<OutputRow>> output(rows);
  std::vector<std::unique_ptr<Failure>> failures(rows);
  RowWork work = [&](clsLorvane& lorvane, std::size_t begin, std::size_t end) {
    hosting::JoinRows join(index_, query, inner);
    RowsOfEach sink(output);
    std::u16string key;
    std::string block;
    for (std::size_t row = begin; row < end; ++row) {
      left.Take(row, key, block);
      sink.Start(row);
      const Status found = join.Row(lorvane, key, block, sink);
      // A failed row is noted and the range goes on, so one bad row does not cost the others their
      // matches.
      if (!found.ok()) failures[row] = std::make_unique<Failure>(found.failure());
    }
  };
  Outcome<bool> ran = true;
  {
    py::gil_scoped_release release;
    ran = RunOnRows(jobs, rows, work);
  }
  if (!ran.ok()) RaiseLorvaneError(static_cast<int>(ran.failure().code), ran.failure().description);

  std::size_t count = 0;
  // Numpy arrays are made at their final size: left rows with 2, 1 and 0 output rows need 3
  // elements.
  for (const auto& row : output) count += row.size();
  const auto size = static_cast<py::ssize_t>(count);
  py::array_t<std::int64_t> left_rows(size), ranks(size), right_rows(size);
  py::array_t<double> scores(size);
  py::array_t<bool> failed(size);
  py::object first_failed = py::none();
  std::u16string first_message;
  std::size_t i = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    // Scanning in row order makes this the lowest failed row, whichever thread met its failure
    // first.
    if (failures[row] && first_failed.is_none()) {
      first_failed = py::int_(row);
      first_message = failures[row]->description;
    }
    for (const OutputRow& out : output[row]) {
      left_rows.mutable_data()[i] = static_cast<std::int64_t>(row);
      ranks.mutable_data()[i] = out.rank;
      right_rows.mutable_data()[i] = out.right_row;
      scores.mutable_data()[i] = out.score;
      failed.mutable_data()[i] = out.failed;
      ++i;
    }
    output[row] = {};  // the arrays hold it now
  }
  return py::make_tuple(left_rows, ranks, right_rows, scores, failed, first_failed, StrOf(first_message));
}

py::list JoinOutputNames(const std::vector<std::string>& left_names, bool with_rank,
                         const std::vector<std::string>& shown_names) {
  std::vector<std::string> names;
  if (auto problem = hosting::JoinOutputNames(left_names, with_rank, shown_names, names)) throw py::value_error(*problem);
  py::list list;
  for (const std::string& name : names) list.append(name);
  return list;
}

}  // namespace lorvane::python
