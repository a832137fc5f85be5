// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spielmodell.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;
using namespace std::chrono_literals;

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");
using Hindernis = Zaehlerdatei::Hindernis;
using Schritt = Zaehlerdatei::Schritt;
using Zaehler = Zaehlerdatei::Zaehler;

// Every interval in milliseconds; the delay before a passing obstacle is reported as given.
Partienspeicher::Zeiten schnell(std::chrono::milliseconds meldeverzug = 1h) {
    Partienspeicher::Zeiten zeiten;
    zeiten.buendelzeit = 2ms;
    zeiten.wiederholzeit = 5ms;
    zeiten.meldeverzug = meldeverzug;
    zeiten.abfragezeit = 10ms;
    zeiten.pause_beim_beenden = 5ms;
    return zeiten;
}

Zahlentripel tripel(int a, int b, int c) {
    return Zahlentripel{
        {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c)}};
}

// Against the draw 0, 0, 10: 3 3 4 wins, -2 -2 14 loses, 0 0 10 draws.
Zahlentripel zahlen_fuer(Spielausgang ausgang) {
    switch (ausgang) {
    case Spielausgang::gewonnen:
        break;
    case Spielausgang::verloren:
        return tripel(-2, -2, 14);
    case Spielausgang::unentschieden:
        return tripel(0, 0, 10);
    }
    return gewinnzahlen();
}

Zaehler zaehler_von(const Partienstand& stand) {
    return {stand.gewonnene_partien, stand.verlorene_partien, stand.ausgleich_partien};
}

QByteArray text_von(const Zaehler& zaehler) {
    return QByteArray::number(qlonglong(zaehler[0])) + "\r\n" +
           QByteArray::number(qlonglong(zaehler[1])) + "\r\n" +
           QByteArray::number(qlonglong(zaehler[2])) + "\r\n";
}

// Another copy in a process of its own that adds a drawn game and holds the file's lock in the
// middle of it: for `haltezeit`, or until told to let go. Killed and reaped on every way out.
class Sperrhalter {
public:
    [[nodiscard]] static std::unique_ptr<Sperrhalter>
    starten(std::optional<std::chrono::milliseconds> haltezeit) {
        std::unique_ptr<Sperrhalter> halter(new Sperrhalter);
        int gesperrt[2];
        int los[2];
        if (::pipe(gesperrt) != 0 || ::pipe(los) != 0) {
            return nullptr;
        }
        halter->m_pid = ::fork();
        if (halter->m_pid == 0) {
            ::alarm(60);
            Zaehlerdatei datei(Zaehlerdatei::standard_name, [&](Schritt schritt) {
                if (schritt != Schritt::gesperrt) {
                    return;
                }
                const char byte = 1;
                if (::write(gesperrt[1], &byte, 1) != 1) {
                    ::_exit(3);
                }
                if (haltezeit) {
                    ::usleep(static_cast<useconds_t>(haltezeit->count() * 1000));
                } else {
                    char gelesen = 0;
                    if (::read(los[0], &gelesen, 1) != 1) {
                        ::_exit(4);
                    }
                }
            });
            ::_exit(datei.partien_hinzufuegen({0, 0, 1}) ? 0 : 5);
        }
        ::close(gesperrt[1]);
        ::close(los[0]);
        halter->m_gesperrt = gesperrt[0];
        halter->m_los = los[1];
        // Until the other copy holds the lock (10 s at most).
        pollfd warten{gesperrt[0], POLLIN, 0};
        char byte = 0;
        if (halter->m_pid < 0 || ::poll(&warten, 1, 10000) != 1 ||
            ::read(gesperrt[0], &byte, 1) != 1) {
            qWarning("the other copy did not take the lock");
            return nullptr;
        }
        return halter;
    }

    void loslassen() {
        const char byte = 1;
        if (::write(m_los, &byte, 1) != 1) {
            qWarning("cannot tell the other copy to go on");
        }
    }

    // Whether the other copy saved its game and ended.
    [[nodiscard]] bool beendet() {
        int status = 0;
        const bool fertig = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return fertig && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ~Sperrhalter() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_gesperrt);
        ::close(m_los);
    }
    Sperrhalter(const Sperrhalter&) = delete;
    Sperrhalter& operator=(const Sperrhalter&) = delete;

private:
    Sperrhalter() = default;
    pid_t m_pid = -1;
    int m_gesperrt = -1;
    int m_los = -1;
};

