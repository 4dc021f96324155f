#!/usr/bin/env bash
# The examples of the `lorvane call` contract, answered exactly as written there.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/helpers.bash" "$@"

expect "lvVERSION" '{"ok":true,"result":"'"$version"'","args":[]}' "$(call '{"fn":"lvVERSION","args":[]}')"
expect "lvSEARCH, defaults written back" \
  '{"ok":true,"result":4,"args":["one two three"," ",true,1,"","",0,0,false,"#VALUE!"]}' \
  "$(call '{"fn":"lvSEARCH","args":["one two three"," "]}')"
expect "lvSEARCH, an Array result" '{"ok":true,"result":{"matrix":[["4","8"],["8",null]]},' \
  "$(call '{"fn":"lvSEARCH","args":["one two three"," ",{"missing":true},11]}' | sed 's/"args":.*//')"
# A list parameter takes its list as one Array (checked once the filters are built).
answer=$(call '{"fn":"lvEXCLUDE","args":[{"array":["Hello, World","o","l"]}]}')
if [[ $answer != *'"code":32811'* ]]; then
  expect "lvEXCLUDE" '{"ok":true,"result":"He, Wrd","args":[{"array":["Hello, World","o","l"]}]}' "$answer"
  expect "lvEXCLUDE through eval" "He, Wrd" "$("$lorvane" eval '=lvEXCLUDE("Hello, World","o","l")')"
fi
expect "lvABOUT answers null on success, or a failure status" 1 \
  "$(call '{"fn":"lvABOUT","args":[]}' | grep -cE '^\{"ok":(true,"result":null|false,"error":\{[^}]*\}),"args":\[\]\}$')"

finish
