#!/usr/bin/env bash
# The Windows tests under Wine, against what scripts/windows/build.sh built and
# registered in build-windows/. Each check prints ok or FAIL; the status is non-zero
# when any failed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/wine_programs.bash"
# A Wine server left from an earlier run (attached to a display that has gone since)
# would serve this one: start from none.
wineserver -k 2>/dev/null || true
# One server for the whole first part, kept until it is ended below: otherwise each
# program's exit starts the server's own shutdown, and a program started just then
# can find no server and print nothing.
wineserver -p
failed=0
run() {
  echo "-- $*"
  "$@" || failed=$((failed + 1))
}

# The registration (first: it ends with the component registered for the machine), the
# DLL's imports, the boundary under every kind of argument, and calls from VBScript.
run bash "$here/registration.sh"
run wine "$windows_build/lorvane_boundary_checks.exe"
run bash "$here/vbscript_calls.sh"

# lorvane.exe: the command line cross-built answers as the Linux one. (Not every script:
# the others pass Linux-only paths such as <(...), file modes or arguments longer than a
# Windows command line.)
for script in call_protocol call_contract_examples eval_formula criteria_search filters formula righttoleft \
  apply_empty_rows; do
  run bash "$root/tests/cli/$script.sh" "$wine_lorvane"
done

# Every script that drives `lorvane call`, with the calls answered by the registered
# component through lorvane-com-call.exe; the script's other commands (eval, functions)
# run the Linux program when it is built, lorvane.exe otherwise.
commands=$root/build/hosts/cli/lorvane
[ -x "$commands" ] || commands=$wine_lorvane
for script in call_protocol call_contract_examples criteria_search filters formula fuzzy righttoleft large_results \
  help_and_registration; do
  run bash "$root/tests/cli/$script.sh" "$commands" "$wine_com_call"
done

# The component's Windows ports, with the stand-in spreadsheet application.
# The session of the tests above ends here: a stand-in application that a client left
# running (COM started it for an instance's host object) would keep it open, and the
# ports checks wait for their sessions to end.
wineserver -k 2>/dev/null || true
run bash "$here/ports/run_ports_checks.sh"

wineserver -k 2>/dev/null || true
if ((failed)); then
  echo "windows: $failed test script(s) failed"
  exit 1
fi
echo "windows: all passed"
