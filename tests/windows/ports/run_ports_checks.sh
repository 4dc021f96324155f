#!/usr/bin/env bash
# The checks of the component's Windows ports under Wine, with the stand-in spreadsheet
# application registered in the test prefix (scripts/windows/register.sh did that):
#
#   bash tests/windows/ports/run_ports_checks.sh
#
# The About box is shown under Xvfb and its screenshot kept as
# build-windows/screenshots/about-box.png. Settings that a check changes (the user's
# decimal separator, the stand-in's registration) are put back afterwards, also when a
# check fails.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../wine_programs.bash"
check=$windows_build/lorvane-ports-check.exe
standin=$windows_build/lorvane-standin.exe
screenshots=$windows_build/screenshots
failed=0
run() {
  echo "-- lorvane-ports-check $*"
  wine "$check" "$@" || failed=$((failed + 1))
}

international='HKCU\Control Panel\International'
set_separators() {  # DECIMAL THOUSANDS
  wine reg add "$international" /v sDecimal /d "$1" /f >/dev/null
  wine reg add "$international" /v sThousand /d "$2" /f >/dev/null
}
restore() {
  set_separators . ,
  wine "$standin" /RegServer >/dev/null
}
trap restore EXIT

run registration
run host-functions
run component
run help-path
run decimal .
set_separators , .
run decimal ,
set_separators . ,

wine "$standin" /UnregServer >/dev/null
run no-host
wine "$standin" /RegServer >/dev/null

# The About box on a screen of its own: shown for a few seconds, photographed meanwhile.
# The Wine session ends first, so that the next one starts with the display.
wineserver -w
mkdir -p "$screenshots"
rm -f "$screenshots/about-box.png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wine "$1" about 5 > "$2/about-box.log" 2>&1 &
  shown=$!
  sleep 3
  import -window root "$2/about-box.png"
  wait $shown
  status=$?
  wineserver -w  # the session ends while its display is still there
  exit $status' _ "$check" "$screenshots"
about_status=$?
cat "$screenshots/about-box.log"
if [ "$about_status" -ne 0 ] || ! grep -q "all .* checks passed" "$screenshots/about-box.log"; then
  failed=$((failed + 1))
fi
if [ -s "$screenshots/about-box.png" ]; then
  echo "-- screenshot: $screenshots/about-box.png"
else
  echo "FAIL: no screenshot of the About box"
  failed=$((failed + 1))
fi

wineserver -w
if ((failed)); then
  echo "windows ports: $failed check group(s) failed"
  exit 1
fi
echo "windows ports: all passed"
