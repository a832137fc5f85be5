// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Partienspeicher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <thread>
#include <utility>

namespace {

using Zaehler = Partienspeicher::Zaehler;
using Hindernis = Partienspeicher::Hindernis;

// The try after a game, posted behind the window's request to draw the result.
const QEvent::Type sichern_ereignis = static_cast<QEvent::Type>(QEvent::registerEventType());

// One lasting obstacle waits for the player: only a change of the file or its folder can end it.
bool bleibend(Hindernis hindernis) {
    return hindernis != Hindernis::keins && !Zaehlerdatei::voruebergehend(hindernis);
}

std::int64_t gesamt(const Zaehler& zaehler) {
    return Zaehlertext::summe(Zaehlertext::summe(zaehler[0], zaehler[1]), zaehler[2]);
}

} // namespace

Partienspeicher::Partienspeicher(Zaehlerdatei datei, Zeiten zeiten, QObject* parent)
    : QObject(parent), m_datei(std::move(datei)), m_zeiten(zeiten) {
    const QFileInfo pfad(QFile::decodeName(m_datei.pfad().c_str()));
    m_dateipfad = pfad.absoluteFilePath();
    m_ordnerpfad = pfad.absolutePath();

    m_nachsehen.setSingleShot(true);
    m_nachsehen.setInterval(m_zeiten.buendelzeit);
    connect(&m_nachsehen, &QTimer::timeout, this, &Partienspeicher::umsehen);
    m_abfrage.setInterval(m_zeiten.abfragezeit);
    connect(&m_abfrage, &QTimer::timeout, this, &Partienspeicher::umsehen);
    m_wiederholung.setInterval(m_zeiten.wiederholzeit);
    connect(&m_wiederholung, &QTimer::timeout, this, &Partienspeicher::sichern);
    m_meldeverzug.setSingleShot(true);
    m_meldeverzug.setInterval(m_zeiten.meldeverzug);
    connect(&m_meldeverzug, &QTimer::timeout, this, [this] {
        if (m_hindernis != Hindernis::keins && hat_ungespeichertes()) {
            melden(m_hindernis);
        }
    });
}

Partienspeicher::~Partienspeicher() = default;

void Partienspeicher::laden() {
    if (m_geladen) {
        return;
    }
    m_geladen = true;
    const Zaehler vorher = zaehler();
    m_datei_stand = m_datei.zaehler_laden_oder_anlegen();
    if (hat_ungespeichertes()) {
        sichern_anstossen();
    }
    planen();
    if (vorher != zaehler()) {
        emit zaehler_geaendert();
    }
}

void Partienspeicher::partie_merken(Spielausgang ausgang) {
    std::size_t index = 2;
    if (ausgang == Spielausgang::gewonnen) {
        index = 0;
    } else if (ausgang == Spielausgang::verloren) {
        index = 1;
    }
    m_ungespeichert[index] = Zaehlertext::summe(m_ungespeichert[index], 1);
    emit zaehler_geaendert();
}

void Partienspeicher::loeschen_merken() {
    laden();
    const Zaehler vorher = zaehler();
    // What the player saw, and nothing another copy saves from now on, is taken away.
    m_loeschung = m_datei_stand;
    m_ungespeichert = {};
    if (vorher != zaehler()) {
        emit zaehler_geaendert();
    }
}

void Partienspeicher::sichern_anstossen() {
    if (m_angestossen) {
        return;
    }
    m_angestossen = true;
    // Below the priority of a window's request to draw itself (Qt::LowEventPriority), so that
    // the result is drawn first; posted events all go before the next input is read.
    QCoreApplication::postEvent(this, new QEvent(sichern_ereignis), Qt::LowEventPriority - 1);
}

bool Partienspeicher::event(QEvent* ereignis) {
    if (ereignis->type() == sichern_ereignis) {
        m_angestossen = false;
        sichern();
        return true;
    }
    return QObject::event(ereignis);
}

