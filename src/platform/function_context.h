// What a worksheet function may use of the instance that calls it: the instance's own
// host application object (the right-to-left functions call the host's FIND, SEARCH,
// REPLACE and SUBSTITUTE through it) and the best common text of the last fuzzy
// comparison. The functions take this instead of the class, so that they sit below the
// method table and the dispatch; clsLorvane is the one kind of it.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "component/values/worksheet_value.h"
#include "platform/spreadsheet_host.h"

namespace lorvane {

namespace fuzzy {
class LookupTableCache;  // fuzzy/lookup_table_cache.h: only a pointer is kept here
}

// The caller's arguments, one per parameter, in slot order. Functions read and write
// them: defaults and conversions written back stay in the caller's values.
using Arguments = std::span<WorksheetValue>;

class FunctionContext {
 public:
  FunctionContext(const FunctionContext&) = delete;  // it owns its host object
  FunctionContext& operator=(const FunctionContext&) = delete;

  // The instance's own host application object.
  platform::SpreadsheetHost& host() { return *host_; }
  // The best common text of the last fuzzy comparison.
  std::u16string& best_common_text() { return best_common_text_; }
  // The fuzzy lookups' prepared tables, made on first use (fuzzy/lookup_table_cache.cpp
  // defines both), so that instances that never look anything up carry nothing.
  fuzzy::LookupTableCache& lookup_tables();

 protected:
  explicit FunctionContext(std::unique_ptr<platform::SpreadsheetHost> host) : host_(std::move(host)) {}
  ~FunctionContext() = default;

 private:
  std::unique_ptr<platform::SpreadsheetHost> host_;
  std::u16string best_common_text_;
  struct LookupTablesDeleter {
    void operator()(fuzzy::LookupTableCache* cache) const;
  };
  std::unique_ptr<fuzzy::LookupTableCache, LookupTablesDeleter> lookup_tables_;
};

}  // namespace lorvane
