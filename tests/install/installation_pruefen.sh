#!/usr/bin/env bash
# Installs the built program into a scratch root as `cmake --install` does, and checks what a
# desktop sees of it: the desktop entry, the AppStream metadata and the theme icons. Then builds
# the Debian package with CPack, checks its control fields and contents, unpacks it and starts
# the program from the unpacked tree.
#
# usage: installation_pruefen.sh <build dir> [cmake] [cpack]
set -euo pipefail

bau=$(cd "$1" && pwd)
cmake=${2:-cmake}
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

# Exactly these files, and nothing else, belong to an installation under /usr.
erwartet=$(
    sort <<EOF
usr/bin/morvantis
usr/share/applications/$id.desktop
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/metainfo/$id.metainfo.xml
EOF
)

baum_pruefen() {
    local wurzel=$1
    local vorhanden
    vorhanden=$(cd "$wurzel" && find . -type f -printf '%P\n' | sort)
    [ "$vorhanden" = "$erwartet" ] || fehler "files under $wurzel differ:
$(diff <(echo "$erwartet") <(echo "$vorhanden") || true)"

    [ -x "$wurzel/usr/bin/morvantis" ] || fehler "usr/bin/morvantis is not executable"

    local eintrag=$wurzel/usr/share/applications/$id.desktop
    desktop-file-validate "$eintrag" || fehler "desktop-file-validate rejects $eintrag"
    appstreamcli validate --no-net "$wurzel/usr/share/metainfo/$id.metainfo.xml" ||
        fehler "appstreamcli rejects the metainfo file"

    # The entry starts the installed program and names the installed theme icon.
    local exec symbol
    exec=$(sed -n 's/^Exec=//p' "$eintrag")
    symbol=$(sed -n 's/^Icon=//p' "$eintrag")
    [ -x "$wurzel/usr/bin/$exec" ] || fehler "Exec=$exec is not an installed program"
    [ "$symbol" = "$id" ] || fehler "Icon=$symbol is not the theme icon $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
        "$wurzel/usr/share/metainfo/$id.metainfo.xml" ||
        fehler "the metainfo file does not launch $id.desktop"

    local groesse
    for groesse in 16 32 48; do
        file -b "$wurzel/usr/share/icons/hicolor/${groesse}x$groesse/apps/$id.png" |
            grep -q "^PNG image data, $groesse x $groesse," ||
            fehler "the ${groesse}x$groesse theme icon is not a $groesse px PNG"
    done
}

# 1. cmake --install into a scratch root.
DESTDIR="$tmp/installiert" "$cmake" --install "$bau" --prefix /usr >/dev/null
baum_pruefen "$tmp/installiert"

# 2. The Debian package, made in the scratch folder.
(cd "$tmp" && "$cpack" -G DEB --config "$bau/CPackConfig.cmake" -B "$tmp/paket" >/dev/null)
pakete=("$tmp"/paket/*.deb)
if [ ${#pakete[@]} -ne 1 ] || [ ! -f "${pakete[0]}" ]; then
    fehler "cpack made no single .deb"
fi
deb=${pakete[0]}

[ "$(dpkg-deb -f "$deb" Package)" = morvantis ] || fehler "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fehler "architecture"
# Package names of a relationship field, without their version conditions.
paketnamen() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'; }
abhaengig=$(paketnamen Depends)
for paket in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    grep -qxF "$paket" <<<"$abhaengig" || fehler "Depends lacks $paket: ${abhaengig//$'\n'/ }"
done
grep -qxF qt6-wayland <<<"$(paketnamen Recommends)" || fehler "Recommends lacks qt6-wayland"

dpkg -x "$deb" "$tmp/entpackt"
baum_pruefen "$tmp/entpackt"

# 3. The packaged program starts in an empty working directory and creates its counters file
#    there while it builds its window. It runs until it is stopped.
mkdir "$tmp/lauf"
(cd "$tmp/lauf" && exec env QT_QPA_PLATFORM=offscreen "$tmp/entpackt/usr/bin/morvantis") &
programm_pid=$!
for _ in $(seq 100); do
    [ -f "$tmp/lauf/Morvantis_.dat" ] && break
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 0.5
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

echo "installation, package and start: OK"
