# Helpers for the shell tests of the `lorvane` program; sourced, not run as a test.
#
#   bash tests/cli/SCRIPT.sh LORVANE [CALLER]
#
# LORVANE is the program whose commands the test runs; CALLER, when given, is the
# program that answers the `call` lines in its place (the Windows component's client,
# lorvane-com-call, which makes every call through the registered component).
lorvane=${1:?the path of the lorvane program}
caller=${2:-$lorvane}
# The product's version, from the one place that sets it: the project line of CMakeLists.txt.
version=$(sed -n 's/^project(lorvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"

# The answers of `lorvane call` to the given lines.
call() { printf '%s\n' "$@" | "$caller" call; }
