// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Partienspeicher.h"
#include "Spiel.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <optional>

// The game as the windows see it: the rules (Spiel) and the keeping of the counters in the file
// that other running copies share (Partienspeicher), and a signal to every window when the
// counters or the state of saving change. It is made before the first window and outlives them
// all.
//
// The counters the windows show are the file's counts as last known, less a clearing not written
// yet, plus this run's games not saved yet. While a statistics window exists (zuschauer_anmelden)
// a change of the file by another copy or by hand is seen and read again. Games and a clearing
// that could not be saved are kept and tried again in the background until they are saved.
class Spielmodell : public QObject {
    Q_OBJECT

public:
    // Without a random source of its own the game seeds one from the clock. `zeiten` are the
    // intervals of the saving.
    explicit Spielmodell(Spiel::Zufallsquelle zufallsquelle = {},
                         Zaehlerdatei zaehlerdatei = Zaehlerdatei(),
                         Partienspeicher::Zeiten zeiten = {}, QObject* parent = nullptr);
    ~Spielmodell() override;

    const Spiel& spiel() const { return m_spiel; }
    const Partienstand& partienstand() const { return m_spiel.partienstand(); }
    const Partienspeicher& speicher() const { return m_speicher; }
    // Why games or a clearing of this run are not in the file, or Hindernis::keins. An obstacle
    // that may pass by itself (another copy holding the file) shows only once it lasted a few
    // seconds.
    Zaehlerdatei::Hindernis speicherhindernis() const { return m_speicher.hindernis(); }

    // The counters file's name, as the windows and messages show it.
    QString dateiname() const;

    // Starts the game without touching the disk; the counters file follows with
    // zaehlerdatei_anlegen, once the game window shows.
    void spiel_starten();
    // Reads the counters file and makes it where there is none. Only the first call does.
    void zaehlerdatei_anlegen();

    std::optional<std::int16_t> dritte_zahl(std::int16_t erste, std::int16_t zweite);
    // Counts the game at once and saves it right after the events already waiting, among them
    // the window's drawing of the result, and before the next input.
    Spiel::Partieergebnis partie_werten(const Zahlentripel& spieler);
    void zahlen_loeschen();
    // Clears the counts the player sees, and saves the clearing at once, for every copy that
    // shares the file; what other copies save from now on stays.
    void partien_loeschen();

    // Makes sure the counters are what the file holds now, before a window shows them. Reads it
    // only if it changed since it was last read or written.
    void auffrischen();

    // A window that follows the file (the statistics window) says that it exists, and that it
    // is gone: the file is watched from the first until the last is gone.
    void zuschauer_anmelden();
    void zuschauer_abmelden();

    // For the end of the program: tries to save what is not saved yet, for at most `frist` where
    // another copy holds the file or a write failed, and not at all where only the player can
    // remove the obstacle (a read-only or foreign file). Returns how many games remain unsaved;
    // speicherhindernis() then says why.
    std::int64_t beim_beenden_sichern(std::chrono::milliseconds frist);

signals:
    // The counters changed: a game, a clearing, or another copy's games seen in the file.
    void zaehler_geaendert();
    // Saving stopped or started working again (speicherhindernis()).
    void speicherstand_geaendert();

private:
    // The game takes the counters the windows show (the rules count a game or a clearing in
    // memory as well, to the same result); the windows are told if they changed.
    void zaehler_abgleichen();

    Spiel m_spiel;
    Partienspeicher m_speicher;
    // The counters the windows were last told of.
    Partienstand m_gezeigt;
};