// The messages of the run, for a count of the system's complaints.
QStringList& meldungen() {
    static QStringList liste;
    return liste;
}
void meldung_merken(QtMsgType, const QMessageLogContext&, const QString& text) {
    meldungen().append(text);
}

} // namespace

Q_DECLARE_METATYPE(Spielausgang)
Q_DECLARE_METATYPE(Zaehler)

// The model between the game and its windows: what it tells them, and how it keeps every game of
// the run until it is in the counters file.
class tst_Spielmodell : public QObject {
    Q_OBJECT

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
    // How often the model took the lock, and how often it read the file to follow other copies.
    std::shared_ptr<int> m_gesperrt;
    std::shared_ptr<int> m_nachgelesen;

    // A model as the program makes it: started, its file read once the game window shows.
    std::unique_ptr<Spielmodell> gestartet(Partienspeicher::Zeiten zeiten = schnell(),
                                           const QString& pfad = dateiname) {
        auto gesperrt = m_gesperrt = std::make_shared<int>(0);
        auto nachgelesen = m_nachgelesen = std::make_shared<int>(0);
        auto modell =
            std::make_unique<Spielmodell>(feste_ziehung({0, 0}),
                                          Zaehlerdatei(QFile::encodeName(pfad).toStdString(),
                                                       [gesperrt, nachgelesen](Schritt s) {
                                                           if (s == Schritt::gesperrt) {
                                                               ++*gesperrt;
                                                           } else if (s == Schritt::nachgelesen) {
                                                               ++*nachgelesen;
                                                           }
                                                       }),
                                          zeiten);
        modell->spiel_starten();
        modell->zaehlerdatei_anlegen();
        return modell;
    }

    // A game, and the events that follow it in the program: the result drawn, then its save.
    static void partie(Spielmodell& modell, Spielausgang ausgang = Spielausgang::gewonnen) {
        modell.partie_werten(zahlen_fuer(ausgang));
        QCoreApplication::sendPostedEvents();
    }

private slots:
    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    void cleanup() { m_ordner.reset(); }

    // Nothing touches the disk before the game window has shown; then the file is made, and a
    // new start goes on from where the last one ended.
    void datei_erst_nach_dem_start() {
        {
            Spielmodell modell(feste_ziehung({0, 0}));
            modell.spiel_starten();
            QVERIFY(!QFile::exists(dateiname));
            modell.zaehlerdatei_anlegen();
            QCOMPARE(dateiinhalt(dateiname), drei_nullen);
            partie(modell);
            partie(modell, Spielausgang::verloren);
        }
        auto neu = gestartet();
        QCOMPARE(zaehler_von(neu->partienstand()), Zaehler({1, 1, 0}));
        QCOMPARE(neu->partienstand().gesamte_partien, 2);
    }

    // A game is counted at once and saved right after: the result does not wait for the disk.
    // The model's own save is not read back as if another copy had written it, and a game and a
    // clearing tell the windows once each.
    void eigene_aenderungen() {
        auto modell = gestartet();
        modell->zuschauer_anmelden();
        QSignalSpy zaehler(modell.get(), &Spielmodell::zaehler_geaendert);
        modell->partie_werten(gewinnzahlen());
        QCOMPARE(zaehler.count(), 1);
        QCOMPARE(modell->partienstand().gewonnene_partien, 1);
        QCOMPARE(modell->partienstand().gesamte_partien, 1);
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dateiinhalt(dateiname), QByteArray("1\r\n0\r\n0\r\n"));
        modell->auffrischen();

        modell->partien_loeschen();
        QCOMPARE(zaehler.count(), 2);
        QCOMPARE(modell->partienstand().gesamte_partien, 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        modell->auffrischen();
        QCOMPARE(zaehler.count(), 2);
        QCOMPARE(*m_nachgelesen, 0);
    }

    // Another copy's games and an edit by hand reach a model that is watched, with no game of
    // its own; so does a file that appears after the watching began.
    void aenderungen_von_aussen() {
        auto modell = gestartet();
        modell->zuschauer_anmelden();
        QSignalSpy zaehler(modell.get(), &Spielmodell::zaehler_geaendert);
        QVERIFY(Zaehlerdatei().partien_hinzufuegen({2, 0, 0}));
        QTRY_COMPARE(modell->partienstand().gewonnene_partien, 2);
        QCOMPARE(zaehler.count(), 1);

        QVERIFY(datei_schreiben(dateiname, "7\r\n1\r\n3\r\n"));
        QTRY_COMPARE(modell->partienstand().gesamte_partien, 11);

        QVERIFY(QFile::remove(dateiname));
        QTRY_VERIFY(!modell->speicher().datei().gesehen().vorhanden);
        QVERIFY(datei_schreiben(dateiname, "4\r\n0\r\n0\r\n"));
        QTRY_COMPARE(modell->partienstand().gesamte_partien, 4);
        // The new file is watched too: written in place, it is read again.
        QVERIFY(datei_schreiben(dateiname, "5\r\n0\r\n0\r\n"));
        QTRY_COMPARE(modell->partienstand().gewonnene_partien, 5);
    }

