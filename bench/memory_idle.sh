#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory and idle processor use of Morvantis against the floor (bench_boden: the same
# windows with no game in them), on a private Xvfb server with the openbox window manager.
# Per run and program, in a fresh empty working directory:
#   1. start, wait until the window is mapped and has settled; peak resident memory (VmHWM);
#   2. no input for IDLE seconds with only the game window open (the text cursor blinks in the
#      first field): processor time used;
#   3. a real mouse click on the "Statistik" button (256,144 65x33 in the window), wait for the
#      statistics window, settle; VmHWM again;
#   4. no input for IDLE seconds with both windows open: processor time used.
# Processor time is read from /proc/PID/task/*/schedstat (nanoseconds, all threads) and from
# utime+stime in /proc/PID/stat (clock ticks). Prints the medians side by side. With -f each run
# is a later start: the working directory already holds a counters file.
#
# The whole run shares one private D-Bus session bus, as every program on a desktop does, and the
# bus ends with the script (without one the toolkit may launch a bus per start and leave it
# running).
#
#   bench/memory_idle.sh [-n RUNS] [-s IDLE] [-f] [BUILD_DIR]
#                                             (default: 3 runs, 10 s, first starts, build/default)
set -euo pipefail

if [ -z "${MORVANTIS_BENCH_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null ||
        { echo "missing dbus-run-session (Debian: dbus-bin): ./install-deps.sh test" >&2; exit 1; }
    MORVANTIS_BENCH_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

runs=3
idle=10
mit_datei=
while [ $# -gt 0 ]; do
    case $1 in
    -n) runs=$2; shift 2 ;;
    -s) idle=$2; shift 2 ;;
    -f) mit_datei=1; shift ;;
    *) break ;;
    esac
done
hier=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$hier/../build/default}" && pwd)
programme=("$build/bench/bench_boden" "$build/app/morvantis")
for datei in "${programme[@]}"; do
    [ -x "$datei" ] || { echo "missing $datei: build the build directory first" >&2; exit 1; }
done
for werkzeug in Xvfb openbox xdotool xdpyinfo; do
    command -v "$werkzeug" >/dev/null || { echo "missing $werkzeug: ./install-deps.sh test" >&2; exit 1; }
done

arbeit=$(mktemp -d)
hintergrund=()
aufraeumen() {
    for pid in "${hintergrund[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

nummer=70
while [ -e "/tmp/.X$nummer-lock" ] || [ -e "/tmp/.X11-unix/X$nummer" ]; do nummer=$((nummer + 1)); done
Xvfb ":$nummer" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$arbeit/xvfb.log" 2>&1 &
hintergrund+=($!)
export DISPLAY=":$nummer"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
mkdir -m 700 "$arbeit/runtime"
export XDG_RUNTIME_DIR=$arbeit/runtime
openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
hintergrund+=($!)
sleep 1

hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Prints: hwm_start rss_start cpu_ms_alone ticks_alone hwm_stat rss_stat cpu_ms_both ticks_both
einmal() {
    local ordner pid fenster c0 t0 c1 t1 zeile
    ordner=$(mktemp -d "$arbeit/lauf.XXXXXX")
    if [ -n "$mit_datei" ]; then printf '12\r\n7\r\n3\r\n' >"$ordner/Morvantis_.dat"; fi
    (cd "$ordner" && exec "$1") 2>/dev/null &
    pid=$!
    fenster=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
    sleep 1
    zeile="$(hwm_kib "$pid") $(rss_kib "$pid")"
    c0=$(cpu_ns "$pid") t0=$(ticks "$pid")
    sleep "$idle"
    c1=$(cpu_ns "$pid") t1=$(ticks "$pid")
    zeile+=" $(((c1 - c0) / 1000)) $((t1 - t0))"
    # The middle of the "Statistik" button, in the window's own coordinates.
    xdotool mousemove --window "$fenster" 288 160 click 1
    xdotool search --sync --onlyvisible --pid "$pid" --name '^Statistik$' >/dev/null
    # The pointer leaves both windows, so that no hover effect is part of the idle time.
    xdotool mousemove 1270 1010
    sleep 1
    zeile+=" $(hwm_kib "$pid") $(rss_kib "$pid")"
    c0=$(cpu_ns "$pid") t0=$(ticks "$pid")
    sleep "$idle"
    c1=$(cpu_ns "$pid") t1=$(ticks "$pid")
    zeile+=" $(((c1 - c0) / 1000)) $((t1 - t0))"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$ordner"
    echo "$zeile"
}

for _ in $(seq "$runs"); do
    for k in 0 1; do einmal "${programme[$k]}" >>"$arbeit/werte.$k"; done
done

median() { # result file, column
    awk -v s="$2" '{print $s}' "$1" | sort -g | awk '{a[NR]=$1} END {
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
zeile() { # title, column, divisor, unit
    awk -v t="$1" -v b="$(median "$arbeit/werte.0" "$2")" -v m="$(median "$arbeit/werte.1" "$2")" \
        -v d="$3" -v e="$4" 'BEGIN { v = b ? sprintf("%7.3f", m / b) : "      -"
            printf "%-34s %9.2f %10.2f %9.2f %s  %s\n", t, b / d, m / d, (m - b) / d, v, e }'
}
fall="first starts, empty folder"
[ -z "$mit_datei" ] || fall="later starts, folder with a counters file"
echo "Memory and idle, median of $runs runs each ($fall), idle periods of $idle s, Xvfb :$nummer + openbox, one session bus"
printf '%-34s %9s %10s %9s %7s\n' "" "floor" "Morvantis" "diff" "ratio"
zeile "peak RSS after start" 1 1024 MiB
zeile "RSS after start" 2 1024 MiB
zeile "peak RSS with statistics window" 5 1024 MiB
zeile "RSS with statistics window" 6 1024 MiB
zeile "CPU idle, game window (schedstat)" 3 1000 ms
zeile "CPU idle, game window (ticks)" 4 0.1 ms
zeile "CPU idle, both windows (schedstat)" 7 1000 ms
zeile "CPU idle, both windows (ticks)" 8 0.1 ms
for k in 0 1; do
    echo "runs $(basename "${programme[$k]}"): hwm rss cpu_us ticks hwm rss cpu_us ticks"
    sed 's/^/  /' "$arbeit/werte.$k"
done
