#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The rules window on a real X display, as a blind player and as a sighted one meet it. Orca runs
# with the test's own session and accessibility bus and without a speech server, and writes every
# utterance to its debug output ("SPEECH OUTPUT: '...'"), which the test reads. F1 opens the rules,
# Ctrl+Home goes to their start and Down walks them line by line: Orca says each line. What it
# says from Ctrl+Home on is left in ARTEFACT_DIR/regeln.txt and printed. Screenshots taken over
# two seconds show that nothing blinks in the window.
#
# usage: orca_regeln.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"
# shellcheck source=orca_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca_helfer.sh"

# Waits until Orca has said more than N utterances (five seconds at most).
mehr_als() { # mehr_als N
    for _ in $(seq 50); do
        [ "$(anzahl_gesagt)" -gt "$1" ] && return 0
        ruhen 0.1
    done
    return 1
}
# The last line of the rules: the walk ends once Orca has said it.
letzte_zeile='^Lizenz: GNU GPL, Version 3 oder später \(GPL-3\.0-or-later\)\.$'
# Waits until Orca has said nothing new for half a second (ten seconds at most).
still() {
    local vorher jetzt
    vorher=$(anzahl_gesagt)
    for _ in $(seq 20); do
        sleep 0.5
        jetzt=$(anzahl_gesagt)
        [ "$jetzt" = "$vorher" ] && return 0
        vorher=$jetzt
    done
}
# Whether two screenshots are alike in every pixel.
gleich() { # gleich NAME NAME
    [ "$(compare -metric AE "$artefacts/$1.png" "$artefacts/$2.png" null: 2>&1)" = 0 ]
}

check "Orca starts" sagt '^Screen reader on\.$'
start_game QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 || { echo "FAIL: the game window did not open" >&2; exit 1; }
check "Orca says the first field" sagt '^Ihre erste Zahl text\.$'
# Its description is the last thing Orca says of the game window.
sagt '^Wählen Sie drei Zahlen, deren Summe 10 ergibt:$'

# --- F1: the rules window, and nothing in it blinks --------------------------------------------
anfang=$(anzahl_gesagt)
keys F1
regeln=$(wait_window '^Spielregeln$') || { echo "FAIL: F1 did not open the rules window" >&2; exit 1; }
check "the rules window is active" soon active "$regeln"
wait_drawn "$regeln"
check "Orca says the read-only rules view" sagt '^Spielregeln read only text\.$'
check "and the first line of the rules" sagt '^Wählen Sie drei ganze Zahlen von 0 bis 10'
# Qt blinks a drawn text cursor every half second: five pictures over two seconds would catch it.
shot "$regeln" regeln-0
blinkt=0
for n in 1 2 3 4; do
    sleep 0.5 # the time being measured, not a wait for the program
    shot "$regeln" "regeln-$n"
    gleich regeln-0 "regeln-$n" || blinkt=1
done
check "nothing blinks in the rules window over two seconds" equals "$blinkt" 0
echo "  the window is $(identify -format '%wx%h' "$artefacts/regeln-0.png") pixels"

# --- Ctrl+Home, then Down, line by line, to the last line --------------------------------------
# The text cursor is at the start already: Orca echoes the key only.
keys ctrl+Home
still
for _ in $(seq 60); do
    vorher=$(anzahl_gesagt)
    keys Down
    mehr_als "$vorher" || break # a Down that says nothing ends the walk too
    gesagt | tail -n 1 | grep -E "$letzte_zeile" >/dev/null && break
done
still
# What Orca said from F1 on: the window, the view with its first line, then line by line.
gesagt | tail -n "+$((anfang + 1))" >"$artefacts/regeln.txt"
zeile() { # zeile EXTENDED_REGEX: whether Orca said a line of the rules that matches
    grep -E "$1" "$artefacts/regeln.txt" >/dev/null || { echo "  Orca did not say: $1" >&2; return 1; }
}
check "Down: the first line of the entry" zeile '^Tippen Sie die erste und die zweite Zahl'
check "Down: the first line of the count" zeile '^Jede Ihrer Zahlen wird mit jeder Zahl'
check "Down: the first line of the example" zeile '^Ein Beispiel: Sie wählen 3, 4 und 3'
check "Down: the keys" zeile '^F1 öffnet dieses Fenster, Escape oder'
check "Down: the version" zeile '^Morvantis, Version [0-9]+\.[0-9]+\.[0-9]+\.$'
check "Down to the end: the licence, in one line" \
    zeile "$letzte_zeile"
check "no line is said twice in a row" \
    equals "$(uniq "$artefacts/regeln.txt" | wc -l)" "$(wc -l <"$artefacts/regeln.txt")"
check "at least ten different lines are said" \
    test "$(sort -u "$artefacts/regeln.txt" | wc -l)" -ge 10

# --- Schließen, then Escape --------------------------------------------------------------------
keys Tab
check "Tab: Orca says the button" sagt '^Schließen push button\.$'
keys Escape
check "Escape closes the rules window" soon gone "$regeln"
check "the game window is active again" soon active "$game"

# --- A click on the question opens the rules too -----------------------------------------------
anfang=$(anzahl_gesagt)
click_on "$game" lbl_2
if regeln=$(wait_window '^Spielregeln$'); then
    check "a click on the question opens the rules window, active" soon active "$regeln"
    check "Orca says the rules window" sagt '^Spielregeln frame\.$' "$anfang"
    click_on "$game" lbl_2
    check "a second click brings the same window back, in front" soon active "$regeln"
    check "and makes no second one" \
        equals "$(xdotool search --onlyvisible --name '^Spielregeln$' | wc -l)" 1
    keys Escape
    check "Escape closes it" soon gone "$regeln"
else
    fail "a click on the question did not open the rules window"
fi

echo "--- Orca said for the rules window (Ctrl+Home, then Down line by line):"
cat "$artefacts/regeln.txt"
bilanz
