// Checks one answer line of `lorvane call` against the protocol and the method table,
// for the bad-input test and the fuzz target of the call reader.
//
// An answer is well-formed when it is one JSON object on one line of one of three shapes:
//   {"ok":true,"result":VALUE,"args":[VALUE,...]}
//   {"ok":false,"error":{"code":N,"message":TEXT},"args":[VALUE,...]}
//   {"ok":false,"protocol_error":TEXT}
// where every VALUE reads back through the call encoding's reader. Against the method
// table: a trapped function, or one that cannot fail, never ends with a failure status.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "component/method_table.h"
#include "component/values/failure.h"
#include "json_reader.h"
#include "support/json_document.h"

namespace lorvane::testing {

struct CheckedAnswer {
  std::string problem;  // empty when the answer is sound
  std::optional<JsonNode> tree;
  bool protocol_error = false;
};

// `method` is the function that the line called, or nullptr when the line named none.
inline CheckedAnswer CheckCallAnswer(std::string_view answer, const MethodSpec* method) {
  CheckedAnswer checked;
  auto fail = [&](std::string what) {
    checked.problem = std::move(what) + ": " + std::string(answer.substr(0, 400));
    return checked;
  };
  if (answer.find('\n') != std::string_view::npos) return fail("answer spans several lines");
  checked.tree = JsonDocumentReader::Read(answer);
  if (!checked.tree) return fail("answer is not well-formed JSON");
  const JsonNode& root = *checked.tree;
  if (root.kind != JsonNode::Kind::kObject) return fail("answer is not an object");
  const JsonNode* ok = root.Member("ok");
  if (ok == nullptr || ok->kind != JsonNode::Kind::kBoolean) return fail("answer has no boolean \"ok\"");

  if (const JsonNode* protocol = root.Member("protocol_error")) {
    checked.protocol_error = true;
    if (ok->boolean || protocol->kind != JsonNode::Kind::kString || root.members.size() != 2)
      return fail("malformed protocol error");
    return checked;
  }
  const JsonNode* args = root.Member("args");
  if (args == nullptr || args->kind != JsonNode::Kind::kArray) return fail("answer has no \"args\" list");
  for (const JsonNode& arg : args->items) {
    if (std::holds_alternative<cli::JsonError>(cli::ReadJsonValue(arg.text)))
      return fail("an argument in the answer does not read back");
  }
  if (method != nullptr && args->items.size() != method->params.size())
    return fail("answer does not give back one argument per parameter");

  if (ok->boolean) {
    const JsonNode* result = root.Member("result");
    if (result == nullptr || root.members.size() != 3) return fail("malformed success");
    if (std::holds_alternative<cli::JsonError>(cli::ReadJsonValue(result->text)))
      return fail("the result does not read back");
    return checked;
  }
  const JsonNode* error = root.Member("error");
  if (error == nullptr || error->kind != JsonNode::Kind::kObject || root.members.size() != 3)
    return fail("malformed failure status");
  const JsonNode* code = error->Member("code");
  const JsonNode* message = error->Member("message");
  if (code == nullptr || code->kind != JsonNode::Kind::kNumber || message == nullptr ||
      message->kind != JsonNode::Kind::kString || error->members.size() != 2)
    return fail("malformed error object");
  if (method != nullptr) {
    if (method->trap()) return fail("a trapped function ended with a failure status");
    if (method->failure == FailureResult::kCannotFail) return fail("a function that cannot fail failed");
  }
  return checked;
}

}  // namespace lorvane::testing
