// Writes CSV fields (RFC 4180) as the reader (csv_reader.h) reads them back: a field is
// quoted only when it must be, when it holds the separator, a quote, CR or LF, and a
// quote inside it is doubled.
#pragma once

#include <string>
#include <string_view>

namespace lorvane {

void AppendCsvField(std::string& out, std::string_view field, char separator);

// A text of the component written as the field AppendCsvField writes for its UTF-8 form,
// when the text is ASCII and needs no quotes (most results): one pass narrows it straight
// into `out`. False, with `out` as it was, for any other text, which the caller then
// encodes and writes the general way.
bool AppendPlainAsciiField(std::string& out, std::u16string_view field, char separator);

}  // namespace lorvane
