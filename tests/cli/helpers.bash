# Helpers for the shell tests of the `lorvane` program; sourced, not run as a test.
lorvane=${1:?the path of the lorvane program}
# The product's version, from the one place that sets it: the project line of CMakeLists.txt.
version=$(sed -n 's/^project(lorvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
failures=0

# expect NAME EXPECTED ACTUAL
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

# The answers of `lorvane call` to the given lines.
call() { printf '%s\n' "$@" | "$lorvane" call; }

finish() {
  if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
  fi
}