    // A window asks before it shows: the change is seen at once, watched or not.
    void auffrischen_sieht_sofort() {
        auto modell = gestartet();
        QVERIFY(datei_schreiben(dateiname, "4\r\n0\r\n0\r\n"));
        modell->auffrischen();
        QCOMPARE(modell->partienstand().gewonnene_partien, 4);
    }

    // The file is watched from the first statistics window until the last is gone, and not
    // before nor after.
    void beobachtet_nur_mit_zuschauer() {
        auto modell = gestartet();
        QVERIFY(!modell->speicher().beobachtet());
        modell->zuschauer_anmelden();
        modell->zuschauer_anmelden();
        QVERIFY(modell->speicher().beobachtet());
        modell->zuschauer_abmelden();
        QVERIFY(modell->speicher().beobachtet());
        modell->zuschauer_abmelden();
        QVERIFY(!modell->speicher().beobachtet());
        QVERIFY(!modell->speicher().abgefragt());
    }

    void hindernis_des_spielers_data() {
        QTest::addColumn<QStringList>("schritte"); // g, v, u: a game won, lost, drawn; l: cleared
        QTest::addColumn<Zaehler>("gezeigt");
        QTest::addColumn<Zaehler>("gespeichert");
        // The file holds 5 2 1 and is read-only.
        QTest::newRow("gewonnen") << QStringList{"g"} << Zaehler{6, 2, 1} << Zaehler{6, 2, 1};
        QTest::newRow("verloren") << QStringList{"v"} << Zaehler{5, 3, 1} << Zaehler{5, 3, 1};
        QTest::newRow("unentschieden") << QStringList{"u"} << Zaehler{5, 2, 2} << Zaehler{5, 2, 2};
        QTest::newRow("je eine") << QStringList{"g", "v", "u"} << Zaehler{6, 3, 2}
                                 << Zaehler{6, 3, 2};
        QTest::newRow("geloescht, dann verloren")
            << QStringList{"l", "v"} << Zaehler{0, 1, 0} << Zaehler{0, 1, 0};
        QTest::newRow("verloren, dann geloescht")
            << QStringList{"v", "l"} << Zaehler{0, 0, 0} << Zaehler{0, 0, 0};
    }

