// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spiel.h"
#include "Zaehlerdatei.h"

#include <QtTest>

#include <QElapsedTimer>

#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;

using Zaehler = Zaehlerdatei::Zaehler;
Q_DECLARE_METATYPE(Zaehler)

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");
constexpr uid_t niemand = 65534;

using Hindernis = Zaehlerdatei::Hindernis;

// Runs `spielen` as an ordinary user, for whom access rights hold: root reads and writes any
// file regardless of them. Run as root, `spielen` runs in a child process under the user
// "nobody"; what it returns comes back as the child's exit status (0 to 125). `zwischenhalt`,
// if given, runs in this process while the child waits in halt(), the argument `spielen` gets.
// Returns -1 if the child did not end normally.
int als_niemand(const std::function<int(const std::function<void()>& halt)>& spielen,
                const std::function<void()>& zwischenhalt = {}) {
    int hin[2];
    int zurueck[2];
    if (::pipe(hin) != 0 || ::pipe(zurueck) != 0) {
        return -1;
    }
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(hin[0]);
        ::close(zurueck[1]);
        const auto halt = [&] {
            char zeichen = 'h';
            if (::write(hin[1], &zeichen, 1) != 1 || ::read(zurueck[0], &zeichen, 1) != 1) {
                ::_exit(126);
            }
        };
        if (::geteuid() == 0 && (::setgid(niemand) != 0 || ::setuid(niemand) != 0)) {
            ::_exit(126);
        }
        ::alarm(60); // a child that hangs fails the test rather than blocking it
        ::_exit(spielen(halt));
    }
    ::close(hin[1]);
    ::close(zurueck[0]);
    char zeichen = 0;
    if (kind > 0 && ::read(hin[0], &zeichen, 1) == 1) {
        if (zwischenhalt) {
            zwischenhalt();
        }
        [[maybe_unused]] const auto geschrieben = ::write(zurueck[1], &zeichen, 1);
    }
    ::close(hin[0]);
    ::close(zurueck[1]);
    int status = 0;
    const bool beendet = kind > 0 && ::waitpid(kind, &status, 0) == kind;
    return beendet && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool besitzer_setzen(const QString& name, uid_t besitzer) {
    return ::lchown(QFile::encodeName(name).constData(), besitzer, besitzer) == 0;
}

QString modus(const QString& name) {
    struct stat st {};
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0) {
        return QStringLiteral("fehlt");
    }
    return QString::number(st.st_mode & 07777, 8) + QLatin1Char('/') + QString::number(st.st_uid);
}

Zaehler zaehler_von(const Spiel& spiel) {
    const auto& stand = spiel.partienstand();
    return {stand.gewonnene_partien, stand.verlorene_partien, stand.ausgleich_partien};
}

} // namespace

