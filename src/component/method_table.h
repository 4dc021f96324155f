// The method table: every worksheet function of clsLorvane, declared once.
//
// Each entry gives the slot, the name, the parameters (which are optional, which gather
// a variable list), the kind of result, whether the function has a trap and what it gives
// after a failure, the descriptions, and the body that computes it. Dispatch
// (clsLorvane::Call), the command line, the help file and every host's registration read
// this table; nothing else lists the functions.
//
// The entries are defined next to the code that computes them (search/search_methods.cpp
// declares lvSEARCH, ...), and method_table.cpp puts them in slot order.
#pragma once

#include <span>
#include <string_view>

#include "component/failure.h"
#include "component/worksheet_value.h"

namespace lorvane {

class clsLorvane;

// The caller's arguments, one per parameter, in slot order. Functions read and write
// them: defaults and conversions written back stay in the caller's values.
using Arguments = std::span<WorksheetValue>;
using MethodBody = Outcome<WorksheetValue> (*)(clsLorvane& self, Arguments args);

enum class ResultKind {
  kValue,  // a WorksheetValue
  kText,   // always a Text
  kNone,   // no result (lvABOUT)
};

// What a function gives after a failure inside its trap.
enum class FailureResult {
  kCallFails,         // no trap: the call ends with a failure status
  kNotFoundReturn,    // the current value of the not_found_return argument
  kValueText,         // the Text "#VALUE!"
  kNumberZero,        // the Number 0
  kMinusOneInt16,     // the Number -1 as a 16-bit whole number
  kPositiveInfinity,  // the Number positive infinity
  kCannotFail,        // the function cannot fail
};

struct ParamSpec {
  std::string_view name;
  bool optional = false;
  std::string_view description;
  // What an omitted optional argument stands for, in words ("TRUE", "1", "the default
  // separator"); empty for required parameters.
  std::string_view default_text = {};
  // A list parameter: the caller's variable list of arguments arrives as one Array.
  bool is_list = false;
  // A table parameter: a Range or Array is read cell by cell, not converted to one value.
  bool is_table = false;
};

struct MethodSpec {
  int slot;
  std::string_view name;
  std::span<const ParamSpec> params;
  ResultKind result;
  bool trap;
  FailureResult failure;
  // For kNotFoundReturn: the index of the not_found_return parameter.
  int not_found_return_index;
  // One line: what the function does.
  std::string_view summary;
  // The description registered with the host's Insert Function dialog, and its row in
  // the registration table (1 to 23); 0 when the function is not registered.
  int registration_row;
  std::string_view registered_description;
  // The reference text of the help file: return types, rules and examples.
  std::string_view help;
  MethodBody body;
};

inline constexpr int kMethodCount = 27;
inline constexpr std::u16string_view kInsertFunctionCategory = u"lorvane";

// All methods in slot order (slot 1 first).
std::span<const MethodSpec* const> MethodTable();
// By name, without regard to letter case; nullptr when there is none.
const MethodSpec* FindMethod(std::string_view name);
// By slot, 1 to 27.
const MethodSpec& MethodBySlot(int slot);

// The body of a method that is declared but not built yet: it ends the call with a
// failure status saying so, which no trap turns into a result.
Outcome<WorksheetValue> NotBuiltYet(clsLorvane& self, Arguments args);

}  // namespace lorvane
