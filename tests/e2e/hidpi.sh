#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows on a real X display at scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR): each window
# grows by the factor, the layout keeps its proportions and the chart's lines stay sharp, one
# device pixel row of pure black between pure background colours with no blended pixels. The
# screenshots of both windows at each factor are kept as artefacts.
#
# usage: hidpi.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

program=$(realpath "$1")
artefacts=$(realpath -m "$2")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"
x11_starten

faktor=
# A length in window pixels at the current factor, rounded to the nearest pixel.
skaliert() { awk -v v="$1" -v f="$faktor" 'BEGIN { printf "%d", v * f + 0.5 }'; }

# The colours of a column of a screenshot from row Y0 to row Y1, run-length coded:
# "r,g,b*count r,g,b*count ...".
spalte() { # spalte NAME X Y0 Y1
    convert "$artefacts/$1.png" -depth 8 -crop "1x$(($4 - $3 + 1))+$2+$3" +repage txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' |
        uniq -c | awk '{ printf "%s%s*%d", (NR > 1 ? " " : ""), $2, $1 }'
}

# A line of the chart, one device-independent pixel wide, crossed by the column: from top to
# bottom only the colour above, then pure black at most ceil(factor) rows thick, then the colour
# below. Any blended pixel (a smeared, antialiased or blurred line) breaks the pattern.
scharfe_linie() { # scharfe_linie NAME X Y0 Y1 ABOVE BELOW
    local laeufe dicke max
    laeufe=$(spalte "$1" "$2" "$3" "$4")
    max=$(awk -v f="$faktor" 'BEGIN { m = int(f); if (m < f) m++; print m }')
    if [[ "$laeufe" =~ ^$5\*[0-9]+\ 0,0,0\*([0-9]+)\ $6\*[0-9]+$ ]]; then
        dicke=${BASH_REMATCH[1]}
        [ "$dicke" -le "$max" ] && return 0
    fi
    echo "  column $2, rows $3 to $4: $laeufe" >&2
    return 1
}

hellcyan=128,255,255
rot=255,0,0

# The chart's inner area in window pixels of the statistics window: left 242, top 18, 125 wide
# and 109 high; chart x runs from -0.5 to 3.5, chart y from 1.1 at the top to -0.1.
chart_x() { skaliert "$(awk -v x="$1" 'BEGIN { print 242 + (x + 0.5) * 125 / 4 }')"; }
chart_y() { skaliert "$(awk -v y="$1" 'BEGIN { print 18 + (1.1 - y) * 109 / 1.2 }')"; }

for faktor in 1 1.5 2; do
    echo "--- QT_SCALE_FACTOR=$faktor"
    # One game, won: the red bar fills the chart's full height.
    rm -rf "$workdir" && mkdir -p "$workdir"
    printf '1\r\n0\r\n0\r\n' >"$workdir/Morvantis_.dat"
    if ! start_game QT_SCALE_FACTOR="$faktor"; then
        fail "the game window did not open at factor $faktor"
        continue
    fi
    settle 0.5

    read -r _ _ w h <<<"$(geometry "$game")"
    check "the game window's client area is 582 x 190 times $faktor" \
        equals "$w x $h" "$(skaliert 582) x $(skaliert 190)"
    shot "$game" "spiel-x$faktor"
    # Inside player field 1, inside computer field 1, and the grey gap between fields 1 and 2.
    farben=
    for x in 20 340 88; do
        farben+=" $(pixel "spiel-x$faktor" "$(skaliert $x)" "$(skaliert 100)")"
    done
    check "the fields keep their places at factor $faktor" \
        equals "$farben" " 0,255,0 255,0,0 192,192,192"

    click "$game" "$(skaliert 288)" "$(skaliert 176)"
    if stats=$(wait_window '^Statistik$'); then
        settle 0.5
        read -r _ _ w h <<<"$(geometry "$stats")"
        check "the statistics window's client area is 382 x 148 times $faktor" \
            equals "$w x $h" "$(skaliert 382) x $(skaliert 148)"
        shot "$stats" "statistik-x$faktor"
        # Through the red bar near its left edge, from the top of the chart to y = 0.9: the
        # bar's top outline. Right of the bars at x = 2.5, over the whole height: the base line.
        check "the top of the full bar is a sharp line at factor $faktor" \
            scharfe_linie "statistik-x$faktor" "$(chart_x 0.25)" "$(chart_y 1.08)" \
            "$(chart_y 0.9)" "$hellcyan" "$rot"
        check "the base line is a sharp line at factor $faktor" \
            scharfe_linie "statistik-x$faktor" "$(chart_x 2.5)" "$(chart_y 1.08)" \
            "$(chart_y -0.08)" "$hellcyan" "$hellcyan"
    else
        fail "the statistics window did not open at factor $faktor"
    fi

    kill "$game_pid"
    ends "$game_pid" || fail "the program did not end at factor $faktor"
done

bilanz
