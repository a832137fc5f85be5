# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# For the tests that listen as a screen reader does (sourced after x11_helfer.sh, not run): a
# D-Bus session bus and an accessibility bus of the test's own.

atspi_starten() {
    # The accessibility bus launcher registers on the session bus; the program and the screen
    # reader find the accessibility bus through it.
    local dbus_pid
    { read -r DBUS_SESSION_BUS_ADDRESS; read -r dbus_pid; } < <(
        dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$dbus_pid")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$artefacts/at-spi.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "no accessibility bus could be started" >&2
    exit 1
}
