// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Partienstand.h"
#include "Spielausgang.h"
#include "Zahlentripel.h"

#include <cstdint>
#include <functional>
#include <optional>

// The whole state of the game and every rule of it, without any user interface and without the
// disk: the counters live in memory. Where they come from and where they go (the counters file,
// which other running copies share) is the business of whoever holds the game.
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
    explicit Spiel(Zufallsquelle zufallsquelle = {});

    // Seeds the random source and sets the target sum. The counters stay as they are (0 until
    // zaehler_uebernehmen gives them others).
    void spiel_starten();

    // Takes the three counters given (won, lost, drawn), as the counters file holds them; the
    // total follows.
    void zaehler_uebernehmen(const Partienstand& stand);

    // Takes the player's first two numbers and returns the third that completes them to the
    // target sum, or nothing if the two are refused: their sum is above the target sum, or the
    // third number would not fit in 16 bits. A refusal sets both numbers back to 0.
    std::optional<std::int16_t> dritte_zahl(std::int16_t erste, std::int16_t zweite);

    // Plays one game: the computer draws, the points are counted, and the counter of the
    // outcome goes up by one.
    Partieergebnis partie_werten(const Zahlentripel& spieler);

    void computer_ziehen();
    void punkte_zaehlen();
    void zahlen_loeschen();
    std::int64_t partien_summieren();
    // Sets the three counters to 0.
    void partien_loeschen();

    int ziel_summe() const { return m_ziel_summe; }
    const Zahlentripel& zahl_spieler() const { return m_zahl_spieler; }
    const Zahlentripel& zahl_computer() const { return m_zahl_computer; }
    int punkte_spieler() const { return m_punkte_spieler; }
    int punkte_computer() const { return m_punkte_computer; }
    const Partienstand& partienstand() const { return m_partienstand; }

private:
    int zufallszahl_unter_ziel();

    int m_ziel_summe = 0;
    Zahlentripel m_zahl_spieler;
    Zahlentripel m_zahl_computer;
    int m_punkte_spieler = 0;
    int m_punkte_computer = 0;
    Partienstand m_partienstand;
    Zufallsquelle m_zufallsquelle;
};
