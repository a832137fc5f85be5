// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Spiel.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>

class QFileSystemWatcher;

// The game as the windows see it: it owns the game's state and its counters file, and tells
// every window when the counters or the state of saving change. It is made before the first
// window and outlives them all.
//
// The counters follow the file, which other running copies of the game share: from the moment a
// window first shows them, a change by another copy or by hand is seen through the file's folder
// and read again. Games and a clearing
// that could not be saved (another copy holds the file a moment too long, a read-only file) are
// kept and tried again in the background until they are saved.
class Spielmodell : public QObject {
    Q_OBJECT

public:
    // Without a random source of its own the game seeds one from the clock.
    explicit Spielmodell(Spiel::Zufallsquelle zufallsquelle = {},
                         Zaehlerdatei zaehlerdatei = Zaehlerdatei(), QObject* parent = nullptr);
    ~Spielmodell() override;

    const Spiel& spiel() const { return m_spiel; }
    const Partienstand& partienstand() const { return m_spiel.partienstand(); }
    // Why games or a clearing of this run are not in the file, or Hindernis::keins.
    Zaehlerdatei::Hindernis speicherhindernis() const { return m_spiel.speicherhindernis(); }

    // The counters file's name, as the windows and messages show it.
    QString dateiname() const;

    // Starts the game without touching the disk; the counters file follows with
    // zaehlerdatei_anlegen, once the game window shows.
    void spiel_starten();
    // Reads the counters file, makes it where there is none, and from then on watches it.
    void zaehlerdatei_anlegen();

    std::optional<std::int16_t> dritte_zahl(std::int16_t erste, std::int16_t zweite);
    Spiel::Partieergebnis partie_werten(const Zahlentripel& spieler);
    void zahlen_loeschen();
    void partien_loeschen();

    // Makes sure the counters are what the file holds now, before a window shows them, and
    // from then on follows the file. Reads it only if it changed since it was last read or
    // written.
    void auffrischen();

    // For the end of the program: tries to save what is not saved yet, for at most `frist`
    // where another copy holds the file or a write failed, and not at all where only the player
    // can remove the obstacle (a read-only or foreign file). Returns how many games remain
    // unsaved.
    std::int64_t beim_beenden_sichern(std::chrono::milliseconds frist);

signals:
    // The counters changed: a game, a clearing, or another copy's games seen in the file.
    void zaehler_geaendert();
    // Saving stopped or started working again (speicherhindernis()).
    void speicherstand_geaendert();

private:
    // Runs a change of the game and tells the windows what it changed.
    template <typename Aenderung> auto aendern(Aenderung aenderung);
    void wiederholen_planen();
    void nochmal_sichern();
    void datei_beobachten();
    // The file or its folder reports an event: many come in a burst, so the look is put off a
    // moment.
    void ordner_meldet();
    void datei_nachsehen();

    Spiel m_spiel;
    bool m_datei_gelesen = false;
    QFileSystemWatcher* m_waechter = nullptr;
    QString m_dateipfad;
    QTimer m_nachsehen;
    QTimer m_wiederholung;
};
