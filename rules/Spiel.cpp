// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Spiel.h"

#include "Zaehlertext.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <utility>

namespace {

// Bounds of a 16-bit number, held as int so that dritte_zahl can check a third number before
// narrowing it.
constexpr int kleinste_zahl = std::numeric_limits<std::int16_t>::min();
constexpr int groesste_zahl = std::numeric_limits<std::int16_t>::max();

// Seeds a 64-bit Mersenne Twister from the clock's tick count. The lambda holds its own generator
// and is mutable, so each call moves it on.
Spiel::Zufallsquelle uhrgesteuerte_quelle() {
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(jetzt));
    return [generator]() mutable {
        // The top 53 bits make a double from 0 up to but excluding 1, every value equally likely.
        return static_cast<double>(generator() >> 11) * 0x1.0p-53;
    };
}

// Adds one to a counter; the largest count stays the largest.
void erhoehen(std::int64_t& zaehler) {
    zaehler = Zaehlertext::summe(zaehler, 1);
}

} // namespace

Spiel::Spiel(Zufallsquelle zufallsquelle) : m_zufallsquelle(std::move(zufallsquelle)) {}

void Spiel::spiel_starten() {
    // A source handed to the constructor is kept. A second call also keeps the generator already
    // seeded.
    if (!m_zufallsquelle) {
        m_zufallsquelle = uhrgesteuerte_quelle();
    }
    // Before the first start the target sum is 0, so dritte_zahl and the computer's draws work
    // against 0.
    m_ziel_summe = 10;
}

void Spiel::zaehler_uebernehmen(const Partienstand& stand) {
    m_partienstand.gewonnene_partien = stand.gewonnene_partien;
    m_partienstand.verlorene_partien = stand.verlorene_partien;
    m_partienstand.ausgleich_partien = stand.ausgleich_partien;
    partien_summieren();
}

std::optional<std::int16_t> Spiel::dritte_zahl(std::int16_t erste, std::int16_t zweite) {
    m_zahl_spieler(1) = erste;
    m_zahl_spieler(2) = zweite;
    // The two numbers are stored before the check and stay stored on success. Example: 3 and 4
    // give a third of 3. 7 and 5 sum to 12, above 10, and are refused. -32768 twice gives a third
    // of 65546, above 32767, and is refused.
    const int summe = erste + zweite; // int holds any sum of two 16-bit numbers
    const int dritte = m_ziel_summe - summe;
    if (summe > m_ziel_summe || dritte > groesste_zahl || dritte < kleinste_zahl) {
        m_zahl_spieler(1) = 0;
        m_zahl_spieler(2) = 0;
        return std::nullopt;
    }
    m_zahl_spieler(3) = static_cast<std::int16_t>(dritte);
    return m_zahl_spieler(3);
}

int Spiel::zufallszahl_unter_ziel() {
    // Without a source every draw is 0. Example with target 10: r = 0.95 gives 9.5, truncated to
    // 9; a stray r = 1.2 gives 12, clamped to 9.
    const double r = m_zufallsquelle ? m_zufallsquelle() : 0.0;
    // A source that strays outside [0, 1) still yields a number of the draw's range.
    const double skaliert = std::clamp(r * m_ziel_summe, 0.0, m_ziel_summe - 1.0);
    return static_cast<int>(skaliert);
}

void Spiel::computer_ziehen() {
    const int erste = zufallszahl_unter_ziel();
    int zweite = zufallszahl_unter_ziel();
    // Each draw is at most target minus 1, so after this cut every number lies from 0 to the
    // target. Example: 7 and 6 sum to 13, so the second becomes 3 and the third 0.
    if (erste + zweite > m_ziel_summe) {
        zweite = m_ziel_summe - erste;
    }
    const int dritte = m_ziel_summe - erste - zweite;
    m_zahl_computer(1) = static_cast<std::int16_t>(erste);
    m_zahl_computer(2) = static_cast<std::int16_t>(zweite);
    m_zahl_computer(3) = static_cast<std::int16_t>(dritte);
}

void Spiel::punkte_zaehlen() {
    m_punkte_spieler = 0;
    m_punkte_computer = 0;
    // Each of one side's three numbers is compared with each of the other's, and a tie scores for
    // neither, so each side has 0 to 9 points. Example: player (10, 0, 0) against computer (4, 3,
    // 3) scores 3 to 6.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (m_zahl_spieler(i) > m_zahl_computer(j)) {
                ++m_punkte_spieler;
            }
            if (m_zahl_computer(i) > m_zahl_spieler(j)) {
                ++m_punkte_computer;
            }
        }
    }
}

// The player's triple is taken as given; its sum is not checked here.
Spiel::Partieergebnis Spiel::partie_werten(const Zahlentripel& spieler) {
    m_zahl_spieler = spieler;
    computer_ziehen();
    punkte_zaehlen();

    Spielausgang ausgang = Spielausgang::unentschieden;
    if (m_punkte_spieler > m_punkte_computer) {
        ausgang = Spielausgang::gewonnen;
        erhoehen(m_partienstand.gewonnene_partien);
    } else if (m_punkte_spieler < m_punkte_computer) {
        ausgang = Spielausgang::verloren;
        erhoehen(m_partienstand.verlorene_partien);
    } else {
        erhoehen(m_partienstand.ausgleich_partien);
    }
    // The total is recomputed after each counted game.
    partien_summieren();
    return {ausgang, m_zahl_computer, m_punkte_spieler, m_punkte_computer};
}

void Spiel::zahlen_loeschen() {
    m_zahl_spieler = {};
    m_zahl_computer = {};
}

std::int64_t Spiel::partien_summieren() {
    // Both additions go through Zaehlertext::summe, as erhoehen does.
    m_partienstand.gesamte_partien = Zaehlertext::summe(
        Zaehlertext::summe(m_partienstand.gewonnene_partien, m_partienstand.verlorene_partien),
        m_partienstand.ausgleich_partien);
    return m_partienstand.gesamte_partien;
}

void Spiel::partien_loeschen() {
    // An empty stand gives three zeros, and zaehler_uebernehmen brings the total to 0.
    zaehler_uebernehmen({});
}