bool Partienspeicher::sichern() {
    if (!hat_ungespeichertes()) {
        hindernis_setzen(Hindernis::keins);
        planen();
        return true;
    }
    const Zaehler vorher = zaehler();
    // A clearing writes what the file holds now less what the player saw, plus the games since;
    // games are added to what the file holds now.
    const std::optional<Zaehler> gespeichert =
        m_loeschung ? m_datei.zaehler_loeschen(*m_loeschung, m_ungespeichert)
                    : m_datei.partien_hinzufuegen(m_ungespeichert);
    if (gespeichert) {
        m_datei_stand = *gespeichert;
        m_ungespeichert = {};
        m_loeschung.reset();
        hindernis_setzen(Hindernis::keins);
    } else {
        const Hindernis hindernis = m_datei.hindernis();
        hindernis_setzen(hindernis == Hindernis::keins ? Hindernis::schreibfehler : hindernis);
        if (bleibend(m_hindernis)) {
            m_merkmal_beim_versuch = merkmal();
        }
    }
    planen();
    if (vorher != zaehler()) {
        emit zaehler_geaendert();
    }
    return gespeichert.has_value();
}

std::int64_t Partienspeicher::sichern_mit_frist(std::chrono::milliseconds frist) {
    m_wiederholung.stop();
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (hat_ungespeichertes() && !sichern() && Zaehlerdatei::voruebergehend(m_hindernis) &&
           std::chrono::steady_clock::now() + m_zeiten.pause_beim_beenden < ende) {
        std::this_thread::sleep_for(m_zeiten.pause_beim_beenden);
    }
    if (hat_ungespeichertes()) {
        // Whatever it is, the player hears of it now.
        m_meldeverzug.stop();
        melden(m_hindernis);
    }
    planen();
    return ungespeicherte_partien();
}

void Partienspeicher::hindernis_setzen(Hindernis hindernis) {
    m_hindernis = hindernis;
    if (hindernis == Hindernis::keins || bleibend(hindernis)) {
        m_meldeverzug.stop();
        melden(hindernis);
    } else if (m_gemeldet != Hindernis::keins) {
        melden(hindernis); // one reported already: the player sees the current one
    } else if (!m_meldeverzug.isActive()) {
        // Another copy holding the lock for a moment is no news; one holding it for seconds is.
        m_meldeverzug.start();
    }
}

void Partienspeicher::melden(Hindernis hindernis) {
    if (m_gemeldet != hindernis) {
        m_gemeldet = hindernis;
        emit hindernis_geaendert();
    }
}

void Partienspeicher::planen() {
    if (hat_ungespeichertes() && Zaehlerdatei::voruebergehend(m_hindernis)) {
        if (!m_wiederholung.isActive()) {
            m_wiederholung.start();
        }
    } else {
        m_wiederholung.stop();
    }
    beobachtung_anpassen();
}

Zaehler Partienspeicher::zaehler() const {
    const Zaehler in_der_datei =
        m_loeschung ? Zaehlertext::ohne(m_datei_stand, *m_loeschung) : m_datei_stand;
    return Zaehlertext::summe(in_der_datei, m_ungespeichert);
}

bool Partienspeicher::hat_ungespeichertes() const {
    return m_loeschung.has_value() || ungespeicherte_partien() > 0;
}

std::int64_t Partienspeicher::ungespeicherte_partien() const {
    return gesamt(m_ungespeichert);
}

void Partienspeicher::zuschauer_anmelden() {
    ++m_zuschauer;
    beobachtung_anpassen();
}

void Partienspeicher::zuschauer_abmelden() {
    if (m_zuschauer > 0) {
        --m_zuschauer;
    }
    beobachtung_anpassen();
}

void Partienspeicher::nachsehen() {
    if (!m_geladen) {
        laden();
        return;
    }
    // The file as this run last read or wrote it, its own saves included, holds nothing new.
    if (m_datei.kennung() == m_datei.gesehen()) {
        return;
    }
    const Zaehler vorher = zaehler();
    if (const auto gelesen = m_datei.zaehler_nachlesen()) {
        m_datei_stand = *gelesen;
    }
    if (vorher != zaehler()) {
        emit zaehler_geaendert();
    }
}

bool Partienspeicher::beobachtet() const {
    return m_waechter && !m_waechter->directories().isEmpty();
}

bool Partienspeicher::beobachtung_noetig() const {
    return m_geladen && (m_zuschauer > 0 || (hat_ungespeichertes() && bleibend(m_hindernis)));
}

