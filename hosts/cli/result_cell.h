// How `lorvane apply` writes a formula's result into one cell of the output: as a cell
// shows the value (cell_display.h), an Array in the array-constant form {a,b;c,d}; with a
// join separator, an Array's cells one after another with the separator between them
// (a list in the cross layout gives its list, not its m * m cells).
#pragma once

#include <string>

#include "component/values/worksheet_value.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

// `join` null: no joining.
void WriteResultCell(const WorksheetValue& value, const std::string* join, OutputBuffer& out);

// The result as the CSV field that AppendCsvField gives for WriteResultCell's text,
// appended to `out`. A text (a Text, or a one-cell range of one) is narrowed or encoded
// straight into `out`; any other value is shown into `out` piece by piece, then quoted
// in place when it needs it.
void AppendResultField(const WorksheetValue& value, const std::string* join, char separator, std::string& out);

}  // namespace lorvane::cli
