#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the game where no display can be reached: no display named at all, an X display that
# does not exist, and Wayland with a socket that does not exist. Each time the program must
# print the one line of its own on standard error and nothing else, end with status 1 (not by a
# signal: no abort, no core dump) and do so within a few seconds.
#
# usage: ohne_anzeige.sh MORVANTIS
set -euo pipefail

programm=$1
erwartet='Morvantis kann kein Fenster öffnen: keine grafische Anzeige erreichbar.'
hoechstens_ms=5000

ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
# A private runtime folder, as a desktop session has one; the Wayland socket named below is
# missing from it.
laufzeit=$ordner/laufzeit
mkdir -m 0700 "$laufzeit"
# The counters file would land in the working folder, should a window open after all.
cd "$ordner"

fehlschlaege=0

# fall NAME VAR=VALUE...: runs the program with no display variables but the given ones.
fall() {
    local name=$1
    shift
    local aus=$ordner/$name.out err=$ordner/$name.err
    local beginn ende status=0
    beginn=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_SOCKET -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$laufzeit" "$@" \
        timeout -s KILL 20 "$programm" >"$aus" 2>"$err" </dev/null || status=$?
    ende=$(date +%s%N)
    local ms=$(((ende - beginn) / 1000000))
    local zeilen
    zeilen=$(wc -l <"$err")

    local probleme=()
    ((status == 1)) || probleme+=("exit status $status, not 1")
    ((status < 128)) || probleme+=("ended by signal $((status - 128))")
    ((zeilen == 1)) && [[ $(wc -c <"$err") -eq $(($(head -n 1 "$err" | wc -c))) ]] ||
        probleme+=("$zeilen lines on standard error, not exactly one")
    [[ $(head -n 1 "$err") == "$erwartet" ]] || probleme+=("standard error is not the message")
    [[ ! -s $aus ]] || probleme+=("output on standard output")
    ((ms <= hoechstens_ms)) || probleme+=("took $ms ms")
    if compgen -G "$ordner/core*" >/dev/null; then
        probleme+=("left a core dump")
    fi

    if ((${#probleme[@]} == 0)); then
        echo "ok   $name: status $status in $ms ms: $(cat "$err")"
    else
        fehlschlaege=$((fehlschlaege + 1))
        echo "FAIL $name: $(printf '%s; ' "${probleme[@]}")"
        echo "     standard error:"
        sed 's/^/     | /' "$err"
        echo "     standard output:"
        sed 's/^/     | /' "$aus"
    fi
}

fall keine_anzeige
fall x_anzeige_fehlt DISPLAY=:987
fall wayland_socket_fehlt QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$laufzeit/wayland-fehlt"

((fehlschlaege == 0))
