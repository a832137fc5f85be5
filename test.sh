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
ctest --preset default

# Clang under AddressSanitizer and UndefinedBehaviorSanitizer: the tests whose code runs in the
# test process (labels unit, widget and faults).
cmake --preset asan
cmake --build build/asan
ctest --preset asan

# The counters file on QSaveFile and QLockFile alone, as platforms without POSIX calls build it:
# its unit tests (what only the POSIX store guarantees is skipped there).
cmake --preset portabel
cmake --build --preset portabel
ctest --preset portabel

# Short libFuzzer runs (10 s each) of the counters file reader and of the number text.
cmake --preset fuzz
cmake --build build/fuzz
ctest --preset fuzz
