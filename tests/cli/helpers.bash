# Helpers for the shell tests of the `lorvane` program; sourced, not run as a test.
lorvane=${1:?the path of the lorvane program}
# The product's version, from the one place that sets it: the project line of CMakeLists.txt.
version=$(sed -n 's/^project(lorvane VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect.bash"

# The answers of `lorvane call` to the given lines.
call() { printf '%s\n' "$@" | "$lorvane" call; }
