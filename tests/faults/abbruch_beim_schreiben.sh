#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the endless game (dauerspiel) in the middle of writing its counters file, at each step of
# the write in turn (lock taken, temporary file open, text written, temporary file named, renamed,
# folder flushed), and
# restarts it from that file. The game stops itself at that step and is killed while it waits
# there, so every kill lands inside a write and holds the lock. After each kill the file must be
# a complete file of won games, "N" CR LF "0" CR LF "0" CR LF, N must never go down, and the
# next start must get past the lock the killed one left behind. A temporary file that a kill
# leaves behind is removed by the next save: after a last run without a kill there is none.
#
# usage: abbruch_beim_schreiben.sh DAUERSPIEL [ROUNDS]
set -euo pipefail

treiber=$1
runden=${2:-6}
ordner=$(mktemp -d)
pid=
# A game stopped at its step is killed on every way out, a failed check too.
trap 'if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$ordner"' EXIT
datei=$ordner/Morvantis_.dat
schritte=(gesperrt geoeffnet geschrieben benannt umbenannt fertig)

kill_nr=0
fehler() {
    echo "FAIL after kill $kill_nr (step $schritt): $*" >&2
    if [[ -e $datei ]]; then
        od -c "$datei" | head -5 >&2
    fi
    exit 1
}

# Waits up to five seconds until the process has stopped itself.
angehalten() { # angehalten PID
    local zustand
    for _ in $(seq 500); do
        zustand=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
        [[ $zustand == T ]] && return 0
        sleep 0.01
    done
    return 1
}

vorher=0
for ((runde = 1; runde <= runden; runde++)); do
    for schritt in "${schritte[@]}"; do
        kill_nr=$((kill_nr + 1))
        "$treiber" "$ordner" "$schritt" &
        pid=$!
        angehalten "$pid" || fehler "the game never reached the step (blocked by the last lock?)"
        [[ -e $datei.lock ]] || fehler "no lock while writing"
        kill -KILL "$pid"
        status=0
        wait "$pid" 2>/dev/null || status=$?
        ((status == 128 + 9)) || fehler "the game ended with status $status, not by the kill"

        if [[ ! -e $datei ]]; then
            # Only possible while no start has got as far as creating the file.
            [[ -z ${gesehen:-} ]] || fehler "the counters file is gone"
            continue
        fi
        gesehen=1
        n=$(head -n 1 "$datei" | tr -d '\r')
        [[ $n =~ ^[0-9]+$ ]] || fehler "first line is not a count"
        cmp -s "$datei" <(printf '%s\r\n0\r\n0\r\n' "$n") || fehler "the file is not complete"
        ((n >= vorher)) || fehler "the count went down from $vorher to $n"
        vorher=$n
    done
done

# One more save without a kill: it removes what the kills left.
"$treiber" "$ordner" einmal || fehler "the last save failed"
reste=$(find "$ordner" -maxdepth 1 -name 'Morvantis_.dat.*' ! -name '*.lock' | wc -l)
echo "$kill_nr kills inside a write: final count $vorher, $reste temporary files left behind"
((vorher > 0)) || {
    echo "FAIL: no game was ever counted" >&2
    exit 1
}
((reste == 0)) || {
    echo "FAIL: temporary files left behind after the last save" >&2
    exit 1
}
