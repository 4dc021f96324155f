#!/usr/bin/env bash
# The Windows tests under Wine, against what scripts/windows/build.sh built and
# registered in build-windows/. Each check prints ok or FAIL; the status is non-zero
# when any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/wine_programs.bash"
failed=0
run() {
  echo "-- $*"
  "$@" || failed=$((failed + 1))
}

# lorvane.exe: the command line cross-built answers as the Linux one.
for script in call_contract_examples eval_formula; do
  run bash "$root/tests/cli/$script.sh" "$wine_lorvane"
done

# The component's Windows ports, with the stand-in spreadsheet application.
run bash "$here/ports/run_ports_checks.sh"

wineserver -w
if ((failed)); then
  echo "windows: $failed test script(s) failed"
  exit 1
fi
echo "windows: all passed"
