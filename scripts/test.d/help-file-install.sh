#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the function reference lies
# beside the installed library and names every function of the method table.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --component lorvane --prefix "$prefix" >/dev/null
help_name=$(sed -n 's/^LORVANE_HELP_FILE_NAME:STRING=//p' "$build/CMakeCache.txt")
library=$(ls "$prefix"/lib/liblorvane.so.* | head -n 1)
help="$(dirname "$library")/$help_name"
[ -f "$help" ] || { echo "help file missing beside $library" >&2; exit 1; }

missing=0
for name in $(grep -ho '\.name = "lv[A-Za-z_]*"' "$root"/src/*/*.cpp | cut -d'"' -f2); do
  grep -q "<section id=\"$name\">" "$help" || { echo "help file lacks $name" >&2; missing=1; }
done
exit "$missing"
