// A value as a worksheet cell shows it, for hosts that show results as text (`lorvane
// eval` and `apply`).
//
//   Text itself; Number its number text in the user's locale (NumberText); Boolean TRUE
//   or FALSE; Error its name (#VALUE!), or "Error N" for a number without one; Empty and
//   Missing nothing; a Range its value.
//
// An Array shows as rows of tab-separated cells, one line a row; a one-dimensional Array
// is one row, as a worksheet spills it. An Array inside an Array cell shows in the
// array-constant form {a,b;c,d}.
#pragma once

#include <string>

#include "component/values/worksheet_value.h"
#include "hosting/csv_writer.h"
#include "hosting/output_buffer.h"

namespace lorvane {

// The value as lines, each ending in a line end.
void WriteCellDisplay(const WorksheetValue& value, OutputBuffer& out);
std::string CellDisplay(const WorksheetValue& value);
// The value as one cell shows it, on one line without a line end: an Array in the
// array-constant form {a,b;c,d}.
void WriteOneCell(const WorksheetValue& value, OutputBuffer& out);
// The same, written into a CSV field (quoted by the writer's Finish when it must be).
void WriteOneCell(const WorksheetValue& value, CsvFieldWriter& out);

}  // namespace lorvane
