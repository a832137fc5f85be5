#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Several copies of the real program in one folder on a real X display, driven by real keys and
# clicks from outside (xdotool): games played by turns in each copy all reach the counters file;
# a clearing in one copy shows in another copy's open statistics window, as does another copy's
# game; a copy killed while it holds the lock in the middle of a save blocks no other; the
# statistics window shows its note while games cannot be saved, and only then, and a game saved
# later needs no other game; a copy closed while another holds the file saves its game once the
# other goes on, or says on standard error which games it could not save (two pairs of copies in
# folders of their own, on a display of their own, whose waits pass beside the other parts).
#
# usage: mehrere_kopien.sh PROGRAM ARTEFACT_DIR ANHALTEN_BEIM_SYNC_LIBRARY
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"
anhalten=$(realpath "$3")

datei=$workdir/Morvantis_.dat

# Every copy started is noted (they are started in subshells), and so is the second display. The
# quitting scenes' folders are kept out of the shared folder, which the copies watch.
daneben=$(mktemp -d)
abschied=''
aufraeumen() {
    [ -z "$abschied" ] || kill -KILL "$abschied" 2>/dev/null
    notiertes_beenden
    cleanup
    rm -rf "$daneben"
}
trap aufraeumen EXIT

# Starts one more copy, in the shared folder unless told otherwise, with the given environment,
# and prints "PID WINDOW".
start_copy() { # [LOG=FILE] [ORDNER=FOLDER] start_copy [ENV=VALUE...]
    (cd "${ORDNER:-$workdir}" && exec env "$@" "$program") >>"${LOG:-$artefacts/program.log}" 2>&1 &
    local pid=$!
    kopie_notieren "$pid"
    echo "$pid $(window_of "$pid" '^Morvantis$')"
}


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
# Whether the process has ended, or ends, within ten seconds of MOMENT (a value of SECONDS): for a
# copy whose check comes after other steps.
ends_since() { # ends_since PID MOMENT
    until ended "$1"; do
        [ "$SECONDS" -le $(($2 + 10)) ] || return 1
        ruhen 0.1
    done
}
# Whether the counters file in FOLDER holds N games.
total_in() { equals "$(tr -d '\r' <"$1/Morvantis_.dat" | awk '{s+=$1} END{print s}')" "$2"; } # total_in FOLDER N

# Whether some process holds a kernel lock on the shared folder's lock file: in the runtime folder
# where there is one (named after the folder's device and inode, so that no other folder's lock
# counts), else beside the counters file.
lock_held() {
    local sperre knoten geraet ordnerknoten
    read -r geraet ordnerknoten < <(stat -c '%d %i' "$workdir")
    for sperre in "${XDG_RUNTIME_DIR:-/nonexistent}/morvantis-$(printf '%x-%x' "$geraet" "$ordnerknoten").lock" \
        "$datei.lock"; do
        knoten=$(stat -c %i "$sperre" 2>/dev/null) || continue
        grep -q ":$knoten " /proc/locks && return 0
    done
    return 1
}
# Starts one more copy and plays a game in it by keys: 3, 4 (the third number follows), Return.
# Prints "PID WINDOW", or nothing if the copy did not open its window.
start_and_play() { # [LOG=FILE] [ORDNER=FOLDER] start_and_play [ENV=VALUE...]
    local pid window
    read -r pid window <<<"$(start_copy "$@")"
    [ -n "$window" ] || return 1
    activate "$window"
    wait_drawn "$window"
    xdotool key --delay 80 3 4 Return
    echo "$pid $window"
}
# Starts a copy that stops itself in the middle of its first save (at the sync of the new text),
# holding the lock, and plays a game in it; prints its PID once it is stopped there.
stopped_in_save() { # [ORDNER=FOLDER] stopped_in_save
    local pid window
    read -r pid window <<<"$(start_and_play LD_PRELOAD="$anhalten" ASAN_OPTIONS=verify_asan_link_order=0)"
    [ -n "$pid" ] && soon is_stopped "$pid" || return 1
    echo "$pid"
}
# Starts a copy with a log of its own and plays one game in it that cannot be saved now; prints
# "PID WINDOW".
play_unsaved() { # [ORDNER=FOLDER] play_unsaved LOG
    : >"$1"
    LOG=$1 start_and_play
}
# Once the copy says that it could not save its game, closes its window by the window manager
# (Alt+F4), as a player ends the game; succeeds once the window is gone.
quit_when_told() { # quit_when_told LOG WINDOW
    soon grep -q "Partien gezählt, noch nicht gespeichert" "$1" || return 1
    activate "$2"
    xdotool key alt+F4
    soon gone "$2"
}

