# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Shared by the tests on a real X display (sourced, not run): checks, a display of the test's
# own with a light window manager, starting the program, and looking at its windows from outside.
#
# Every such script opens with
#     source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"
# with the program and the artefact folder as its first two arguments: this sets `program` and
# `artefacts` and starts the display, with the helpers below at hand.

# shellcheck source=pruefen.sh
source "$(dirname "${BASH_SOURCE[0]}")/pruefen.sh"
# shellcheck source=anordnung.sh
source "$(dirname "${BASH_SOURCE[0]}")/anordnung.sh"

workdir=$(mktemp -d)
# The waits below look again every tenth of a second. A pause by `sleep` costs a process each
# time, and on a small machine with several tests polling side by side those add up to a busy
# core: `ruhen` pauses in the shell itself, by reading with a time limit from a pipe that no one
# writes to (in a folder of its own, not in the program's working folder).
ruheort=$(mktemp -d)
mkfifo "$ruheort/ruhe"
# It ends by its time limit, and succeeds as `sleep` does: loops end on what their own test says.
ruhen() { read -r -t "$1" _ <>"$ruheort/ruhe" || true; } # ruhen SECONDS
pids=()
# Copies and displays that parts of a script start in subshells, beside each other, are noted by
# their process numbers outside the working folder (which the copies watch), so that every way
# out of the script ends them: `notiertes_beenden` continues and kills each noted copy (one may
# be stopped in the middle of its save) and ends each noted X server and window manager by
# SIGTERM (an X server so ended removes its lock file).
notizen=$(mktemp -d)
: >"$notizen/kopien"
: >"$notizen/anzeigen"
kopie_notieren() { echo "$1" >>"$notizen/kopien"; } # kopie_notieren PID
# The display x11_starten started last: its X server and its window manager.
anzeige_notieren() { printf '%s\n' "${pids[-2]}" "${pids[-1]}" >>"$notizen/anzeigen"; }
notiertes_beenden() {
    local pid
    while read -r pid; do
        kill -CONT "$pid" 2>/dev/null
        kill -KILL "$pid" 2>/dev/null
    done <"$notizen/kopien"
    while read -r pid; do kill "$pid" 2>/dev/null; done <"$notizen/anzeigen"
}
cleanup() {
    # A stopped process gets its signal only once it goes on.
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$workdir" "$ruheort" "$notizen"
}
trap cleanup EXIT

# A display of our own, on a number that neither a lock file nor a socket claims yet, with
# openbox running on it; its screen is X11_BILDSCHIRM pixels (1280x1024 unless set). Sets DISPLAY.
# The numbers 90 to 189 are tried from one that depends on the shell's process, so that scripts
# (or parts of one) starting displays side by side seldom try the same number.
x11_starten() {
    mkdir -p "$artefacts"
    local display_number='' i n xvfb_pid inhaber
    for ((i = 0; i < 100; i++)); do
        n=$((90 + (BASHPID + i) % 100))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${X11_BILDSCHIRM:-1280x1024}x24" -noreset -nolisten tcp \
            >"$artefacts/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            # The lock file holds the server's process number, padded with blanks.
            if read -r inhaber 2>/dev/null <"/tmp/.X$n-lock" && [ "$inhaber" = "$xvfb_pid" ] &&
                xdpyinfo -display ":$n" >/dev/null 2>&1; then
                display_number=$n
                break
            fi
            ruhen 0.1
        done
        [ -n "$display_number" ] && break
        kill "$xvfb_pid" 2>/dev/null
    done
    [ -n "$display_number" ] || { echo "no X display could be started" >&2; exit 1; }
    pids+=("$xvfb_pid")
    export DISPLAY=":$display_number"
    openbox >"$artefacts/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        ruhen 0.1
    done
}

game_pid=
# start_game [ENV=VALUE...]: starts the program in $workdir, sets `game` once its window is
# mapped and active, so that typed keys reach it.
start_game() {
    (cd "$workdir" && exec env "$@" "$program") >>"$artefacts/program.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    game=$(wait_window '^Morvantis$') || { echo "  no game window was mapped" >&2; return 1; }
    # The window manager gives a new window the focus. Where a loaded machine has it still busy
    # with something else, it is asked once more, as a click on the window would.
    if ! soon active "$game" 2>/dev/null; then
        echo "  the game window is not active yet; activating it" >&2
        xdotool windowactivate --sync "$game" 2>/dev/null
        soon active "$game" || return 1
    fi
    wait_drawn "$game"
}

# The window of the given process with the given caption, once it is mapped (10 s at most).
window_of() { # window_of PID CAPTION
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null)
        [ -n "$id" ] && { echo "${id%%$'\n'*}"; return 0; }
        ruhen 0.1
    done
    return 1
}
# Makes a window the active one, also where the window manager does not take part.
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }

# Waits until a window has been drawn: keys sent to a program before it has drawn its new
# window can be lost on a loaded machine. Drawn, it shows more than one colour.
# Counted straight from the screen, without a screenshot file: one process a try.
wait_drawn() { soon several_colours "$1"; } # wait_drawn WINDOW
several_colours() { [ "$(import -window "$1" -format %k info:)" -gt 1 ]; } # several_colours WINDOW

# The scripts wait for what they expect to see, never for a fixed time: the program handles
# the keys and clicks sent to it in their order, but at its own pace, slow on a loaded machine.
# soon [-t SECONDS] COMMAND...: whether COMMAND succeeds within SECONDS (ten by default), tried
# every tenth of a second; only the last try's complaints are shown.
soon() {
    local sekunden=10
    if [ "$1" = -t ]; then
        sekunden=$2
        shift 2
    fi
    local bis=$((SECONDS + sekunden))
    until "$@" 2>/dev/null; do
        if [ "$SECONDS" -ge "$bis" ]; then
            "$@"
            return
        fi
        ruhen 0.1
    done
}
not() { ! "$@"; }
# A window is active once the window manager says so and the X server sends it the keys: the
# manager may name its new active window a moment before it hands it the input focus, and keys
# typed in that moment go to the window before.
active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
# Reads the state of a process into the caller's `zustand` (R, S, T when stopped, Z when it has
# ended but was not collected yet...), by the shell itself: tried often while waiting. Fails
# where there is no such process.
read_state() { # read_state PID
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) } # after the name, which may hold blanks and brackets
    zustand=${stat%% *}
}
is_stopped() { local zustand; read_state "$1" && [ "$zustand" = T ]; } # is_stopped PID
# Qt destroys a window's X window when it is closed.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { ! viewable "$1"; }
# Whether the counters file holds exactly the given text (with backslash escapes).
file_holds() { cmp -s "$workdir/Morvantis_.dat" <(printf '%b' "$1"); } # file_holds TEXT
# Whether the counters file's three counts add up to N.
total_is() { equals "$(tr -d '\r' <"$workdir/Morvantis_.dat" | awk '{s+=$1} END{print s}')" "$1"; }

# Whether the process has ended. A copy started in a subshell is collected by the system once it
# ends, which may take a while: until then it has ended all the same (Z).
ended() { local zustand; ! read_state "$1" || [ "$zustand" = Z ]; } # ended PID
# Whether the process ends within ten seconds.
ends() { # ends PID
    for _ in $(seq 100); do
        ended "$1" && return 0
        ruhen 0.1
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
        ruhen 0.1
    done
    return 1
}

click() { # click WINDOW X Y, in window pixels
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
# click_on WINDOW NAME [FACTOR]: clicks the middle of a control of the layout, in a window
# scaled by FACTOR.
click_on() {
    local x y
    read -r x y < <(mitte "$2") || return 1
    click "$1" "$(mal "$x" "${3:-1}")" "$(mal "$y" "${3:-1}")"
}
keys() {
    xdotool key --delay 60 "$@"
}
typed() {
    xdotool type --delay 80 "$1"
}

shot() { # shot WINDOW NAME
    import -window "$1" "$artefacts/$2.png"
}
# shot_until WINDOW NAME COMMAND...: takes screenshots until COMMAND, which looks at the
# screenshot NAME, succeeds (within ten seconds).
shot_until() {
    local fenster=$1 name=$2
    shift 2
    soon _shot_and "$fenster" "$name" "$@"
}
_shot_and() { shot "$1" "$2" && shift 2 && "$@"; }

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() { # pixel NAME X Y
    convert "$artefacts/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# The colours of several pixels of a screenshot, read at once, one "r,g,b" a line.
pixels() { # pixels NAME X Y [X Y...]
    local name=$1 format=''
    shift
    while [ $# -ge 2 ]; do
        format+="%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]\n"
        shift 2
    done
    convert "$artefacts/$name.png" -format "$format" info:
}

pixel_is() { equals "$(pixel "$1" "$2" "$3")" "$4"; } # pixel_is NAME X Y "r,g,b"
# The colour of a point of a control (see punkt) in a screenshot, as "r,g,b".
pixel_in() { # pixel_in SHOT NAME DX DY
    local x y
    read -r x y < <(punkt "$2" "$3" "$4") || return 1
    pixel "$1" "$x" "$y"
}
pixel_in_is() { equals "$(pixel_in "$1" "$2" "$3" "$4")" "$5"; } # pixel_in_is SHOT NAME DX DY "r,g,b"

# Whether the chart in a screenshot of a statistics window shows only its light cyan ground
# (eight pixels within the chart's edge, inside its frame).
chart_empty() { # chart_empty SHOT
    local x y w h
    read -r x y w h < <(innen Bild 8)
    [ "$(convert "$artefacts/$1.png" -crop "${w}x$h+$x+$y" +repage -format %k info:)" = 1 ]
}

geometry() { # geometry WINDOW: "x y width height" of the window on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

program=$(realpath "$1")
artefacts=$(realpath -m "$2")
x11_starten
