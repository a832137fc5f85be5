// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Partienstand.h"
#include "Spielausgang.h"
#include "Zaehlerdatei.h"
#include "Zahlentripel.h"

#include <cstdint>
#include <functional>
#include <optional>

// The whole state of the game and every rule of it, without any user interface.
class Spiel {
public:
    // A source of values uniform from 0 up to but excluding 1.
    using Zufallsquelle = std::function<double()>;

    struct Partieergebnis {
        Spielausgang ausgang;
        Zahlentripel zahl_computer;
        int punkte_spieler;
        int punkte_computer;
    };

    // Without a source of its own the game draws from a generator that spiel_starten seeds from
    // the clock; tests hand in a source with fixed values.
    explicit Spiel(Zufallsquelle zufallsquelle = {}, Zaehlerdatei zaehlerdatei = Zaehlerdatei());

    // Seeds the random source, sets the target sum and takes the counters from the file.
    void spiel_starten();

    // Takes the player's first two numbers and returns the third that completes them to the
    // target sum, or nothing if the two are refused: their sum is above the target sum, or the
    // third number would not fit in 16 bits. A refusal sets both numbers back to 0.
    std::optional<std::int16_t> dritte_zahl(std::int16_t erste, std::int16_t zweite);

    // Plays one game: the computer draws, the points are counted, and the outcome is added to
    // the counters file, which other running copies share. The counters then show the file's
    // totals. A game that cannot be saved is counted in memory and saved with the next game that
    // can be.
    Partieergebnis partie_werten(const Zahlentripel& spieler);

    void computer_ziehen();
    void punkte_zaehlen();
    void zahlen_loeschen();
    std::int64_t partien_summieren();
    // Sets the counters to 0 and rewrites the counters file, for every copy that shares it.
    void partien_loeschen();

    // Takes the counters from the file again, as another copy or the user left them, plus this
    // run's games that are not saved yet. Returns whether the counters changed.
    bool zaehler_nachlesen();

    // Why games or a clearing of this run are not in the counters file, or Hindernis::keins
    // while everything is saved.
    Zaehlerdatei::Hindernis speicherhindernis() const { return m_speicherhindernis; }

    int ziel_summe() const { return m_ziel_summe; }
    const Zahlentripel& zahl_spieler() const { return m_zahl_spieler; }
    const Zahlentripel& zahl_computer() const { return m_zahl_computer; }
    int punkte_spieler() const { return m_punkte_spieler; }
    int punkte_computer() const { return m_punkte_computer; }
    const Partienstand& partienstand() const { return m_partienstand; }
    const Zaehlerdatei& zaehlerdatei() const { return m_zaehlerdatei; }

private:
    int zufallszahl_unter_ziel();
    // Brings the counters file up to date with this run's unsaved games and clearing.
    void speichern();
    void zaehler_setzen(const Zaehlerdatei::Zaehler& zaehler);
    Zaehlerdatei::Zaehler zaehler() const;

    int m_ziel_summe = 0;
    Zahlentripel m_zahl_spieler;
    Zahlentripel m_zahl_computer;
    int m_punkte_spieler = 0;
    int m_punkte_computer = 0;
    Partienstand m_partienstand;
    Zufallsquelle m_zufallsquelle;
    Zaehlerdatei m_zaehlerdatei;
    // What this run has not saved yet: games, and whether the counters were cleared.
    Zaehlerdatei::Zaehler m_ungespeichert{};
    bool m_loeschen_ungespeichert = false;
    Zaehlerdatei::Hindernis m_speicherhindernis = Zaehlerdatei::Hindernis::keins;
};
