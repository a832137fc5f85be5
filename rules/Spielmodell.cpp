// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Spielmodell.h"

#include <QFile>

#include <utility>

namespace {

// Positions 0, 1 and 2 are won, lost and drawn. The total is left at 0 because zaehler_uebernehmen
// recomputes it.
Partienstand stand(const Zaehlerdatei::Zaehler& zaehler) {
    return {zaehler[0], zaehler[1], zaehler[2], 0};
}

} // namespace

Spielmodell::Spielmodell(Spiel::Zufallsquelle zufallsquelle, Zaehlerdatei zaehlerdatei,
                         Partienspeicher::Zeiten zeiten, QObject* parent)
    : QObject(parent), m_spiel(std::move(zufallsquelle)),
      m_speicher(std::move(zaehlerdatei), zeiten) {
    // Every change of the store's counters reaches the game and the windows through
    // zaehler_abgleichen. A change of the reported obstacle is passed on as
    // speicherstand_geaendert.
    connect(&m_speicher, &Partienspeicher::zaehler_geaendert, this,
            &Spielmodell::zaehler_abgleichen);
    connect(&m_speicher, &Partienspeicher::hindernis_geaendert, this,
            &Spielmodell::speicherstand_geaendert);
}

Spielmodell::~Spielmodell() = default;

void Spielmodell::zaehler_abgleichen() {
    m_spiel.zaehler_uebernehmen(stand(m_speicher.zaehler()));
    // A change in the store that leaves the counts as the windows last saw them sends no signal.
    if (m_gezeigt != m_spiel.partienstand()) {
        m_gezeigt = m_spiel.partienstand();
        emit zaehler_geaendert();
    }
}

QString Spielmodell::dateiname() const {
    // Only the last part of the path, without its folder, decoded from the system's file-name
    // encoding.
    return QFile::decodeName(m_speicher.datei().pfad().filename().c_str());
}

void Spielmodell::spiel_starten() {
    m_spiel.spiel_starten();
}

void Spielmodell::zaehlerdatei_anlegen() {
    m_speicher.laden();
}

std::optional<std::int16_t> Spielmodell::dritte_zahl(std::int16_t erste, std::int16_t zweite) {
    return m_spiel.dritte_zahl(erste, zweite);
}

Spiel::Partieergebnis Spielmodell::partie_werten(const Zahlentripel& spieler) {
    // A game before the file was read (a key faster than the first picture) is added to it.
    m_speicher.laden();
    const auto ergebnis = m_spiel.partie_werten(spieler);
    // The game is scored in memory first, then put in the journal. The save is only scheduled, so
    // the result is drawn before the disk is touched.
    m_speicher.partie_merken(ergebnis.ausgang);
    m_speicher.sichern_anstossen();
    return ergebnis;
}

void Spielmodell::zahlen_loeschen() {
    m_spiel.zahlen_loeschen();
}

void Spielmodell::partien_loeschen() {
    m_spiel.partien_loeschen();
    m_speicher.loeschen_merken();
    // Rare, and asked for in the statistics window: saved at once.
    m_speicher.sichern();
    // This replaces the game's zeros with the store's view. Games any copy saves after the
    // clearing then show, and the clearing still counts if the save failed.
    zaehler_abgleichen();
}

void Spielmodell::auffrischen() {
    m_speicher.nachsehen();
}

void Spielmodell::zuschauer_anmelden() {
    m_speicher.zuschauer_anmelden();
}

void Spielmodell::zuschauer_abmelden() {
    m_speicher.zuschauer_abmelden();
}

std::int64_t Spielmodell::beim_beenden_sichern(std::chrono::milliseconds frist) {
    return m_speicher.sichern_mit_frist(frist);
}

#include "moc_Spielmodell.cpp"
