# Runs the stages of the test command and sums them up; sourced by test-all.sh (and by
# its test), not run alone.
#
#   run_stage NAME COMMAND...   runs one stage, whatever the ones before it gave
#   stage_summary               one line per stage, then "N passed, N failed" alone on
#                               its line; its status is 1 when any stage failed
stage_results=()
stages_passed=0
stages_failed=0

run_stage() {
  local name=$1 start=$SECONDS status
  shift
  echo "== $name"
  "$@"
  status=$?
  if ((status == 0)); then
    stage_results+=("passed  $name ($((SECONDS - start)) s)")
    stages_passed=$((stages_passed + 1))
  else
    stage_results+=("FAILED  $name (exit status $status, $((SECONDS - start)) s)")
    stages_failed=$((stages_failed + 1))
  fi
}

stage_summary() {
  echo "== summary"
  ((${#stage_results[@]})) && printf '%s\n' "${stage_results[@]}"
  echo "$stages_passed passed, $stages_failed failed"
  ((stages_failed == 0))
}
