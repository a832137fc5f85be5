# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# Where the windows' controls stand (sourced, not run): the layout tables the windows are built
# from, exported at build time in window pixels (MORVANTIS_ANORDNUNG, set by CTest), one line per
# rectangle: window, name, left, top, width, height, separated by tabs. The row named after a
# window gives its client area and, for the statistics window, its offset from the game window.

anordnung=${MORVANTIS_ANORDNUNG:-}
if [ ! -r "$anordnung" ]; then
    echo "no layout table '$anordnung': build the target morvantis_anordnung" >&2
    exit 1
fi

# A length in window pixels times a scale factor, rounded to the nearest pixel.
mal() { awk -v v="$1" -v f="$2" 'BEGIN { printf "%d\n", v * f + 0.5 }'; } # mal PIXELS FACTOR

# The rectangle of a control or window in window pixels: "left top width height".
rechteck() { # rechteck NAME
    awk -F '\t' -v name="$1" '$2 == name { print $3, $4, $5, $6; gefunden = 1; exit }
        END { if (!gefunden) { print "no rectangle " name " in the layout" > "/dev/stderr"; exit 1 } }' \
        "$anordnung"
}

# The middle of a control: "x y".
mitte() { # mitte NAME
    local x y w h
    read -r x y w h < <(rechteck "$1") || return 1
    echo "$((x + w / 2)) $((y + h / 2))"
}

# A point of a control given from its edges: DX from the left edge, or from the right edge where
# negative (-1 is the last column); DY likewise from the top or the bottom: "x y".
punkt() { # punkt NAME DX DY
    local x y w h
    read -r x y w h < <(rechteck "$1") || return 1
    echo "$(($2 < 0 ? x + w + $2 : x + $2)) $(($3 < 0 ? y + h + $3 : y + $3))"
}

# A control's rectangle shrunk by the same margin on every side: "left top width height".
innen() { # innen NAME MARGIN
    local x y w h
    read -r x y w h < <(rechteck "$1") || return 1
    echo "$((x + $2)) $((y + $2)) $((w - 2 * $2)) $((h - 2 * $2))"
}

# The chart in the statistics window's picture area "Bild", inside the frame of two pixels the
# chart draws: chart x runs from -0.5 at the left to 3.5 at the right, chart y from 1.1 at the
# top to -0.1 at the bottom. A point of the chart in window pixels, times FACTOR (default 1),
# rounded to the nearest pixel.
diagramm_x() { # diagramm_x X [FACTOR]
    local x y w h
    read -r x y w h < <(innen Bild 2) || return 1
    awk -v v="$1" -v l="$x" -v b="$w" -v f="${2:-1}" \
        'BEGIN { printf "%d\n", (l + (v + 0.5) * b / 4) * f + 0.5 }'
}
diagramm_y() { # diagramm_y Y [FACTOR]
    local x y w h
    read -r x y w h < <(innen Bild 2) || return 1
    awk -v v="$1" -v o="$y" -v hh="$h" -v f="${2:-1}" \
        'BEGIN { printf "%d\n", (o + (1.1 - v) * hh / 1.2) * f + 0.5 }'
}
