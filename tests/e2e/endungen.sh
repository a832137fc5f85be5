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
# The lock holder is a copy that stops itself (SIGSTOP) at the sync of its first save; every
# stopped copy is continued and killed on every way out of the script.
#
# usage: endungen.sh PROGRAM ARTEFACT_DIR ANHALTEN_BEIM_SYNC_LIBRARY
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")
anhalten=$(realpath "$3")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"

angehalten=()
aufraeumen() {
    local pid
    for pid in "${angehalten[@]}"; do
        kill -CONT "$pid" 2>/dev/null
        kill -KILL "$pid" 2>/dev/null
    done
    cleanup
}
trap aufraeumen EXIT

x11_starten
xvfb=${pids[-2]}

is_stopped() { [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = T ]; }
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
    pids+=("$pid")
    window=$(window_of "$pid" '^Morvantis$') || return 1
    activate "$window"
    wait_drawn "$window"
    typed 3
    typed 4
    for _ in $(seq "$partien"); do
        xdotool key Return
    done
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

# One row of the endings table, in two steps. ENDING is a signal's name or X (the X server
# killed), LETS_GO says whether the lock holder goes on right after the ending. The first step
# sets the row up: a lock holder stopped in its save, and a copy that has played three games
# which now wait for the lock. The second ends the copy and checks what became of its games.
# The rows of the three signals share one display and wait side by side; a killed X server takes
# its display with it, so those rows come one at a time.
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
    angehalten+=("$halter")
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

zeilen=()
for signal in TERM HUP INT; do
    zeilen+=("$signal ja" "$signal nein")
done
for zeile in "${zeilen[@]}"; do
    # shellcheck disable=SC2086 # a row is two words
    row_set_up $zeile
done
for schritt in row_waits row_end row_check; do
    for zeile in "${zeilen[@]}"; do
        # shellcheck disable=SC2086
        "$schritt" $zeile
    done
done
for laesst_los in ja nein; do
    for schritt in row_set_up row_waits row_end row_check; do
        "$schritt" X "$laesst_los"
    done
    # The next row needs a display again.
    x11_starten
    xvfb=${pids[-2]}
done

# --- The late clearing ------------------------------------------------------------------------
# Copy B plays four games; copy A stops holding the lock in its first save; "Löschen" in B waits
# for the lock; A goes on and plays two more games. B's clearing removes the four games B saw,
# whenever it is written: A's three games stay.
ordner=$workdir/loeschen
mkdir -p "$ordner"
read -r pid_b window_b <<<"$(start_and_play "$ordner" "$artefacts/kopie_b.log" 4)"
if [ -n "$pid_b" ] && soon total_in "$ordner" 4 && halter=$(lock_holder "$ordner"); then
    angehalten+=("$halter")
    activate "$window_b"
    click_on "$window_b" cmd_Statistik
    if statistik_b=$(window_of "$pid_b" '^Statistik$'); then
        activate "$statistik_b"
        click_on "$statistik_b" cmd_Loeschen
        check "the clearing waits for the lock" \
            soon grep -q "noch nicht gespeichert" "$artefacts/kopie_b.log"
        check "and the file holds B's four games" total_in "$ordner" 4
        kill -CONT "$halter"
        window_a=$(window_of "$halter" '^Morvantis$')
        activate "$window_a"
        xdotool key Return Return
        check "A's three games stay, B's four are cleared" soon total_in "$ordner" 3
    else
        fail "B's statistics window did not open"
    fi
else
    fail "the late clearing could not be set up"
fi

bilanz
