# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the Orca tests after x11_helfer.sh: starts the accessibility bus and the Orca
# screen reader, with a home of the test's own and without a speech server. Orca then writes
# every utterance to its debug output ("SPEECH OUTPUT: '...'"), which the helpers below read.

# shellcheck source=atspi_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/atspi_helfer.sh"
atspi_starten

# Orca's debug file is the terminal of `script`, so that Orca writes it line by line (into a
# file it would write through a buffer).
export HOME="$workdir/heim" XDG_RUNTIME_DIR="$workdir/laufzeit"
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
protokoll="$artefacts/orca-debug.out"
script -qfec "orca --replace --debug-file=/dev/tty" "$protokoll" >/dev/null 2>&1 &
pids+=($!)

# Orca's utterances so far, one a line; a non-breaking space is written as a blank.
gesagt() {
    tr -d '\r' <"$protokoll" | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)' \?{.*}$/\1/p" |
        sed 's/\xc2\xa0/ /g; s/ *$//'
}
anzahl_gesagt() { gesagt | wc -l; }
# Waits until Orca has said a line matching the pattern (fifteen seconds at most), after its
# first N utterances (none by default).
sagt() { # sagt EXTENDED_REGEX [N]
    for _ in $(seq 150); do
        # Not grep -q: with pipefail, sed would fail on the pipe closed early.
        gesagt | tail -n "+$((${2:-0} + 1))" | grep -E "$1" >/dev/null && return 0
        ruhen 0.1
    done
    echo "  Orca did not say: $1" >&2
    return 1
}
# One key, then what Orca should say to it.
taste() { # taste KEY EXTENDED_REGEX
    xdotool key "$1"
    sagt "$2"
}
