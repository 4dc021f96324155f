#!/usr/bin/env bash
# `lorvane eval`: results as a cell shows them, --json, and the exit statuses.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

expect "lvTEST" "Welcome to lorvane $version!" "$("$lorvane" eval '=lvTEST()')"
expect "without '=' and in any letter case" "$version" "$("$lorvane" eval 'LVVERSION()')"
expect "text with a doubled quote" 'say "hi"' "$("$lorvane" eval '="say ""hi"""')"
expect "number text" "0.0001 1E-05 1E+15 TRUE #N/A" \
  "$(for f in '=0.0001' '=0.00001' '=1e15' '=true' '=#N/A'; do "$lorvane" eval "$f"; done | paste -sd' ')"
expect "an array as rows of tab-separated cells" "$(printf '1\t2\nx\t#DIV/0!')" "$("$lorvane" eval '={1,2;"x",#DIV/0!}')"
expect "--json" '{"matrix":[[1,2],["x",{"error":2007}]]}' "$("$lorvane" eval --json '={1,2;"x",#DIV/0!}')"
expect "nested calls" "abc" "$("$lorvane" eval '=lvREVERSE(lvREVERSE("abc"))')"

# An unreadable formula: a message on standard error pointing at the place, exit 2.
message=$("$lorvane" eval '=lvREVERSE("a" "b")' 2>&1 >/dev/null)
expect "unreadable: exit 2" 2 "$("$lorvane" eval '=lvREVERSE("a" "b")' >/dev/null 2>&1; echo $?)"
expect "unreadable: message and caret" \
  "$(printf '%s\n%s\n%s' "lorvane eval: expected ',' or ')' (at character 16)" '=lvREVERSE("a" "b")' '               ^')" \
  "$message"
expect "unknown function: exit 2" 2 "$("$lorvane" eval '=lvNOSUCH()' >/dev/null 2>&1; echo $?)"
expect "too many arguments: exit 2" 2 "$("$lorvane" eval '=lvTEST(1)' >/dev/null 2>&1; echo $?)"
expect "too many arguments: the place" 1 \
  "$("$lorvane" eval '=lvTEST(1)' 2>&1 | grep -c 'lvTEST takes at most 0 arguments (at character 9)')"
expect "nothing on standard output" "" "$("$lorvane" eval '=lvTEST(' 2>/dev/null)"

# Too few arguments is an error of the formula, in eval and in apply alike; `call` keeps
# its protocol and pads the call with Missing.
expect "too few arguments: message and caret, exit 2" \
  "$(printf '%s\n%s\n%s\n%s' 'lorvane eval: lvGETWORD needs at least 2 arguments (string_to_search, nth_word) (at character 21)' \
    '=lvGETWORD("one two")' '                    ^' 2)" \
  "$("$lorvane" eval '=lvGETWORD("one two")' 2>&1; echo $?)"
expect "too few arguments in apply: the message, exit 2" \
  "$(printf '%s\n%s' 'lorvane apply: --formula w: lvGETWORD needs at least 2 arguments (string_to_search, nth_word) (at character 14)' 2)" \
  "$(printf 't\na b\n' | "$lorvane" apply -f 'w=lvGETWORD([t])' 2>&1 | head -n 1; echo "${PIPESTATUS[1]}")"
expect "too few arguments in call: padded with Missing" '{"ok":true,"result":"#VALUE!"' \
  "$(call '{"fn":"lvGETWORD","args":["one two"]}' | cut -c1-29)"
expect "unknown function: the closest names" \
  'lorvane eval: unknown function "lvGETWROD": did you mean lvGETWORD? (`lorvane functions` lists them all) (at character 2)' \
  "$("$lorvane" eval '=lvGETWROD("a b", 1)' 2>&1 | head -n 1)"
expect "an operator: what the formulas accept" 1 \
  "$("$lorvane" eval '=1+2' 2>&1 | grep -c 'there are no operators (+ - \* / & = < >)')"

# A call that ends with a failure status: its message, exit 1 (a function without a trap
# fails on an Array where it expects a text).
status=$("$lorvane" eval '=lvREVERSE({1,2})' >/dev/null 2>&1; echo $?)
expect "failure status: exit 1" 1 "$status"
expect "failure status: message" 1 "$("$lorvane" eval '=lvREVERSE({1,2})' 2>&1 | grep -c '^lorvane eval: .* (error [0-9]*)$')"

# Usage errors.
expect "eval without a formula: exit 2" 2 "$("$lorvane" eval >/dev/null 2>&1; echo $?)"
expect "help" 0 "$("$lorvane" eval --help >/dev/null; echo $?)"
expect "about" "About lorvane $version" "$("$lorvane" about | head -n 1)"

finish
