#include "call_session.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "component/values/utf.h"
#include "hosting/call.h"
#include "hosting/result_size.h"
#include "json_reader.h"
#include "json_writer.h"

namespace lorvane::cli {

namespace {

void WriteProtocolError(std::string_view message, OutputBuffer& out) {
  out.Append("{\"ok\":false,\"protocol_error\":");
  WriteJsonString(message, out);
  out.Append('}');
}

void WriteArgs(const std::vector<WorksheetValue>& args, OutputBuffer& out) {
  out.Append(",\"args\":[");
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out.Append(',');
    WriteJsonValue(args[i], out);
  }
  out.Append("]}");
}

void WriteFailure(int32_t code, std::u16string_view message, const std::vector<WorksheetValue>& args,
                  OutputBuffer& out) {
  out.Append("{\"ok\":false,\"error\":{\"code\":");
  out.Append(std::to_string(code));
  out.Append(",\"message\":");
  WriteJsonString(message, out);
  out.Append('}');
  WriteArgs(args, out);
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

MethodCaller InstanceCaller(clsLorvane& lorvane) {
  return [&lorvane](const MethodSpec& method, std::vector<WorksheetValue>& args) {
    return CallFunction(lorvane, method, args);
  };
}

}  // namespace

bool AnswerCallLine(clsLorvane& lorvane, std::string_view line, OutputBuffer& out) {
  return AnswerCallLine(InstanceCaller(lorvane), line, out);
}

int RunCallSession(clsLorvane& lorvane, int input_fd, std::FILE* output) {
  return RunCallSession(InstanceCaller(lorvane), input_fd, output);
}

bool AnswerCallLine(const MethodCaller& caller, std::string_view line, OutputBuffer& out) {
  if (IsBlank(line)) return false;
  auto read = ReadCallRequest(line);
  if (const JsonError* error = std::get_if<JsonError>(&read)) {
    WriteProtocolError("at byte " + std::to_string(error->offset + 1) + ": " + error->message, out);
    return true;
  }
  CallRequest& request = std::get<CallRequest>(read);
  const std::string name = Utf16ToUtf8(request.fn);
  const MethodSpec* method = FindMethod(name);
  if (method == nullptr) {
    WriteProtocolError("unknown function \"" + name + "\" (`lorvane functions` lists them)", out);
    return true;
  }
  if (const auto too_many = TooManyArguments(*method, request.args.size())) {
    WriteProtocolError(*too_many, out);
    return true;
  }
  std::vector<WorksheetValue>& args = request.args;
  Outcome<WorksheetValue> outcome = caller(*method, args);
  if (!outcome.ok()) {
    WriteFailure(static_cast<int32_t>(outcome.failure().code), outcome.failure().description, args, out);
    return true;
  }
  if (const auto too_large = TooLargeResult(*outcome, "the command line writes")) {
    WriteFailure(static_cast<int32_t>(FailureCode::kOutOfMemory), *too_large, args, out);
    return true;
  }
  out.Append("{\"ok\":true,\"result\":");
  WriteJsonValue(*outcome, out);
  WriteArgs(args, out);
  return true;
}

int RunCallSession(const MethodCaller& caller, int input_fd, std::FILE* output) {
  OutputBuffer out(output);
  std::string line;
  bool too_long = false;
  std::vector<char> chunk(1 << 16);
  auto answer = [&]() -> bool {
    bool answered;
    if (too_long) {
      WriteProtocolError("the line is longer than " + std::to_string(kMaxCallLineBytes) + " bytes", out);
      answered = true;
    } else {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      answered = AnswerCallLine(caller, line, out);
    }
    line.clear();
    too_long = false;
    if (answered) out.Append('\n');
    return out.Flush();
  };
  while (true) {
    const ssize_t got = ::read(input_fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of input (a read error ends it as well)
    std::string_view piece(chunk.data(), static_cast<std::size_t>(got));
    while (!piece.empty()) {
      const std::size_t newline = piece.find('\n');
      const std::string_view part = piece.substr(0, newline);
      if (!too_long) {
        if (line.size() + part.size() > kMaxCallLineBytes) {
          too_long = true;
          line.clear();
          line.shrink_to_fit();
        } else {
          line.append(part);
        }
      }
      if (newline == std::string_view::npos) break;
      piece.remove_prefix(newline + 1);
      if (!answer()) return 1;
    }
  }
  if ((!line.empty() || too_long) && !answer()) return 1;  // a last line without a line end
  return out.Flush() ? 0 : 1;
}

}  // namespace lorvane::cli
