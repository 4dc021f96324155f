# Makes small launchers that run the Windows programs of build-windows/ under Wine, in the
# test prefix build-windows/wine, so that a test written for a Linux program takes the
# Windows one as its program path. Sourced by the Windows tests:
#
#   source tests/windows/wine_programs.bash
#   bash tests/cli/call_protocol.sh "$wine_lorvane"
#
# Sets wine_lorvane (lorvane.exe) and wine_com_call (lorvane-com-call.exe).
windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_build=$windows_root/build-windows
export WINEPREFIX=${WINEPREFIX:-$windows_build/wine}
export WINEDEBUG=-all
# Console programs need no display; without one, Wine opens no window of its own.
export DISPLAY=${LORVANE_WINE_DISPLAY:-}
launchers=$windows_build/launchers
mkdir -p "$launchers"

# make_launcher NAME PROGRAM.exe
# The program's output goes through a pipe: given /dev/null or a terminal as its
# standard output, Wine writes to its console instead, which is not where the caller
# sent it. The program's status is the launcher's (a closed output still fails it).
make_launcher() {
  cat >"$launchers/$1" <<LAUNCHER
#!/usr/bin/env bash
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all DISPLAY='$DISPLAY'
wine '$windows_build/$2' "\$@" | cat
exit "\${PIPESTATUS[0]}"
LAUNCHER
  chmod +x "$launchers/$1"
}
make_launcher lorvane lorvane.exe
make_launcher lorvane-com-call lorvane-com-call.exe
wine_lorvane=$launchers/lorvane
wine_com_call=$launchers/lorvane-com-call
