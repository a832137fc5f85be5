# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of Morvantis over AT-SPI, checked from the client side.

Started by bildschirmleser.sh with a display, a session bus and an accessibility bus of its own.
Listens for what a screen reader speaks (focus changes, objects of the notification role being
shown, windows being activated), starts the program, plays by real keys (xdotool) and checks the
accessible tree and what was heard. Writes what it heard, in order, to the protocol file.

usage: bildschirmleser.py PROGRAM WORKDIR PROTOCOL
"""
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

program, workdir, protokoll = sys.argv[1:4]

gehoert = []  # what a screen reader is told, in order
fehler = 0
pruefungen = 0


def pruefe(was, bedingung, sonst=""):
    global fehler, pruefungen
    pruefungen += 1
    if bedingung:
        print(f"ok: {was}")
    else:
        fehler += 1
        print(f"FAIL: {was}" + (f" ({sonst})" if sonst else ""), file=sys.stderr)


def bei_ereignis(ereignis):
    quelle = ereignis.source
    try:
        rolle = quelle.get_role_name()
        name = quelle.get_name()
        if ereignis.type.startswith("object:state-changed:focused"):
            if not ereignis.detail1:
                return
            beschreibung = quelle.get_description()
            eintrag = f"Fokus: {rolle} '{name}'" + (f" ({beschreibung})" if beschreibung else "")
        elif ereignis.type.startswith("object:state-changed:showing"):
            if not ereignis.detail1 or rolle != "notification":
                return
            eintrag = f"Ansage: {name}"
        elif ereignis.type.startswith("window:activate"):
            eintrag = f"Fenster: {rolle} '{name}'"
        else:
            return
    except GLib.Error:
        return
    gehoert.append(eintrag)


zuhoerer = Atspi.EventListener.new(bei_ereignis)
for art in ("object:state-changed:focused", "object:state-changed:showing", "window:activate"):
    zuhoerer.register(art)


def pumpen(sekunden):
    ende = time.monotonic() + sekunden
    kontext = GLib.MainContext.default()
    while time.monotonic() < ende:
        while kontext.iteration(False):
            pass
        time.sleep(0.01)


def warten_bis(bedingung, sekunden=10.0):
    ende = time.monotonic() + sekunden
    while time.monotonic() < ende:
        pumpen(0.05)
        if bedingung():
            return True
    return False


def ruhig(stille=0.3, sekunden=10.0):
    """Listens until nothing new has been heard for `stille` seconds (`sekunden` at most)."""
    ende = time.monotonic() + sekunden
    while time.monotonic() < ende:
        vorher = len(gehoert)
        pumpen(stille)
        if len(gehoert) == vorher:
            return


def tasten(*namen, erwartet=0):
    """Presses keys on the real display, waits until at least `erwartet` new things are heard,
    then until nothing more is heard, so that what follows the keys shows too."""
    vorher = len(gehoert)
    subprocess.run(["xdotool", "key", "--delay", "80", *namen], check=True)
    warten_bis(lambda: len(gehoert) >= vorher + erwartet)
    ruhig()


def gehoert_seit(anfang):
    return gehoert[anfang:]


def ansagen_seit(anfang):
    return [e[len("Ansage: "):] for e in gehoert[anfang:] if e.startswith("Ansage: ")]


def programm():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "morvantis":
            return app
    return None


def fenster(titel):
    app = programm()
    if app is None:
        return None
    for i in range(app.get_child_count()):
        kind = app.get_child_at_index(i)
        if kind.get_name() == titel:
            return kind
    return None


def kinder(objekt):
    return [objekt.get_child_at_index(i) for i in range(objekt.get_child_count())]


def kind(objekt, name):
    for k in kinder(objekt):
        if k.get_name() == name:
            return k
    return None


def text(objekt):
    return Atspi.Text.get_text(objekt, 0, Atspi.Text.get_character_count(objekt))


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
with open(os.path.join(os.path.dirname(protokoll), "program.log"), "ab") as log:
    prozess = subprocess.Popen([program], cwd=workdir, env=env, stdout=log, stderr=log)
try:
    pruefe("the game window appears on the accessibility bus",
           warten_bis(lambda: fenster("Morvantis") is not None))
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Morvantis$"],
                   check=True, capture_output=True, timeout=20)
    pruefe("the focus starts in field 1",
           warten_bis(lambda: any("Ihre erste Zahl" in e for e in gehoert)), gehoert)

    # --- The game window's tree ------------------------------------------------------------
    spiel = fenster("Morvantis")
    pruefe("the game window is a frame", spiel.get_role_name() == "frame", spiel.get_role_name())
    erwartet = [
        ("label", "Wählen Sie drei Zahlen, deren Summe 10 ergibt:"),
        ("text", "Ihre erste Zahl"), ("text", "Ihre zweite Zahl"), ("text", "Ihre dritte Zahl"),
        ("text", "Erste Zahl des Computers"), ("text", "Zweite Zahl des Computers"),
        ("text", "Dritte Zahl des Computers"),
        ("label", ""), ("label", ""),
        ("push button", "Enter"), ("text", "Spielausgang"), ("push button", "neu"),
        ("push button", "Statistik"), ("label", "Wie sind die Spielregeln?"),
    ]
    sichtbar = [(k.get_role_name(), k.get_name()) for k in kinder(spiel)
                if k.get_role_name() != "notification"]
    pruefe("the game window's controls, in tab order", sichtbar == erwartet, sichtbar)
    pruefe("field 1 carries the task",
           kind(spiel, "Ihre erste Zahl").get_description() ==
           "Wählen Sie drei Zahlen, deren Summe 10 ergibt:")
    hinweis = kind(spiel, "Wie sind die Spielregeln?").get_description()
    pruefe("the question says that a click or F1 shows the rules",
           "Klick" in hinweis and "F1" in hinweis and len(hinweis) <= 160, hinweis)
    pruefe("the game window names F1", "F1" in spiel.get_description(), spiel.get_description())

    # --- One full game: digit, digit, Return -----------------------------------------------
    anfang_partie = len(gehoert)
    tasten("3", erwartet=1)
    pruefe("after the first digit the focus is heard in field 2",
           gehoert[-1:] == ["Fokus: text 'Ihre zweite Zahl'"], gehoert_seit(anfang_partie))
    anfang = len(gehoert)
    tasten("4", erwartet=2)
    pruefe("the third number is announced and the focus heard on Enter",
           gehoert_seit(anfang) == ["Fokus: push button 'Enter' (Wertet die Partie aus)",
                                    "Ansage: Dritte Zahl: 3"], gehoert_seit(anfang))
    anfang = len(gehoert)
    tasten("Return", erwartet=1)
    ansagen = ansagen_seit(anfang)
    pruefe("the result is announced once, and nothing else is heard",
           len(ansagen) == 1 and len(gehoert_seit(anfang)) == 1, gehoert_seit(anfang))
    ausgang = text(kind(spiel, "Spielausgang"))
    zahlen = [text(kind(spiel, n)) for n in
              ("Erste Zahl des Computers", "Zweite Zahl des Computers", "Dritte Zahl des Computers")]
    punkte = [k.get_name() for k in kinder(spiel)
              if re.fullmatch(r"(Spieler|Computer) hat \d Punkte", k.get_name())]
    pruefe("the outcome field shows an outcome",
           ausgang in ("Sie haben gewonnen!", "Sie haben verloren!", "Es ist unendschieden!"),
           ausgang)
    pruefe("the computer's numbers add up to 10", sum(int(z) for z in zahlen) == 10, zahlen)
    erwartete_ansage = (f"{ausgang} Zahlen des Computers: {', '.join(zahlen)}. "
                        f"{punkte[0] if punkte else '?'}, {punkte[1] if len(punkte) > 1 else '?'}.")
    pruefe("the announcement carries the outcome, the numbers and both point captions",
           ansagen == [erwartete_ansage], ansagen)
    pruefe("the focus stays on Enter",
           kind(spiel, "Enter").get_state_set().contains(Atspi.StateType.FOCUSED))
    partie = gehoert[anfang_partie:]

    # --- Refusals --------------------------------------------------------------------------
    tasten("Tab", "Tab", "Return", erwartet=3)  # past the outcome field to "neu": a new game
    anfang = len(gehoert)
    tasten("7", erwartet=1)
    tasten("5", erwartet=2)
    pruefe("a pair above 10: the focus is heard in field 1 and the refusal announced",
           gehoert_seit(anfang)[-2:] == [
               "Fokus: text 'Ihre erste Zahl' (Wählen Sie drei Zahlen, deren Summe 10 ergibt:)",
               "Ansage: Summe über 10, bitte zwei neue Zahlen."], gehoert_seit(anfang))
    anfang = len(gehoert)
    tasten("a", erwartet=1)
    pruefe("a letter is removed and that announced",
           ansagen_seit(anfang) == ["Keine Zahl, entfernt."], gehoert_seit(anfang))

    # --- The statistics window -------------------------------------------------------------
    anfang = anfang_statistik = len(gehoert)
    tasten("shift+Tab", "space")  # from field 1 back to "Statistik"
    pruefe("the statistics window appears", warten_bis(lambda: fenster("Statistik") is not None))
    warten_bis(lambda: any(e.startswith("Fokus: chart") for e in gehoert_seit(anfang)))
    ruhig()
    anzahlen_und_anteile = {
        "Sie haben gewonnen!": "1 gewonnen, 100 Prozent; 0 verloren, 0 Prozent; "
                               "0 ausgeglichen, 0 Prozent",
        "Sie haben verloren!": "0 gewonnen, 0 Prozent; 1 verloren, 100 Prozent; "
                               "0 ausgeglichen, 0 Prozent",
        "Es ist unendschieden!": "0 gewonnen, 0 Prozent; 0 verloren, 0 Prozent; "
                                 "1 ausgeglichen, 100 Prozent"}[ausgang]
    pruefe("the chart is heard with its name, the counts and their shares",
           f"Fokus: chart 'Ergebnisdiagramm' ({anzahlen_und_anteile})" in gehoert_seit(anfang),
           gehoert_seit(anfang))
    statistik = fenster("Statistik")
    pruefe("the statistics window is a frame", statistik.get_role_name() == "frame")
    pruefe("Bild is a chart", kind(statistik, "Ergebnisdiagramm").get_role_name() == "chart")
    baum = [(k.get_role_name(), k.get_name()) for k in kinder(statistik)]
    for beschriftung in ("gewonnene Partien", "verlorene Partien", "ausgeglichene Partien"):
        anzahlen = [k for k in kinder(statistik) if k.get_name().startswith(beschriftung + ": ")]
        pruefe(f"'{beschriftung}' is read once, in the name of its count, never on its own",
               len(anzahlen) == 1 and not any(beschriftung in name for _, name in baum
                                              if not name.startswith(beschriftung + ": ")),
               baum)
    anfang = len(gehoert)
    tasten("Tab", erwartet=1)
    pruefe("Löschen is heard with what it does",
           gehoert_seit(anfang) == [
               "Fokus: push button 'Löschen' (Setzt alle Anzahlen ohne Rückfrage auf 0)"],
           gehoert_seit(anfang))
    anfang = len(gehoert)
    tasten("space", erwartet=1)
    pruefe("clearing is announced", ansagen_seit(anfang) == ["Alle Anzahlen auf 0 gesetzt."],
           gehoert_seit(anfang))

    # Löschen, then OK, then Statistik again: the window shows with the focus on the chart, so
    # that one more Space clears nothing.
    anfang = len(gehoert)
    tasten("Tab", erwartet=1)
    pruefe("OK is heard", gehoert_seit(anfang) == ["Fokus: push button 'OK'"], gehoert_seit(anfang))
    anfang = len(gehoert)
    tasten("space")
    pruefe("OK hides the window, and the game window has the focus on Statistik again",
           warten_bis(lambda: "Fokus: push button 'Statistik' (Zeigt gewonnene, verlorene und "
                              "ausgeglichene Partien)" in gehoert_seit(anfang)),
           gehoert_seit(anfang))
    anfang = len(gehoert)
    tasten("space")
    warten_bis(lambda: any(e.startswith("Fokus: chart") for e in gehoert_seit(anfang)))
    ruhig()
    fokus = [e for e in gehoert_seit(anfang) if e.startswith("Fokus: ")]
    pruefe("Statistik after Löschen and OK: the focus is on the chart, not on Löschen",
           fokus[-1:] == ["Fokus: chart 'Ergebnisdiagramm' (Noch keine Partien gezählt.)"],
           gehoert_seit(anfang))
    pruefe("an announcement is not heard again when its window shows again",
           not ansagen_seit(anfang), gehoert_seit(anfang))
    statistik_gehoert = gehoert[anfang_statistik:]

    # --- The rules, by F1 from the statistics window ----------------------------------------
    anfang = len(gehoert)
    tasten("F1")
    pruefe("F1 opens the rules window", warten_bis(lambda: fenster("Spielregeln") is not None))
    warten_bis(lambda: "Fokus: text 'Spielregeln'" in gehoert_seit(anfang))
    ruhig()
    regelfenster = fenster("Spielregeln")
    pruefe("the rules window is a frame", regelfenster.get_role_name() == "frame")
    pruefe("the rules view has the focus when it opens",
           "Fokus: text 'Spielregeln'" in gehoert_seit(anfang), gehoert_seit(anfang))
    ansicht = kind(regelfenster, "Spielregeln")
    regeltext = text(ansicht)
    pruefe("the rules view is a text a screen reader reads, not one it can change",
           ansicht.get_role_name() == "text" and
           not ansicht.get_state_set().contains(Atspi.StateType.EDITABLE) and
           ansicht.get_state_set().contains(Atspi.StateType.READ_ONLY),
           [ansicht.get_role_name(), ansicht.get_state_set().get_states()])
    pruefe("it holds the rules, from the first sentence to the licence",
           regeltext.startswith("Wählen Sie drei ganze Zahlen") and
           regeltext.rstrip().endswith("(GPL-3.0-or-later)."), regeltext)

    def zeile_am_cursor():
        stelle = Atspi.Text.get_caret_offset(ansicht)
        # The toolkit's bridge answers the older call by boundaries, not the one by granularity.
        bereich = Atspi.Text.get_text_at_offset(ansicht, stelle, Atspi.TextBoundaryType.LINE_START)
        return stelle, bereich.content
    stelle, erste = zeile_am_cursor()
    pruefe("the text cursor starts on the first line",
           stelle == 0 and erste.startswith("Wählen Sie drei ganze Zahlen"), (stelle, erste))
    tasten("Down")
    warten_bis(lambda: zeile_am_cursor()[0] > 0)
    stelle, zweite = zeile_am_cursor()
    pruefe("Down moves the text cursor to the next line",
           stelle > 0 and zweite and zweite != erste and zweite in regeltext, (stelle, zweite))
    anfang = len(gehoert)
    tasten("Tab", erwartet=1)
    pruefe("Tab goes to Schließen",
           gehoert_seit(anfang) == ["Fokus: push button 'Schließen'"], gehoert_seit(anfang))
    tasten("Escape")
    # Closed, the window is deleted: it is gone from the tree or, for a moment, no longer shown.
    def geschlossen(regeln):
        return regeln is None or not regeln.get_state_set().contains(Atspi.StateType.SHOWING)
    pruefe("Escape closes it", warten_bis(lambda: geschlossen(fenster("Spielregeln"))))

    with open(protokoll, "w", encoding="utf-8") as datei:
        datei.write("\n".join(gehoert) + "\n")
    print("--- heard during one game (digit, digit, Return):")
    print("\n".join(partie))
    print("--- heard in the statistics window (opened, Tab, Löschen, Tab, OK, Statistik):")
    print("\n".join(statistik_gehoert))
    print(f"--- everything heard is in {protokoll}")
finally:
    prozess.terminate()
    prozess.wait(timeout=10)

print(f"{pruefungen - fehler} passed, {fehler} failed")
sys.exit(1 if fehler else 0)
