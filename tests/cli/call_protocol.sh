#!/usr/bin/env bash
# `lorvane call`: answers, failure statuses, protocol errors and exit status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

expect "version" '{"ok":true,"result":"'"$version"'","args":[]}' "$(call '{"fn":"lvVERSION","args":[]}')"
expect "names ignore letter case, args may be left out" \
  '{"ok":true,"result":"Welcome to lorvane '"$version"'!","args":[]}' "$(call '{"fn":"LVtest"}')"

# Texts travel code unit for code unit: reversing a surrogate pair leaves two lone
# surrogates, which go out as escapes and come back in as the same units.
reversed=$(call '{"fn":"lvREVERSE","args":["a\ud83d\ude00"]}')
expect "lone surrogates out" '{"ok":true,"result":"\ude00\ud83da","args":["a😀"]}' "$reversed"
expect "lone surrogates in" '{"ok":true,"result":"a😀","args":["\ude00\ud83da"]}' \
  "$(call '{"fn":"lvREVERSE","args":["\ude00\ud83da"]}')"

# Each bad line gets a protocol error, and the session goes on with the next line.
answers=$(call 'not json' '{"fn":"lvVERSION","args":[]}' '{"fn":"lvNOSUCH","args":[]}' \
  '{"fn":"lvVERSION","args":[1]}' '{"fn":"lvREVERSE","args":[[1]]}' '{"fn":"lvREVERSE","args":["a",' \
  '{"fn":"lvTEST","args":[]}')
expect "one answer per line" 7 "$(wc -l <<<"$answers")"
expect "bad JSON" '{"ok":false,"protocol_error":"at byte 1: a call is a JSON object {\"fn\": NAME, \"args\": [...]}"}' \
  "$(sed -n 1p <<<"$answers")"
expect "good line after bad JSON" '{"ok":true,"result":"'"$version"'","args":[]}' "$(sed -n 2p <<<"$answers")"
expect "unknown function" \
  '{"ok":false,"protocol_error":"unknown function \"lvNOSUCH\" (`lorvane functions` lists them)"}' \
  "$(sed -n 3p <<<"$answers")"
expect "too many arguments" \
  '{"ok":false,"protocol_error":"lvVERSION takes at most 0 arguments; the call gives 1"}' \
  "$(sed -n 4p <<<"$answers")"
expect "a value the encoding does not allow" 1 "$(sed -n 5p <<<"$answers" | grep -c '"protocol_error":"at byte 27: a bare JSON array')"
expect "truncated line" 1 "$(sed -n 6p <<<"$answers" | grep -c '"protocol_error":"at byte 31: the line ends')"
expect "good line at the end" '{"ok":true,"result":"Welcome to lorvane '"$version"'!","args":[]}' "$(sed -n 7p <<<"$answers")"

# Empty lines are answered by nothing; a last line without a line end is answered.
expect "empty lines skipped" '{"ok":true,"result":"'"$version"'","args":[]}' \
  "$(printf '\n\n{"fn":"lvVERSION"}' | "$caller" call)"

# Every function of the table answers a call without arguments with one well-formed line:
# a result, or a failure status with all parameters back (the omitted ones as Missing).
# The table's size is read from the table itself (`lorvane functions`, numbered by slot).
names=$("$lorvane" functions | cut -f2 | sed 's/(.*//')
count=$(wc -l <<<"$names")
expect "functions numbered 1 to their count" "$count" "$("$lorvane" functions | tail -n 1 | cut -f1)"
expect "the table lists functions" 1 "$((count > 0))"
lines=$(for name in $names; do printf '{"fn":"%s","args":[]}\n' "$name"; done)
answers=$("$caller" call <<<"$lines")
expect "one answer per function" "$count" "$(wc -l <<<"$answers")"
expect "no protocol errors" 0 "$(grep -c protocol_error <<<"$answers")"
expect "each answer is a result or a failure status" "$count" \
  "$(grep -cE '^\{"ok":(true,"result":.*|false,"error":\{"code":[0-9]+,"message":".*"\}),"args":\[.*\]\}$' <<<"$answers")"
expect "omitted arguments come back as Missing" 1 \
  "$(call '{"fn":"lvREVERSE","args":[]}' | grep -c '"args":\[{"missing":true}\]}$')"

# Nothing on the input, and input that is not text at all: exit status 0.
"$caller" call </dev/null
expect "exit status at the end of empty input" 0 "$?"
head -c 100000 /dev/urandom | "$caller" call >/dev/null
expect "exit status after random bytes" 0 "$?"
# Deep nesting is refused, not followed down.
deep=$(printf '{"array":[%.0s' {1..5000})
expect "deep nesting" 1 "$(call "{\"fn\":\"lvREVERSE\",\"args\":[$deep" | grep -c '"protocol_error":"at byte [0-9]*: values nest too deeply"')"

# A closed output ends the process with a non-zero status, not a hang.
yes '{"fn":"lvVERSION","args":[]}' | head -n 200000 | "$caller" call | head -n 1 >/dev/null
statuses=("${PIPESTATUS[@]}")
expect "closed output gives a non-zero status" 1 "$((statuses[2] != 0))"

finish
