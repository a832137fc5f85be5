#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows on a real X display at scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR): each window
# grows by the factor, the layout keeps its proportions and the chart's lines stay sharp, one
# device pixel row of pure black between pure background colours with no blended pixels. The
# screenshots of both windows at each factor are kept as artefacts. Last, on a screen of
# 1366 x 768 at factor 2, the statistics and the rules window stay on the screen.
#
# usage: hidpi.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"

faktor=
# A length in window pixels at the current factor, rounded to the nearest pixel.
skaliert() { mal "$1" "$faktor"; }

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

# A point of the chart in the statistics window at the current factor.
chart_x() { diagramm_x "$1" "$faktor"; }
chart_y() { diagramm_y "$1" "$faktor"; }

read -r _ _ spielbreite spielhoehe < <(rechteck frm_Morvantis)
read -r _ _ statistikbreite statistikhoehe < <(rechteck frm_Statistik)
# Inside player field 1, inside computer field 1 (near their lower left corners), and the
# window's grey between fields 1 and 2.
read -r x1 y1 < <(punkt 'txt_Zahl_Spieler(1)' 6 -5)
read -r x2 _ < <(punkt 'txt_Zahl_Computer(1)' 6 -5)
read -r x3 _ < <(punkt 'txt_Zahl_Spieler(1)' -1 0)
read -r x4 _ < <(punkt 'txt_Zahl_Spieler(2)' 0 0)
zwischen=$(((x3 + x4) / 2))
# The fields and the gap in a screenshot at the current factor.
felder_an_ihrem_platz() { # felder_an_ihrem_platz SHOT
    local farben=
    for x in "$x1" "$x2" "$zwischen"; do
        farben+=" $(pixel "$1" "$(skaliert "$x")" "$(skaliert "$y1")")"
    done
    equals "$farben" " 0,255,0 255,0,0 192,192,192"
}

for faktor in 1 1.5 2; do
    echo "--- QT_SCALE_FACTOR=$faktor"
    # One game, won: the red bar fills the chart's full height.
    rm -rf "$workdir" && mkdir -p "$workdir"
    printf '1\r\n0\r\n0\r\n' >"$workdir/Morvantis_.dat"
    if ! start_game QT_SCALE_FACTOR="$faktor"; then
        fail "the game window did not open at factor $faktor"
        continue
    fi

    read -r _ _ w h <<<"$(geometry "$game")"
    check "the game window's client area is $spielbreite x $spielhoehe times $faktor" \
        equals "$w x $h" "$(skaliert "$spielbreite") x $(skaliert "$spielhoehe")"
    check "the fields keep their places at factor $faktor" \
        shot_until "$game" "spiel-x$faktor" felder_an_ihrem_platz "spiel-x$faktor"

    click_on "$game" cmd_Statistik "$faktor"
    if stats=$(wait_window '^Statistik$'); then
        read -r _ _ w h <<<"$(geometry "$stats")"
        check "the statistics window's client area is $statistikbreite x $statistikhoehe times $faktor" \
            equals "$w x $h" "$(skaliert "$statistikbreite") x $(skaliert "$statistikhoehe")"
        # Through the red bar near its left edge, from the top of the chart to y = 0.9: the
        # bar's top outline. Right of the bars at x = 2.5, over the whole height: the base line.
        check "the top of the full bar is a sharp line at factor $faktor" \
            shot_until "$stats" "statistik-x$faktor" \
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

# --- A small screen at factor 2: 1366 x 768 ------------------------------------------------------
# The game window low on the screen, where the statistics window's place beside it would put its
# lower part, buttons included, below the screen's edge: it stands on the screen, frame and all.
# So does the rules window.
echo "--- 1366 x 768 at QT_SCALE_FACTOR=2"
X11_BILDSCHIRM=1366x768 x11_starten
faktor=2
# Whether a window, with the frame the window manager drew around it, lies on the screen.
auf_dem_schirm() { # auf_dem_schirm WINDOW
    local x y w h l r t b
    read -r x y w h <<<"$(geometry "$1")"
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ "$((x - l))" -ge 0 ] && [ "$((y - t))" -ge 0 ] && [ "$((x + w + r))" -le 1366 ] &&
        [ "$((y + h + b))" -le 768 ] && return 0
    echo "  window at $x,$y, ${w}x$h, frame $l $r $t $b: not on the 1366x768 screen" >&2
    return 1
}
rm -rf "$workdir" && mkdir -p "$workdir"
if start_game QT_SCALE_FACTOR=2; then
    xdotool windowmove --sync "$game" 40 300
    click_on "$game" cmd_Statistik 2
    if stats=$(wait_window '^Statistik$'); then
        check "the statistics window stands on the small screen" soon auf_dem_schirm "$stats"
        xdotool key F1
        if regeln=$(wait_window '^Spielregeln$'); then
            check "the rules window stands on the small screen" soon auf_dem_schirm "$regeln"
        else
            fail "the rules window did not open on the small screen"
        fi
        import -window root "$artefacts/klein-x2.png"
    else
        fail "the statistics window did not open on the small screen"
    fi
else
    fail "the game window did not open on the small screen"
fi

bilanz
