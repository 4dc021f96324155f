// Reads the JSON encoding of `lorvane call` (see json_writer.h for the kinds).
//
// Written here rather than taken from a packaged JSON library: the protocol carries a
// lone surrogate as its \uXXXX escape, so that any text travels code unit for code unit,
// and the common libraries reject such an escape or replace it. The reader builds
// WorksheetValues directly, without a document tree in between.
//
// It is strict and bounded: any input gives a value or a JsonError, never a crash. Raw
// text must be valid UTF-8; containers nest at most kMaxJsonDepth deep; a number outside
// the range of a double is refused (infinities travel as {"number":"inf"}), one too small
// for a double reads as zero.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "component/values/worksheet_value.h"

namespace lorvane::cli {

inline constexpr int kMaxJsonDepth = 64;

struct JsonError {
  std::size_t offset;   // byte offset in the line
  std::string message;  // what is wrong there
};

// One value that makes up the whole text (surrounding white space allowed).
std::variant<WorksheetValue, JsonError> ReadJsonValue(std::string_view text);

// One line of `lorvane call`: {"fn": NAME, "args": [VALUE, ...]}; "args" may be left out
// for a call without arguments.
struct CallRequest {
  std::u16string fn;
  std::vector<WorksheetValue> args;
};
std::variant<CallRequest, JsonError> ReadCallRequest(std::string_view line);

}  // namespace lorvane::cli