void Partienspeicher::beobachtung_anpassen() {
    if (!beobachtung_noetig()) {
        if (m_waechter) {
            // Gone with the watcher: its watches, and the events still queued for them.
            delete m_waechter;
            m_waechter = nullptr;
        }
        m_nachsehen.stop();
        m_abfrage.stop();
        return;
    }
    if (m_waechter || m_nachsehen.isActive() || m_abfrage.isActive()) {
        return; // watched, or looked at in turns, already
    }
    if (!pfade_beobachten()) {
        m_abfrage.start();
    }
}

bool Partienspeicher::pfade_beobachten() {
    if (m_nicht_beobachtbar) {
        return false;
    }
    if (!m_waechter) {
        m_waechter = new QFileSystemWatcher(this);
        // The folder reports a file replaced by a rename, made or removed; the file itself an
        // edit in place or a change of its rights.
        connect(m_waechter, &QFileSystemWatcher::directoryChanged, this,
                &Partienspeicher::ordner_meldet);
        connect(m_waechter, &QFileSystemWatcher::fileChanged, this,
                &Partienspeicher::ordner_meldet);
    }
    const auto verweigert = [this](const QString& pfad) {
        // A path that is not there cannot be watched; one that is there and still refused will
        // be refused again.
        if (QFileInfo::exists(pfad)) {
            m_nicht_beobachtbar = true;
        }
        delete m_waechter;
        m_waechter = nullptr;
        return false;
    };
    if (!m_waechter->directories().contains(m_ordnerpfad) && !m_waechter->addPath(m_ordnerpfad)) {
        return verweigert(m_ordnerpfad);
    }
    if (!m_waechter->files().contains(m_dateipfad) && QFileInfo::exists(m_dateipfad) &&
        !m_waechter->addPath(m_dateipfad)) {
        return verweigert(m_dateipfad);
    }
    return true;
}

void Partienspeicher::ordner_meldet() {
    if (m_nachsehen.isActive()) {
        return;
    }
    // Until the look, nothing more is heard: another program busy creating and removing files in
    // the folder costs one wakeup per look, not one per file.
    if (m_waechter) {
        m_waechter->removePaths(m_waechter->files() + m_waechter->directories());
    }
    m_nachsehen.start();
}

void Partienspeicher::umsehen() {
    if (!beobachtung_noetig()) {
        return;
    }
    // Watched again before the look, so that no change after it goes unheard. Where the folder
    // was missing, it may be watched again now.
    if (!m_nicht_beobachtbar) {
        if (pfade_beobachten()) {
            m_abfrage.stop();
        } else if (!m_abfrage.isActive()) {
            m_abfrage.start();
        }
    }
    // An obstacle only the player can remove is tried again once something about the file, its
    // lock or its folder changed.
    if (hat_ungespeichertes() && bleibend(m_hindernis) && merkmal() != m_merkmal_beim_versuch) {
        sichern();
    }
    if (m_zuschauer > 0) {
        nachsehen();
    }
}

QByteArray Partienspeicher::merkmal() const {
    QByteArray merkmal;
    const auto dazu = [&merkmal](const QString& pfad, bool mit_zeiten) {
        const QFileInfo info(pfad);
        merkmal += info.exists() || info.isSymLink() ? '+' : '-';
        merkmal += QByteArray::number(static_cast<int>(info.permissions())) + ',' +
                   QByteArray::number(info.ownerId()) + ',' + QByteArray::number(info.groupId());
        if (mit_zeiten) {
            merkmal += ',' + QByteArray::number(info.size()) + ',' +
                       QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ',' +
                       QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch()) + ',' +
                       info.symLinkTarget().toUtf8();
        }
        merkmal += ';';
    };
    // The folder's times change with every file made in it; its rights and owner are what count.
    dazu(m_ordnerpfad, false);
    dazu(m_dateipfad, true);
    dazu(m_dateipfad + QStringLiteral(".lock"), true);
    const Zaehlerdatei::Kennung kennung = m_datei.kennung();
    merkmal += QByteArray::number(static_cast<qulonglong>(kennung.geraet)) + ',' +
               QByteArray::number(static_cast<qulonglong>(kennung.knoten)) + ',' +
               QByteArray::number(static_cast<qlonglong>(kennung.geaendert_ns));
    return merkmal;
}

#include "moc_Partienspeicher.cpp"
