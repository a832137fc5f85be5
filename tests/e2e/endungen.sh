#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every way the real program ends saves its games or says which it could not, on a real X display
# with real keys: SIGTERM, SIGHUP, SIGINT (a logout, a closed terminal, Ctrl+C) and the X server
# killed, each while another copy holds the counters file's lock in the middle of its save. A
# holder that lets go a moment later: all games are saved. One that does not: the count of lost
# games and the reason on standard error. Then the late clearing: "Löschen" in one copy while
# another holds the lock, and three games of that other copy after it goes on: all three stay.
#
# The rows run side by side, so that the program's own waits of a few seconds (before it reports
# games it could not save yet, and at its last try when it ends) are paid once: each lane of rows
# on a display of its own, in a subshell of its own, its report shown when it is done. A row
# that kills its X server has a lane to itself.
#
# The lock holder is a copy that stops itself (SIGSTOP) at the sync of its first save; every
# copy a lane starts is noted, so that every way out of the script continues and kills it.
#
# usage: endungen.sh PROGRAM ARTEFACT_DIR ANHALTEN_BEIM_SYNC_LIBRARY
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")
anhalten=$(realpath "$3")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"

# The lanes run in subshells: each copy they start and each display of their own is noted.
laeufe=()
aufraeumen() {
    local pid
    # First the lanes, so that none starts anything more.
    for pid in "${laeufe[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    notiertes_beenden
    cleanup
}
trap aufraeumen EXIT

# The games in the counters file of a folder (0 where there is no file yet).
games_in() { # games_in FOLDER
    [ -e "$1/Morvantis_.dat" ] || { echo 0; return; }
    tr -d '\r' <"$1/Morvantis_.dat" | awk '{s+=$1} END{print s+0}'
}
total_in() { equals "$(games_in "$1")" "$2"; } # total_in FOLDER N
# Whether the file holds the copy's three games: with the holder's game, if the holder got to
# play it, four (a holder whose display went away never handles its Return).
holds_the_three() { # holds_the_three FOLDER
    local n
    n=$(games_in "$1")
    if [ "$n" -lt 3 ] || [ "$n" -gt 4 ]; then
        echo "  expected 3 or 4 games, got $n" >&2
        return 1
    fi
}

# Starts a copy in FOLDER with its own LOG and the given environment, enters 3 and 4 (the third
# number follows) and plays GAMES games by Return; prints "PID WINDOW".
start_and_play() { # start_and_play FOLDER LOG GAMES [ENV=VALUE...]
    local ordner=$1 log=$2 partien=$3 pid window
    shift 3
    (cd "$ordner" && exec env "$@" "$program") >>"$log" 2>&1 &
    pid=$!
    kopie_notieren "$pid"
    window=$(window_of "$pid" '^Morvantis$') || return 1
    activate "$window"
    wait_drawn "$window"
    # One xdotool for all the keys: each one started costs more than the keys it sends.
    # shellcheck disable=SC2046 # one Return a game
    xdotool key --delay 80 3 4 $(printf 'Return %.0s' $(seq "$partien"))
    echo "$pid $window"
}
# A copy in FOLDER that stops in the middle of its first save, holding the lock; prints its PID
# once it is stopped there.
lock_holder() { # lock_holder FOLDER
    local pid window
    read -r pid window <<<"$(start_and_play "$1" "$artefacts/halter.log" 1 \
        LD_PRELOAD="$anhalten" ASAN_OPTIONS=verify_asan_link_order=0)"
    [ -n "$pid" ] && soon is_stopped "$pid" || return 1
    echo "$pid"
}

zeile_verloren='^Morvantis: 3 Partien nicht gespeichert, Morvantis_.dat ist belegt\.$'

# One row of the endings table, in four steps. ENDING is a signal's name or X (the X server
# killed), LETS_GO says whether the lock holder goes on right after the ending. The first step
# sets the row up: a lock holder stopped in its save, and a copy that has played three games
# which now wait for the lock. The others wait until the copy says so, end it, and check what
# became of its games.
declare -A halter_von pid_von
row_name() { echo "$1-$([ "$2" = ja ] && echo loslassen || echo halten)"; } # row_name ENDING LETS_GO

row_set_up() { # row_set_up ENDING LETS_GO
    local name ordner log halter pid window
    name=$(row_name "$1" "$2")
    ordner=$workdir/$name
    log=$artefacts/$name.log
    mkdir -p "$ordner"
    : >"$log"
    if ! halter=$(lock_holder "$ordner"); then
        fail "$name: the lock holder did not stop in its save"
        return
    fi
    read -r pid window <<<"$(start_and_play "$ordner" "$log" 3)"
    if [ -z "$pid" ]; then
        fail "$name: the copy did not start"
        return
    fi
    halter_von[$name]=$halter
    pid_von[$name]=$pid
}

# Its three games wait for the lock (the holder stopped in its first save, the making of the
# file); after a few seconds the copy says so.
row_waits() { # row_waits ENDING LETS_GO
    local name
    name=$(row_name "$1" "$2")
    [ -n "${pid_von[$name]:-}" ] || return
    check "$name: three games wait for the lock" \
        soon grep -q "noch nicht gespeichert" "$artefacts/$name.log"
}

