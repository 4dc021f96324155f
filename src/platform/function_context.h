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

 protected:
  explicit FunctionContext(std::unique_ptr<platform::SpreadsheetHost> host) : host_(std::move(host)) {}
  ~FunctionContext() = default;

 private:
  std::unique_ptr<platform::SpreadsheetHost> host_;
  std::u16string best_common_text_;
};

}  // namespace lorvane
