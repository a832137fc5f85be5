#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Smoke test on Wayland: the built program runs on the toolkit's Wayland platform under a
# headless weston of the test's own, in a fresh working directory, with no X display to fall
# back on. Its window is seen through the protocol messages the client sends and receives
# (WAYLAND_DEBUG): a toplevel titled "Morvantis" at its fixed size whose surface gets a buffer
# attached and committed and is then shown on the compositor's output. SIGTERM ends it promptly.
#
# usage: wayland.sh PROGRAM
set -uo pipefail

program=$(realpath "$1")

# shellcheck source=pruefen.sh
source "$(dirname "${BASH_SOURCE[0]}")/pruefen.sh"
# shellcheck source=anordnung.sh
source "$(dirname "${BASH_SOURCE[0]}")/anordnung.sh"

base=$(mktemp -d)
runtime="$base/laufzeit"
workdir="$base/arbeit"
mkdir -m 0700 "$runtime"
mkdir "$workdir"
protokoll="$base/programm.log"
socket="morvantis-test-$$-$RANDOM"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$base"
}
trap cleanup EXIT
# Shows what the compositor and the program said when something went wrong.
logs_zeigen() {
    echo "--- weston log (end)" >&2
    tail -n 20 "$base/weston.log" >&2
    echo "--- program output without protocol messages (end)" >&2
    grep -v '^\[' "$protokoll" | tail -n 20 >&2
}

unset DISPLAY WAYLAND_SOCKET
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
    >"$base/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
[ -S "$runtime/$socket" ] || {
    echo "FAIL: weston did not start" >&2
    logs_zeigen
    exit 1
}

(cd "$workdir" && exec env WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program") >"$protokoll" 2>&1 &
game_pid=$!
pids+=("$game_pid")

# The ids of the toplevel titled "Morvantis", of its xdg_surface and of its wl_surface, from the
# requests that made them; then whether that surface got a buffer attached, committed after it,
# and entered an output. Prints nothing until all of it has happened.
fenster_gezeigt() {
    local toplevel xdg surface titel anhang
    toplevel=$(grep -om1 'xdg_toplevel@[0-9]*\.set_title("Morvantis")' "$protokoll") || return 1
    toplevel=${toplevel%%.*}
    xdg=$(grep -om1 "xdg_surface@[0-9]*\.get_toplevel(new id $toplevel)" "$protokoll") || return 1
    xdg=${xdg%%.*}
    surface=$(grep -om1 "get_xdg_surface(new id $xdg, wl_surface@[0-9]*)" "$protokoll") || return 1
    surface=${surface##*, }
    surface=${surface%)}
    titel=$(grep -nm1 "$toplevel\.set_title(\"Morvantis\")" "$protokoll" | cut -d: -f1)
    anhang=$(awk -v ab="$titel" -v s="-> $surface.attach(wl_buffer@" \
        'NR > ab && index($0, s) { print NR; exit }' "$protokoll")
    [ -n "$anhang" ] || return 1
    awk -v ab="$anhang" -v s="-> $surface.commit()" \
        'NR > ab && index($0, s) { found = 1; exit } END { exit !found }' "$protokoll" || return 1
    grep -q " $surface\.enter(wl_output@" "$protokoll" || return 1
    echo "$toplevel"
}

toplevel=
for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    toplevel=$(fenster_gezeigt) && [ -e "$workdir/Morvantis_.dat" ] && break
    sleep 0.1
done
check "the program keeps running" kill -0 "$game_pid"
check "its window is mapped with a committed buffer" test -n "$toplevel"
feste_groesse() { # feste_groesse TOPLEVEL WIDTH HEIGHT
    grep -q "$1\.set_min_size($2, $3)" "$protokoll" &&
        grep -q "$1\.set_max_size($2, $3)" "$protokoll"
}
read -r _ _ breite hoehe < <(rechteck frm_Morvantis)
check "the window asks for a fixed size of $breite x $hoehe" \
    feste_groesse "$toplevel" "$breite" "$hoehe"
check "the counters file is created with three zeros" \
    cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')

kill -TERM "$game_pid"
ended=no
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || {
        ended=yes
        break
    }
    sleep 0.1
done
check "SIGTERM ends it within 5 s" test "$ended" = yes
wait "$game_pid"
status=$?
# The program keeps the default action for SIGTERM (status 128 + 15); a crash on the way out
# would show as another signal.
check "it ends by the signal, not by a crash (status $status)" \
    bash -c '[ "$1" -eq 0 ] || [ "$1" -eq 143 ]' _ "$status"
check "the counters file is left as it was" \
    cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')

[ "$failures" -eq 0 ] || logs_zeigen
bilanz
