#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack and checks it as a distribution would: lintian with no
# errors and no warnings, the files where Debian policy wants them, the control fields. Then
# unpacks it and starts the program from the unpacked tree, which must create its counters file
# without looking for an image plugin.
#
# usage: paket_pruefen.sh <build dir> <version> [cpack]
set -euo pipefail

bau=$(cd "$1" && pwd)
version=$2
cpack=${3:-cpack}
id=io.github.morvantis.Morvantis

tmp=$(mktemp -d)
programm_pid=
aufraeumen() {
    if [ -n "$programm_pid" ]; then
        kill "$programm_pid" 2>/dev/null || true
        wait "$programm_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap aufraeumen EXIT

fehler() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$tmp" && "$cpack" -G DEB --config "$bau/CPackConfig.cmake" -B "$tmp/paket" >"$tmp/cpack.log" 2>&1) ||
    fehler "cpack: $(cat "$tmp/cpack.log")"
pakete=("$tmp"/paket/*.deb)
if [ ${#pakete[@]} -ne 1 ] || [ ! -f "${pakete[0]}" ]; then
    fehler "cpack made no single .deb"
fi
deb=${pakete[0]}

# lintian, Debian's own package checker: no error and no warning (informational notes allowed).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 ||
    fehler "lintian: $(cat "$tmp/lintian.log")"
if grep -E '^[EW]: ' "$tmp/lintian.log"; then
    fehler "lintian reports errors or warnings"
fi

[ "$(dpkg-deb -f "$deb" Package)" = morvantis ] || fehler "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fehler "section"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fehler "version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fehler "architecture"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Morvantis developers <morvantis@example.org>" ] ||
    fehler "maintainer: $(dpkg-deb -f "$deb" Maintainer)"
# Package names of a relationship field, without their version conditions.
paketnamen() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'; }
abhaengig=$(paketnamen Depends)
for paket in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    grep -qxF "$paket" <<<"$abhaengig" || fehler "Depends lacks $paket: ${abhaengig//$'\n'/ }"
done
grep -qxF qt6-wayland <<<"$(paketnamen Recommends)" || fehler "Recommends lacks qt6-wayland"

dpkg -x "$deb" "$tmp/entpackt"
wurzel=$tmp/entpackt
# The game in /usr/games and nowhere else; the documents Debian asks for.
[ -x "$wurzel/usr/games/morvantis" ] || fehler "usr/games/morvantis is missing"
[ ! -e "$wurzel/usr/bin" ] || fehler "the package still has usr/bin"
for datei in "usr/share/doc/morvantis/copyright" "usr/share/doc/morvantis/changelog.Debian.gz" \
    usr/share/man/man6/morvantis.6.gz usr/share/man/de/man6/morvantis.6.gz \
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$wurzel/$datei" ] || fehler "the package lacks $datei"
done
grep -q "^License: GPL-3+" "$wurzel/usr/share/doc/morvantis/copyright" ||
    fehler "the copyright file names no GPL-3+"
# Stripped, hardened: bound at start (BIND_NOW), read-only relocations, position-independent.
programm=$wurzel/usr/games/morvantis
file -b "$programm" | grep -q "pie executable.*, stripped" || fehler "not a stripped PIE: $(file -b "$programm")"
readelf -d "$programm" | grep -Eq 'FLAGS.*BIND_NOW' || fehler "not linked with -z now"
readelf -lW "$programm" | grep -q GNU_RELRO || fehler "not linked with -z relro"

# The packaged program starts in an empty working directory and creates its counters file there
# while it builds its window. It runs until it is stopped. Qt's plugin log shows every plugin
# folder it looks into: the window icons must not send it to the image plugins.
mkdir "$tmp/lauf"
(cd "$tmp/lauf" && exec env QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 "$programm" \
    2>"$tmp/plugins.log") &
programm_pid=$!
for _ in $(seq 100); do
    [ -f "$tmp/lauf/Morvantis_.dat" ] && break
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
# Then it is watched for two seconds, which end early if it ends by itself.
for _ in $(seq 20); do
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$programm_pid" 2>/dev/null; then
    status=0
    wait "$programm_pid" || status=$?
    programm_pid=
    fehler "the packaged program ended by itself (status $status)"
fi
kill "$programm_pid"
wait "$programm_pid" 2>/dev/null || true
programm_pid=
[ -f "$tmp/lauf/Morvantis_.dat" ] || fehler "the packaged program made no Morvantis_.dat"
grep -q 'plugins/platforms' "$tmp/plugins.log" || fehler "no plugin log: $(head "$tmp/plugins.log")"
if grep 'imageformats' "$tmp/plugins.log"; then
    fehler "the program looked for image plugins while starting"
fi

echo "Debian package, lintian and start: OK"