# --- Quitting while another copy holds the file ---------------------------------------------------
# Two scenes, each in a folder of its own with a counters file of its own, on a display of their
# own in a subshell of their own, beside all the other parts, so that the program's waits of a
# few seconds (before it says that a game could not be saved yet, and its last try when it ends)
# pass beside them; their report comes at the end.
# - copy 5 stops in its save holding the lock; copy 6 plays a game that waits for it, and is
#   closed. While copy 6 goes on trying, copy 5 goes on: both games reach the file.
# - copy 7 stops in its save and stays stopped; copy 8 plays and is closed: after a few seconds
#   of trying it ends and says on standard error which game was not saved and why.
# Copy 8 is closed first, so that copy 5 surely goes on within copy 6's last try. Ends with the
# tally in TALLY_FILE.
quitting_scenes() { # quitting_scenes TALLY_FILE
    local ordner56=$daneben/ordner56 ordner78=$daneben/ordner78 stand56='1\r\n1\r\n1\r\n'
    local stand78='2\r\n1\r\n2\r\n' pid5='' pid6='' pid7='' pid8='' window6 window8 geschlossen8 pid
    artefacts=$artefacts/abschied x11_starten
    anzeige_notieren
    mkdir "$ordner56" "$ordner78"
    printf '%b' "$stand56" >"$ordner56/Morvantis_.dat"
    printf '%b' "$stand78" >"$ordner78/Morvantis_.dat"
    if pid7=$(ORDNER=$ordner78 stopped_in_save); then
        read -r pid8 window8 <<<"$(ORDNER=$ordner78 play_unsaved "$artefacts/kopie8.log")"
        [ -n "$pid8" ] || fail "copy 8 did not start"
    else
        fail "copy 7 did not stop in its save"
    fi
    if pid5=$(ORDNER=$ordner56 stopped_in_save); then
        read -r pid6 window6 <<<"$(ORDNER=$ordner56 play_unsaved "$artefacts/kopie6.log")"
        [ -n "$pid6" ] || fail "copy 6 did not start"
    else
        fail "copy 5 did not stop in its save"
    fi

    if [ -n "$pid8" ] && ! quit_when_told "$artefacts/kopie8.log" "$window8"; then
        fail "copy 8 could not be closed"
        pid8=''
    fi
    geschlossen8=$SECONDS
    if [ -n "$pid6" ] && quit_when_told "$artefacts/kopie6.log" "$window6"; then
        check "copy 6's game waits while copy 5 holds the file" total_in "$ordner56" 3
        kill -CONT "$pid5"
        check "copy 6 ends" ends "$pid6"
        check "both games are in the file" soon total_in "$ordner56" 5
        check "copy 6 says nothing of lost games" \
            not grep -qE "^Morvantis: [0-9]+ Partien? nicht gespeichert" "$artefacts/kopie6.log"
    elif [ -n "$pid6" ]; then
        fail "copy 6 could not be closed"
    fi
    if [ -n "$pid8" ]; then
        check "copy 8 ends within seconds" ends_since "$pid8" "$geschlossen8"
        check "and says that one game was not saved, and why" \
            grep -q "^Morvantis: 1 Partie nicht gespeichert, Morvantis_.dat ist belegt.$" \
            "$artefacts/kopie8.log"
        check "the file holds what it held" \
            cmp -s "$ordner78/Morvantis_.dat" <(printf '%b' "$stand78")
    fi
    # The copies end before their display does, so that none reports a lost X connection.
    [ -z "$pid7" ] || kill -KILL "$pid7"
    [ -z "$pid5" ] || kill -CONT "$pid5"
    [ -z "$pid5" ] || kill "$pid5"
    for pid in "$pid5" "$pid7"; do [ -z "$pid" ] || ends "$pid"; done
    kill "${pids[-1]}" "${pids[-2]}"
    teilbilanz_ablegen "$1"
}
quitting_scenes "$daneben/abschied.tally" >"$daneben/abschied.out" 2>&1 &
abschied=$!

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
    xdotool key --delay 80 3 4
done

# The games by turns: for each, one xdotool brings the copy's window to the front (waiting until
# the window manager made it the active one), moves the pointer onto Enter and presses and lets
# go the button there. One process a game instead of two, and none of the tenth of a second
# `click` waits after each. Where the window manager's answer cannot be read while xdotool waits
# for it, xdotool gives up before the click: then `activate`, which falls back to focusing the
# window itself, and the click follow. What xdotool says goes to a log of its own; the file's
# count says whether every game was played.
runden=8
read -r enter_x enter_y < <(mitte cmd_Enter)
klick=(mousemove --window WINDOW "$enter_x" "$enter_y" mousedown 1 mouseup 1)
for ((r = 1; r <= runden; r++)); do
    for window in "${copies[@]}"; do
        xdotool windowactivate --sync "$window" "${klick[@]/WINDOW/$window}" 2>>"$artefacts/xdotool.log" ||
            { activate "$window" && xdotool "${klick[@]/WINDOW/$window}"; }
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
if pid4=$(stopped_in_save); then
    check "copy 4 stopped in the middle of its save, holding the lock" lock_held
    kill -KILL "$pid4"
    check "copy 4 is gone" ends "$pid4"
    check "its lock file stays behind, but no lock" not lock_held
    check "its game is not in the file" total_is 1
    play "${copies[0]}"
    check "copy 1's next game is saved at once" wait_total 2
    activate "${stats[0]}"
    shot "${stats[0]}" kopie1-nach-kill
    check "and copy 1 shows no note" strip_empty kopie1-nach-kill
else
    fail "copy 4 did not stop in its save"
fi

# --- The note while games cannot be saved ------------------------------------------------------
chmod 0444 "$datei"
play "${copies[0]}"
check "a read-only file: the note shows below the buttons" \
    stats_shot_until "${stats[0]}" kopie1-schreibgeschuetzt not strip_empty kopie1-schreibgeschuetzt
check "and the file is kept" total_is 2
chmod 0644 "$datei"
check "once the file may be written, the game is saved with no other game" wait_total 3
check "and the note is gone" \
    stats_shot_until "${stats[0]}" kopie1-wieder-gespeichert strip_empty kopie1-wieder-gespeichert

# --- Quitting while another copy holds the file (its report) -----------------------------------
wait "$abschied"
cat "$daneben/abschied.out"
teilbilanz_uebernehmen "$daneben/abschied.tally" "the quitting scenes"

# The copies end before the display does, so that none reports a lost X connection.
for pid in "${game_pids[@]}"; do kill "$pid" 2>/dev/null; done
for pid in "${game_pids[@]}"; do ends "$pid"; done

bilanz
