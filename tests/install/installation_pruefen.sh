#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built program into a scratch root as `cmake --install` does, and checks it with
# the programs that meet it there: desktop-file-validate on the desktop entry, appstreamcli on
# the AppStream metadata (validated, then composed into a software centre's catalogue, which
# must list the program with its icon), man on the manual pages.
#
# usage: installation_pruefen.sh <build dir> <version> [cmake]
set -euo pipefail

bau=$(cd "$1" && pwd)
version=$2
cmake=${3:-cmake}
id=io.github.morvantis.Morvantis

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fehler() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$tmp/wurzel" "$cmake" --install "$bau" --prefix /usr >/dev/null
wurzel=$tmp/wurzel

# Exactly these files, and nothing else, belong to an installation under /usr.
groessen=(16 32 48 64 128 256)
erwartet=$(
    {
        echo usr/bin/morvantis
        echo "usr/share/applications/$id.desktop"
        for g in "${groessen[@]}"; do echo "usr/share/icons/hicolor/${g}x$g/apps/$id.png"; done
        echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
        echo usr/share/man/man6/morvantis.6.gz
        echo usr/share/man/de/man6/morvantis.6.gz
        echo "usr/share/metainfo/$id.metainfo.xml"
    } | sort
)
vorhanden=$(cd "$wurzel" && find . -type f -printf '%P\n' | sort)
[ "$vorhanden" = "$erwartet" ] || fehler "installed files differ:
$(diff <(echo "$erwartet") <(echo "$vorhanden") || true)"
[ -x "$wurzel/usr/bin/morvantis" ] || fehler "usr/bin/morvantis is not executable"

# The desktop entry starts the installed program and names the installed theme icon.
eintrag=$wurzel/usr/share/applications/$id.desktop
desktop-file-validate "$eintrag" || fehler "desktop-file-validate rejects $eintrag"
[ "$(sed -n 's/^Exec=//p' "$eintrag")" = morvantis ] || fehler "Exec= is not morvantis"
[ "$(sed -n 's/^Icon=//p' "$eintrag")" = "$id" ] || fehler "Icon= is not the theme icon $id"

for g in "${groessen[@]}"; do
    file -b "$wurzel/usr/share/icons/hicolor/${g}x$g/apps/$id.png" |
        grep -q "^PNG image data, $g x $g," || fehler "the ${g}x$g theme icon is not a $g px PNG"
done
file -b "$wurzel/usr/share/icons/hicolor/scalable/apps/$id.svg" | grep -q "SVG" ||
    fehler "the scalable theme icon is not an SVG file"

# AppStream: the metadata is valid, and a software centre's catalogue composed from the
# installation holds the program with a cached icon of at least 64 px.
metainfo=$wurzel/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fehler "appstreamcli rejects the metainfo file"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fehler "the metainfo file does not launch $id.desktop"
appstreamcli compose --no-net --origin=morvantis --prefix=/usr --result-root="$tmp/katalog" \
    --hints-dir="$tmp/hinweise" "$wurzel" >"$tmp/compose.log" 2>&1 ||
    fehler "appstreamcli compose failed: $(cat "$tmp/compose.log")"
katalog=$tmp/katalog/usr/share/swcatalog
[ -f "$katalog/xml/morvantis.xml.gz" ] ||
    fehler "appstreamcli compose wrote no catalogue: $(cat "$tmp/compose.log" "$tmp"/hinweise/* 2>/dev/null)"
eintraege=$(zcat "$katalog/xml/morvantis.xml.gz")
grep -q "<id>$id</id>" <<<"$eintraege" ||
    fehler "the catalogue has no entry for $id: $(cat "$tmp"/hinweise/*.txt 2>/dev/null)"
for g in 64 128; do
    grep -q "<icon type=\"cached\" width=\"$g\" height=\"$g\">$id.png</icon>" <<<"$eintraege" ||
        fehler "the catalogue entry has no cached $g px icon"
    file -b "$katalog/icons/morvantis/${g}x$g/$id.png" | grep -q "^PNG image data, $g x $g," ||
        fehler "the catalogue's $g px icon is missing"
done
grep -qF "<release type=\"stable\" version=\"$version\"" <<<"$eintraege" ||
    fehler "the catalogue entry has no release $version"

# The manual pages, as man shows them: the English one found by name in section 6, the German
# one from its file (man picks de/ only under an installed German locale, which CI lacks).
seite() { LC_ALL=C.UTF-8 MANWIDTH=80 man "$@" 2>"$tmp/man.err"; }
englisch=$(seite --manpath="$wurzel/usr/share/man" 6 morvantis) ||
    fehler "man shows no English page: $(cat "$tmp/man.err")"
grep -q "number game against the computer" <<<"$englisch" || fehler "the English page: $englisch"
deutsch=$(seite -l "$wurzel/usr/share/man/de/man6/morvantis.6.gz") ||
    fehler "man shows no German page: $(cat "$tmp/man.err")"
grep -q "Zahlenspiel gegen den Computer" <<<"$deutsch" || fehler "the German page: $deutsch"
grep -q "Morvantis_.dat" <<<"$deutsch" || fehler "the German page does not name the counters file"
# Both pages tell how to reach the rules and how to close their window.
for inhalt in F1 "Wie sind die Spielregeln?" "Schließen"; do
    grep -q "$inhalt" <<<"$englisch" || fehler "the English page does not say '$inhalt'"
    grep -q "$inhalt" <<<"$deutsch" || fehler "the German page does not say '$inhalt'"
done

echo "installation, desktop entry, AppStream catalogue and manual pages: OK"
