#!/usr/bin/env bash
# Builds Morvantis with every test and runs them all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh" test
cmake --preset default -S "$here"
cmake --build "$here/build/default"
cd "$here"
ctest --preset default
