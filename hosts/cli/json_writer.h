// Writes worksheet values in the JSON encoding of `lorvane call`.
//
//   Empty null; Missing {"missing":true}; Text a string; Number the shortest text that
//   reads back as the same double (whole-number results as integers), non-finite ones as
//   {"number":"inf"|"-inf"|"nan"}; Boolean true/false; Error {"error":N};
//   Array {"array":[...]} or {"matrix":[[...],...]}, with "base" only when a lower bound
//   is not 1; Range {"range":[[...],...]}.
//
// A lone surrogate in a text is written as its \uXXXX escape (valid pairs and every
// other character as UTF-8), so a text travels unchanged, code unit for code unit.
#pragma once

#include <string>
#include <string_view>

#include "component/values/worksheet_value.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

void WriteJsonValue(const WorksheetValue& value, OutputBuffer& out);
void WriteJsonString(std::u16string_view text, OutputBuffer& out);
// A JSON string from UTF-8 text of the program's own (messages).
void WriteJsonString(std::string_view utf8, OutputBuffer& out);
void WriteJsonNumber(double number, NumberType type, OutputBuffer& out);

// The encoding as one string.
std::string JsonText(const WorksheetValue& value);

}  // namespace lorvane::cli