row_end() { # row_end ENDING LETS_GO
    local name
    name=$(row_name "$1" "$2")
    [ -n "${pid_von[$name]:-}" ] || return
    if [ "$1" = X ]; then
        kill -KILL "$xvfb"
    else
        kill -s "$1" "${pid_von[$name]}"
    fi
    [ "$2" = ja ] && kill -CONT "${halter_von[$name]}"
    if [ "$1" = X ]; then
        # A killed X server leaves its lock file and socket behind: they would keep the display's
        # number from every later test.
        wait "$xvfb" 2>/dev/null
        rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
    fi
}

row_check() { # row_check ENDING LETS_GO
    local name ordner log pid halter
    name=$(row_name "$1" "$2")
    pid=${pid_von[$name]:-}
    [ -n "$pid" ] || return
    ordner=$workdir/$name
    log=$artefacts/$name.log
    halter=${halter_von[$name]}
    if [ "$2" = ja ]; then
        check "$name: the copy ends" ends "$pid"
        check "$name: its three games are in the file" soon holds_the_three "$ordner"
        check "$name: nothing said of lost games" \
            not grep -qE "^Morvantis: [0-9]+ Partien? nicht gespeichert" "$log"
    else
        check "$name: the copy ends within seconds" ends "$pid"
        check "$name: it says which games were not saved, and why" grep -q "$zeile_verloren" "$log"
        check "$name: the file holds what it held" total_in "$ordner" 0
    fi
    kill -CONT "$halter" 2>/dev/null
    kill -KILL "$halter" 2>/dev/null
}

# --- The late clearing ------------------------------------------------------------------------
# Copy B plays four games; copy A stops holding the lock in its first save; "Löschen" in B waits
# for the lock; A goes on and plays two more games. B's clearing removes the four games B saw,
# whenever it is written: A's three games stay. The same four steps as a row.
clearing_set_up() {
    local ordner=$workdir/loeschen statistik_b
    mkdir -p "$ordner"
    read -r pid_b window_b <<<"$(start_and_play "$ordner" "$artefacts/kopie_b.log" 4)"
    if ! { [ -n "$pid_b" ] && soon total_in "$ordner" 4 && halter_a=$(lock_holder "$ordner"); }; then
        fail "the late clearing could not be set up"
        return
    fi
    activate "$window_b"
    click_on "$window_b" cmd_Statistik
    if ! statistik_b=$(window_of "$pid_b" '^Statistik$'); then
        fail "B's statistics window did not open"
        halter_a=
        return
    fi
    activate "$statistik_b"
    click_on "$statistik_b" cmd_Loeschen
}
clearing_waits() {
    [ -n "${halter_a:-}" ] || return
    check "the clearing waits for the lock" \
        soon grep -q "noch nicht gespeichert" "$artefacts/kopie_b.log"
    check "and the file holds B's four games" total_in "$workdir/loeschen" 4
}
clearing_end() {
    [ -n "${halter_a:-}" ] || return
    local window_a
    kill -CONT "$halter_a"
    window_a=$(window_of "$halter_a" '^Morvantis$')
    activate "$window_a"
    xdotool key Return Return
}
clearing_check() {
    [ -n "${halter_a:-}" ] || return
    check "A's three games stay, B's four are cleared" soon total_in "$workdir/loeschen" 3
}

# --- The lanes ----------------------------------------------------------------------------------
# One step of a row or of the late clearing.
step() { # step STEP ENDING [LETS_GO]
    if [ "$2" = loeschen ]; then
        "clearing_$1"
    else
        "row_$1" "$2" "$3"
    fi
}

# The rows of a lane, one after another on its display: all set up first, then each waited for
# and ended at once, so that the program's waits of one row run beside the next row's; the checks
# last. Ends with the lane's tally in TALLY_FILE. The first lane has the display the script
# started with, the others start their own.
lane() { # lane NUMBER TALLY_FILE ROW[;ROW...] (a row is "ENDING LETS_GO" or "loeschen")
    local zeilen zeile
    IFS=';' read -ra zeilen <<<"$3"
    if [ "$1" -gt 0 ]; then
        artefacts=$artefacts/anzeige-$1 x11_starten
        anzeige_notieren
    fi
    xvfb=${pids[-2]}
    for zeile in "${zeilen[@]}"; do
        # shellcheck disable=SC2086 # a row is two words
        step set_up $zeile
    done
    for zeile in "${zeilen[@]}"; do
        # shellcheck disable=SC2086
        step waits $zeile
        # shellcheck disable=SC2086
        step end $zeile
    done
    for zeile in "${zeilen[@]}"; do
        # shellcheck disable=SC2086
        step check $zeile
    done
    teilbilanz_ablegen "$2"
}

# A killed X server takes its display with it: each such row has a lane of its own. In a lane the
# rows whose copy is left to its last try go first, since theirs is the longest wait. The late
# clearing types into a window after its wait: it goes first in its lane, before any window
# there closes (and the window manager hands the focus on).
lanes=("loeschen;TERM nein;TERM ja" "HUP nein;HUP ja" "INT nein;INT ja" "X nein" "X ja")
for i in "${!lanes[@]}"; do
    lane "$i" "$workdir/lane-$i.tally" "${lanes[$i]}" >"$workdir/lane-$i.out" 2>&1 &
    laeufe+=($!)
done
for i in "${!lanes[@]}"; do
    wait "${laeufe[$i]}"
    cat "$workdir/lane-$i.out"
    teilbilanz_uebernehmen "$workdir/lane-$i.tally" "the lane of ${lanes[$i]}"
done

bilanz
