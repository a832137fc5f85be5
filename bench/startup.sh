#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of Morvantis against the floor (bench_boden: the same windows with no game in
# them), on a private Xvfb server: from the start of the program to its window mapped
# (MapNotify) and first drawn (first DAMAGE report covering the window), and the processor time
# the program used until then (less disturbed by other load on the machine than the wall-clock
# times). Every run starts in a fresh empty working directory; the two programs take turns.
# Prints the medians side by side.
#
#   bench/startup.sh [-n RUNS] [BUILD_DIR]      (default: 25 runs each, build/default)
set -euo pipefail

runs=25
if [ "${1:-}" = "-n" ]; then
    runs=$2
    shift 2
fi
hier=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$hier/../build/default}" && pwd)
watcher=$build/bench/fensterstart
programme=("$build/bench/bench_boden" "$build/app/morvantis")
for datei in "$watcher" "${programme[@]}"; do
    [ -x "$datei" ] || { echo "missing $datei: build the build directory first" >&2; exit 1; }
done

arbeit=$(mktemp -d)
xvfb_pid=
aufraeumen() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# A display number nobody uses; -noreset keeps the server from resetting between clients.
nummer=70
while [ -e "/tmp/.X$nummer-lock" ] || [ -e "/tmp/.X11-unix/X$nummer" ]; do nummer=$((nummer + 1)); done
Xvfb ":$nummer" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$arbeit/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$nummer"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
mkdir -m 700 "$arbeit/runtime"
export XDG_RUNTIME_DIR=$arbeit/runtime

einmal() { # program, result file
    local ordner
    ordner=$(mktemp -d "$arbeit/lauf.XXXXXX")
    (cd "$ordner" && "$watcher" "$1") >>"$2"
    rm -rf "$ordner"
}

# Two rounds to warm the page cache and the font cache, not counted.
for _ in 1 2; do
    for p in "${programme[@]}"; do einmal "$p" /dev/null; done
done
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 0 ]; then reihe=(0 1); else reihe=(1 0); fi
    for k in "${reihe[@]}"; do einmal "${programme[$k]}" "$arbeit/zeiten.$k"; done
done

median() { # column of a result file
    awk -v s="$2" '{print $s}' "$1" | sort -g | awk '{a[NR]=$1} END {
        if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
echo "Start-up, median of $runs runs each (ms from exec), Xvfb :$nummer"
printf '%-22s %10s %10s %8s\n' "" "floor" "Morvantis" "ratio"
zeile() { awk -v t="$1" -v b="$2" -v m="$3" 'BEGIN { printf "%-22s %10.1f %10.1f %8.3f\n", t, b, m, m / b }'; }
zeile "window mapped" "$(median "$arbeit/zeiten.0" 1)" "$(median "$arbeit/zeiten.1" 1)"
zeile "window first drawn" "$(median "$arbeit/zeiten.0" 2)" "$(median "$arbeit/zeiten.1" 2)"
zeile "CPU until drawn" "$(median "$arbeit/zeiten.0" 3)" "$(median "$arbeit/zeiten.1" 3)"
for k in 0 1; do
    printf 'runs %s (mapped/drawn/CPU):' "$(basename "${programme[$k]}")"
    awk '{printf " %.1f/%.1f/%.1f", $1, $2, $3}' "$arbeit/zeiten.$k"
    echo
done
