#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the endless game (dauerspiel) at random moments while it rewrites its counters file after
# every game, and restarts it from that file. After each kill the file must be a complete file of
# won games, "N" CR LF "0" CR LF "0" CR LF, and N must never go down. Temporary files that a kill
# leaves behind are allowed; they are counted.
#
# usage: abbruch_beim_schreiben.sh DAUERSPIEL [KILLS]
set -euo pipefail

treiber=$1
runden=${2:-300}
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
datei=$ordner/Morvantis_.dat

fehler() {
    echo "FAIL after kill $i: $*" >&2
    if [[ -e $datei ]]; then
        od -c "$datei" | head -5 >&2
    fi
    exit 1
}

vorher=-1
ohne_datei=0
for ((i = 1; i <= runden; i++)); do
    "$treiber" "$ordner" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 21)))"
    kill -KILL "$pid" 2>/dev/null || fehler "the game ended by itself"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    ((status == 128 + 9)) || fehler "the game ended with status $status, not by the kill"

    if [[ ! -e $datei ]]; then
        # Only possible while no start has got as far as creating the file.
        ((vorher < 0)) || fehler "the counters file is gone"
        ohne_datei=$((ohne_datei + 1))
        continue
    fi
    n=$(head -n 1 "$datei" | tr -d '\r')
    [[ $n =~ ^[0-9]+$ ]] || fehler "first line is not a count"
    cmp -s "$datei" <(printf '%s\r\n0\r\n0\r\n' "$n") || fehler "the file is not complete"
    ((n >= vorher)) || fehler "the count went down from $vorher to $n"
    vorher=$n
done

reste=$(find "$ordner" -maxdepth 1 -name 'Morvantis_.dat.*.tmp' | wc -l)
echo "$runden kills: final count $vorher, $ohne_datei kills before the file existed," \
    "$reste temporary files left behind"
((vorher > 0)) || {
    echo "FAIL: no game was ever counted, the kills did not hit the writing" >&2
    exit 1
}
