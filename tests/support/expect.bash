# The checks of the shell tests; sourced, not run as a test.
#
#   expect NAME EXPECTED ACTUAL   prints "ok   NAME", or "FAIL NAME" with both values
#   finish                        at the end: exit 1 when any check failed
failures=0

expect() {
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    echo "  expected: $2"
    echo "  actual:   $3"
    failures=$((failures + 1))
  fi
}

finish() {
  if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
  fi
}