    // A read-only file: only the player can mend it. The games and a clearing are counted as
    // they were played, the obstacle is reported at once and not tried again by the clock; once
    // the player makes the file writable, the change is seen and everything is saved.
    void hindernis_des_spielers() {
        QFETCH(QStringList, schritte);
        QFETCH(Zaehler, gezeigt);
        QFETCH(Zaehler, gespeichert);
        QVERIFY(datei_schreiben(dateiname, "5\r\n2\r\n1\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        auto modell = gestartet();
        QSignalSpy speicherstand(modell.get(), &Spielmodell::speicherstand_geaendert);
        for (const QString& schritt : schritte) {
            if (schritt == QLatin1String("l")) {
                modell->partien_loeschen();
                QCoreApplication::sendPostedEvents();
            } else {
                partie(*modell, schritt == QLatin1String("g")   ? Spielausgang::gewonnen
                                : schritt == QLatin1String("v") ? Spielausgang::verloren
                                                                : Spielausgang::unentschieden);
            }
        }
        QCOMPARE(zaehler_von(modell->partienstand()), gezeigt);
        QCOMPARE(modell->speicherhindernis(), Hindernis::schreibgeschuetzt);
        QCOMPARE(speicherstand.count(), 1);
        QVERIFY(!modell->speicher().wiederholung_geplant());
        QCOMPARE(dateiinhalt(dateiname), QByteArray("5\r\n2\r\n1\r\n"));

        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_COMPARE(dateiinhalt(dateiname), text_von(gespeichert));
        QCOMPARE(modell->speicherhindernis(), Hindernis::keins);
        QCOMPARE(speicherstand.count(), 2);
        QCOMPARE(zaehler_von(modell->partienstand()), gespeichert);
        QCOMPARE(modell->beim_beenden_sichern(3s), 0);
    }

    // Reading the file again, as another copy or the player left it, keeps this run's games that
    // are not saved yet.
    void nachlesen_behaelt_ungespeicherte() {
        QVERIFY(datei_schreiben(dateiname, "5\r\n0\r\n0\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        auto modell = gestartet();
        partie(*modell);
        partie(*modell, Spielausgang::verloren);
        QCOMPARE(zaehler_von(modell->partienstand()), Zaehler({6, 1, 0}));
        // Replaced by another file, read-only as well.
        QVERIFY(datei_schreiben(QStringLiteral("neu"), "9\r\n0\r\n2\r\n"));
        QVERIFY(QFile::setPermissions(QStringLiteral("neu"), QFileDevice::ReadOwner));
        QVERIFY(::rename("neu", "Morvantis_.dat") == 0);
        modell->auffrischen();
        QCOMPARE(zaehler_von(modell->partienstand()), Zaehler({10, 1, 2}));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("10\r\n1\r\n2\r\n"));
    }

    void beim_beenden_nicht_gewartet_data() {
        QTest::addColumn<QString>("im_weg");
        QTest::addColumn<Hindernis>("hindernis");
        QTest::newRow("schreibgeschuetzt") << "lesbar" << Hindernis::schreibgeschuetzt;
        QTest::newRow("Ordner mit dem Namen") << "ordner" << Hindernis::keine_datei;
    }

    // At the end: what only the player can mend is tried once and not waited for, however long
    // the end would allow; the count of lost games is returned for the player to be told.
    void beim_beenden_nicht_gewartet() {
        QFETCH(QString, im_weg);
        QFETCH(Hindernis, hindernis);
        auto modell = gestartet();
        QVERIFY(QFile::remove(dateiname));
        if (im_weg == QLatin1String("ordner")) {
            QVERIFY(QDir().mkdir(dateiname));
        } else {
            QVERIFY(datei_schreiben(dateiname, drei_nullen));
            QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        }
        for (int i = 0; i < 3; ++i) {
            partie(*modell);
        }
        QCOMPARE(modell->speicherhindernis(), hindernis);
        const int versuche = *m_gesperrt;
        QCOMPARE(modell->beim_beenden_sichern(1h), 3);
        QVERIFY2(*m_gesperrt - versuche <= 1, qPrintable(QString::number(*m_gesperrt - versuche)));
        QCOMPARE(modell->speicherhindernis(), hindernis);
    }

    void sperre_beim_beenden_data() {
        QTest::addColumn<int>("haltezeit"); // ms; -1: until the end is over
        QTest::addColumn<int>("verloren");
        QTest::newRow("laesst nach 300 ms los") << 300 << 0;
        QTest::newRow("laesst nicht los") << -1 << 3;
    }

    // At the end another copy holding the lock is waited for, for a while: a copy that lets go
    // after 300 ms loses no game, one that holds on costs the games, which are counted and
    // reported with their obstacle, however short the delay before reporting one would be.
    void sperre_beim_beenden() {
        QFETCH(int, haltezeit);
        QFETCH(int, verloren);
        auto modell = gestartet();
        auto halter =
            Sperrhalter::starten(haltezeit < 0 ? std::nullopt : std::optional(haltezeit * 1ms));
        QVERIFY(halter);
        for (int i = 0; i < 3; ++i) {
            modell->partie_werten(gewinnzahlen());
        }
        QCOMPARE(modell->beim_beenden_sichern(haltezeit < 0 ? 300ms : 3s), verloren);
        if (haltezeit < 0) {
            QCOMPARE(modell->speicherhindernis(), Hindernis::belegt);
            halter->loslassen();
        }
        QVERIFY(halter->beendet());
        QCOMPARE(dateiinhalt(dateiname),
                 verloren ? QByteArray("0\r\n0\r\n1\r\n") : QByteArray("3\r\n0\r\n1\r\n"));
    }

    // A game saved by another copy while this one waits for the lock is kept: the file is read
    // again under the lock.
    void spiel_der_anderen_kopie_beim_warten() {
        auto modell = gestartet();
        auto halter = Sperrhalter::starten(30ms);
        QVERIFY(halter);
        partie(*modell);
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("1\r\n0\r\n1\r\n"));
        QVERIFY(halter->beendet());
    }

    // A lock held for longer: the game is tried again in the background until it is saved, and
    // then no more; the obstacle passes without a word to the player.
    void wiederholung_bis_gespeichert() {
        auto modell = gestartet();
        QSignalSpy speicherstand(modell.get(), &Spielmodell::speicherstand_geaendert);
        auto halter = Sperrhalter::starten(std::nullopt);
        QVERIFY(halter);
        partie(*modell);
        QCOMPARE(modell->speicher().letztes_hindernis(), Hindernis::belegt);
        QCOMPARE(modell->speicherhindernis(), Hindernis::keins);
        QVERIFY(modell->speicher().wiederholung_geplant());
        halter->loslassen();
        QVERIFY(halter->beendet());
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("1\r\n0\r\n1\r\n"));
        QVERIFY(!modell->speicher().wiederholung_geplant());
        const auto kennung = Zaehlerdatei().kennung();
        const int versuche = *m_gesperrt;
        // The events that are waiting hold no further try: the file stays the one written.
        QCoreApplication::processEvents();
        QCOMPARE(*m_gesperrt, versuche);
        QCOMPARE(Zaehlerdatei().kennung(), kennung);
        QCOMPARE(speicherstand.count(), 0);
    }

    // A lock held for longer than the delay: then the player is told, and told again when it
    // passed.
    void voruebergehendes_hindernis_spaet_gemeldet() {
        auto modell = gestartet(schnell(20ms));
        QSignalSpy speicherstand(modell.get(), &Spielmodell::speicherstand_geaendert);
        auto halter = Sperrhalter::starten(std::nullopt);
        QVERIFY(halter);
        partie(*modell);
        QCOMPARE(speicherstand.count(), 0);
        QTRY_COMPARE(modell->speicherhindernis(), Hindernis::belegt);
        halter->loslassen();
        QVERIFY(halter->beendet());
        QTRY_COMPARE(modell->speicherhindernis(), Hindernis::keins);
        QCOMPARE(speicherstand.count(), 2);
    }

    // A clearing written late removes only the games the player saw when pressing Löschen:
    // games another copy saved meanwhile stay.
    void spaete_loeschung() {
        QVERIFY(datei_schreiben(dateiname, "2\r\n0\r\n0\r\n"));
        auto modell = gestartet();
        auto halter = Sperrhalter::starten(std::nullopt);
        QVERIFY(halter);
        modell->partien_loeschen();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(modell->speicher().letztes_hindernis(), Hindernis::belegt);
        QCOMPARE(modell->partienstand().gesamte_partien, 0);
        halter->loslassen();
        QVERIFY(halter->beendet());
        QVERIFY(Zaehlerdatei().partien_hinzufuegen({3, 0, 0}));
        // Seen before the clearing is written, the others' games show already.
        modell->auffrischen();
        QCOMPARE(zaehler_von(modell->partienstand()), Zaehler({3, 0, 1}));
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("3\r\n0\r\n1\r\n"));
        QCOMPARE(zaehler_von(modell->partienstand()), Zaehler({3, 0, 1}));
    }

