// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spielmodell.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;
using namespace std::chrono_literals;

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");
using Hindernis = Zaehlerdatei::Hindernis;
using Schritt = Zaehlerdatei::Schritt;

// The CPU time this process has used, in milliseconds.
double rechenzeit_ms() {
    rusage nutzung{};
    ::getrusage(RUSAGE_SELF, &nutzung);
    return (nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec) * 1000.0 +
           (nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1000.0;
}

} // namespace

// The model between the game and its windows: what it tells them, and how it keeps every game
// of the run until it is in the counters file.
class tst_Spielmodell : public QObject {
    Q_OBJECT

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;

    // How often the model has read the file to follow changes of other copies.
    std::shared_ptr<int> m_nachgelesen;

    // A model as the program makes it: started, its file read once the game window shows.
    std::unique_ptr<Spielmodell> gestartet() {
        auto nachgelesen = m_nachgelesen = std::make_shared<int>(0);
        auto modell = std::make_unique<Spielmodell>(
            feste_ziehung({0, 0}),
            Zaehlerdatei(Zaehlerdatei::standard_name, [nachgelesen](Schritt s) {
                if (s == Schritt::nachgelesen) {
                    ++*nachgelesen;
                }
            }));
        modell->spiel_starten();
        modell->zaehlerdatei_anlegen();
        // As a statistics window does before it shows the counters.
        modell->auffrischen();
        return modell;
    }

private slots:
    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    void cleanup() { m_ordner.reset(); }

    // Nothing touches the disk before the game window has shown; then the file is made.
    void datei_erst_nach_dem_start() {
        Spielmodell modell(feste_ziehung({0, 0}));
        modell.spiel_starten();
        QVERIFY(!QFile::exists(dateiname));
        modell.zaehlerdatei_anlegen();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
    }

    // A game and a clearing tell the windows once each, and the model's own save is not read
    // back as if another copy had written it.
    void eigene_aenderungen_einmal_gemeldet() {
        auto modell = gestartet();
        QSignalSpy zaehler(modell.get(), &Spielmodell::zaehler_geaendert);
        modell->partie_werten(gewinnzahlen());
        QCOMPARE(zaehler.count(), 1);
        QCOMPARE(modell->partienstand().gewonnene_partien, 1);
        QCOMPARE(modell->partienstand().gesamte_partien, 1);
        // The folder reports the save; a look at it finds the file as the save left it and does
        // not read it.
        QVERIFY(!zaehler.wait(500));
        modell->partien_loeschen();
        QCOMPARE(zaehler.count(), 2);
        QCOMPARE(modell->partienstand().gesamte_partien, 0);
        QVERIFY(!zaehler.wait(500));
        QCOMPARE(*m_nachgelesen, 0);
    }

    // Another copy's games and an edit by hand reach the model with no game of its own.
    void andere_kopie_und_handarbeit() {
        auto modell = gestartet();
        QSignalSpy zaehler(modell.get(), &Spielmodell::zaehler_geaendert);
        Spiel andere_kopie(feste_ziehung({0, 0}));
        andere_kopie.spiel_starten();
        andere_kopie.partie_werten(gewinnzahlen());
        andere_kopie.partie_werten(gewinnzahlen());
        QTRY_COMPARE(modell->partienstand().gewonnene_partien, 2);
        QCOMPARE(zaehler.count(), 1);

        QVERIFY(datei_schreiben(dateiname, "7\r\n1\r\n3\r\n"));
        QTRY_COMPARE(modell->partienstand().gewonnene_partien, 7);
        QCOMPARE(modell->partienstand().verlorene_partien, 1);
        QCOMPARE(modell->partienstand().gesamte_partien, 11);
    }

    // A window asks before it shows: the change is seen at once, not a moment later.
    void auffrischen_sieht_sofort() {
        auto modell = gestartet();
        QVERIFY(datei_schreiben(dateiname, "4\r\n0\r\n0\r\n"));
        modell->auffrischen();
        QCOMPARE(modell->partienstand().gewonnene_partien, 4);
    }

