# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Shared by the tests on a real X display (sourced, not run): checks, a display of the test's
# own with a light window manager, starting the program, and looking at its windows from outside.
#
# The sourcing script sets `program` and `artefacts` first and calls `x11_starten`.

# shellcheck source=pruefen.sh
source "$(dirname "${BASH_SOURCE[0]}")/pruefen.sh"

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# A display of our own, on a number that neither a lock file nor a socket claims yet, with
# openbox running on it. Sets DISPLAY.
x11_starten() {
    mkdir -p "$artefacts"
    local display_number='' n xvfb_pid
    for n in $(seq 90 189); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >"$artefacts/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' ')" = "$xvfb_pid" ] &&
                xdpyinfo -display ":$n" >/dev/null 2>&1; then
                display_number=$n
                break
            fi
            sleep 0.1
        done
        [ -n "$display_number" ] && break
        kill "$xvfb_pid" 2>/dev/null
    done
    [ -n "$display_number" ] || { echo "no X display could be started" >&2; exit 1; }
    pids+=("$xvfb_pid")
    export DISPLAY=":$display_number"
    openbox >"$artefacts/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
}

game_pid=
start_game() { # start_game [ENV=VALUE...]: starts the program in $workdir, sets `game`
    (cd "$workdir" && exec env "$@" "$program") >>"$artefacts/program.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    game=$(wait_window '^Morvantis$') || return 1
}

# Whether the process ends within five seconds.
ends() { # ends PID
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# The mapped top-level window with the given caption, once it has appeared (20 s at most).
wait_window() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            echo "$id"
            return 0
        done
        sleep 0.1
    done
    return 1
}

# Lets the program handle what was sent before the next look.
settle() { sleep "${1:-0.25}"; }

click() { # click WINDOW X Y, in window pixels
    xdotool mousemove --window "$1" "$2" "$3" click 1
    settle
}
keys() {
    xdotool key --delay 60 "$@"
    settle
}
typed() {
    xdotool type --delay 80 "$1"
    settle
}

shot() { # shot WINDOW NAME
    import -window "$1" "$artefacts/$2.png"
}

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() { # pixel NAME X Y
    convert "$artefacts/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

geometry() { # geometry WINDOW: "x y width height" of the window on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}
