#!/usr/bin/env bash
# End-to-end test on a real X display: the built program is started as a user starts it, in a
# fresh working directory, under Xvfb with a light window manager. It is driven only by real key
# and mouse events from outside (xdotool) and observed only from outside: screenshots, the
# clipboard, the counters file and the window list.
#
# usage: e2e.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")
mkdir -p "$artefacts"

failures=0
checks=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
    checks=$((checks + 1))
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# A display of our own, on a number that neither a lock file nor a socket claims yet.
display_number=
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
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done

game_pid=
start_game() { # start_game [ENV=VALUE...]: starts the program in $workdir
    (cd "$workdir" && exec env "$@" "$program") >>"$artefacts/program.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    game=$(wait_window '^Morvantis$') || return 1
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

# What a text field holds: the field is clicked, its text selected and copied. A field that
# holds nothing copies nothing, so the clipboard then still holds the marker put there first.
field_text() { # field_text WINDOW X Y
    # xclip stays behind as the clipboard's owner: it must not hold on to our output.
    printf '<leer>' | xclip -selection clipboard -i >/dev/null 2>&1
    click "$1" "$2" "$3"
    keys ctrl+a ctrl+c
    xclip -selection clipboard -o 2>/dev/null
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

counters() { tr -d '\r' <"$workdir/Morvantis_.dat" | paste -sd' '; }
total() { tr -d '\r' <"$workdir/Morvantis_.dat" | awk '{s+=$1} END{print s}'; }
equals() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'" >&2; return 1; }; }

# Field centres in window pixels (twips / 15).
spieler_x=(0 48 128 208)
computer_x=(0 368 448 528)
zahl_y=77

# --- First start -------------------------------------------------------------------------------
start_game || { echo "FAIL: the game window did not open" >&2; exit 1; }
check "the counters file is created with three zeros" \
    cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')
read -r _ _ w h <<<"$(geometry "$game")"
check "the client area is 582 x 190" equals "$w x $h" "582 x 190"
shot "$game" game-start
check "player fields are green" equals "$(pixel game-start 20 100)" "0,255,0"
check "computer fields are red" equals "$(pixel game-start 340 100)" "255,0,0"
check "the window is light grey" equals "$(pixel game-start 5 5)" "192,192,192"
check "the point labels are green and red" \
    equals "$(pixel game-start 200 125) $(pixel game-start 520 125)" "0,255,0 255,0,0"

# The focus is in field 1: typing 3 and 4 fills field 3 and Enter plays a game.
typed 3
typed 4
keys Return
check "one game is counted and written" equals "$(total)" 1
sum=0
for k in 1 2 3; do
    value=$(field_text "$game" "${computer_x[$k]}" "$zahl_y")
    sum=$((sum + value))
done
check "the computer's numbers add up to 10" equals "$sum" 10
check "field 3 shows 3" equals "$(field_text "$game" "${spieler_x[3]}" "$zahl_y")" 3
shot "$game" game-played

# "neu" clears the board; a pair above 10 empties fields 1 and 2.
click "$game" 128 154
check "neu empties the computer's fields" \
    equals "$(field_text "$game" "${computer_x[1]}" "$zahl_y")" "<leer>"
click "$game" "${spieler_x[1]}" "$zahl_y"
typed 7
typed 5
check "a pair above 10 empties field 1" \
    equals "$(field_text "$game" "${spieler_x[1]}" "$zahl_y")" "<leer>"
check "and field 2" equals "$(field_text "$game" "${spieler_x[2]}" "$zahl_y")" "<leer>"
check "no game is counted for it" equals "$(total)" 1

# --- The statistics window ---------------------------------------------------------------------
click "$game" 288 176
if stats=$(wait_window '^Statistik$'); then
    read -r gx gy _ _ <<<"$(geometry "$game")"
    read -r sx sy sw sh <<<"$(geometry "$stats")"
    check "the statistics window opens 2000 and 3000 twips off the game window" \
        equals "$((sx - gx)) $((sy - gy))" "133 200"
    check "its client area is 382 x 148" equals "$sw x $sh" "382 x 148"
    settle
    shot "$stats" statistik
    # One game in all: the bar of its outcome fills the chart from y = 0 to y = 1. The bars'
    # middles lie at x = 273, 304 and 335; y = 70 is about half way up, clear of the scale.
    bars="$(pixel statistik 273 70) $(pixel statistik 304 70) $(pixel statistik 335 70)"
    check "one full bar in red, blue or black" \
        bash -c '[[ "$1" =~ ^(255,0,0\ 128,255,255\ 128,255,255|128,255,255\ 0,0,255\ 128,255,255|128,255,255\ 128,255,255\ 0,0,0)$ ]]' _ "$bars"

    # OK hides it; Statistik shows it again where it was.
    click "$stats" 184 112
    check "OK hides the statistics window" \
        bash -c '! xwininfo -id "$1" | grep -q IsViewable' _ "$stats"
    click "$game" 288 176
    stats2=$(wait_window '^Statistik$')
    read -r sx2 sy2 _ _ <<<"$(geometry "$stats2")"
    check "it comes back in place" equals "$sx2 $sy2" "$sx $sy"

    # Löschen clears the counters, the file and the chart.
    click "$stats2" 68 112
    check "Löschen writes three zeros" cmp -s "$workdir/Morvantis_.dat" <(printf '0\r\n0\r\n0\r\n')
    shot "$stats2" statistik-geloescht
    check "the chart is empty" equals "$(pixel statistik-geloescht 273 70)" "128,255,255"
else
    fail "the statistics window did not open"
fi

# --- Closing ends the program ------------------------------------------------------------------
xdotool windowactivate --sync "$game" 2>/dev/null || xdotool windowfocus --sync "$game"
keys alt+F4
ended=no
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
done
check "closing the game window ends the program" equals "$ended" yes
check "no window is left" bash -c '! xdotool search --onlyvisible --name "^(Morvantis|Statistik)$"'

# --- A second start goes on from the counts the first left -------------------------------------
printf '4\r\n2\r\n1\r\n' >"$workdir/Morvantis_.dat"
start_game || { echo "FAIL: the game window did not open again" >&2; exit 1; }
typed 3
typed 4
keys Return
check "the second run counts on from the file" equals "$(total)" 8
keys alt+F4

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
