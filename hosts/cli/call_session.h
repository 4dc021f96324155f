// `lorvane call`: calls as JSON lines, one answer line for each.
//
//   {"fn":"lvVERSION","args":[]}   ->  {"ok":true,"result":"<the version>","args":[]}
//
// A call that ends with a failure status answers {"ok":false,"error":{"code":N,
// "message":TEXT},"args":[...]}; a line that is not a valid call (bad JSON, an unknown
// function, a value the encoding does not allow, too many arguments) answers
// {"ok":false,"protocol_error":TEXT}, and the session goes on with the next line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "component/cls_lorvane.h"
#include "hosting/output_buffer.h"

namespace lorvane::cli {

// A line longer than this is answered by a protocol error, without being held in memory.
inline constexpr std::size_t kMaxCallLineBytes = std::size_t{64} << 20;

// How a session makes its calls: a method with the caller's values (no more than it has
// parameters), which hold the arguments as they stand after the call. `lorvane call`
// calls an instance in its own process through the host layer; the Windows component's
// client calls the registered component through automation.
using MethodCaller = std::function<Outcome<WorksheetValue>(const MethodSpec& method, std::vector<WorksheetValue>& args)>;

// Writes the answer to one line (without its line end). A line of white space only is
// no call: it writes nothing and gives false.
bool AnswerCallLine(clsLorvane& lorvane, std::string_view line, OutputBuffer& out);
bool AnswerCallLine(const MethodCaller& caller, std::string_view line, OutputBuffer& out);

// Reads lines from the file descriptor until its end and writes each answer followed
// by a line end, flushed at once, so that a caller can hold a conversation. Gives the
// exit status: 0 at the end of the input, 1 when the output cannot be written.
int RunCallSession(clsLorvane& lorvane, int input_fd, std::FILE* output);
int RunCallSession(const MethodCaller& caller, int input_fd, std::FILE* output);

}  // namespace lorvane::cli
