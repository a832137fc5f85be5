#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The rules window and bringing windows back, by real keys and clicks on a real X display with a
# window manager, and both windows on a dark desktop (Qt's gtk3 platform theme with GTK's dark
# Adwaita). Screenshots of all three windows, light and dark, are left in ARTEFACT_DIR.
#
# usage: fenster_und_farben.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"
x11_starten

# Qt destroys a window's X window when it is closed.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { ! viewable "$1"; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Whether the window becomes (or stays) so within two seconds.
soon() { # soon COMMAND...
    for _ in $(seq 20); do "$@" && return 0; sleep 0.1; done
    return 1
}
# The darkest red, green and blue found in a rectangle of a screenshot, as "r,g,b".
darkest() { # darkest NAME X Y WIDTH HEIGHT
    convert "$artefacts/$1.png" -crop "$4x$5+$2+$3" +repage \
        -format "%[fx:int(255*minima.r+0.5)],%[fx:int(255*minima.g+0.5)],%[fx:int(255*minima.b+0.5)]" info:
}

# Whether channel N (1 red, 2 green, 3 blue) of an "r,g,b" colour is below LIMIT.
channel_below() { [ "$(cut -d, -f"$1" <<<"$3")" -lt "$2" ]; } # channel_below N LIMIT COLOUR

statistik_button() { click "$game" 288 176; }

# --- The rules window --------------------------------------------------------------------------
start_game || { echo "FAIL: the game window did not open" >&2; exit 1; }
keys F1
if regeln=$(wait_window '^Spielregeln$'); then
    check "F1 opens the rules window, active" soon active "$regeln"
    settle
    shot "$regeln" regeln
    keys Escape
    check "Escape closes it" soon gone "$regeln"
    check "the game window is active again" soon active "$game"
    typed 3
    typed 4
    keys Return
    check "the game goes on by keys" equals "$(tr -d '\r' <"$workdir/Morvantis_.dat" | awk '{s+=$1} END{print s}')" 1
else
    fail "F1 did not open the rules window"
fi

# --- The statistics window comes back --------------------------------------------------------
statistik_button
if stats=$(wait_window '^Statistik$'); then
    check "Statistik shows the statistics window, active" soon active "$stats"
    # The window manager offers to minimise it although the program asks for no such box.
    xdotool windowminimize --sync "$stats"
    check "minimised, it is not seen" gone "$stats"
    statistik_button
    check "Statistik brings a minimised window back" soon viewable "$stats"
    check "and activates it" soon active "$stats"

    # Shown behind the active game window: Statistik puts it in front and activates it.
    click "$game" 5 5
    check "a click on the game window activates it" soon active "$game"
    statistik_button
    check "Statistik activates a shown statistics window" soon active "$stats"

    # F1 from the statistics window; the close box closes the rules window, F1 opens it again.
    keys F1
    regeln=$(wait_window '^Spielregeln$')
    check "F1 in the statistics window opens the rules" soon active "$regeln"
    keys alt+F4
    check "the close box closes the rules window" \
        soon gone "$regeln"
    check "the statistics window stays" viewable "$stats"
    settle
    shot "$stats" statistik
else
    fail "the statistics window did not open"
fi
shot "$game" spiel
xdotool windowactivate --sync "$game" 2>/dev/null
keys alt+F4
check "closing the game window ends the program" ends "$game_pid"

# --- A dark desktop ----------------------------------------------------------------------------
start_game QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ||
    { echo "FAIL: the game window did not open on a dark desktop" >&2; exit 1; }
typed 3
typed 4
keys Return
settle
shot "$game" spiel-dunkel
# The task keeps the desktop's own colours: dark, so the dark theme is in effect.
check "the desktop's face is dark" channel_below 1 100 "$(pixel spiel-dunkel 250 20)"
check "the question stands on a light face" equals "$(pixel spiel-dunkel 560 10)" "240,240,240"
check "dark digits on green" channel_below 2 60 "$(darkest spiel-dunkel 20 52 56 52)"
check "dark digits on red" channel_below 1 60 "$(darkest spiel-dunkel 340 52 56 52)"
check "dark points on green" channel_below 2 60 "$(darkest spiel-dunkel 17 121 100 15)"
keys F1
if regeln=$(wait_window '^Spielregeln$'); then
    settle
    shot "$regeln" regeln-dunkel
    keys Escape
fi
statistik_button
if stats=$(wait_window '^Statistik$'); then
    settle
    shot "$stats" statistik-dunkel
    for zeile in 0 1 2; do
        check "count $zeile stands on a light face" \
            equals "$(pixel statistik-dunkel 200 $((26 + zeile * 24)))" "240,240,240"
    done
fi
xdotool windowactivate --sync "$game" 2>/dev/null
keys alt+F4
check "the dark run ends" ends "$game_pid"

bilanz