    // Games that could not be saved are tried again in the background until they are in the
    // file, without another game.
    void im_hintergrund_nachgeholt() {
        QVERIFY(datei_schreiben(dateiname, "5\r\n0\r\n0\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        auto modell = gestartet();
        QSignalSpy speicherstand(modell.get(), &Spielmodell::speicherstand_geaendert);
        modell->partie_werten(gewinnzahlen());
        modell->partie_werten(gewinnzahlen());
        QCOMPARE(modell->speicherhindernis(), Hindernis::schreibgeschuetzt);
        QCOMPARE(speicherstand.count(), 1);
        QCOMPARE(modell->partienstand().gewonnene_partien, 7);

        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("7\r\n0\r\n0\r\n"));
        QCOMPARE(modell->speicherhindernis(), Hindernis::keins);
        QCOMPARE(speicherstand.count(), 2);
        QCOMPARE(modell->beim_beenden_sichern(3s), 0);
    }

    // A clearing that could not be saved is saved later as a clearing, with the games since.
    void loeschen_nachgeholt() {
        QVERIFY(datei_schreiben(dateiname, "5\r\n2\r\n1\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        auto modell = gestartet();
        modell->partien_loeschen();
        modell->partie_werten(gewinnzahlen());
        QCOMPARE(modell->partienstand().gesamte_partien, 1);
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_COMPARE(dateiinhalt(dateiname), QByteArray("1\r\n0\r\n0\r\n"));
    }

    // At the end: what only the player can mend is not waited for; the count of lost games is
    // returned for the player to be told.
    void beim_beenden_nicht_gewartet() {
        QVERIFY(datei_schreiben(dateiname, "0\r\n0\r\n0\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner));
        auto modell = gestartet();
        for (int i = 0; i < 3; ++i) {
            modell->partie_werten(gewinnzahlen());
        }
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(modell->beim_beenden_sichern(3s), 3);
        QVERIFY2(uhr.elapsed() < 1500, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
    }

    // Another user creating and removing files in the folder as fast as it can costs this
    // process little: the folder's events are gathered and the file is only looked at.
    void belebter_ordner() {
        auto modell = gestartet();
        const pid_t stoerer = ::fork();
        if (stoerer == 0) {
            ::alarm(30);
            const QByteArray name = QFile::encodeName(m_ordner->pfad(QStringLiteral("laerm")));
            for (;;) {
                const int fd = ::creat(name.constData(), 0600);
                if (fd >= 0) {
                    ::close(fd);
                }
                ::unlink(name.constData());
            }
        }
        QVERIFY(stoerer > 0);
        const double vorher = rechenzeit_ms();
        const int gelesen_vorher = *m_nachgelesen;
        QElapsedTimer uhr;
        uhr.start();
        // Another copy's game in the middle of it is still seen.
        Spiel andere_kopie(feste_ziehung({0, 0}));
        andere_kopie.spiel_starten();
        andere_kopie.partie_werten(gewinnzahlen());
        QTRY_COMPARE(modell->partienstand().gewonnene_partien, 1);
        QTest::qWait(1500); // the measurement: how much the burst of events costs over time
        const double anteil = (rechenzeit_ms() - vorher) / double(uhr.elapsed());
        const int gelesen = *m_nachgelesen - gelesen_vorher;
        const auto zeit = uhr.elapsed();
        ::kill(stoerer, SIGKILL);
        ::waitpid(stoerer, nullptr, 0);
        // The file is read when it changed: once for the other copy's game, whatever the folder
        // reports meanwhile.
        QVERIFY2(gelesen <= 2, qPrintable(QString::number(gelesen)));
        // Only the folder's events themselves cost time. Generous for a loaded machine and
        // sanitizers.
        QVERIFY2(anteil < 0.5, qPrintable(QStringLiteral("%1 of %2 ms").arg(anteil).arg(zeit)));
    }
};

QTEST_GUILESS_MAIN(tst_Spielmodell)
#include "tst_spielmodell.moc"
