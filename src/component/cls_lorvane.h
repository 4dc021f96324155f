// clsLorvane: the component's one class, whose methods are the worksheet functions.
//
//   auto created = clsLorvane::Create();          // arms the registration timer and
//   if (!created) { ... created.failure() ... }   // creates the instance's host object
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
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "component/failure.h"
#include "component/method_table.h"
#include "component/worksheet_value.h"
#include "platform/spreadsheet_host.h"

namespace lorvane {

namespace fuzzy {
class LookupTableCache;
}

class clsLorvane {
 public:
  // Creates an instance: the registration timer of this thread armed, then the host
  // object created by the class name "excel.application" through the registry. Fails
  // when no host object can be created.
  static Outcome<std::unique_ptr<clsLorvane>> Create(
      const platform::HostRegistry& hosts = platform::HostRegistry::Process());

  clsLorvane(const clsLorvane&) = delete;  // an instance owns its host object
  clsLorvane& operator=(const clsLorvane&) = delete;
  ~clsLorvane();

  // Calls a method with one argument per parameter (args.size() must equal the number
  // of parameters; pad with Missing). Applies the method's trap.
  Outcome<WorksheetValue> Call(const MethodSpec& method, Arguments args);
  // By name, without regard to letter case; a failure when there is no such method or
  // the number of arguments is wrong.
  Outcome<WorksheetValue> Call(std::string_view name, Arguments args);

  // The instance's own host application object.
  platform::SpreadsheetHost& host() { return *host_; }
  // The best common text of the last fuzzy comparison.
  std::u16string& best_common_text() { return best_common_text_; }
  // The fuzzy lookups' prepared tables (fuzzy/lookup_table_cache.h), made on first use.
  fuzzy::LookupTableCache& lookup_tables();

 private:
  explicit clsLorvane(std::unique_ptr<platform::SpreadsheetHost> host);
  std::unique_ptr<platform::SpreadsheetHost> host_;
  std::u16string best_common_text_;
  struct LookupTablesDeleter {
    void operator()(fuzzy::LookupTableCache* cache) const;
  };
  std::unique_ptr<fuzzy::LookupTableCache, LookupTablesDeleter> lookup_tables_;
};

}  // namespace lorvane
