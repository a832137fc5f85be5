# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what text fields of Morvantis hold, read over AT-SPI as a screen reader reads them.

Started by the end-to-end scripts with the accessibility bus of their own (atspi_helfer.sh) and
the program's bridge switched on. Each NAME is a field's accessible name in the window with the
caption WINDOW; its text is printed on a line of its own, an empty line for an empty field.
Exits with status 1, printing nothing, when the window or a field is not on the bus.

usage: feldtext.py WINDOW NAME...
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def kind(objekt, name):
    for i in range(objekt.get_child_count()):
        k = objekt.get_child_at_index(i)
        if k is not None and k.get_name() == name:
            return k
    return None


def fenster(titel):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "morvantis":
            gefunden = kind(app, titel)
            if gefunden is not None:
                return gefunden
    return None


def main():
    titel, namen = sys.argv[1], sys.argv[2:]
    try:
        window = fenster(titel)
        if window is None:
            return 1
        zeilen = []
        for name in namen:
            feld = kind(window, name)
            if feld is None:
                return 1
            zeilen.append(Atspi.Text.get_text(feld, 0, Atspi.Text.get_character_count(feld)))
    except GLib.Error:
        return 1
    print("\n".join(zeilen))
    return 0


sys.exit(main())
