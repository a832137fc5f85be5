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

# Parts of a script that run beside it in subshells keep tallies of their own: a part ends with
# `teilbilanz_ablegen FILE`, and the script adds it to its own with `teilbilanz_uebernehmen FILE
# WHAT` once the part is done; a part that left no tally ended early, which fails as WHAT.
teilbilanz_ablegen() { echo "$checks $failures" >"$1"; } # teilbilanz_ablegen FILE
teilbilanz_uebernehmen() { # teilbilanz_uebernehmen FILE WHAT
    local teil_checks teil_failures
    if read -r teil_checks teil_failures 2>/dev/null <"$1"; then
        checks=$((checks + teil_checks))
        failures=$((failures + teil_failures))
    else
        fail "$2 ended early"
    fi
}

# Prints the tally and returns non-zero when a check failed.
bilanz() {
    echo "$((checks - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}

