// What a worksheet function may use of the instance that calls it: the instance's own
// host application object (the right-to-left functions call the host's FIND, SEARCH,
// REPLACE and SUBSTITUTE through it), the best common text of the last fuzzy
// comparison, and the state that a family of functions keeps per instance. The
// functions take this instead of the class, so that they need nothing of the dispatch;
// clsLorvane is the one kind of it.
//
//   fuzzy::LookupTableCache& tables = self.InstanceState<fuzzy::LookupTableCache>();
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "component/values/worksheet_value.h"

namespace lorvane {

namespace platform {
class SpreadsheetHost;  // platform/spreadsheet_host.h, the port above the component
}

// The instance's host object, with the deleter of the code that made it: that code knows
// the host's type, and the component only holds it, so it needs no more than its name.
using HostObject = std::unique_ptr<platform::SpreadsheetHost, void (*)(platform::SpreadsheetHost*)>;

// The caller's arguments, one per parameter, in slot order. Functions read and write
// them: defaults and conversions written back stay in the caller's values.
using Arguments = std::span<WorksheetValue>;

class FunctionContext {
 public:
  FunctionContext(const FunctionContext&) = delete;  // it owns its host object
  FunctionContext& operator=(const FunctionContext&) = delete;

  // The instance's own host application object (a caller includes
  // platform/spreadsheet_host.h to call it).
  platform::SpreadsheetHost& host() { return *host_; }
  // The best common text of the last fuzzy comparison.
  std::u16string& best_common_text() { return best_common_text_; }
  // Storage for a result's text, empty, with the capacity of a text that a host gave back
  // (KeepSpareText) when it had one: a column body builds each row's result in it, so
  // that a host that writes a result and gives its text back costs no allocation a row.
  std::u16string TakeSpareText() {
    std::u16string text = std::move(spare_text_);
    text.clear();
    return text;
  }
  void KeepSpareText(std::u16string text) { spare_text_ = std::move(text); }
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
  explicit FunctionContext(HostObject host) : host_(std::move(host)) {}
  ~FunctionContext() = default;

 private:
  HostObject host_;
  std::u16string best_common_text_;
  std::u16string spare_text_;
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
