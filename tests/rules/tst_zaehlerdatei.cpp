// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spiel.h"
#include "Zaehlerdatei.h"

#include <QtTest>

#include <sstream>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;

using Zaehler = Zaehlerdatei::Zaehler;
Q_DECLARE_METATYPE(Zaehler)

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");

// Runs `spielen` as an ordinary user, for whom access rights hold: root reads and writes any
// file regardless of them. Run as root, the working folder and its files are handed to the
// user "nobody" and `spielen` runs in a child process under that user. Returns what `spielen`
// returned.
bool als_gewoehnlicher_nutzer(const std::function<bool()>& spielen) {
    if (::geteuid() != 0) {
        return spielen();
    }
    constexpr uid_t niemand = 65534;
    for (const QString& name : QDir().entryList(QDir::AllEntries | QDir::NoDotDot)) {
        if (::chown(qPrintable(name), niemand, niemand) != 0) {
            return false;
        }
    }
    const pid_t kind = ::fork();
    if (kind == 0) {
        const bool ok = ::setgid(niemand) == 0 && ::setuid(niemand) == 0 && spielen();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

class tst_Zaehlerdatei : public QObject {
    Q_OBJECT

private slots:
    void init() { m_ordner = std::make_unique<Arbeitsverzeichnis>(); }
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
        datei_schreiben(dateiname, inhalt);
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), zaehler);
        QCOMPARE(dateiinhalt(dateiname), inhalt);
    }

    void schreiben_erzeugt_genau_drei_zeilen() {
        datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\nmehr\r\n"));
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
        datei_schreiben(dateiname, unlesbar);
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
        datei_schreiben(QStringLiteral("echt.dat"), QByteArrayLiteral("4\r\n0\r\n0\r\n"));
        QVERIFY(QFile::link(QStringLiteral("echt.dat"), dateiname));
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        QCOMPARE(spiel.partienstand().gewonnene_partien, 4);
        spiel.partie_werten(gewinnzahlen());
        QVERIFY(QFileInfo(dateiname).isSymLink());
        QCOMPARE(dateiinhalt(QStringLiteral("echt.dat")), QByteArrayLiteral("5\r\n0\r\n0\r\n"));
    }

    // A file that exists but cannot be read keeps its counts: the game plays on in memory.
    void unlesbare_datei_bleibt_unberuehrt() {
        datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n"));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::WriteOwner));
        QVERIFY(als_gewoehnlicher_nutzer([] {
            Spiel spiel(feste_ziehung({0, 0}));
            spiel.spiel_starten();
            spiel.partie_werten(gewinnzahlen());
            return spiel.partienstand().gewonnene_partien == 1 &&
                   !spiel.zaehlerdatei().automatisch_beschreibbar();
        }));
        QVERIFY(QFile::setPermissions(dateiname, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("5\r\n2\r\n1\r\n"));
    }

    // In a folder without write permission nothing can be created or replaced; the game plays
    // on in memory and an existing file keeps its counts.
    void ordner_ohne_schreibrecht() {
        datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n"));
        QVERIFY(QFile::setPermissions(QStringLiteral("."),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool gespielt = als_gewoehnlicher_nutzer([] {
            Spiel spiel(feste_ziehung({0, 0}));
            spiel.spiel_starten();
            spiel.partie_werten(gewinnzahlen());
            spiel.partien_loeschen();
            spiel.partie_werten(gewinnzahlen());
            return spiel.partienstand().gewonnene_partien == 1;
        });
        QVERIFY(QFile::setPermissions(QStringLiteral("."), QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner));
        QVERIFY(gespielt);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("5\r\n2\r\n1\r\n"));
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{dateiname});
    }

    void zugriffsrechte_bleiben_erhalten() {
        datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n"));
        namespace fs = std::filesystem;
        const auto rechte = fs::perms::owner_read | fs::perms::owner_write;
        fs::permissions(dateiname.toStdString(), rechte);
        Zaehlerdatei datei;
        datei.zaehler_laden_oder_anlegen();
        QVERIFY(datei.zaehler_schreiben({6, 2, 1}));
        QVERIFY(fs::status(dateiname.toStdString()).permissions() == rechte);
    }

private:
    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
};

QTEST_GUILESS_MAIN(tst_Zaehlerdatei)
#include "tst_zaehlerdatei.moc"
