#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running (`run`) or testing (`test`) need and
# that are not installed yet. Needs root (or sudo) only when something is missing.
set -euo pipefail

# libacl1-dev: the counters file carries its access ACL over to the new file.
run_packages=(cmake g++ ninja-build qt6-base-dev libacl1-dev qt6-translations-l10n fonts-liberation2)
# librsvg2-bin: rsvg-convert makes the large icons from the SVG (the test and install builds);
# qt6-image-formats-plugins reads the macOS icon file back; clang-format checks the formatting;
# fuse3, fusefat and dosfstools: the counters file is saved on FAT through FUSE.
test_packages=(librsvg2-bin qt6-image-formats-plugins clang-format xvfb xauth xdotool x11-utils imagemagick
    openbox weston qt6-wayland clang libclang-rt-14-dev dbus at-spi2-core python3-gi gir1.2-atspi-2.0 orca
    qt6-gtk-platformtheme strace acl fuse3 fusefat dosfstools)
# The programs that meet an installation: desktop entry, software centre catalogue, manual pages,
# the Debian package (dpkg-dev for cpack's dpkg-shlibdeps, binutils for readelf) and the licences.
install_check_packages=(desktop-file-utils appstream appstream-compose man-db dpkg-dev binutils file lintian reuse)
# The benchmarks (bench/): Google Benchmark, and Xlib with DAMAGE for the start-up watcher.
bench_packages=(libbenchmark-dev libx11-dev libxdamage-dev)

case "${1:-run}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${test_packages[@]}" "${install_check_packages[@]}" "${bench_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
