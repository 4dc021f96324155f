#!/usr/bin/env bash
# Builds the Windows component and programs into build-windows/ and registers them in the
# Wine prefix build-windows/wine (made here the first time):
#
#   bash scripts/windows/build.sh
#
#   build-windows/pcre2/        PCRE2's Debian source, cross-built static for both bitnesses
#   build-windows/              the 64-bit lorvane.dll, lorvane.exe, lorvane-com-call.exe,
#                               the stand-in spreadsheet application and the help file
#   build-windows/x86/bin/      the 32-bit lorvane.dll and lorvane.exe (built, not run:
#                               this machine has no 32-bit Wine)
#   build-windows/wine/         the Wine prefix in which the 64-bit component and the
#                               stand-in are registered
#
# The packages come first (bash scripts/setup.sh windows installs them and runs this).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
export WINEPREFIX=$root/build-windows/wine
export WINEDEBUG=-all
# No display is needed for building or registering; a window that Wine would open for
# its own set-up stays away.
export DISPLAY=${LORVANE_WINE_DISPLAY:-}

JOBS=$jobs bash scripts/windows/fetch-pcre2.sh "$root/build-windows/pcre2"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows: making the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "windows: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
fi

cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$jobs"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$jobs"

bash scripts/windows/register.sh
