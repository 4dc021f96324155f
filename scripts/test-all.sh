#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the unit and command-line tests
# under CTest, then each further stage in test.d/ (in name order). Every stage runs even
# when one before it failed; the run ends with one line per stage and the total,
# "N passed, N failed", and its exit status is 1 when any stage failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh test || { echo "test-all: the set-up failed" >&2; exit 1; }
source scripts/stages.bash

run_stage "ctest: unit and command-line tests" ctest --test-dir build --output-on-failure -j "$(nproc)"
for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  run_stage "$(basename "$stage")" bash "$stage"
done
stage_summary
