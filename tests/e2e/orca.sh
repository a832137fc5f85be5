#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the Orca screen reader says while a game is played by real keys on a real X display. Orca
# runs with the test's own session and accessibility bus and without a speech server; it then
# writes every utterance to its debug output ("SPEECH OUTPUT: '...'"), which the test reads.
# The utterances, in order, are left in ARTEFACT_DIR/gesagt.txt; those of one game in partie.txt
# and those of the statistics window walked with Tab in statistik.txt.
#
# usage: orca.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"
# shellcheck source=orca_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca_helfer.sh"

check "Orca starts" sagt '^Screen reader on\.$'
start_game QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 || { echo "FAIL: the game window did not open" >&2; exit 1; }
ergebnis='^notification (Sie haben gewonnen!|Sie haben verloren!|Es ist unendschieden!) Zahlen des Computers: [0-9]+, [0-9]+, [0-9]+\. Spieler hat [0-9] Punkte, Computer hat [0-9] Punkte\.$'
check "Orca says the first field with its task" sagt '^Wählen Sie drei Zahlen, deren Summe 10 ergibt:$'
check "after the first digit, the second field" taste 3 '^Ihre zweite Zahl text\.$'
check "after the second digit, the third number" taste 4 '^notification Dritte Zahl: 3\.$'
check "after Return, the result" taste Return "$ergebnis"
# The statistics window: Tab past the outcome field and neu to Statistik.
taste Tab '^Spielausgang text\.$' && taste Tab '^neu push button\.$' &&
    taste Tab '^Statistik push button\.$'
check "Statistik: Orca says the window" taste space '^Statistik frame\.$'
anteile='^([01]) gewonnen, (0|100) Prozent; ([01]) verloren, (0|100) Prozent; ([01]) ausgeglichen, (0|100) Prozent\.$'
check "and the chart with the counts and their shares" sagt "$anteile"
# The window walked with Tab: the two buttons, and back to the chart, which says the counts again.
check "Tab: Löschen, with what it does" taste Tab '^Setzt alle Anzahlen ohne Rückfrage auf 0\.?$'
check "Tab: OK" taste Tab '^OK push button\.$'
# Waits until Orca has said a line matching the pattern N times (fifteen seconds at most).
sagt_mal() { # sagt_mal N EXTENDED_REGEX
    for _ in $(seq 150); do
        [ "$(gesagt | grep -cE "$2")" -ge "$1" ] && return 0
        sleep 0.1
    done
    echo "  Orca did not say $1 times: $2" >&2
    return 1
}
check "Tab: the chart again, with the counts" taste Tab '^Ergebnisdiagramm chart\.$' &&
    sagt_mal 2 "$anteile"

gesagt >"$artefacts/gesagt.txt"
# From the window's first words to the result.
sed -n '/^Morvantis frame\.$/,/^notification Sie\|^notification Es/p' "$artefacts/gesagt.txt" \
    >"$artefacts/partie.txt"
check "Orca says the game in this order, the result once and last" equals \
    "$(sed -E "s/$ergebnis/<Ergebnis>/" "$artefacts/partie.txt")" \
"Morvantis frame.
F1 zeigt die Spielregeln.
Ihre erste Zahl text.
Wählen Sie drei Zahlen, deren Summe 10 ergibt:
3
Ihre zweite Zahl text.
4
Enter push button.
Wertet die Partie aus.
notification Dritte Zahl: 3.
return
<Ergebnis>"
check "the result is said once in all" equals "$(grep -cE "$ergebnis" "$artefacts/gesagt.txt")" 1
# From the statistics window's first words to the chart reached again by Tab.
sed -n '/^Statistik frame\.$/,$p' "$artefacts/gesagt.txt" >"$artefacts/statistik.txt"
check "the counts are said on the chart at opening and again after a round of Tab" equals \
    "$(grep -cE "$anteile" "$artefacts/statistik.txt")" 2
check "no caption is said on its own" equals \
    "$(grep -cE '^(gewonnene|verlorene|ausgeglichene) Partien:' "$artefacts/statistik.txt")" 0

echo "--- Orca said during one game (digit, digit, Return):"
cat "$artefacts/partie.txt"
echo "--- Orca said in the statistics window (opened by Statistik, then Tab, Tab, Tab):"
cat "$artefacts/statistik.txt"
bilanz
