#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the unit and command-line tests
# under CTest, then each further stage in test.d/ (in name order).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh test
ctest --test-dir build --output-on-failure -j "$(nproc)"
for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  bash "$stage"
done
