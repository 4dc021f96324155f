// Input fields whose bytes are not UTF-8. The decoder (component/values/utf.h) reads each
// malformed byte as U+FFFD, so `Ac\xFFme` and `Ac\xFEme` read alike; a command finds the
// first such field of its input with FirstNonUtf8Field and warns once, naming it, so that
// the replacement is never silent.
//
//   IsUtf8("Acme")          // true
//   IsUtf8("Ac\xFFme")      // false
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "hosting/csv_reader.h"

namespace lorvane {

// Whether the bytes are well-formed UTF-8: what the decoder reads without a replacement
// (no overlong form, no surrogate, nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The first field of records [from, to) of the batch (to its end by default) whose bytes
// are not UTF-8: its line and column, with a message that says what becomes of them.
std::optional<CsvError> FirstNonUtf8Field(const CsvBatch& batch, std::size_t from = 0,
                                          std::size_t to = static_cast<std::size_t>(-1));

}  // namespace lorvane
