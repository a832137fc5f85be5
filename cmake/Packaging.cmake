# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian package of the program: `cpack -G DEB` in the build directory.
#
# The package follows Debian policy for a game: the program in /usr/games, the copyright file
# and the Debian changelog in /usr/share/doc/morvantis, the manual pages compressed. A plain
# `cmake --install` keeps the program in bin/. Its dependencies on shared libraries are read from
# the program file by dpkg-shlibdeps (package dpkg-dev); the fonts that the windows ask for by
# name are a dependency of their own, and the Wayland platform plugin and Qt's German texts are
# recommended, since the program runs without them.

set(CPACK_PACKAGE_NAME morvantis)
set(CPACK_PACKAGE_VENDOR "Morvantis developers")
set(CPACK_PACKAGE_CONTACT "Morvantis developers <morvantis@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number game against the computer")
set(CPACK_PACKAGE_DESCRIPTION [[
Choose three whole numbers that add up to 10 while the computer draws
three of its own. Every number scores one point for each smaller number
of the opponent; whoever scores more points wins. Won, lost and drawn
games are counted and shown in a statistics window with a bar chart.
The interface is German.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

# After CPack has installed into its staging folder and before it builds the package: the
# Debian-only changes (see DebianPaket.cmake.in).
configure_file(${CMAKE_CURRENT_LIST_DIR}/DebianPaket.cmake.in
               ${PROJECT_BINARY_DIR}/DebianPaket.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/DebianPaket.cmake)

include(CPack)
