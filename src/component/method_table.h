// The method table: every worksheet function of clsLorvane, declared once.
//
// Each entry gives the name, the parameters (their kind, which are optional, what an
// omitted one stands for), the kind of result, what the function gives after a failure
// (and so whether it has a trap), the descriptions, and the body that computes it. The
// slot is the entry's place in the table. Dispatch (clsLorvane::Call), the host layer,
// the command line, the help file and every host's registration read this table;
// nothing else lists the functions.
//
// The entries are defined next to the code that computes them (search/search_methods.cpp
// declares lvSEARCH, ...), and method_table.cpp puts them in slot order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "platform/column_body.h"
#include "platform/function_context.h"

namespace lorvane {

using MethodBody = Outcome<WorksheetValue> (*)(FunctionContext& self, Arguments args);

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

// What a parameter takes, for a host to map to its own types. Every parameter still
// arrives as a WorksheetValue and the function converts it itself: the kind says what
// the function reads it as, not a conversion done before the call.
enum class ParamKind {
  kText,         // read as text (a number by its number text)
  kNumber,       // read as a number
  kWholeNumber,  // read as a number rounded to a whole one
  kBoolean,      // a TRUE/FALSE switch
  kAny,          // any value, used as it is (not_found_return) or read by several rules
  kList,         // the caller's variable list of arguments, gathered into one Array
  kRange,        // a block of cells
};

// The one value that an omitted optional argument stands for, where one value does; a
// table of constants cannot hold a WorksheetValue itself (a text lives on the heap), so
// this is its plain form.
struct DefaultValue {
  enum class Kind { kNone, kBoolean, kNumber, kText };
  Kind kind = Kind::kNone;
  double number = 0;
  std::u16string_view text = {};

  static constexpr DefaultValue Boolean(bool value) { return {Kind::kBoolean, value ? 1.0 : 0.0, {}}; }
  static constexpr DefaultValue Number(double value) { return {Kind::kNumber, value, {}}; }
  static constexpr DefaultValue Text(std::u16string_view value) { return {Kind::kText, 0, value}; }
  constexpr bool has_value() const { return kind != Kind::kNone; }
  // Empty when there is no value.
  WorksheetValue ToValue() const;
};

struct ParamSpec {
  std::string_view name;
  ParamKind kind = ParamKind::kAny;
  bool optional = false;
  std::string_view description;
  // An omitted optional argument's value, where one value stands for it.
  DefaultValue default_value = {};
  // The same in words, only where no one value fits ("a run of spaces or a run of tabs",
  // "the first only"); DefaultText gives the words for either.
  std::string_view default_text = {};
  // Passed as a plain text at the component's boundary, not as a value (lvFUZZYLOOKUP's
  // find_text): a host with typed parameters declares it as a text, and a value of
  // another kind is converted to text before the call.
  bool plain_text = false;

  constexpr bool is_list() const { return kind == ParamKind::kList; }
  // A table parameter: a Range or Array is read cell by cell, not converted to one value.
  constexpr bool is_table() const { return kind == ParamKind::kRange; }
};

struct MethodSpec {
  std::string_view name;
  std::span<const ParamSpec> params;
  ResultKind result;
  FailureResult failure;
  // For kNotFoundReturn: the index of the not_found_return parameter.
  int not_found_return_index = -1;
  // One line: what the function does.
  std::string_view summary;
  // The description registered with the host's Insert Function dialog, and its row in
  // the registration table (1 to 23); 0 when the function is not registered.
  int registration_row = 0;
  std::string_view registered_description = {};
  // The reference text of the help file: return types, rules and examples.
  std::string_view help;
  MethodBody body;
  // The body prepared for a column of cells (platform/column_body.h), where the function
  // has such a way; nullptr where every row takes `body`.
  ColumnPreparer prepare_column = nullptr;
  // The argument that varies from one single call to the next (the cell of a column of
  // such calls), where a single call runs the body kept for the same other arguments
  // (platform/prepared_call_cache.h); none where every single call takes `body`.
  std::optional<ColumnPlace> call_cell = std::nullopt;
  // Whether a call always gives the same result for the same arguments, so that a formula
  // whose call has only constant arguments computes it once for all its rows.
  bool repeatable = true;

  // A trap turns a failure into a result: every function whose failure gives one.
  constexpr bool trap() const { return failure != FailureResult::kCallFails && failure != FailureResult::kCannotFail; }
  // The place in the table, from 1 to the table's size.
  int slot() const;
};

inline constexpr std::u16string_view kInsertFunctionCategory = u"lorvane";

// All methods in slot order (slot 1 first).
std::span<const MethodSpec* const> MethodTable();
// By name, without regard to letter case; nullptr when there is none.
const MethodSpec* FindMethod(std::string_view name);
// By slot, from 1 to MethodTable().size(); another slot throws std::out_of_range.
const MethodSpec& MethodBySlot(int slot);

// What an omitted optional argument stands for, in words: the prose where there is one,
// else the default value as a formula writes it (TRUE, 1, 0.75, "#VALUE!"); empty for a
// required parameter.
std::string DefaultText(const ParamSpec& param);

}  // namespace lorvane
