// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Spiel.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr int kleinste_zahl = std::numeric_limits<std::int16_t>::min();
constexpr int groesste_zahl = std::numeric_limits<std::int16_t>::max();

Spiel::Zufallsquelle uhrgesteuerte_quelle() {
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(jetzt));
    return [generator]() mutable {
        // The top 53 bits make a double from 0 up to but excluding 1, every value equally likely.
        return static_cast<double>(generator() >> 11) * 0x1.0p-53;
    };
}

void erhoehen(std::int64_t& zaehler) {
    zaehler = Zaehlertext::summe(zaehler, 1);
}

// The sum of three counters, which saturates instead of overflowing.
std::int64_t gesamt(const Zaehlerdatei::Zaehler& zaehler) {
    return Zaehlertext::summe(Zaehlertext::summe(zaehler[0], zaehler[1]), zaehler[2]);
}

} // namespace

Spiel::Spiel(Zufallsquelle zufallsquelle, Zaehlerdatei zaehlerdatei)
    : m_zufallsquelle(std::move(zufallsquelle)), m_zaehlerdatei(std::move(zaehlerdatei)) {}

void Spiel::spiel_starten(Dateizugriff dateizugriff) {
    if (!m_zufallsquelle) {
        m_zufallsquelle = uhrgesteuerte_quelle();
    }
    m_ziel_summe = 10;
    if (dateizugriff == Dateizugriff::sofort) {
        zaehlerdatei_anlegen();
    }
}

void Spiel::zaehlerdatei_anlegen() {
    // Games played before the file was looked at are added to what it holds.
    if (hat_ungespeichertes()) {
        ungespeichertes_sichern();
        return;
    }
    zaehler_setzen(m_zaehlerdatei.zaehler_laden_oder_anlegen());
}

std::optional<std::int16_t> Spiel::dritte_zahl(std::int16_t erste, std::int16_t zweite) {
    m_zahl_spieler(1) = erste;
    m_zahl_spieler(2) = zweite;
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
    const double r = m_zufallsquelle ? m_zufallsquelle() : 0.0;
    // A source that strays outside [0, 1) still yields a number of the draw's range.
    const double skaliert = std::clamp(r * m_ziel_summe, 0.0, m_ziel_summe - 1.0);
    return static_cast<int>(skaliert);
}

void Spiel::computer_ziehen() {
    const int erste = zufallszahl_unter_ziel();
    int zweite = zufallszahl_unter_ziel();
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

Spiel::Partieergebnis Spiel::partie_werten(const Zahlentripel& spieler) {
    m_zahl_spieler = spieler;
    computer_ziehen();
    punkte_zaehlen();

    Spielausgang ausgang = Spielausgang::unentschieden;
    std::size_t zaehler_index = 2;
    if (m_punkte_spieler > m_punkte_computer) {
        ausgang = Spielausgang::gewonnen;
        zaehler_index = 0;
        erhoehen(m_partienstand.gewonnene_partien);
    } else if (m_punkte_spieler < m_punkte_computer) {
        ausgang = Spielausgang::verloren;
        zaehler_index = 1;
        erhoehen(m_partienstand.verlorene_partien);
    } else {
        erhoehen(m_partienstand.ausgleich_partien);
    }
    partien_summieren();
    // Every game is kept at once, so no count is lost when the program ends or is killed.
    erhoehen(m_ungespeichert[zaehler_index]);
    ungespeichertes_sichern();

    return {ausgang, m_zahl_computer, m_punkte_spieler, m_punkte_computer};
}

void Spiel::zahlen_loeschen() {
    m_zahl_spieler = {};
    m_zahl_computer = {};
}

std::int64_t Spiel::partien_summieren() {
    m_partienstand.gesamte_partien = gesamt(zaehler());
    return m_partienstand.gesamte_partien;
}

void Spiel::partien_loeschen() {
    zaehler_setzen({});
    m_ungespeichert = {};
    m_loeschen_ungespeichert = true;
    ungespeichertes_sichern();
}

bool Spiel::hat_ungespeichertes() const {
    return m_loeschen_ungespeichert || ungespeicherte_partien() > 0;
}

std::int64_t Spiel::ungespeicherte_partien() const {
    return gesamt(m_ungespeichert);
}

bool Spiel::ungespeichertes_sichern() {
    // A clearing that could not be saved yet still holds: the file then gets only the games
    // played since, whatever it holds.
    std::optional<Zaehlerdatei::Zaehler> gespeichert;
    if (m_loeschen_ungespeichert) {
        if (m_zaehlerdatei.zaehler_schreiben(m_ungespeichert)) {
            gespeichert = m_ungespeichert;
        }
    } else {
        gespeichert = m_zaehlerdatei.partien_hinzufuegen(m_ungespeichert);
    }
    if (gespeichert) {
        zaehler_setzen(*gespeichert);
        m_ungespeichert = {};
        m_loeschen_ungespeichert = false;
        m_speicherhindernis = Zaehlerdatei::Hindernis::keins;
        return true;
    }
    m_speicherhindernis = m_zaehlerdatei.hindernis();
    return false;
}

bool Spiel::zaehler_nachlesen() {
    Zaehlerdatei::Zaehler neu = m_ungespeichert;
    if (!m_loeschen_ungespeichert) {
        const auto gelesen = m_zaehlerdatei.zaehler_nachlesen();
        if (!gelesen) {
            return false;
        }
        neu = Zaehlertext::summe(*gelesen, m_ungespeichert);
    }
    if (neu == zaehler()) {
        return false;
    }
    zaehler_setzen(neu);
    return true;
}

void Spiel::zaehler_setzen(const Zaehlerdatei::Zaehler& zaehler) {
    m_partienstand.gewonnene_partien = zaehler[0];
    m_partienstand.verlorene_partien = zaehler[1];
    m_partienstand.ausgleich_partien = zaehler[2];
    partien_summieren();
}

Zaehlerdatei::Zaehler Spiel::zaehler() const {
    return {m_partienstand.gewonnene_partien, m_partienstand.verlorene_partien,
            m_partienstand.ausgleich_partien};
}
