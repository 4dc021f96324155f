#!/usr/bin/env bash
# `cmake --install` of the command line, into a prefix of this test's own and under a
# DESTDIR: the program runs from any folder with its library found beside it, and the
# manual page, the bash completion and the function reference are where Debian's tools
# look for them.
#
#   check_install.sh BUILD_FOLDER
set -uo pipefail
build=${1:?the build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installed_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")

# The completions that bash offers for the words of a command line, the last one being
# completed.
completions() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; _lorvane
           printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@" | sort | paste -sd' '
}

# Into a prefix of our own, and into a DESTDIR with the build's own prefix.
cmake --install "$build" --component lorvane --prefix "$work/prefix" >/dev/null
DESTDIR="$work/dest" cmake --install "$build" --component lorvane >/dev/null
for root in "$work/prefix" "$work/dest$installed_prefix"; do
  where=${root#"$work"/}
  program="$root/bin/lorvane"
  expect "$where: the program, from another folder with nothing else on PATH" "$version" \
    "$(cd / && env -i PATH="$root/bin" lorvane --version)"
  expect "$where: its library found beside it" "$root/lib" \
    "$(dirname "$(realpath "$(ldd "$program" | sed -n 's|.*liblorvane\.so[^ ]* => \([^ ]*\) .*|\1|p')")")"
  expect "$where: it evaluates" "two" "$(cd / && "$program" eval '=lvGETWORD("one two three", 2)')"
  expect "$where: help NAME" "lvREVERSE(text)" "$(cd / && "$program" help lvreverse | head -n 1)"

  page="$root/share/man/man1/lorvane.1"
  expect "$where: man finds lorvane(1) on its path" "$page" "$(MANPATH="$root/share/man" man -w lorvane 2>&1)"
  manual=$(MANWIDTH=80 man -l "$page" 2>&1)
  for sub in call eval functions help about apply match; do
    expect "$where: the manual page explains lorvane $sub" 1 "$(grep -c "^   lorvane $sub \[OPTIONS\]" <<<"$manual")"
  done
  expect "$where: ... with the options as --help gives them" "2 1" \
    "$(grep -c -- '^       -j, --jobs N$' <<<"$manual") $(grep -c -- '^       -f, --formula NAME=FORMULA$' <<<"$manual")"
  expect "$where: ... and every function" 27 "$(grep -cE '^       lv[A-Za-z_]+\(' <<<"$manual")"
  expect "$where: man reads it without a warning" "" "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"

  completion="$root/share/bash-completion/completions/lorvane"
  expect "$where: completion of subcommands" "apply" "$(completions lorvane ap)"
  expect "$where: ... of all of them" "--help --version about apply call eval functions help match" \
    "$(completions lorvane '')"
  expect "$where: ... of a subcommand's options" "--text --tsv" "$(completions lorvane apply --t)"
  expect "$where: ... of match's" "--top --tsv" "$(completions lorvane match --t)"
  expect "$where: ... of function names after help" "lvFUZZYCOMPARE lvFUZZYCOMPARE_Function lvFUZZYLOOKUP lvFUZZYVLOOKUP" \
    "$(completions lorvane help lvFUZZY)"
  expect "$where: ... of function names in a formula" "lvREVERSE(" "$(completions lorvane eval lvREV)"
  expect "$where: ... in apply's --formula" "lvGETWORD(" "$(completions lorvane apply -f lvGETW)"
  mkdir -p "$work/files" && touch "$work/files/people.csv"
  expect "$where: ... of files after --output" "$work/files/people.csv" "$(completions lorvane apply -o "$work/files/pe")"

  expect "$where: the function reference among the documentation" "yes" \
    "$(grep -q '<section id="lvGETWORD">' "$root/share/doc/lorvane/lorvane-functions.html" && echo yes)"
  expect "$where: and beside the library, where lvHelpfilePath says" "$root/lib/lorvane-functions.html" \
    "$(cd / && "$program" eval '=lvHelpfilePath()')"
done

expect "nothing but the command line's files is installed" \
  "bin/lorvane lib/liblorvane.so lib/liblorvane.so.2 lib/liblorvane.so.$version lib/lorvane-functions.html share/bash-completion/completions/lorvane share/doc/lorvane/lorvane-functions.html share/man/man1/lorvane.1" \
  "$(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | sort | paste -sd' ')"
finish
