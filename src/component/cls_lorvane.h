// clsLorvane: the component's one class, whose methods are the worksheet functions.
//
//   auto created = CreateInstance();              // hosting/instance.h: arms the registration
//   if (!created) { ... created.failure() ... }   // timer, creates the instance's host object
//   clsLorvane& lorvane = **created;
//
//   std::vector<WorksheetValue> args = {TextValue(u"one two three"), TextValue(u" ")};
//   args.resize(FindMethod("lvSEARCH")->params.size(), WorksheetValue::Missing());
//   Outcome<WorksheetValue> result = lorvane.Call("lvSEARCH", args);   // the Number 4
//   // args now hold the defaults that lvSEARCH wrote back.
//
// A call gives a value (a success status) or a Failure (a failure status). Functions
// with a trap never fail: their trap turns a failure into the failure result of the
// method table. An instance serves one call at a time; use one instance per thread.
// Hosts call through the host layer (hosting/call.h), which pads the arguments.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "component/method_table.h"
#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/function_context.h"
#include "platform/prepared_call_cache.h"
#include "platform/spreadsheet_host.h"

namespace lorvane {

// What creating an instance needs from the host that creates it; each host fills them
// with what it has (hosting/instance.h with the built-in ones, the Calc add-in with
// Calc's).
struct InstancePorts {
  // The host applications by class name: the instance creates its own host object from
  // it, and the registration attaches to the running host through it.
  const platform::HostRegistry& hosts;
  // Steps 1 and 2 of creating an instance: the hidden form of this thread loaded and its
  // timer armed, so that its first tick registers the functions through `hosts`.
  void (*arm_registration_timer)(const platform::HostRegistry& hosts);
};

// The one check of a call's number of values, for every host: a message when `count`
// values are more than the method has parameters ("lvTEST takes at most 0 arguments; the
// call gives 1"); nullopt when they fit (fewer are padded with Missing by the host layer).
std::optional<std::string> TooManyArguments(const MethodSpec& method, std::size_t count);

class clsLorvane : public FunctionContext {
 public:
  // Creates an instance: the registration timer of this thread armed, then the host
  // object created by the class name "excel.application". Fails when no host object can
  // be created.
  static Outcome<std::unique_ptr<clsLorvane>> Create(const InstancePorts& ports);

  ~clsLorvane();

  // Calls a method with one argument per parameter (args.size() must equal the number
  // of parameters; pad with Missing). Applies the method's trap; exhausted memory is a
  // failure like any other, so that the trap handles it too. Another number of arguments
  // is refused before the method runs (no trap applies: the call never started), with
  // the message of TooManyArguments. A method that prepares column bodies runs the one
  // kept for the same fixed arguments (its call_cell aside), preparing it when they come
  // again, with the same result and arguments after it.
  Outcome<WorksheetValue> Call(const MethodSpec& method, Arguments args);
  // By name, without regard to letter case; a failure when there is no such method or
  // the number of arguments is wrong.
  Outcome<WorksheetValue> Call(std::string_view name, Arguments args);
  // Calls a body that `method.prepare_column` prepared, with this row's cell, as Call
  // calls the method: the same trap, the same guard against exhausted memory.
  Outcome<WorksheetValue> CallColumn(const MethodSpec& method, ColumnBody& body, const WorksheetValue& cell);
  // The single calls' kept preparations (for the tests that count them), and whether
  // single calls use them (on by default; off for the tests that compare the two ways).
  const PreparedCallCache& prepared_calls() const { return prepared_calls_; }
  void UsePreparedCalls(bool use) { use_prepared_calls_ = use; }
  bool uses_prepared_calls() const { return use_prepared_calls_; }

 private:
  explicit clsLorvane(std::unique_ptr<platform::SpreadsheetHost> host);
  Outcome<WorksheetValue> CallPrepared(const MethodSpec& method, ColumnBody& body, std::span<const std::size_t> changed,
                                       Arguments args);

  PreparedCallCache prepared_calls_;
  bool use_prepared_calls_ = true;
};

}  // namespace lorvane
