#include "component/cls_lorvane.h"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "ui/graphics_form.h"

namespace lorvane {

namespace {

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

// The body, with exhausted memory turned into a failure like any other, so that the trap
// handles it too.
Outcome<WorksheetValue> RunBody(const MethodSpec& method, Arguments args, clsLorvane& self) {
  try {
    return method.body(self, args);
  } catch (const std::bad_alloc&) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  } catch (const std::length_error&) {
    return MakeFailure(FailureCode::kOutOfMemory, u"Out of memory");
  }
}

}  // namespace

Outcome<std::unique_ptr<clsLorvane>> clsLorvane::Create(const platform::HostRegistry& hosts) {
  ui::ArmRegistrationTimer(hosts);
  LV_ASSIGN(std::unique_ptr<platform::SpreadsheetHost> host, hosts.Create(platform::kHostClassName));
  if (!host) return MakeFailure(FailureCode::kNoHost, u"The host application could not be created");
  return std::unique_ptr<clsLorvane>(new clsLorvane(std::move(host)));
}

clsLorvane::clsLorvane(std::unique_ptr<platform::SpreadsheetHost> host) : host_(std::move(host)) {}

clsLorvane::~clsLorvane() = default;

Outcome<WorksheetValue> clsLorvane::Call(const MethodSpec& method, Arguments args) {
  // One outcome, returned in place: a single named result, which the compiler builds
  // in the caller's place only when no other object is returned.
  Outcome<WorksheetValue> outcome =
      args.size() == method.params.size()
          ? RunBody(method, args, *this)
          : Outcome<WorksheetValue>(InvalidArgument(u"Wrong number of arguments or invalid property assignment"));
  // A function that is not built yet says so, whatever its trap would give.
  if (!outcome.ok() && method.trap && outcome.failure().code != FailureCode::kNotBuilt) outcome = TrapResult(method, args);
  return outcome;
}

Outcome<WorksheetValue> clsLorvane::Call(std::string_view name, Arguments args) {
  const MethodSpec* method = FindMethod(name);
  if (method == nullptr) return MakeFailure(FailureCode::kInvalidArgument, u"Unknown method");
  return Call(*method, args);
}

}  // namespace lorvane
