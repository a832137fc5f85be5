#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test on a real X display: the built program is started as a user starts it, in a
# fresh working directory, under Xvfb with a light window manager. It is driven only by real key
# and mouse events from outside (xdotool) and observed only from outside: screenshots, the
# fields' texts as a screen reader reads them (AT-SPI, on an accessibility bus of the test's own),
# the counters file and the window list.
#
# usage: e2e.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"

# shellcheck source=atspi_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/atspi_helfer.sh"
atspi_starten

# What the game window's fields hold, by their accessible names, one a line (an empty line for an
# empty field). Debian's python3 has the AT-SPI bindings; another python3 earlier in PATH may not.
felder() { # felder NAME...
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/feldtext.py" Morvantis "$@"
}
# Whether a field holds exactly the given text (polled with soon: the program handles the keys
# sent to it at its own pace).
feld_ist() { # feld_ist NAME TEXT
    local text
    text=$(felder "$1") || { echo "  no field '$1' on the accessibility bus" >&2; return 1; }
    equals "$text" "$2"
}
# Whether all the given fields are empty.
leer() { # leer NAME...
    local texte
    texte=$(felder "$@") || { echo "  not all of '$*' are on the accessibility bus" >&2; return 1; }
    equals "$(tr -d '\n' <<<"$texte")" ''
}
# Whether the computer's three fields hold numbers that add up to N.
computer_summe_ist() { # computer_summe_ist N
    local zahlen
    zahlen=$(felder 'Erste Zahl des Computers' 'Zweite Zahl des Computers' \
        'Dritte Zahl des Computers') || return 1
    [[ "$(tr '\n' ' ' <<<"$zahlen")" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ $ ]] ||
        { echo "  the computer's fields hold '$zahlen'" >&2; return 1; }
    equals "$(awk '{ s += $1 } END { print s }' <<<"$zahlen")" "$1"
}

read -r _ _ spielbreite spielhoehe < <(rechteck frm_Morvantis)
read -r versatz_x versatz_y statistikbreite statistikhoehe < <(rechteck frm_Statistik)

# --- First start -------------------------------------------------------------------------------
start_game QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ||
    { echo "FAIL: the game window did not open" >&2; exit 1; }
check "the counters file is created with three zeros" soon file_holds '0\r\n0\r\n0\r\n'
read -r _ _ w h <<<"$(geometry "$game")"
check "the client area is $spielbreite x $spielhoehe" equals "$w x $h" "$spielbreite x $spielhoehe"
# Fields and labels are probed near their lower left corner, away from text and cursor.
check "player fields are green" \
    shot_until "$game" game-start pixel_in_is game-start 'txt_Zahl_Spieler(1)' 6 -5 0,255,0
check "computer fields are red" pixel_in_is game-start 'txt_Zahl_Computer(1)' 6 -5 255,0,0
# The window's own face, in its top left corner outside every control.
check "the window is light grey" pixel_is game-start 5 5 192,192,192
check "the point labels are green and red" \
    equals "$(pixel_in game-start lbl_Gewinn_Spieler 6 -5) $(pixel_in game-start lbl_Gewinn_Computer 6 -5)" \
    "0,255,0 255,0,0"

# The focus is in field 1: typing 3 and 4 fills field 3 and Enter plays a game.
typed 3
typed 4
keys Return
check "one game is counted and written" soon total_is 1
check "the computer's numbers add up to 10" soon computer_summe_ist 10
check "field 3 shows 3" soon feld_ist 'Ihre dritte Zahl' 3
shot "$game" game-played

# "neu" clears the board; a pair above 10 empties fields 1 and 2.
click_on "$game" cmd_neu
check "neu empties the computer's fields" \
    soon leer 'Erste Zahl des Computers' 'Zweite Zahl des Computers' 'Dritte Zahl des Computers'
click_on "$game" 'txt_Zahl_Spieler(1)'
typed 7
# The 7 is seen in field 1 first, so that an empty field 1 below is the pair's doing.
check "7 stands in field 1" soon feld_ist 'Ihre erste Zahl' 7
typed 5
check "a pair above 10 empties fields 1 and 2" soon leer 'Ihre erste Zahl' 'Ihre zweite Zahl'
check "no game is counted for it" total_is 1

