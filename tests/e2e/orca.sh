#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the Orca screen reader says while a game is played by real keys on a real X display. Orca
# runs with the test's own session and accessibility bus and without a speech server; it then
# writes every utterance to its debug output ("SPEECH OUTPUT: '...'"), which the test reads.
# The utterances, in order, are left in ARTEFACT_DIR/gesagt.txt; those of one game in partie.txt,
# those of the statistics window walked with Tab in statistik.txt, those after neu in neu.txt and
# those of two games with a read-only counters file in schreibgeschuetzt.txt.
#
# usage: orca.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"
# shellcheck source=orca_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca_helfer.sh"

# One key, then what Orca says to it: a line said since the key.
danach() { # danach KEY EXTENDED_REGEX
    local vorher
    vorher=$(anzahl_gesagt)
    xdotool key "$1"
    sagt "$2" "$vorher"
}

check "Orca starts" sagt '^Screen reader on\.$'
start_game QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 || { echo "FAIL: the game window did not open" >&2; exit 1; }
ergebnis='^notification (Sie haben gewonnen!|Sie haben verloren!|Es ist unendschieden!) Zahlen des Computers: [0-9]+, [0-9]+, [0-9]+\. Spieler hat [0-9] Punkte, Computer hat [0-9] Punkte\.$'
check "Orca says the first field with its task" sagt '^Wählen Sie drei Zahlen, deren Summe 10 ergibt:$'
check "after the first digit, the second field" taste 3 '^Ihre zweite Zahl text\.$'
check "after the second digit, the third number" taste 4 '^notification Dritte Zahl: 3\.$'
check "after Return, the result" taste Return "$ergebnis"
# neu, reached by Tab past the outcome field: Orca says where the new game starts.
taste Tab '^Spielausgang text\.$' && taste Tab '^neu push button\.$'
vor_neu=$(anzahl_gesagt)
check "neu: Orca says the new game and its first field" \
    danach space '^notification Neue Partie\. Ihre erste Zahl\.$'
gesagt | tail -n "+$((vor_neu + 1))" >"$artefacts/neu.txt"
# The statistics window: Shift+Tab from field 1 back to Statistik.
taste shift+Tab '^Statistik push button\.$'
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

# Games that cannot be saved: back in the game window by OK, the file made read-only, two games.
# The first game's result is followed by the note's words, once; the second says its result only.
danach Tab '^Löschen push button\.$' && danach Tab '^OK push button\.$' &&
    danach space '^F1 zeigt die Spielregeln\.$'
chmod 0444 "$workdir/Morvantis_.dat"
vor_schreibschutz=$(anzahl_gesagt)
hinweis='Morvantis_\.dat ist schreibgeschützt: Partien gezählt, noch nicht gespeichert\.'
danach Tab '^Ihre erste Zahl text\.$' && danach 3 '^Ihre zweite Zahl text\.$' &&
    danach 4 '^notification Dritte Zahl: 3\.$'
check "read-only file: the result, then the note's words" \
    danach Return "${ergebnis%\$} $hinweis\$"
check "the next game: its result alone" danach Return "$ergebnis"
gesagt | tail -n "+$((vor_schreibschutz + 1))" >"$artefacts/schreibgeschuetzt.txt"
check "the note is said once" equals "$(grep -c "$hinweis" "$artefacts/schreibgeschuetzt.txt")" 1

echo "--- Orca said after neu (Space on neu):"
cat "$artefacts/neu.txt"
echo "--- Orca said with a read-only file (Tab, 3, 4, Return, Return):"
cat "$artefacts/schreibgeschuetzt.txt"
echo "--- Orca said during one game (digit, digit, Return):"
cat "$artefacts/partie.txt"
echo "--- Orca said in the statistics window (opened by Statistik, then Tab, Tab, Tab):"
cat "$artefacts/statistik.txt"
bilanz
