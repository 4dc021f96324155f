#!/usr/bin/env bash
# The Calc add-in in a real Calc: every function in a spreadsheet of cases, the built-in
# host beside Calc's own functions, and the About box under Xvfb (screenshot kept in
# build/test-artifacts/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
oxt=build/hosts/calc/lorvane.oxt
if [ ! -f "$oxt" ]; then
  echo "calc add-in: lorvane.oxt was not built (is libreoffice-dev installed?)" >&2
  exit 1
fi
# Python-UNO works only with Debian's own python3.
py=/usr/bin/python3
"$py" tests/calc_addin/run_calc_e2e.py "$oxt" build/hosts/cli/lorvane
"$py" tests/calc_addin/changed_table_check.py "$oxt"
"$py" tests/calc_addin/host_differential.py build/hosts/calc/host_function_probe
"$py" tests/calc_addin/about_dialog_check.py "$oxt" build/test-artifacts/about-box.png
