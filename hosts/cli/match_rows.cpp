#include "match_rows.h"

#include "component/values/utf.h"
#include "hosting/csv_writer.h"
#include "result_cell.h"

namespace lorvane::cli {

void MatchRows::AppendOutput(const fuzzy::RankedKey* match, std::size_t rank, std::string_view fill) {
  std::string& out = *out_;
  const char separator = plan_.separator;
  for (std::size_t c = 0; c < record_->field_count; ++c) {
    if (c > 0) out.push_back(separator);
    AppendCsvField(out, batch_->field(*record_, c), separator);
  }
  auto cell = [&](std::string_view text) {
    out.push_back(separator);
    AppendCsvField(out, text, separator);
  };
  const RightTable& right = *plan_.right;
  if (match == nullptr) {
    const std::size_t cells = (plan_.with_rank ? 3 : 2) + right.shown_columns;
    for (std::size_t i = 0; i < cells; ++i) cell(fill);
  } else {
    if (plan_.with_rank) cell(std::to_string(rank));
    cell(std::to_string(match->id + 1));
    score_.Clear();
    WriteResultCell(WorksheetValue::Number(match->score), nullptr, score_);
    cell(score_.text());
    for (std::size_t c = 0; c < right.shown_columns; ++c) cell(right.Field(match->id, c));
  }
  out.append(line_end_);
  SpillIfLarge(out);
}

void MatchRows::Match(std::size_t rank, const fuzzy::RankedKey& match) { AppendOutput(&match, rank, ""); }

void MatchRows::NoMatch(const Failure* failure) { AppendOutput(nullptr, 0, failure != nullptr ? "#VALUE!" : ""); }

void MatchRows::AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                          std::string& out, CallFailures& failures) {
  batch_ = &batch;
  record_ = &record;
  line_end_ = line_end;
  out_ = &out;
  block_.clear();
  for (const std::size_t column : plan_.left_blocks) fuzzy::AppendBlockKey(block_, batch.field(record, column));
  const Status found = rows_.Row(*lorvane_, Utf8ToUtf16(batch.field(record, plan_.left_key)), block_, *this);
  if (!found.ok()) failures.Add(record.line, "", found.failure());
}

}  // namespace lorvane::cli
