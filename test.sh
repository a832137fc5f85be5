#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morvantis with every test and runs them all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh" test
cd "$here"

# GCC: the whole suite, with the installation, the Debian package, the licences and the
# end-to-end tests on a real display.
cmake --preset default
cmake --build build/default

status=0
ctest --preset default || status=1

# Clang under AddressSanitizer and UndefinedBehaviorSanitizer: the tests whose code runs in the
# test process, each sanitizer finding an abort, and short libFuzzer runs (10 s each) of the
# counters file reader and of the number text. Built after the GCC build's tests have run, not
# beside them: those tests keep both cores three-quarters busy, and a build beside them, even at
# idle priority, made them half again as slow and itself gained little.
cmake --preset asan
cmake --build build/asan
ctest --preset asan || status=1
exit "$status"
