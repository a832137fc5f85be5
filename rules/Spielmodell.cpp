// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Spielmodell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Events of the folder are gathered this long before the file is looked at, so that another
// user creating and removing files there costs next to nothing.
constexpr auto buendelzeit = 100ms;
// How often games that could not be saved are tried again.
constexpr auto wiederholzeit = 500ms;
// Between two tries at the end of the program.
constexpr auto pause_beim_beenden = 50ms;

using Hindernis = Zaehlerdatei::Hindernis;

bool gleich(const Partienstand& a, const Partienstand& b) {
    return a.gewonnene_partien == b.gewonnene_partien &&
           a.verlorene_partien == b.verlorene_partien && a.ausgleich_partien == b.ausgleich_partien;
}

} // namespace

Spielmodell::Spielmodell(Spiel::Zufallsquelle zufallsquelle, Zaehlerdatei zaehlerdatei,
                         QObject* parent)
    : QObject(parent), m_spiel(std::move(zufallsquelle), std::move(zaehlerdatei)) {
    m_nachsehen.setSingleShot(true);
    m_nachsehen.setInterval(buendelzeit);
    connect(&m_nachsehen, &QTimer::timeout, this, &Spielmodell::datei_nachsehen);
    m_wiederholung.setInterval(wiederholzeit);
    connect(&m_wiederholung, &QTimer::timeout, this, &Spielmodell::nochmal_sichern);
}

Spielmodell::~Spielmodell() = default;

template <typename Aenderung> auto Spielmodell::aendern(Aenderung aenderung) {
    const Partienstand vorher = m_spiel.partienstand();
    const Hindernis hindernis_vorher = m_spiel.speicherhindernis();
    auto ergebnis = aenderung();
    wiederholen_planen();
    if (!gleich(vorher, m_spiel.partienstand())) {
        emit zaehler_geaendert();
    }
    if (hindernis_vorher != m_spiel.speicherhindernis()) {
        emit speicherstand_geaendert();
    }
    return ergebnis;
}

QString Spielmodell::dateiname() const {
    return QFile::decodeName(m_spiel.zaehlerdatei().pfad().filename().c_str());
}

void Spielmodell::spiel_starten() {
    m_spiel.spiel_starten(Spiel::Dateizugriff::spaeter);
}

void Spielmodell::zaehlerdatei_anlegen() {
    if (m_datei_gelesen) {
        return;
    }
    m_datei_gelesen = true;
    aendern([this] {
        m_spiel.zaehlerdatei_anlegen();
        return 0;
    });
}

std::optional<std::int16_t> Spielmodell::dritte_zahl(std::int16_t erste, std::int16_t zweite) {
    return m_spiel.dritte_zahl(erste, zweite);
}

Spiel::Partieergebnis Spielmodell::partie_werten(const Zahlentripel& spieler) {
    zaehlerdatei_anlegen();
    return aendern([&] { return m_spiel.partie_werten(spieler); });
}

void Spielmodell::zahlen_loeschen() {
    m_spiel.zahlen_loeschen();
}

void Spielmodell::partien_loeschen() {
    zaehlerdatei_anlegen();
    aendern([this] {
        m_spiel.partien_loeschen();
        return 0;
    });
}

void Spielmodell::auffrischen() {
    if (!m_waechter) {
        datei_beobachten();
    }
    if (!m_datei_gelesen) {
        zaehlerdatei_anlegen();
        return;
    }
    m_nachsehen.stop();
    datei_nachsehen();
}

void Spielmodell::wiederholen_planen() {
    if (!m_spiel.hat_ungespeichertes()) {
        m_wiederholung.stop();
    } else if (!m_wiederholung.isActive()) {
        m_wiederholung.start();
    }
}

void Spielmodell::nochmal_sichern() {
    aendern([this] { return m_spiel.ungespeichertes_sichern(); });
}

std::int64_t Spielmodell::beim_beenden_sichern(std::chrono::milliseconds frist) {
    m_wiederholung.stop();
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (m_spiel.hat_ungespeichertes() && !m_spiel.ungespeichertes_sichern() &&
           Zaehlerdatei::voruebergehend(m_spiel.speicherhindernis()) &&
           std::chrono::steady_clock::now() + pause_beim_beenden < ende) {
        std::this_thread::sleep_for(pause_beim_beenden);
    }
    return m_spiel.ungespeicherte_partien();
}

void Spielmodell::datei_beobachten() {
    const QFileInfo datei(QFile::decodeName(m_spiel.zaehlerdatei().pfad().c_str()));
    m_dateipfad = datei.absoluteFilePath();
    m_waechter = new QFileSystemWatcher(this);
    // The folder reports a file replaced by a rename, made or removed; the file itself an edit
    // in place.
    m_waechter->addPath(datei.absolutePath());
    if (datei.exists()) {
        m_waechter->addPath(m_dateipfad);
    }
    connect(m_waechter, &QFileSystemWatcher::directoryChanged, this, &Spielmodell::ordner_meldet);
    connect(m_waechter, &QFileSystemWatcher::fileChanged, this, &Spielmodell::ordner_meldet);
}

void Spielmodell::ordner_meldet() {
    if (!m_nachsehen.isActive()) {
        m_nachsehen.start();
    }
}

void Spielmodell::datei_nachsehen() {
    // A file replaced by a rename is no longer watched; the one that took its name is.
    if (!m_waechter->files().contains(m_dateipfad) && QFileInfo::exists(m_dateipfad)) {
        m_waechter->addPath(m_dateipfad);
    }
    // The file as the game last read or wrote it, its own saves included, holds nothing new.
    const Zaehlerdatei& datei = m_spiel.zaehlerdatei();
    if (datei.kennung() == datei.gesehen()) {
        return;
    }
    aendern([this] { return m_spiel.zaehler_nachlesen(); });
}
