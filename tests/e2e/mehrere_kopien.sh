#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Several copies of the real program in one folder on a real X display, driven by real keys and
# clicks from outside (xdotool): games played by turns in each copy all reach the counters file;
# a clearing in one copy shows in another copy's open statistics window, as does another copy's
# game; a copy killed while it holds the lock in the middle of a save blocks no other; and the
# statistics window shows its note while games cannot be saved, and only then.
#
# usage: mehrere_kopien.sh PROGRAM ARTEFACT_DIR ANHALTEN_BEIM_SYNC_LIBRARY
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")
anhalten=$(realpath "$3")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"
x11_starten

datei=$workdir/Morvantis_.dat

# The window of the given process with the given caption, once it is mapped (10 s at most).
window_of() { # window_of PID CAPTION
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Starts one more copy in the shared folder, with the given environment, and prints "PID WINDOW".
start_copy() { # start_copy [ENV=VALUE...]
    (cd "$workdir" && exec env "$@" "$program") >>"$artefacts/program.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    echo "$pid $(window_of "$pid" '^Morvantis$')"
}

activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }

# Brings a game window to the front and clicks Enter: with 3, 4, 3 in its fields, each click
# plays one game.
play() { # play WINDOW
    activate "$1"
    click_on "$1" cmd_Enter
}

# Whether the strip below the buttons, where the note stands, holds nothing but the window's
# face.
strip_empty() { # strip_empty SHOT
    local oben breite hoehe
    read -r _ oben _ _ < <(rechteck lbl_Hinweis)
    read -r _ _ breite hoehe < <(rechteck frm_Statistik)
    [ "$(convert "$artefacts/$1.png" -crop "${breite}x$((hoehe - oben))+0+$oben" +repage \
        -format %k info:)" = 1 ]
}
counts_alike() { # counts_alike SHOT SHOT: the three count labels look the same
    local x y w h unten
    read -r x y w h < <(rechteck 'lbl_Anzahl(0)')
    read -r _ unten _ _ < <(rechteck 'lbl_Anzahl(2)')
    h=$((unten + h - y))
    convert "$artefacts/$1.png" -crop "${w}x$h+$x+$y" +repage "$workdir/a.png"
    convert "$artefacts/$2.png" -crop "${w}x$h+$x+$y" +repage "$workdir/b.png"
    [ "$(compare -metric AE "$workdir/a.png" "$workdir/b.png" null: 2>&1)" = 0 ]
}
# stats_shot_until WINDOW NAME COMMAND...: screenshots of a statistics window, brought to the
# front first without a click into it, until COMMAND, which looks at them, succeeds.
stats_shot_until() {
    activate "$1"
    shot_until "$@"
}
wait_total() { soon total_is "$1"; } # wait_total N: until the file holds N games

# --- Three copies, games by turns ---------------------------------------------------------------
copies=()
game_pids=()
for n in 1 2 3; do
    read -r pid window <<<"$(start_copy)"
    [ -n "$window" ] || { echo "FAIL: copy $n did not open its window" >&2; exit 1; }
    game_pids+=("$pid")
    copies+=("$window")
    activate "$window"
    wait_drawn "$window"
    typed 3
    typed 4
done

runden=8
for ((r = 1; r <= runden; r++)); do
    for window in "${copies[@]}"; do
        play "$window"
    done
done
check "3 copies x $runden games: the file holds all $((3 * runden))" wait_total $((3 * runden))

# --- A clearing in one copy shows in the other's statistics window -----------------------------
stats=()
for n in 0 1; do
    activate "${copies[$n]}"
    click_on "${copies[$n]}" cmd_Statistik
    stats+=("$(window_of "${game_pids[$n]}" '^Statistik$')")
done
check "copy 1's chart shows the games" \
    stats_shot_until "${stats[0]}" kopie1-vorher not chart_empty kopie1-vorher

activate "${stats[1]}"
click_on "${stats[1]}" cmd_Loeschen # Löschen in copy 2
check "Löschen in copy 2 clears the file" soon file_holds '0\r\n0\r\n0\r\n'
check "copy 1's chart is empty, with no click or key in copy 1" \
    stats_shot_until "${stats[0]}" kopie1-nach-loeschen chart_empty kopie1-nach-loeschen
check "copy 2's chart is empty" \
    stats_shot_until "${stats[1]}" kopie2-nach-loeschen chart_empty kopie2-nach-loeschen
check "copy 1's counts read as copy 2's zeros" counts_alike kopie1-nach-loeschen kopie2-nach-loeschen

play "${copies[2]}"
check "copy 3's game after the clearing is the only one in the file" wait_total 1
check "and shows in copy 1's chart" \
    stats_shot_until "${stats[0]}" kopie1-nach-partie not chart_empty kopie1-nach-partie

# --- A copy killed while it holds the lock in the middle of a save ------------------------------
# The fourth copy stops itself at the sync of the counters' text in its first save (the second
# fdatasync, after the lock file's) and is killed there: lock held, text unsaved.
read -r pid4 window4 <<<"$(start_copy LD_PRELOAD="$anhalten" ASAN_OPTIONS=verify_asan_link_order=0)"
if [ -n "$window4" ]; then
    activate "$window4"
    wait_drawn "$window4"
    typed 3
    typed 4
    xdotool key Return
    for _ in $(seq 50); do
        [ "$(awk '{print $3}' "/proc/$pid4/stat" 2>/dev/null)" = T ] && break
        sleep 0.1
    done
    check "copy 4 stopped in the middle of its save, holding the lock" \
        equals "$(head -n 1 "$datei.lock" 2>/dev/null)" "$pid4"
    kill -KILL "$pid4"
    check "copy 4 is gone" ends "$pid4"
    check "its lock stays behind" test -e "$datei.lock"
    play "${copies[0]}"
    check "copy 1's next game is saved at once" wait_total 2
    activate "${stats[0]}"
    shot "${stats[0]}" kopie1-nach-kill
    check "and copy 1 shows no note" strip_empty kopie1-nach-kill
else
    fail "copy 4 did not open its window"
fi

# --- The note while games cannot be saved ------------------------------------------------------
chmod 0444 "$datei"
play "${copies[0]}"
check "a read-only file: the note shows below the buttons" \
    stats_shot_until "${stats[0]}" kopie1-schreibgeschuetzt not strip_empty kopie1-schreibgeschuetzt
check "and the file is kept" wait_total 2
chmod 0644 "$datei"
play "${copies[0]}"
check "once the file may be written, the next game saves both" wait_total 4
check "and the note is gone" \
    stats_shot_until "${stats[0]}" kopie1-wieder-gespeichert strip_empty kopie1-wieder-gespeichert

# The copies end before the display does, so that none reports a lost X connection.
for pid in "${game_pids[@]}"; do kill "$pid" 2>/dev/null; done
for pid in "${game_pids[@]}"; do ends "$pid"; done

bilanz
