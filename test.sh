#!/usr/bin/env bash
# Builds Morvantis with every test and runs them all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh" test
cmake --preset default -S "$here"
cmake --build "$here/build/default"
cd "$here"
ctest --preset default

# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan -S "$here"
cmake --build "$here/build/asan"
ctest --preset asan

# Bounded libFuzzer runs of the counters file reader and of the number text (built with clang).
cmake --preset fuzz -S "$here"
cmake --build "$here/build/fuzz"
ctest --preset fuzz
