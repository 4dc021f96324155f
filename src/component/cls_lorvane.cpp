#include "component/cls_lorvane.h"

#include <limits>
#include <new>
#include <stdexcept>

#include "component/values/utf.h"

namespace lorvane {

namespace {

// Runs a step of a call with exhausted memory turned into a failure: the one place where
// the component catches it, around the body and around the copy of a trap's result.
Failure OutOfMemory() { return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory"); }

template <class Step>
Outcome<WorksheetValue> WithMemoryGuard(Step&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  } catch (const std::length_error&) {
    return OutOfMemory();
  }
}

// The failure result of a trapped method, taken from its arguments as they stand now.
WorksheetValue TrapResult(const MethodSpec& method, Arguments args) {
  switch (method.failure) {
    case FailureResult::kNotFoundReturn: return args[static_cast<std::size_t>(method.not_found_return_index)];
    case FailureResult::kNumberZero: return WorksheetValue::Number(0);
    case FailureResult::kMinusOneInt16: return WorksheetValue::Int16(-1);
    case FailureResult::kPositiveInfinity: return WorksheetValue::Number(std::numeric_limits<double>::infinity());
    case FailureResult::kValueText:
    default: return ValueErrorText();
  }
}

// A call with another number of values than parameters, refused before the method runs.
// Fewer values only come from a caller that skipped the host layer's padding. Out of
// line: inlined, its text building would widen the frame of every call.
[[gnu::noinline]] Failure CountFailure(const MethodSpec& method, std::size_t count) {
  const std::string problem =
      TooManyArguments(method, count)
          .value_or(std::string(method.name) + " takes one value for each of its " +
                    std::to_string(method.params.size()) + " parameters; the call gives " + std::to_string(count));
  return InvalidArgument(Utf8ToUtf16(problem));
}

Outcome<WorksheetValue> RunBody(const MethodSpec& method, Arguments args, FunctionContext& self) {
  return WithMemoryGuard([&]() { return method.body(self, args); });
}

// The general way of a call: the body, then the trap on a failure. One outcome, named
// and returned alone, which the compiler builds in the caller's place (a function that
// also returns another object, as Call does, would build it aside and move it there).
Outcome<WorksheetValue> CallGeneral(const MethodSpec& method, Arguments args, FunctionContext& self) {
  const bool fits = args.size() == method.params.size();
  Outcome<WorksheetValue> outcome = fits ? RunBody(method, args, self) : Outcome<WorksheetValue>(CountFailure(method, args.size()));
  if (!outcome.ok() && fits && method.trap()) outcome = WithMemoryGuard([&]() { return TrapResult(method, args); });
  return outcome;
}

}  // namespace

std::optional<std::string> TooManyArguments(const MethodSpec& method, std::size_t count) {
  const std::size_t most = method.params.size();
  if (count <= most) return std::nullopt;
  return std::string(method.name) + " takes at most " + std::to_string(most) +
         (most == 1 ? " argument" : " arguments") + "; the call gives " + std::to_string(count);
}

Outcome<std::unique_ptr<clsLorvane>> clsLorvane::Create(const InstancePorts& ports) {
  ports.arm_registration_timer(ports.hosts);
  // Ports filled without the host's creator make no instance, rather than a call through
  // a null pointer.
  if (ports.create_host == nullptr)
    return MakeFailure(FailureCode::kNoHost, u"The host application could not be created: no way to create it");
  LV_ASSIGN(HostObject host, ports.create_host(ports.hosts));
  if (!host) return MakeFailure(FailureCode::kNoHost, u"The host application could not be created");
  return std::unique_ptr<clsLorvane>(new clsLorvane(std::move(host)));
}

clsLorvane::clsLorvane(HostObject host) : FunctionContext(std::move(host)) {}

clsLorvane::~clsLorvane() = default;

Outcome<WorksheetValue> clsLorvane::Call(const MethodSpec& method, Arguments args) {
  if (use_prepared_calls_ && method.prepare_column != nullptr && method.call_cell && args.size() == method.params.size()) {
    ColumnBody* body = nullptr;
    std::span<const std::size_t> changed;
    try {
      body = prepared_calls_.Find(method.prepare_column, args, *method.call_cell, &changed);
    } catch (const std::bad_alloc&) {  // no room to keep it: the general way still runs
    } catch (const std::length_error&) {
    }
    if (body != nullptr) return CallPrepared(method, *body, changed, args);
  }
  return CallGeneral(method, args, *this);
}

Outcome<WorksheetValue> clsLorvane::CallColumn(const MethodSpec& method, ColumnBody& body, const WorksheetValue& cell) {
  Outcome<WorksheetValue> outcome = WithMemoryGuard([&]() { return body.Run(*this, cell); });
  if (outcome.ok() || !method.trap()) return outcome;
  // The trap's value written over the failure in place (no second Outcome to move from):
  // on a column of rows that are not found, this is most rows' step.
  try {
    outcome = TrapResult(method, body.arguments());
  } catch (const std::bad_alloc&) {
    outcome = OutOfMemory();
  } catch (const std::length_error&) {
    outcome = OutOfMemory();
  }
  return outcome;
}

Outcome<WorksheetValue> clsLorvane::CallPrepared(const MethodSpec& method, ColumnBody& body,
                                                 std::span<const std::size_t> changed, Arguments args) {
  const ColumnPlace cell = *method.call_cell;
  Outcome<WorksheetValue> outcome = CallColumn(method, body, CellAt(args, cell));
  // The arguments as the general call leaves them: the defaults it wrote back (the other
  // fixed arguments are the key's, the same values already), and what it writes in the
  // cell's place.
  const WorksheetValue* prepared = body.arguments().data();
  WorksheetValue* into = args.data();
  for (std::size_t p : changed) into[p] = prepared[p];
  if (!cell.in_list()) body.LeaveCell(args[cell.parameter]);
  return outcome;
}

Outcome<WorksheetValue> clsLorvane::Call(std::string_view name, Arguments args) {
  const MethodSpec* method = FindMethod(name);
  if (method == nullptr) return MakeFailure(FailureCode::kInvalidArgument, u"Unknown method");
  return Call(*method, args);
}

}  // namespace lorvane