    // The user's inotify watches are used up: a statistics window looks at the file in turns and
    // still follows other copies, and the system's complaint comes once in the whole run. Run as
    // tst_spielmodell_ohne_inotify, in a user namespace whose kernel limit allows no watch.
    void ohne_inotify() {
        if (qEnvironmentVariableIsEmpty("MORVANTIS_OHNE_INOTIFY")) {
            QSKIP("runs as tst_spielmodell_ohne_inotify, where the system gives no inotify watch");
        }
        {
            const int fd = ::inotify_init1(IN_CLOEXEC);
            QVERIFY(fd >= 0);
            const int watch = ::inotify_add_watch(fd, ".", IN_CREATE);
            const int fehler = errno;
            ::close(fd);
            QVERIFY2(watch < 0 && fehler == ENOSPC, "the system still gives inotify watches");
        }
        meldungen().clear();
        const QtMessageHandler vorher = qInstallMessageHandler(meldung_merken);
        auto modell = gestartet();
        modell->zuschauer_anmelden();
        for (int i = 1; i <= 5; ++i) {
            partie(*modell);
            QVERIFY(Zaehlerdatei().partien_hinzufuegen({0, 1, 0}));
            QTRY_COMPARE(modell->partienstand().verlorene_partien, i);
            modell->zuschauer_abmelden();
            modell->zuschauer_anmelden();
        }
        qInstallMessageHandler(vorher);
        QVERIFY(modell->speicher().abgefragt());
        QVERIFY2(meldungen().filter(QStringLiteral("inotify")).size() <= 1,
                 qPrintable(meldungen().join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_Spielmodell)
#include "tst_spielmodell.moc"
