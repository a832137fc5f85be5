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

program=$(realpath "$1")
artefacts=$(realpath -m "$2")

# shellcheck source=x11_helfer.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_helfer.sh"
x11_starten

# A session bus of our own: the accessibility bus launcher registers there, and the program
# and the client find the accessibility bus through it.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r dbus_pid; } < <(
    dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
pids+=("$dbus_pid")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$artefacts/at-spi.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

# Debian's python3 has the bindings; another python3 earlier in PATH may not.
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/bildschirmleser.py" "$program" "$workdir" \
    "$artefacts/gehoert.txt"