class tst_Zaehlerdatei : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    void cleanup() { m_ordner.reset(); }

    void fehlende_datei_wird_mit_nullen_angelegt() {
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), (Zaehler{0, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{dateiname});
    }

    void lesen_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Zaehler>("zaehler");
        QTest::addColumn<bool>("alles_lesbar");
        QTest::newRow("drei Zeilen") << QByteArray("5\r\n2\r\n1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Kommas") << QByteArray("5,2,1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Leerzeichen davor")
            << QByteArray(" 5\r\n 2\r\n 1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Kommas und Leerzeichen")
            << QByteArray("5, 2,\t1") << Zaehler{5, 2, 1} << true;
        QTest::newRow("nur LF, ohne letztes Ende")
            << QByteArray("5\n2\n1") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Leerzeilen")
            << QByteArray("\r\n5\r\n\r\n2\r\n1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("mehr als drei Werte")
            << QByteArray("5\r\n2\r\n1\r\n7\r\nx\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Byte-Order-Mark") << QByteArray("\xEF\xBB\xBF"
                                                       "5\r\n2\r\n1\r\n")
                                         << Zaehler{5, 2, 1} << true;
        QTest::newRow("groesster Zaehler")
            << QByteArray("9223372036854775807\r\n0\r\n0\r\n") << Zaehler{INT64_MAX, 0, 0} << true;
        QTest::newRow("leere Datei") << QByteArray() << Zaehler{0, 0, 0} << true;
        QTest::newRow("nur zwei Werte") << QByteArray("5\r\n2\r\n") << Zaehler{5, 2, 0} << true;
        QTest::newRow("Text") << QByteArray("fuenf\r\n2\r\n1\r\n") << Zaehler{0, 2, 1} << false;
        QTest::newRow("Bruch") << QByteArray("5\r\n2.5\r\n1\r\n") << Zaehler{5, 0, 1} << false;
        QTest::newRow("negativ") << QByteArray("5\r\n-2\r\n1\r\n") << Zaehler{5, 0, 1} << false;
        QTest::newRow("zu gross") << QByteArray("5\r\n9223372036854775808\r\n1\r\n")
                                  << Zaehler{5, 0, 1} << false;
        QTest::newRow("zwei Zahlen in einem Wert")
            << QByteArray("5 6\r\n2\r\n1\r\n") << Zaehler{0, 2, 1} << false;
        QTest::newRow("leerer Wert zwischen Kommas")
            << QByteArray("5,,1") << Zaehler{5, 0, 1} << false;
        QTest::newRow("Nullbytes") << QByteArray("5\0\0\r\n2\r\n1", 9) << Zaehler{0, 2, 1} << false;
        QTest::newRow("halbe Byte-Order-Mark")
            << QByteArray("\xEF\xBB") << Zaehler{0, 0, 0} << false;
    }

    void lesen() {
        QFETCH(QByteArray, inhalt);
        QFETCH(Zaehler, zaehler);
        QFETCH(bool, alles_lesbar);

        std::istringstream text(inhalt.toStdString());
        const auto gelesen = Zaehlerdatei::zaehler_lesen(text);
        QCOMPARE(gelesen.zaehler, zaehler);
        QCOMPARE(gelesen.alles_lesbar, alles_lesbar);

        // The same through the file, which is left exactly as it was.
        QVERIFY(datei_schreiben(dateiname, inhalt));
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), zaehler);
        QCOMPARE(dateiinhalt(dateiname), inhalt);
    }

    void schreiben_erzeugt_genau_drei_zeilen() {
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\nmehr\r\n")));
        Zaehlerdatei datei;
        QVERIFY(datei.zaehler_schreiben({0, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QVERIFY(datei.zaehler_schreiben({12, 0, 9223372036854775807}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("12\r\n0\r\n9223372036854775807\r\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{dateiname});
    }

    // Counts that could not be read are not overwritten by the games of this run; the user's
    // clearing still replaces them.
    void unlesbare_zaehler_werden_nicht_ueberschrieben() {
        const QByteArray unlesbar = QByteArrayLiteral("5\r\nzwei\r\n1\r\n");
        QVERIFY(datei_schreiben(dateiname, unlesbar));
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        QCOMPARE(spiel.partienstand().gewonnene_partien, 5);
        spiel.partie_werten(gewinnzahlen());
        QCOMPARE(spiel.partienstand().gewonnene_partien, 6);
        QCOMPARE(dateiinhalt(dateiname), unlesbar);

        spiel.partien_loeschen();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        spiel.partie_werten(gewinnzahlen());
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));
    }

    void anderes_im_weg_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("Ordner") << QStringLiteral("Ordner");
        QTest::newRow("Verweis ins Leere") << QStringLiteral("Verweis ins Leere");
        QTest::newRow("Verweis auf Ordner") << QStringLiteral("Verweis auf Ordner");
        QTest::newRow("Pipe") << QStringLiteral("Pipe");
    }

    // Nothing but a regular file is read or replaced: the game plays on in memory.
    void anderes_im_weg() {
        QFETCH(QString, art);
        if (art == QLatin1String("Ordner")) {
            QVERIFY(QDir().mkdir(dateiname));
        } else if (art == QLatin1String("Verweis ins Leere")) {
            QVERIFY(QFile::link(QStringLiteral("gibt_es_nicht"), dateiname));
        } else if (art == QLatin1String("Verweis auf Ordner")) {
            QVERIFY(QDir().mkdir(QStringLiteral("ordner")));
            QVERIFY(QFile::link(QStringLiteral("ordner"), dateiname));
        } else {
            QCOMPARE(::mkfifo(qPrintable(dateiname), 0600), 0);
        }
        const auto vorher = QFileInfo(dateiname);

        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        spiel.partie_werten(gewinnzahlen());
        spiel.partien_loeschen();
        spiel.partie_werten(gewinnzahlen());
        QCOMPARE(spiel.partienstand().gewonnene_partien, 1);

        const QFileInfo nachher(dateiname);
        QCOMPARE(nachher.isSymLink(), vorher.isSymLink());
        QCOMPARE(nachher.isDir(), vorher.isDir());
        QCOMPARE(nachher.isFile(), false);
        QVERIFY(!QFile::exists(QStringLiteral("gibt_es_nicht")));
    }

    // A link to a regular file is read and written through; the link itself stays.
    void verweis_auf_datei() {
        QVERIFY(datei_schreiben(QStringLiteral("echt.dat"), QByteArrayLiteral("4\r\n0\r\n0\r\n")));
        QVERIFY(QFile::link(QStringLiteral("echt.dat"), dateiname));
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        QCOMPARE(spiel.partienstand().gewonnene_partien, 4);
        spiel.partie_werten(gewinnzahlen());
        QVERIFY(QFileInfo(dateiname).isSymLink());
        QCOMPARE(dateiinhalt(QStringLiteral("echt.dat")), QByteArrayLiteral("5\r\n0\r\n0\r\n"));
    }

    // Several copies of the game share one file: each game is added to what the file holds, so
    // none is lost, whatever order the copies play in.
    void mehrere_kopien_verzahnt() {
        std::vector<std::unique_ptr<Spiel>> kopien;
        for (int i = 0; i < 3; ++i) {
            kopien.push_back(std::make_unique<Spiel>(feste_ziehung({0, 0})));
            kopien.back()->spiel_starten();
        }
        for (int runde = 1; runde <= 20; ++runde) {
            for (std::size_t i = 0; i < kopien.size(); ++i) {
                kopien[i]->partie_werten(gewinnzahlen());
                // Each copy shows the file's totals after its game.
                QCOMPARE(kopien[i]->partienstand().gewonnene_partien,
                         std::int64_t((runde - 1) * 3 + int(i) + 1));
            }
        }
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("60\r\n0\r\n0\r\n"));
    }

    // A clearing in one copy clears for all: the next game of another starts from zero. An edit
    // by hand while a copy runs is kept: the next game adds to it.
    void loeschen_und_aenderung_von_hand_gelten_fuer_alle() {
        Spiel a(feste_ziehung({0, 0}));
        Spiel b(feste_ziehung({0, 0}));
        a.spiel_starten();
        b.spiel_starten();
        for (int i = 0; i < 3; ++i) {
            a.partie_werten(gewinnzahlen());
            b.partie_werten(gewinnzahlen());
        }
        a.partien_loeschen();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QVERIFY(b.zaehler_nachlesen());
        QCOMPARE(zaehler_von(b), (Zaehler{0, 0, 0}));
        b.partie_werten(gewinnzahlen());
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("10\r\n4\r\n2\r\n")));
        a.partie_werten(gewinnzahlen());
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("11\r\n4\r\n2\r\n"));
        QCOMPARE(zaehler_von(a), (Zaehler{11, 4, 2}));
    }

    // A copy killed while it holds the lock blocks no other. A copy that holds it for longer
    // than a moment (here: stopped) costs the game's save, not the player's time; the game is
    // saved with the next one.
    void sperre_einer_anderen_kopie() {
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();

        auto kopie_im_schreiben_anhalten = [](int signal) {
            const pid_t kind = ::fork();
            if (kind == 0) {
                static int zu_senden = 0;
                zu_senden = signal;
                Zaehlerdatei::testhaken = [](const char* schritt) {
                    if (std::strcmp(schritt, "gesperrt") == 0) {
                        ::raise(zu_senden);
                    }
                };
                Spiel kopie(feste_ziehung({0, 0}));
                kopie.spiel_starten();
                kopie.partie_werten(gewinnzahlen());
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(kind, &status, WUNTRACED);
            return std::pair{kind, status};
        };

        // Killed in the middle of its save: the lock stays behind.
        const auto [tot, status] = kopie_im_schreiben_anhalten(SIGKILL);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFile::exists(dateiname + QStringLiteral(".lock")));
        spiel.partie_werten(gewinnzahlen());
        QCOMPARE(spiel.speicherhindernis(), Hindernis::keins);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        // Stopped in the middle of its save: the lock is held.
        const auto [angehalten, halt_status] = kopie_im_schreiben_anhalten(SIGSTOP);
        QVERIFY(WIFSTOPPED(halt_status));
        QElapsedTimer uhr;
        uhr.start();
        spiel.partie_werten(gewinnzahlen());
        const qint64 gewartet = uhr.elapsed();
        ::kill(angehalten, SIGKILL);
        ::waitpid(angehalten, nullptr, 0);
        QVERIFY2(gewartet < 500, qPrintable(QStringLiteral("waited %1 ms").arg(gewartet)));
        QCOMPARE(spiel.speicherhindernis(), Hindernis::belegt);
        QCOMPARE(spiel.partienstand().gewonnene_partien, 2);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        spiel.partie_werten(gewinnzahlen());
        QCOMPARE(spiel.speicherhindernis(), Hindernis::keins);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("3\r\n0\r\n0\r\n"));
    }

    void als_gewoehnlicher_nutzer_data() {
        QTest::addColumn<QString>("aufbau");
        QTest::addColumn<Zaehler>("beim_start");
        QTest::addColumn<int>("hindernis");
        QTest::addColumn<QString>("beobachtet");       // a file that must keep content and mode
        QTest::addColumn<QByteArray>("nach_loeschen"); // its content after a clearing; empty: kept
        auto zeile = [](const char* name, const char* aufbau, Zaehler start, Hindernis hindernis,
                        const char* beobachtet, QByteArray nach_loeschen = {}) {
            QTest::newRow(name) << QString::fromLatin1(aufbau) << start << int(hindernis)
                                << QString::fromLatin1(beobachtet) << nach_loeschen;
        };
        zeile("schreibgeschützte Datei", "schreibgeschuetzt", {5, 2, 1},
              Hindernis::schreibgeschuetzt, "Morvantis_.dat");
        // Löschen rewrites counts that could not be read, keeping the file's access rights.
        zeile("unlesbare Datei", "unlesbar", {0, 0, 0}, Hindernis::unlesbar, "Morvantis_.dat",
              drei_nullen);
        zeile("Datei eines anderen Nutzers", "fremde_datei", {5, 2, 1}, Hindernis::fremd,
              "Morvantis_.dat");
        zeile("Ordner ohne Schreibrecht", "ordner_gesperrt", {5, 2, 1}, Hindernis::ordner_gesperrt,
              "Morvantis_.dat");
        zeile("fremder Verweis, Ordner für alle", "fremder_verweis", {0, 0, 0}, Hindernis::fremd,
              "opfer/privat.dat");
        zeile("fremder Verweis, Ordner mit Sticky-Bit", "fremder_verweis_sticky", {0, 0, 0},
              Hindernis::fremd, "opfer/privat.dat");
    }

    // What the player may not write, or what another user put in the file's place, is never
    // replaced nor written through; the game plays on in memory and says why.
    void als_gewoehnlicher_nutzer() {
        QFETCH(QString, aufbau);
        QFETCH(Zaehler, beim_start);
        QFETCH(int, hindernis);
        QFETCH(QString, beobachtet);
        QFETCH(QByteArray, nach_loeschen);
        if (::geteuid() != 0) {
            QSKIP("needs root to set up files of another user");
        }

        const QByteArray zaehler = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        auto privat = [] {
            QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
            QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
            QVERIFY(QFile::setPermissions(QStringLiteral("opfer/privat.dat"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QVERIFY(besitzer_setzen(QStringLiteral("opfer"), niemand));
            QVERIFY(besitzer_setzen(QStringLiteral("opfer/privat.dat"), niemand));
        };
        const QString hier = QStringLiteral(".");
        if (aufbau.startsWith(QLatin1String("fremder_verweis"))) {
            privat();
            QVERIFY(QFile::link(QStringLiteral("opfer/privat.dat"), dateiname));
            QVERIFY(besitzer_setzen(dateiname, 0));
            const mode_t rechte = aufbau.endsWith(QLatin1String("sticky")) ? 01777 : 0777;
            QCOMPARE(::chmod(".", rechte), 0);
        } else {
            QVERIFY(datei_schreiben(dateiname, zaehler));
            QVERIFY(besitzer_setzen(hier, niemand));
            QVERIFY(
                besitzer_setzen(dateiname, aufbau == QLatin1String("fremde_datei") ? 0 : niemand));
            const QHash<QString, mode_t> rechte{{QStringLiteral("schreibgeschuetzt"), 0444},
                                                {QStringLiteral("unlesbar"), 0200},
                                                {QStringLiteral("fremde_datei"), 0666},
                                                {QStringLiteral("ordner_gesperrt"), 0644}};
            QCOMPARE(::chmod(qPrintable(dateiname), rechte.value(aufbau)), 0);
            if (aufbau == QLatin1String("ordner_gesperrt")) {
                QCOMPARE(::chmod(".", 0500), 0);
            }
        }
        const QByteArray inhalt_vorher = dateiinhalt(beobachtet);
        const QString modus_vorher = modus(beobachtet);
        const QString verweis_vorher = modus(dateiname);

        const int nach_partie = als_niemand([&](const auto&) {
            Spiel spiel(feste_ziehung({0, 0}));
            spiel.spiel_starten();
            if (zaehler_von(spiel) != beim_start) {
                return 100;
            }
            spiel.partie_werten(gewinnzahlen());
            if (spiel.partienstand().gewonnene_partien != beim_start[0] + 1) {
                return 101;
            }
            return int(spiel.speicherhindernis());
        });
        QCOMPARE(nach_partie, hindernis);
        QCOMPARE(dateiinhalt(beobachtet), inhalt_vorher);
        QCOMPARE(modus(beobachtet), modus_vorher);

        const int nach_clear = als_niemand([&](const auto&) {
            Spiel spiel(feste_ziehung({0, 0}));
            spiel.spiel_starten();
            spiel.partien_loeschen();
            return int(spiel.speicherhindernis());
        });
        QCOMPARE(nach_clear, nach_loeschen.isEmpty() ? hindernis : int(Hindernis::keins));
        QCOMPARE(dateiinhalt(beobachtet), nach_loeschen.isEmpty() ? inhalt_vorher : nach_loeschen);
        QCOMPARE(modus(beobachtet), modus_vorher);
        QCOMPARE(modus(dateiname), verweis_vorher);
        // Nothing is left beside the file: no temporary file, no lock.
        QStringList erwartet{dateiname};
        if (aufbau.startsWith(QLatin1String("fremder_verweis"))) {
            erwartet.append(QStringLiteral("opfer"));
        }
        QCOMPARE(
            QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name),
            erwartet);
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // A link that is the player's own at start and is then re-pointed by another user to the
    // player's private file: no later game or clearing writes through it.
    void verweis_nach_dem_start_umgebogen() {
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
        QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
        QVERIFY(datei_schreiben(QStringLiteral("eigen.dat"), "4\r\n0\r\n0\r\n"));
        QVERIFY(QFile::link(QStringLiteral("eigen.dat"), dateiname));
        for (const char* name : {"opfer", "opfer/privat.dat", "eigen.dat", "Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), niemand));
        }
        QCOMPARE(::chmod(".", 0777), 0);

        const int ergebnis = als_niemand(
            [](const auto& halt) {
                Spiel spiel(feste_ziehung({0, 0}));
                spiel.spiel_starten();
                if (spiel.partienstand().gewonnene_partien != 4) {
                    return 100;
                }
                halt();
                spiel.partie_werten(gewinnzahlen());
                const int nach_partie = int(spiel.speicherhindernis());
                spiel.partien_loeschen();
                return nach_partie * 10 + int(spiel.speicherhindernis());
            },
            [] {
                QFile::remove(dateiname);
                QFile::link(QStringLiteral("opfer/privat.dat"), dateiname);
            });
        QCOMPARE(ergebnis, int(Hindernis::fremd) * 11);
        QCOMPARE(dateiinhalt(QStringLiteral("opfer/privat.dat")), QByteArrayLiteral("geheim\n"));
        QCOMPARE(dateiinhalt(QStringLiteral("eigen.dat")), QByteArrayLiteral("4\r\n0\r\n0\r\n"));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // Another user swaps a pipe and a regular file in turn under the file's name while the
    // game starts again and again: no start waits for the pipe.
    void pipe_beim_start_eingetauscht() {
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QCOMPARE(::chmod(".", 0777), 0);
        const pid_t angreifer = ::fork();
        if (angreifer == 0) {
            ::alarm(60);
            for (;;) {
                ::mkfifo("pipe.tmp", 0666);
                ::rename("pipe.tmp", "Morvantis_.dat");
                const int fd = ::open("datei.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
                [[maybe_unused]] const auto n = ::write(fd, "5\r\n2\r\n1\r\n", 9);
                ::close(fd);
                ::rename("datei.tmp", "Morvantis_.dat");
            }
        }
        const int langsamste = als_niemand([](const auto&) {
            qint64 langsamste_ms = 0;
            for (int start = 0; start < 200; ++start) {
                QElapsedTimer uhr;
                uhr.start();
                Spiel spiel(feste_ziehung({0, 0}));
                spiel.spiel_starten();
                langsamste_ms = std::max(langsamste_ms, uhr.elapsed());
            }
            return int(std::min<qint64>(langsamste_ms, 125));
        });
        ::kill(angreifer, SIGKILL);
        ::waitpid(angreifer, nullptr, 0);
        QVERIFY2(langsamste >= 0 && langsamste < 100,
                 qPrintable(QStringLiteral("slowest start: %1 ms").arg(langsamste)));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // In a folder that others may write (not sticky), another user swaps every temporary file
    // of the game for a link to the player's private file while the player saves game after
    // game: the private file keeps its content and its access rights.
    void angreifer_tauscht_temporaere_datei() {
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
        QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
        QCOMPARE(::chmod("opfer/privat.dat", 0600), 0);
        QVERIFY(datei_schreiben(dateiname, drei_nullen));
        QCOMPARE(::chmod(qPrintable(dateiname), 0644), 0);
        for (const char* name : {"opfer", "opfer/privat.dat", "Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), niemand));
        }
        QCOMPARE(::chmod(".", 0777), 0);
        const QString ziel = QDir::current().absoluteFilePath(QStringLiteral("opfer/privat.dat"));

        const pid_t angreifer = ::fork();
        if (angreifer == 0) {
            ::alarm(60);
            const QByteArray verweisziel = QFile::encodeName(ziel);
            for (;;) {
                DIR* ordner = ::opendir(".");
                while (const dirent* eintrag = ordner ? ::readdir(ordner) : nullptr) {
                    const std::string name = eintrag->d_name;
                    if (name.rfind("Morvantis_.dat.", 0) == 0 && name != "Morvantis_.dat.lock") {
                        // Either step may lose a race with the game; the loop just tries again.
                        ::unlink("verweis.tmp");
                        if (::symlink(verweisziel.constData(), "verweis.tmp") == 0) {
                            ::rename("verweis.tmp", name.c_str());
                        }
                    }
                }
                if (ordner != nullptr) {
                    ::closedir(ordner);
                }
            }
        }
        const int gespielt = als_niemand([](const auto&) {
            Spiel spiel(feste_ziehung({0, 0}));
            spiel.spiel_starten();
            for (int i = 0; i < 300; ++i) {
                spiel.partie_werten(gewinnzahlen());
            }
            return 0;
        });
        ::kill(angreifer, SIGKILL);
        ::waitpid(angreifer, nullptr, 0);
        QCOMPARE(gespielt, 0);
        QCOMPARE(modus(QStringLiteral("opfer/privat.dat")), QStringLiteral("600/65534"));
        QCOMPARE(dateiinhalt(QStringLiteral("opfer/privat.dat")), QByteArrayLiteral("geheim\n"));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // The new file keeps the old one's access rights, but never setuid, setgid or sticky bits.
    void zugriffsrechte_bleiben_erhalten_data() {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        QTest::newRow("0600") << 0600 << 0600;
        QTest::newRow("0640") << 0640 << 0640;
        QTest::newRow("setuid, setgid, sticky") << 07755 << 0755;
    }

    void zugriffsrechte_bleiben_erhalten() {
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n")));
        QCOMPARE(::chmod(qPrintable(dateiname), mode_t(vorher)), 0);
        Zaehlerdatei datei;
        datei.zaehler_laden_oder_anlegen();
        QVERIFY(datei.partien_hinzufuegen({1, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("6\r\n2\r\n1\r\n"));
        struct stat st {};
        QCOMPARE(::stat(qPrintable(dateiname), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), nachher);
    }

private:
    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
};

QTEST_GUILESS_MAIN(tst_Zaehlerdatei)
#include "tst_zaehlerdatei.moc"
