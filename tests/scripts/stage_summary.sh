#!/usr/bin/env bash
# The test command's summary: every stage runs even after one fails, one line per stage,
# the total "N passed, N failed" alone on the last line, and a failing status when any
# stage failed.
set -uo pipefail
stages="$(dirname "${BASH_SOURCE[0]}")/../../scripts/stages.bash"
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"

output=$(bash -c 'source "$1"; run_stage first true; run_stage second false; run_stage "third one" bash -c "exit 3"
                  run_stage fourth true; stage_summary' summary "$stages" | sed 's/ ([^)]*)$//')
status=$(bash -c 'source "$1"; run_stage a true; run_stage b false; stage_summary; echo $?' s "$stages" | tail -n 1)
expect "each stage ran, the summary lists them, the total alone on the last line" \
  "$(printf '%s\n' '== first' '== second' '== third one' '== fourth' '== summary' 'passed  first' \
    'FAILED  second' 'FAILED  third one' 'passed  fourth' '2 passed, 2 failed')" "$output"
expect "a failed stage fails the run" 1 "$status"
expect "all passed: status 0" "1 passed, 0 failed 0" \
  "$(bash -c 'source "$1"; run_stage a true >/dev/null; stage_summary | tail -n 1; echo $?' s "$stages" | paste -sd' ')"
expect "the failed stage's status is named" "FAILED  b (exit status 3" \
  "$(bash -c 'source "$1"; run_stage b bash -c "exit 3" >/dev/null; stage_summary' s "$stages" | grep -o 'FAILED  b (exit status 3')"
finish
