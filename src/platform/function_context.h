// What a worksheet function may use of the instance that calls it: the instance's own
// host application object (the right-to-left functions call the host's FIND, SEARCH,
// REPLACE and SUBSTITUTE through it), the best common text of the last fuzzy
// comparison, and the state that a family of functions keeps per instance. The
// functions take this instead of the class, so that they sit below the method table and
// the dispatch; clsLorvane is the one kind of it.
//
//   fuzzy::LookupTableCache& tables = self.InstanceState<fuzzy::LookupTableCache>();
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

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
  // The instance's object of type T, made (default-constructed) on first use and
  // destroyed with the instance: state that a family of functions keeps per instance
  // (the fuzzy lookups' prepared tables), declared with that family, so that this class
  // knows nothing of it and an instance that never uses it carries nothing.
  template <class T>
  T& InstanceState() {
    for (const State& state : states_)
      if (state.key == &kStateKey<T>) return *static_cast<T*>(state.object.get());
    states_.push_back({&kStateKey<T>, {new T(), [](void* object) { delete static_cast<T*>(object); }}});
    return *static_cast<T*>(states_.back().object.get());
  }

 protected:
  explicit FunctionContext(std::unique_ptr<platform::SpreadsheetHost> host) : host_(std::move(host)) {}
  ~FunctionContext() = default;

 private:
  std::unique_ptr<platform::SpreadsheetHost> host_;
  std::u16string best_common_text_;
  // One address per type T: the key of its state.
  template <class T>
  static constexpr char kStateKey = 0;
  struct State {
    const void* key;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::vector<State> states_;  // a few at most, one per family that keeps state
};

}  // namespace lorvane