# --- The statistics window ---------------------------------------------------------------------
# One game in all: the bar of its outcome fills the chart from y = 0 to y = 1. Probed at the bars'
# middles (x = 0.5, 1.5 and 2.5) about half way up, clear of the scale.
balken() { # balken SHOT: the colours of the three bars
    local y
    y=$(diagramm_y 0.53)
    echo "$(pixel "$1" "$(diagramm_x 0.5)" "$y") $(pixel "$1" "$(diagramm_x 1.5)" "$y")" \
        "$(pixel "$1" "$(diagramm_x 2.5)" "$y")"
}
one_full_bar() { # one_full_bar SHOT
    [[ "$(balken "$1")" =~ ^(255,0,0\ 128,255,255\ 128,255,255|128,255,255\ 0,0,255\ 128,255,255|128,255,255\ 128,255,255\ 0,0,0)$ ]]
}
click_on "$game" cmd_Statistik
if stats=$(wait_window '^Statistik$'); then
    read -r gx gy _ _ <<<"$(geometry "$game")"
    read -r sx sy sw sh <<<"$(geometry "$stats")"
    check "the statistics window opens where the layout puts it off the game window" \
        equals "$((sx - gx)) $((sy - gy))" "$versatz_x $versatz_y"
    check "its client area is $statistikbreite x $statistikhoehe" \
        equals "$sw x $sh" "$statistikbreite x $statistikhoehe"
    check "one full bar in red, blue or black" shot_until "$stats" statistik one_full_bar statistik

    # OK hides it; Statistik shows it again where it was.
    click_on "$stats" cmd_OK
    check "OK hides the statistics window" soon gone "$stats"
    click_on "$game" cmd_Statistik
    stats2=$(wait_window '^Statistik$')
    read -r sx2 sy2 _ _ <<<"$(geometry "$stats2")"
    check "it comes back in place" equals "$sx2 $sy2" "$sx $sy"

    # Löschen clears the counters, the file and the chart.
    check "it is active again" soon active "$stats2"
    click_on "$stats2" cmd_Loeschen
    check "Löschen writes three zeros" soon file_holds '0\r\n0\r\n0\r\n'
    check "the chart is empty" shot_until "$stats2" statistik-geloescht chart_empty statistik-geloescht
else
    fail "the statistics window did not open"
fi

# --- Closing ends the program ------------------------------------------------------------------
xdotool windowactivate --sync "$game" 2>/dev/null || xdotool windowfocus --sync "$game"
keys alt+F4
check "closing the game window ends the program" ends "$game_pid"
check "no window is left" bash -c '! xdotool search --onlyvisible --name "^(Morvantis|Statistik)$"'

# --- A second start goes on from the counts the first left -------------------------------------
printf '4\r\n2\r\n1\r\n' >"$workdir/Morvantis_.dat"
start_game || { echo "FAIL: the game window did not open again" >&2; exit 1; }
typed 3
typed 4
keys Return
check "the second run counts on from the file" soon total_is 8

# Both windows with their frames after that game, as the README shows them.
click_on "$game" cmd_Statistik
if stats=$(wait_window '^Statistik$'); then
    shot_until "$stats" statistik-zweiter-start not chart_empty statistik-zweiter-start
    read -r gx gy _ _ <<<"$(geometry "$game")"
    read -r sx sy sw sh <<<"$(geometry "$stats")"
    right=$((sx + sw > gx + spielbreite ? sx + sw : gx + spielbreite))
    import -window root -crop "$((right - gx + 12))x$((sy + sh - gy + 40))+$((gx - 6))+$((gy - 30))" \
        +repage "$artefacts/beide-fenster.png"
fi
xdotool windowactivate --sync "$game" 2>/dev/null || xdotool windowfocus --sync "$game"
keys alt+F4
check "the second run ends" ends "$game_pid"

# --- The keyboard alone: a game, the statistics opened, cleared and hidden, a new game --------
rm -f "$workdir/Morvantis_.dat"
start_game || { echo "FAIL: the game window did not open a third time" >&2; exit 1; }
typed 2
typed 5
keys Return
check "a game by keys alone" soon total_is 1
keys Tab Tab Tab space # from Enter past the outcome field and neu to Statistik
if stats=$(wait_window '^Statistik$') && soon active "$stats" && wait_drawn "$stats"; then
    keys Tab space # from the chart to Löschen
    check "Löschen by the Space key" soon file_holds '0\r\n0\r\n0\r\n'
    keys Tab Return # OK
    check "OK by the Enter key hides the statistics window" soon gone "$stats"
    # The game window has the focus again, on Statistik: one step back is neu.
    check "the game window is active again" soon active "$game"
    keys shift+Tab Return
    typed 1
    typed 1
    keys Return
    check "neu by keys puts the focus in field 1 for the next game" soon total_is 1
else
    fail "the statistics window did not open by the Space key"
fi
keys alt+F4
check "the third run ends" ends "$game_pid"

bilanz
