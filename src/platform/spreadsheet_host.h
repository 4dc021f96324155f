// The spreadsheet host: the application whose worksheet functions the component calls
// (FIND, SEARCH, REPLACE, SUBSTITUTE), and the running application that the Insert
// Function registration talks to.
//
// The component reaches a host only through these interfaces, so any host that offers
// the operations serves: the built-in one of the command line, or a spreadsheet such as
// LibreOffice Calc. A failing host call is a Failure; when the host answered with an
// error value, Failure::host_error holds its number (2015 for #VALUE!).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "component/function_context.h"
#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::platform {

// The host application object of a component instance: its worksheet functions. An
// optional argument that the caller does not pass is given as Missing; the host then
// calls its function without it.
class SpreadsheetHost {
 public:
  virtual ~SpreadsheetHost() = default;
  virtual Outcome<WorksheetValue> Find(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                       const WorksheetValue& start_num) = 0;
  virtual Outcome<WorksheetValue> Search(const WorksheetValue& find_text, const WorksheetValue& within_text,
                                         const WorksheetValue& start_num) = 0;
  virtual Outcome<WorksheetValue> Replace(const WorksheetValue& old_text, const WorksheetValue& start_num,
                                          const WorksheetValue& num_chars, const WorksheetValue& new_text) = 0;
  virtual Outcome<WorksheetValue> Substitute(const WorksheetValue& text, const WorksheetValue& old_text,
                                             const WorksheetValue& new_text,
                                             const WorksheetValue& instance_num) = 0;
};

struct AddInInfo {
  std::u16string name;
  bool installed = false;
};

// The running application, attached by the registration tick.
class RunningHost {
 public:
  virtual ~RunningHost() = default;
  virtual Status SetDisplayAlerts(bool on) = 0;
  virtual Status SetScreenUpdating(bool on) = 0;
  virtual Outcome<std::vector<AddInInfo>> AddIns() = 0;
  // Seven positional arguments: macro reference, description, four omitted (Missing)
  // ones, category.
  virtual Status MacroOptions(std::span<const WorksheetValue> arguments) = 0;
};

using HostFactory = std::function<Outcome<std::unique_ptr<SpreadsheetHost>>()>;
using RunningHostAttacher = std::function<Outcome<std::shared_ptr<RunningHost>>()>;

// Host applications by class name, as automation creates and attaches them. Names are
// matched without regard to letter case ("excel.application" and "Excel.Application").
class HostRegistry {
 public:
  void RegisterFactory(std::string class_name, HostFactory factory);
  void RegisterRunningHost(std::string class_name, RunningHostAttacher attacher);

  // A new host application; failure number 429 when no factory is registered.
  Outcome<std::unique_ptr<SpreadsheetHost>> Create(const std::string& class_name) const;
  // The running application; failure number 429 when none is running.
  Outcome<std::shared_ptr<RunningHost>> Attach(const std::string& class_name) const;

  // The registry of the process: the built-in host under "excel.application", unless a
  // host (the Calc add-in) registers its own in its place.
  static HostRegistry& Process();

 private:
  std::map<std::string, HostFactory> factories_;
  std::map<std::string, RunningHostAttacher> running_;
};

// The class name under which a component instance creates its host object.
inline constexpr const char* kHostClassName = "excel.application";
// The instance's host object from `hosts` by kHostClassName, owned so that the component
// can delete it without knowing its type: InstancePorts::create_host of every host.
Outcome<HostObject> CreateHostObject(const HostRegistry& hosts);
// The class name under which the registration attaches to the running host.
inline constexpr const char* kRunningHostClassName = "Excel.Application";

}  // namespace lorvane::platform
