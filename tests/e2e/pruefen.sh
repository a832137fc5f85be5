# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Checks and their tally for the test scripts (sourced, not run).

failures=0
checks=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
    checks=$((checks + 1))
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
equals() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'" >&2; return 1; }; }

# Prints the tally and returns non-zero when a check failed.
bilanz() {
    echo "$((checks - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}

