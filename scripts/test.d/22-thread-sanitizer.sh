#!/usr/bin/env bash
# Builds the library, the command line and the unit tests under ThreadSanitizer (the
# preset tsan, in build-tsan/) and runs what runs on several threads at once: the command
# line's row pipeline and its apply and match scripts, the shared memory of the fuzzy
# comparison, the per-thread state and the component. Any report of a data race fails
# the program that made it (halt_on_error), and so its test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
start=$SECONDS
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)" --target lorvane_cli test_cli_unit test_fuzzy test_platform test_component
built=$SECONDS
# The unit tests that run threads of their own, and the whole of the two small programs
# whose objects the threads share (values, instances, per-thread state); then the
# command-line scripts of apply and match, whose rows run on several workers.
ctest --preset tsan -j 4 -R '^(RowPipeline|TablePool)\.' -L '^(cli_unit|fuzzy)$'
ctest --preset tsan -j 4 -L '^(platform|component)$'
ctest --preset tsan -j 4 -R '^cli\.(apply.*|match_threads|large_results|non_utf8_input|output_targets)$'
echo "thread sanitizer: build $((built - start)) s, tests $((SECONDS - built)) s"
