#!/usr/bin/env bash
# The Windows build under Wine: builds lorvane.dll, lorvane.exe and the Windows test
# programs into build-windows/, registers them in the Wine prefix build-windows/wine,
# and runs the tests of tests/windows/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
JOBS=${JOBS:-6} bash scripts/windows/build.sh
bash tests/windows/run_all.sh
