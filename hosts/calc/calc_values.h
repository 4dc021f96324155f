// Worksheet values in and out of Calc's `any` parameters and results.
//
// In: an omitted argument (void) is Missing; a number or text is itself; a block of
// cells or an array constant (a sequence of rows) is a Range, whose "" cells are Empty
// (Calc gives a blank cell inside a block as ""); a variable list (sequence<any>) is a
// one-dimensional Array of such values, in which a block is a two-dimensional Array. Calc gives a lone blank cell as the number 0 and
// TRUE as the number 1: neither can be told apart here (write A1:A1 for a blank cell, -1
// for the Boolean True).
//
// Out: Text and Number as they are; Boolean as 1 or 0 (Calc shows any boolean an add-in
// returns as 0); Empty as "" so that the cell shows blank; Missing as void (#N/A); an
// Array as rows; an Error value as a failure (#VALUE!), since an add-in cannot return
// Calc's error values.
#pragma once

#include <com/sun/star/uno/Any.hxx>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::calc {

WorksheetValue FromAny(const css::uno::Any& any);
// Fails for an Error value and for an Array too large for a sheet.
Outcome<css::uno::Any> ToAny(const WorksheetValue& value);

// Values handed to Calc's own functions (FunctionAccess): Text, Number, Boolean; a
// Range or Array by its value.
css::uno::Any ToFunctionArgument(const WorksheetValue& value);

}  // namespace lorvane::calc
