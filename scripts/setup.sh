#!/usr/bin/env bash
# Installs what the project needs from Debian's packages (the lists in packages.d/),
# configures and builds it in build/, and installs the command line into /usr/local.
# Safe to run again: installed packages are skipped.
#
#   bash scripts/setup.sh        the main job: only what builds and runs the command line
#                                (packages.d/build.txt), built without tests, benchmarks
#                                or the Calc add-in
#   bash scripts/setup.sh python the main job's build and the Python package for Debian's
#                                Python 3 (packages.d/python.txt), installed for it
#   bash scripts/setup.sh test   everything: every list in packages.d/ (tests, benchmarks,
#                                LibreOffice and its SDK, clang for the fuzz targets, the
#                                Windows cross-build and Wine), and the whole build
#   bash scripts/setup.sh windows the Windows build (packages.d/windows.txt): PCRE2's source
#                                cross-built, lorvane.dll, lorvane.exe and the test programs
#                                in build-windows/, registered in the Wine prefix
#                                build-windows/wine (scripts/windows/build.sh)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

purpose=${1:-main}
case "$purpose" in
  main)
    lists=(scripts/packages.d/build.txt)
    options=(-DLORVANE_BUILD_TESTS=OFF -DLORVANE_BUILD_BENCHMARKS=OFF -DLORVANE_BUILD_CALC_ADDIN=OFF
      -DLORVANE_BUILD_PYTHON=OFF)
    ;;
  python)
    lists=(scripts/packages.d/build.txt scripts/packages.d/python.txt)
    options=(-DLORVANE_BUILD_TESTS=OFF -DLORVANE_BUILD_BENCHMARKS=OFF -DLORVANE_BUILD_CALC_ADDIN=OFF
      -DLORVANE_BUILD_PYTHON=ON)
    ;;
  test)
    lists=(scripts/packages.d/*.txt)
    options=(-DLORVANE_BUILD_TESTS=ON -DLORVANE_BUILD_BENCHMARKS=ON -DLORVANE_BUILD_CALC_ADDIN=ON
      -DLORVANE_BUILD_PYTHON=ON)
    ;;
  windows)
    lists=(scripts/packages.d/build.txt scripts/packages.d/windows.txt)
    options=()
    ;;
  *)
    echo "usage: setup.sh [main|python|test|windows]" >&2
    exit 2
    ;;
esac

mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$purpose" = windows ]; then
  bash scripts/windows/build.sh
  exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j "$(nproc)"

# The command line into /usr/local, as Debian users expect a program built from source:
# /usr/local/bin/lorvane with its library in /usr/local/lib, the manual page lorvane(1),
# the bash completion, and the function reference in /usr/local/share/doc/lorvane/.
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" cmake --install build --component lorvane --prefix /usr/local >/dev/null
(cd / && PATH="/usr/local/bin:$PATH" lorvane --version >/dev/null) ||
  { echo "setup: the installed lorvane does not run" >&2; exit 1; }
command -v lorvane >/dev/null ||
  echo "setup: lorvane is installed in /usr/local/bin, which is not on your PATH" >&2

# The Python package for Debian's /usr/bin/python3, into its folder of locally installed
# packages (/usr/local/lib/python3.11/dist-packages), so that `python3 -c 'import lorvane'`
# works without PYTHONPATH.
if [ "$purpose" != main ] && [ -d build/python/lorvane ]; then
  "${sudo_cmd[@]}" cmake --install build --component python >/dev/null
  (cd / && /usr/bin/python3 -c 'import lorvane') || { echo "setup: the installed Python package does not import" >&2; exit 1; }
fi
