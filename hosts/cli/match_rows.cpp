#include "match_rows.h"

#include "component/values/utf.h"
#include "hosting/csv_writer.h"
#include "result_cell.h"

namespace lorvane::cli {

void MatchRows::AppendOutput(const CsvBatch& batch, const CsvBatch::Record& record, const fuzzy::RankedKey* match,
                             std::size_t rank, std::string_view fill, std::string_view line_end, std::string& out) {
  const char separator = plan_.separator;
  for (std::size_t c = 0; c < record.field_count; ++c) {
    if (c > 0) out.push_back(separator);
    AppendCsvField(out, batch.field(record, c), separator);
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
  out.append(line_end);
}

void MatchRows::AppendRow(const CsvBatch& batch, const CsvBatch::Record& record, std::string_view line_end,
                          std::string& out, CallFailures& failures) {
  block_.clear();
  for (const std::size_t column : plan_.left_blocks) fuzzy::AppendBlockKey(block_, batch.field(record, column));
  const std::u16string key = Utf8ToUtf16(batch.field(record, plan_.left_key));
  fuzzy::SearchLimits budget;  // one budget per LEFT row, as one lookup has
  const Status found = plan_.right->index.Find(search_, *lorvane_, key, block_, plan_.query, budget, best_);
  if (!found.ok()) {
    failures.Add(record.line, "", found.failure());
    AppendOutput(batch, record, nullptr, 0, "#VALUE!", line_end, out);
    return;
  }
  if (best_.empty()) {
    if (!plan_.inner) AppendOutput(batch, record, nullptr, 0, "", line_end, out);
    return;
  }
  for (std::size_t rank = 0; rank < best_.size(); ++rank)
    AppendOutput(batch, record, &best_[rank], rank + 1, "", line_end, out);
}

}  // namespace lorvane::cli
