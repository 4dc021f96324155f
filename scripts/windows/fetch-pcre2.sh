#!/usr/bin/env bash
# Fetches PCRE2's Debian source package and cross-builds its 16-bit library, static, for
# 64-bit and 32-bit Windows with mingw-w64:
#
#   bash scripts/windows/fetch-pcre2.sh [OUT]     (OUT: build-windows/pcre2 by default)
#
# Debian ships no Windows build of PCRE2, so the source comes from the same archive and
# suites as the machine's own apt entries, through a source list and a lists folder of
# this script's own: the machine's apt configuration and lists stay exactly as they were.
# Each bitness is installed into OUT/<arch>/ (include/, lib/libpcre2-16.a,
# lib/pkgconfig/libpcre2-16.pc). Safe to run again: a finished bitness is skipped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:-$root/build-windows/pcre2}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${JOBS:-6}

source_dir() { find "$out/source" -maxdepth 1 -type d -name 'pcre2-*' 2>/dev/null | sort | tail -n 1; }

if [ -z "$(source_dir)" ]; then
  apt_dir=$out/apt
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$out/source"
  # The machine's own entries, as source entries. deb822 files (.sources) change their
  # Types line; one-line entries (sources.list, *.list) change "deb" to "deb-src".
  shopt -s nullglob
  for file in /etc/apt/sources.list.d/*.sources; do
    sed -e 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/parts/$(basename "$file")"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt_dir/parts/$(basename "$file" .list).list"
  done
  shopt -u nullglob
  apt_options=(-o "Dir::Etc::sourcelist=-" -o "Dir::Etc::sourceparts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")
  echo "fetch-pcre2: reading the archive's source index (private lists in $apt_dir)"
  apt-get "${apt_options[@]}" update -qq 2>&1 | grep -v "Unable to read -\|^W: " || true
  (cd "$out/source" && apt-get "${apt_options[@]}" source -qq pcre2 >"$out/source/apt-get-source.log" 2>&1) ||
    { cat "$out/source/apt-get-source.log" >&2; exit 1; }
  [ -n "$(source_dir)" ] || { echo "fetch-pcre2: apt-get source pcre2 gave no source folder" >&2; exit 1; }
fi
src=$(source_dir)
echo "fetch-pcre2: source $src"

for arch in x86_64 i686; do
  prefix=$out/$arch
  if [ -f "$prefix/lib/libpcre2-16.a" ]; then
    continue
  fi
  build=$out/build-$arch
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$arch-w64-mingw32-gcc-posix" \
    -DCMAKE_RC_COMPILER="$arch-w64-mingw32-windres" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_SUPPORT_JIT=ON \
    -DBUILD_SHARED_LIBS=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_BUILD_PCRE2GREP=OFF >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
  [ -f "$prefix/lib/libpcre2-16.a" ] || { echo "fetch-pcre2: no libpcre2-16.a for $arch" >&2; exit 1; }
  echo "fetch-pcre2: built $prefix/lib/libpcre2-16.a"
done
