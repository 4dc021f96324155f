// Writes CSV fields (RFC 4180) as the reader (csv_reader.h) reads them back: a field is
// quoted only when it must be, when it holds the separator, a quote, CR or LF, and a
// quote inside it is doubled.
#pragma once

#include <string>
#include <string_view>

namespace lorvane {

void AppendCsvField(std::string& out, std::string_view field, char separator);

}  // namespace lorvane
