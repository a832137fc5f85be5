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

    // Plays one game: the computer draws, the points are counted, the outcome is added to its
    // counter and the counters file is brought up to date.
    Partieergebnis partie_werten(const Zahlentripel& spieler);

    void computer_ziehen();
    void punkte_zaehlen();
    void zahlen_loeschen();
    std::int64_t partien_summieren();
    void partien_loeschen();

    int ziel_summe() const { return m_ziel_summe; }
    const Zahlentripel& zahl_spieler() const { return m_zahl_spieler; }
    const Zahlentripel& zahl_computer() const { return m_zahl_computer; }
    int punkte_spieler() const { return m_punkte_spieler; }
    int punkte_computer() const { return m_punkte_computer; }
    const Partienstand& partienstand() const { return m_partienstand; }
    const Zaehlerdatei& zaehlerdatei() const { return m_zaehlerdatei; }

private:
    int zufallszahl_unter_ziel();
    Zaehlerdatei::Zaehler zaehler() const;

    int m_ziel_summe = 0;
    Zahlentripel m_zahl_spieler;
    Zahlentripel m_zahl_computer;
    int m_punkte_spieler = 0;
    int m_punkte_computer = 0;
    Partienstand m_partienstand;
    Zufallsquelle m_zufallsquelle;
    Zaehlerdatei m_zaehlerdatei;
};
