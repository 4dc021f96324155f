#!/usr/bin/env bash
# Builds the library and its tests with the portable branches in place of the SSE2 and
# POPCNT ones (the preset "portable", in build-portable/) and runs the library's tests on
# that build, so that the plain code beside each fast branch is tested on this machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
start=$SECONDS
cmake --preset portable >/dev/null
cmake --build --preset portable -j "$(nproc)"
built=$SECONDS
ctest --preset portable -j "$(nproc)"
echo "portable code: build $((built - start)) s, tests $((SECONDS - built)) s"
