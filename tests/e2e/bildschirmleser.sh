#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a screen reader hears, over AT-SPI, from the real program on a real X display: a D-Bus
# session bus and an accessibility bus of the test's own, the toolkit's bridge forced on, and a
# real AT-SPI client (the Atspi GObject bindings) that listens as a screen reader does while
# xdotool types. The client checks the roles and names of both windows and what is announced.
#
# usage: bildschirmleser.sh PROGRAM ARTEFACT_DIR
set -uo pipefail

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh" "$@"

# shellcheck source=atspi_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/atspi_helfer.sh"
atspi_starten

# Debian's python3 has the bindings; another python3 earlier in PATH may not.
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/bildschirmleser.py" "$program" "$workdir" \
    "$artefacts/gehoert.txt"
