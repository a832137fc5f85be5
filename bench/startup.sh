#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of Morvantis against the floor (bench_boden: the same windows with no game in
# them), on a private Xvfb server and a private D-Bus session bus: from the start of the program
# to its window mapped (MapNotify) and first drawn (first DAMAGE report covering the window), and
# the processor time the program used until then (less disturbed by other load on the machine
# than the wall-clock times).
#
# Two cases, each measured in pairs: a first start in a fresh empty working directory, and a
# later start in a fresh directory that already holds a counters file. Within a pair the two
# programs run one after the other, and which runs first alternates from pair to pair. Prints
# the medians side by side.
#
# The whole run shares one session bus, as every program on a desktop does. Without one the
# toolkit may launch a bus of its own at each start (X11 autolaunch), which costs milliseconds
# per start and leaves the bus daemons running; this bus ends with the script.
#
#   bench/startup.sh [-n PAIRS] [BUILD_DIR]      (default: 60 pairs per case, build/default)
set -euo pipefail

if [ -z "${MORVANTIS_BENCH_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null ||
        { echo "missing dbus-run-session (Debian: dbus-bin): ./install-deps.sh test" >&2; exit 1; }
    MORVANTIS_BENCH_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

paare=60
if [ "${1:-}" = "-n" ]; then
    paare=$2
    shift 2
fi
hier=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$hier/../build/default}" && pwd)
watcher=$build/bench/fensterstart
programme=("$build/bench/bench_boden" "$build/app/morvantis")
for datei in "$watcher" "${programme[@]}"; do
    [ -x "$datei" ] || { echo "missing $datei: build the build directory first" >&2; exit 1; }
done
for werkzeug in Xvfb xdpyinfo; do
    command -v "$werkzeug" >/dev/null || { echo "missing $werkzeug: ./install-deps.sh test" >&2; exit 1; }
done

arbeit=$(mktemp -d)
xvfb_pid=
aufraeumen() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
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

# The counters file of a later start: some games already played.
printf '12\r\n7\r\n3\r\n' >"$arbeit/Morvantis_.dat"

einmal() { # program, case (erst|spaeter), result file
    local ordner
    ordner=$(mktemp -d "$arbeit/lauf.XXXXXX")
    if [ "$2" = spaeter ]; then cp "$arbeit/Morvantis_.dat" "$ordner/"; fi
    (cd "$ordner" && "$watcher" "$1") >>"$3"
    rm -rf "$ordner"
}

# Two rounds to warm the page cache, the font cache and the bus, not counted.
for _ in 1 2; do
    for p in "${programme[@]}"; do
        einmal "$p" erst /dev/null
        einmal "$p" spaeter /dev/null
    done
done
for i in $(seq "$paare"); do
    if [ $((i % 2)) -eq 0 ]; then reihe=(0 1); else reihe=(1 0); fi
    for fall in erst spaeter; do
        for k in "${reihe[@]}"; do einmal "${programme[$k]}" "$fall" "$arbeit/zeiten.$fall.$k"; done
    done
done

median() { # result file, column
    awk -v s="$2" '{print $s}' "$1" | sort -g | awk '{a[NR]=$1} END {
        if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
zeile() { awk -v t="$1" -v b="$2" -v m="$3" 'BEGIN { printf "%-22s %10.1f %10.1f %8.3f\n", t, b, m, m / b }'; }
echo "Start-up, median of $paare alternating pairs per case (ms from exec), Xvfb :$nummer, one session bus"
for fall in erst spaeter; do
    if [ "$fall" = erst ]; then
        echo "First start, empty folder:"
    else
        echo "Later start, folder with a counters file:"
    fi
    printf '%-22s %10s %10s %8s\n' "" "floor" "Morvantis" "ratio"
    z0=$arbeit/zeiten.$fall.0 z1=$arbeit/zeiten.$fall.1
    zeile "window mapped" "$(median "$z0" 1)" "$(median "$z1" 1)"
    zeile "window first drawn" "$(median "$z0" 2)" "$(median "$z1" 2)"
    zeile "CPU until drawn" "$(median "$z0" 3)" "$(median "$z1" 3)"
done
for fall in erst spaeter; do
    for k in 0 1; do
        printf 'runs %s, %s (mapped/drawn/CPU):' "$(basename "${programme[$k]}")" "$fall"
        awk '{printf " %.1f/%.1f/%.1f", $1, $2, $3}' "$arbeit/zeiten.$fall.$k"
        echo
    done
done
