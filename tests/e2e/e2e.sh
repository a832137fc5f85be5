#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test on a real X display: the built program is started as a user starts it, in a
# fresh working directory, under Xvfb with a light window manager. It is driven only by real key
# and mouse events from outside (xdotool) and observed only from outside: screenshots, the
# clipboard, the counters file and the window list.
#
# usage: e2e.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"
x11_starten

# What a text field holds: the field is clicked, its text selected and copied. A field that
# holds nothing copies nothing, so the clipboard then still holds the marker put there first.
field_text() { # field_text WINDOW X Y
    # xclip stays behind as the clipboard's owner: it must not hold on to our output.
    printf '<leer>' | xclip -selection clipboard -i >/dev/null 2>&1
    click "$1" "$2" "$3"
    keys ctrl+a ctrl+c
    xclip -selection clipboard -o 2>/dev/null
}

total() { tr -d '\r' <"$workdir/Morvantis_.dat" | awk '{s+=$1} END{print s}'; }

# Field centres in window pixels (twips / 15).
spieler_x=(0 48 128 208)
computer_x=(0 368 448 528)
zahl_y=77

# --- First start -------------------------------------------------------------------------------
start_game || { echo "FAIL: the game window did not open" >&2; exit 1; }
check "the counters file is created with three zeros" \
    cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')
read -r _ _ w h <<<"$(geometry "$game")"
check "the client area is 582 x 190" equals "$w x $h" "582 x 190"
shot "$game" game-start
check "player fields are green" equals "$(pixel game-start 20 100)" "0,255,0"
check "computer fields are red" equals "$(pixel game-start 340 100)" "255,0,0"
check "the window is light grey" equals "$(pixel game-start 5 5)" "192,192,192"
check "the point labels are green and red" \
    equals "$(pixel game-start 200 125) $(pixel game-start 520 125)" "0,255,0 255,0,0"

# The focus is in field 1: typing 3 and 4 fills field 3 and Enter plays a game.
typed 3
typed 4
keys Return
check "one game is counted and written" equals "$(total)" 1
sum=0
for k in 1 2 3; do
    value=$(field_text "$game" "${computer_x[$k]}" "$zahl_y")
    sum=$((sum + value))
done
check "the computer's numbers add up to 10" equals "$sum" 10
check "field 3 shows 3" equals "$(field_text "$game" "${spieler_x[3]}" "$zahl_y")" 3
shot "$game" game-played

# "neu" clears the board; a pair above 10 empties fields 1 and 2.
click "$game" 128 154
check "neu empties the computer's fields" \
    equals "$(field_text "$game" "${computer_x[1]}" "$zahl_y")" "<leer>"
click "$game" "${spieler_x[1]}" "$zahl_y"
typed 7
typed 5
check "a pair above 10 empties field 1" \
    equals "$(field_text "$game" "${spieler_x[1]}" "$zahl_y")" "<leer>"
check "and field 2" equals "$(field_text "$game" "${spieler_x[2]}" "$zahl_y")" "<leer>"
check "no game is counted for it" equals "$(total)" 1

# --- The statistics window ---------------------------------------------------------------------
click "$game" 288 176
if stats=$(wait_window '^Statistik$'); then
    read -r gx gy _ _ <<<"$(geometry "$game")"
    read -r sx sy sw sh <<<"$(geometry "$stats")"
    check "the statistics window opens 2000 and 3000 twips off the game window" \
        equals "$((sx - gx)) $((sy - gy))" "133 200"
    check "its client area is 382 x 148" equals "$sw x $sh" "382 x 148"
    settle
    shot "$stats" statistik
    # One game in all: the bar of its outcome fills the chart from y = 0 to y = 1. The bars'
    # middles lie at x = 273, 304 and 335; y = 70 is about half way up, clear of the scale.
    bars="$(pixel statistik 273 70) $(pixel statistik 304 70) $(pixel statistik 335 70)"
    check "one full bar in red, blue or black" \
        bash -c '[[ "$1" =~ ^(255,0,0\ 128,255,255\ 128,255,255|128,255,255\ 0,0,255\ 128,255,255|128,255,255\ 128,255,255\ 0,0,0)$ ]]' _ "$bars"

    # OK hides it; Statistik shows it again where it was.
    click "$stats" 184 112
    check "OK hides the statistics window" \
        bash -c '! xwininfo -id "$1" | grep -q IsViewable' _ "$stats"
    click "$game" 288 176
    stats2=$(wait_window '^Statistik$')
    read -r sx2 sy2 _ _ <<<"$(geometry "$stats2")"
    check "it comes back in place" equals "$sx2 $sy2" "$sx $sy"

    # Löschen clears the counters, the file and the chart.
    click "$stats2" 68 112
    check "Löschen writes three zeros" cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')
    shot "$stats2" statistik-geloescht
    check "the chart is empty" equals "$(pixel statistik-geloescht 273 70)" "128,255,255"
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
check "the second run counts on from the file" equals "$(total)" 8

# Both windows with their frames after that game, as the README shows them.
click "$game" 288 176
if stats=$(wait_window '^Statistik$'); then
    settle
    read -r gx gy _ _ <<<"$(geometry "$game")"
    read -r sx sy sw sh <<<"$(geometry "$stats")"
    right=$((sx + sw > gx + 582 ? sx + sw : gx + 582))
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
check "a game by keys alone" equals "$(total)" 1
keys Tab Tab Tab space # from Enter past the outcome field and neu to Statistik
if stats=$(wait_window '^Statistik$'); then
    keys Tab space # from the chart to Löschen
    check "Löschen by the Space key" cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')
    keys Tab Return # OK
    check "OK by the Enter key hides the statistics window" \
        bash -c '! xwininfo -id "$1" | grep -q IsViewable' _ "$stats"
    # The game window has the focus again, on Statistik: one step back is neu.
    keys shift+Tab Return
    typed 1
    typed 1
    keys Return
    check "neu by keys puts the focus in field 1 for the next game" equals "$(total)" 1
else
    fail "the statistics window did not open by the Space key"
fi
keys alt+F4
check "the third run ends" ends "$game_pid"

bilanz
