#!/usr/bin/env bash
# Registers the 64-bit component build-windows/lorvane.dll (its DllRegisterServer, through
# regsvr32) and every stand-in server build-windows/*-standin.exe (its /RegServer) in the
# Wine prefix build-windows/wine; with -u, unregisters them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine}
export WINEDEBUG=-all
export DISPLAY=${DISPLAY:-}
undo=()
server_switch=/RegServer
if [ "${1:-}" = -u ]; then
  undo=(/u)
  server_switch=/UnregServer
fi
cd "$root/build-windows"
if [ -f lorvane.dll ]; then
  wine regsvr32 /s "${undo[@]}" lorvane.dll
  echo "windows: lorvane.dll ${undo:+un}registered in $WINEPREFIX"
fi
shopt -s nullglob
for server in *-standin.exe; do
  wine "$server" "$server_switch"
  echo "windows: $server ${undo:+un}registered in $WINEPREFIX"
done
wineserver -w
