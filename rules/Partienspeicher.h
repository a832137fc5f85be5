// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Spielausgang.h"
#include "Zaehlerdatei.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>

class QFileSystemWatcher;

// Every interval of the saving (Partienspeicher), so that tests run them in milliseconds.
struct Speicherzeiten {
    // Events of the folder are gathered this long before the file is looked at.
    std::chrono::milliseconds buendelzeit{100};
    // How often a passing obstacle is tried again.
    std::chrono::milliseconds wiederholzeit{500};
    // How long a passing obstacle must last before it is reported.
    std::chrono::milliseconds meldeverzug{3000};
    // How often the file is looked at where it cannot be watched.
    std::chrono::milliseconds abfragezeit{1000};
    // Between two tries when the program ends.
    std::chrono::milliseconds pause_beim_beenden{50};
};

// Everything about keeping the counters in the counters file, which other running copies share:
// the file's counts as last read or written, this run's games that are not in it yet (the
// journal), a clearing not written yet, why saving fails, the retry, the watching of the file and
// the last try when the program ends. The rules know nothing of it; the model asks it what to
// show.
//
// A game is counted in the journal at once and saved by a try that the caller puts off until the
// window has drawn the result (sichern_anstossen). What cannot be saved stays in the journal:
// obstacles that may pass by themselves (another copy holding the lock a moment too long, a file
// being written, a failed write) are tried again every `wiederholzeit`; those only the player can
// remove (a read-only or foreign file, a missing folder) are tried again when the folder or the
// file changes. The file and its folder are watched only while someone wants to follow the file
// (a statistics window, zuschauer_anmelden) or such an obstacle waits; where they cannot be
// watched, they are looked at every `abfragezeit` instead, and read only when the file's identity,
// size, time or mode changed.
class Partienspeicher : public QObject {
    Q_OBJECT

public:
    using Zaehler = Zaehlerdatei::Zaehler;
    using Hindernis = Zaehlerdatei::Hindernis;

    using Zeiten = Speicherzeiten;

    explicit Partienspeicher(Zaehlerdatei datei = Zaehlerdatei(), Zeiten zeiten = {},
                             QObject* parent = nullptr);
    ~Partienspeicher() override;

    // Reads the file, making it with three zeros where there is none. The first look at the disk.
    void laden();
    bool geladen() const { return m_geladen; }

    // A game of this run: counted in the journal until it is saved.
    void partie_merken(Spielausgang ausgang);
    // A clearing: what the file held as last known, and this run's unsaved games, are taken away;
    // games any copy saves from now on stay.
    void loeschen_merken();
    // Tries to save the journal and a clearing once, right after the events already waiting
    // (the window's drawing of the result) and before the next input.
    void sichern_anstossen();
    // Tries once now, and what follows from it: the obstacle, the retry, the watching. Returns
    // whether everything is saved.
    bool sichern();
    // Tries for at most `frist` while the obstacle may pass by itself, and not at all for one only
    // the player can remove. Returns how many games stay unsaved; their obstacle is then reported
    // (hindernis()) however short it lasted.
    std::int64_t sichern_mit_frist(std::chrono::milliseconds frist);

    // The counters as the windows show them: the file's counts as last known, less what a clearing
    // not written yet will take away, plus the journal.
    Zaehler zaehler() const;
    bool hat_ungespeichertes() const;
    std::int64_t ungespeicherte_partien() const;

    // The obstacle as reported to the player: one only the player can remove at once, a passing
    // one once it lasted `meldeverzug`, or once the program ends with games unsaved.
    Hindernis hindernis() const { return m_gemeldet; }
    // The obstacle of the last try, reported or not yet.
    Hindernis letztes_hindernis() const { return m_hindernis; }

    // Someone follows the file (a statistics window exists): from the first until the last
    // leaves, the file and its folder are watched and changes are read.
    void zuschauer_anmelden();
    void zuschauer_abmelden();
    // Reads the file now if it changed since it was last read or written.
    void nachsehen();

    const Zaehlerdatei& datei() const { return m_datei; }
    // Whether the file and its folder are watched by the system right now, and whether they are
    // looked at in turns instead because they cannot be.
    bool beobachtet() const;
    bool abgefragt() const { return m_abfrage.isActive(); }
    bool wiederholung_geplant() const { return m_wiederholung.isActive(); }

signals:
    // zaehler() changed: a game, a clearing, or another copy's games seen in the file.
    void zaehler_geaendert();
    // hindernis() changed.
    void hindernis_geaendert();

protected:
    bool event(QEvent* ereignis) override;

private:
    void hindernis_setzen(Hindernis hindernis);
    void melden(Hindernis hindernis);
    void planen();
    void datei_stand_setzen(const Zaehler& zaehler);

    // Watching.
    bool beobachtung_noetig() const;
    void beobachtung_anpassen();
    bool pfade_beobachten();
    void ordner_meldet();
    void umsehen();
    // What the file, its lock and its folder look like now, cheap to take: identity, size,
    // times, owners and modes.
    QByteArray merkmal() const;

    Zaehlerdatei m_datei;
    Zeiten m_zeiten;
    bool m_geladen = false;
    // The file's counts as this run last read or wrote them.
    Zaehler m_datei_stand{};
    // Games of this run not in the file yet.
    Zaehler m_ungespeichert{};
    // A clearing not written yet: the file's counts the player saw when asking for it.
    std::optional<Zaehler> m_loeschung;
    Hindernis m_hindernis = Hindernis::keins;
    Hindernis m_gemeldet = Hindernis::keins;
    bool m_angestossen = false;
    int m_zuschauer = 0;
    // The file and folder as they were at the last try that failed for a lasting obstacle.
    QByteArray m_merkmal_beim_versuch;

    QFileSystemWatcher* m_waechter = nullptr;
    // The system refused a watch for an existing folder or file (e.g. all inotify watches are
    // used up): for the rest of the run the file is looked at in turns, and no watch is asked for
    // again, so that the system's complaint comes once.
    bool m_nicht_beobachtbar = false;
    QString m_ordnerpfad;
    QString m_dateipfad;
    QTimer m_nachsehen;
    QTimer m_wiederholung;
    QTimer m_meldeverzug;
    QTimer m_abfrage;
};
