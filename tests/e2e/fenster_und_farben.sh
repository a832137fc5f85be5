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

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"

# The darkest red, green and blue found in a rectangle of a screenshot, as "r,g,b".
darkest() { # darkest NAME X Y WIDTH HEIGHT
    convert "$artefacts/$1.png" -crop "$4x$5+$2+$3" +repage \
        -format "%[fx:int(255*minima.r+0.5)],%[fx:int(255*minima.g+0.5)],%[fx:int(255*minima.b+0.5)]" info:
}

# Whether channel N (1 red, 2 green, 3 blue) of an "r,g,b" colour is below LIMIT.
channel_below() { [ "$(cut -d, -f"$1" <<<"$3")" -lt "$2" ]; } # channel_below N LIMIT COLOUR

statistik_button() { click_on "$game" cmd_Statistik; }

# Whether in each pair of colours the second contrasts with the first by at least 3 : 1, by the
# program's own formula (the focus ring's, built into the helper MORVANTIS_KONTRAST). Colours as
# "r,g,b".
contrast_3() { # contrast_3 COLOUR COLOUR [COLOUR COLOUR...]
    "${MORVANTIS_KONTRAST:?no contrast helper: build the target kontrast}" 3 "$@" >/dev/null
}
# Whether a screenshot shows the focus ring around a control: in the middle of each side, the
# pixels 2 and 3 outside the control are one colour that contrasts by 3 : 1 with the line next
# to the control (1 outside) and with the face beyond (4 outside). The 16 pixels are read at once.
focus_ring() { # focus_ring SHOT NAME
    local x y w h seite px py dx dy k s farben punkte=() paare=()
    read -r x y w h < <(rechteck "$2") || return 1
    for seite in "$((x + w / 2)) $((y - 1)) 0 -1" "$((x + w / 2)) $((y + h)) 0 1" \
        "$((x - 1)) $((y + h / 2)) -1 0" "$((x + w)) $((y + h / 2)) 1 0"; do
        read -r px py dx dy <<<"$seite"
        for k in 0 1 2 3; do
            punkte+=("$((px + k * dx))" "$((py + k * dy))")
        done
    done
    mapfile -t farben < <(pixels "$1" "${punkte[@]}")
    [ "${#farben[@]}" -eq 16 ] || return 1
    # Per side: the line, the ring's two pixels, the face beyond.
    for s in 0 4 8 12; do
        [ "${farben[s + 1]}" = "${farben[s + 2]}" ] || return 1
        paare+=("${farben[s + 1]}" "${farben[s]}" "${farben[s + 1]}" "${farben[s + 3]}")
    done
    contrast_3 "${paare[@]}"
}
# The darkest colour in a control of the layout shrunk by a margin.
darkest_in() { # darkest_in SHOT NAME MARGIN
    local x y w h
    read -r x y w h < <(innen "$2" "$3") || return 1
    darkest "$1" "$x" "$y" "$w" "$h"
}

# --- The rules window --------------------------------------------------------------------------
start_game || { echo "FAIL: the game window did not open" >&2; exit 1; }
keys F1
if regeln=$(wait_window '^Spielregeln$'); then
    check "F1 opens the rules window, active" soon active "$regeln"
    wait_drawn "$regeln"
    shot "$regeln" regeln
    keys Escape
    check "Escape closes it" soon gone "$regeln"
    check "the game window is active again" soon active "$game"
    typed 3
    check "a green field shows the focus ring" \
        shot_until "$game" fokus-feld focus_ring fokus-feld 'txt_Zahl_Spieler(2)'
    typed 4
    keys Return
    check "the game goes on by keys" soon total_is 1
    check "Enter shows the focus ring" shot_until "$game" fokus-enter focus_ring fokus-enter cmd_Enter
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

    # Shown behind the active game window: Statistik puts it in front and activates it. The
    # click goes to the window's own face, in its top left corner outside every control.
    click "$game" 5 5
    check "a click on the game window activates it" soon active "$game"
    statistik_button
    check "Statistik activates a shown statistics window" soon active "$stats"
    wait_drawn "$stats"

    # F1 from the statistics window; the close box closes the rules window, F1 opens it again.
    keys F1
    regeln=$(wait_window '^Spielregeln$')
    check "F1 in the statistics window opens the rules" soon active "$regeln"
    keys alt+F4
    check "the close box closes the rules window" \
        soon gone "$regeln"
    check "the statistics window stays" viewable "$stats"
    check "and is active again" soon active "$stats"
    check "the chart shows the focus ring" shot_until "$stats" statistik focus_ring statistik Bild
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
check "a green field shows the focus ring on the dark desktop" \
    shot_until "$game" fokus-feld-dunkel focus_ring fokus-feld-dunkel 'txt_Zahl_Spieler(2)'
typed 4
keys Return
check "a game on the dark desktop, the second in the folder" soon total_is 2
check "Enter shows the focus ring on the dark desktop" \
    shot_until "$game" fokus-enter-dunkel focus_ring fokus-enter-dunkel cmd_Enter
# The points are shown once the game is played: dark text in the green label.
points_shown() { channel_below 2 60 "$(darkest_in spiel-dunkel lbl_Gewinn_Spieler 1)"; }
check "dark points on green" shot_until "$game" spiel-dunkel points_shown
# The task keeps the desktop's own colours (probed right of its text): dark, so the dark theme
# is in effect.
check "the desktop's face is dark" channel_below 1 100 "$(pixel_in spiel-dunkel lbl_1 -7 4)"
check "the question stands on a light face" pixel_in_is spiel-dunkel lbl_2 -17 2 240,240,240
check "dark digits on green" \
    channel_below 2 60 "$(darkest_in spiel-dunkel 'txt_Zahl_Spieler(1)' 4)"
check "dark digits on red" \
    channel_below 1 60 "$(darkest_in spiel-dunkel 'txt_Zahl_Computer(1)' 4)"
keys F1
if regeln=$(wait_window '^Spielregeln$') && soon active "$regeln" && wait_drawn "$regeln"; then
    shot "$regeln" regeln-dunkel
    keys Escape
    soon gone "$regeln"
fi
soon active "$game"
statistik_button
if stats=$(wait_window '^Statistik$'); then
    # The counts are probed right of their digits.
    counts_on_light() {
        for zeile in 0 1 2; do
            pixel_in_is statistik-dunkel "lbl_Anzahl($zeile)" -17 2 240,240,240 || return 1
        done
    }
    check "the counts stand on a light face" \
        shot_until "$stats" statistik-dunkel counts_on_light
    check "the chart shows the focus ring on the dark face" \
        shot_until "$stats" statistik-dunkel focus_ring statistik-dunkel Bild
fi
xdotool windowactivate --sync "$game" 2>/dev/null
keys alt+F4
check "the dark run ends" ends "$game_pid"

bilanz
