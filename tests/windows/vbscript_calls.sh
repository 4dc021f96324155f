#!/usr/bin/env bash
# The component from VBScript under Wine's cscript: CreateObject by the programmatic
# identifier, calls by name with omitted arguments, a several-cell result, a Range object
# written back, and failures as script errors with their numbers. cscript under Wine
# exits 0 even when a script fails, so what it prints is what is checked.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_programs.bash"
source "$here/../cli/helpers.bash" "$wine_lorvane"

printed=$(wine cscript //nologo "$(winepath -w "$here/scripts/component_calls.vbs")" 2>&1 | tr -d '\r')
line() { grep -m1 "^$1: " <<<"$printed" | sed "s/^$1: //"; }

expect "CreateObject and lvTEST" "Welcome to lorvane $version!" "$(line test)"
expect "lvVERSION" "$version" "$(line version)"
expect "a search" "4" "$(line search)"
expect "a search from the right, arguments omitted between" "6" "$(line 'search from the right')"
expect "a several-cell result, counted from 1" "1-2 by 1-2: 4 8 8 [Empty]" "$(line list)"
expect "a script's array as the list" "He, Wrd" "$(line exclude)"
expect "a Range through its Value; the function's text written back into the variable" \
  "2, the variable now String 'a b c'" "$(line 'count in a cell')"
expect "a trap's failure result is text" "#VALUE! String" "$(line trapped)"
expect "a failing call is a script error with its number" \
  "13 Type mismatch: an array where a single value belongs" "$(line failure)"
expect "Null is refused with a type mismatch" "13" "$(line null)"
expect "the component answers after the failures" "cba" "$(line 'still answers')"
finish
