// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spielmodell.h"
#include "Zaehlerdatei.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;

using Zaehler = Zaehlerdatei::Zaehler;
Q_DECLARE_METATYPE(Zaehler)

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");

// A game, and its save, which the model runs once the events already waiting are handled.
void partie_gespielt(Spielmodell& modell) {
    modell.partie_werten(gewinnzahlen());
    QCoreApplication::sendPostedEvents();
}

// A model as the program makes it, with its file read.
void starten(Spielmodell& modell) {
    modell.spiel_starten();
    modell.zaehlerdatei_anlegen();
}

// The bytes this process has read so far by read calls of any kind (the kernel's count "rchar").
std::optional<qint64> gelesene_bytes() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& zeile : io.readAll().split('\n')) {
        if (zeile.startsWith("rchar:")) {
            return zeile.mid(6).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}

// What the game saw while the disk was full.
struct Verlauf {
    std::int64_t gewonnen_beim_start = -1;
    std::int64_t gewonnen_nach_drei_partien = -1;
    std::int64_t gewonnen_nach_loeschen_und_partie = -1;
    bool schreiben_gelungen = true;
};

// Plays in a child process whose files may grow to no more than `grenze` bytes, as on a full
// disk; the limit ends with the child. It starts once the lock beside the counters file is
// taken, so that the write of the counters file itself fails. The signal that would kill a
// process that writes past the limit is ignored, so every write past it just fails.
Verlauf mit_voller_platte_spielen(rlim_t grenze) {
    int kanal[2];
    if (::pipe(kanal) != 0) {
        qFatal("pipe failed");
    }
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(kanal[0]);
        const auto voll_machen = [grenze](Zaehlerdatei::Schritt schritt) {
            const rlimit limit{grenze, grenze};
            if (schritt == Zaehlerdatei::Schritt::gesperrt &&
                ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(3);
            }
        };
        std::signal(SIGXFSZ, SIG_IGN);

        Verlauf verlauf;
        Spielmodell modell(feste_ziehung({0, 0}),
                           Zaehlerdatei(Zaehlerdatei::standard_name, voll_machen));
        starten(modell);
        verlauf.gewonnen_beim_start = modell.partienstand().gewonnene_partien;
        for (int i = 0; i < 3; ++i) {
            partie_gespielt(modell);
        }
        verlauf.gewonnen_nach_drei_partien = modell.partienstand().gewonnene_partien;
        modell.partien_loeschen();
        partie_gespielt(modell);
        verlauf.gewonnen_nach_loeschen_und_partie = modell.partienstand().gewonnene_partien;
        verlauf.schreiben_gelungen = Zaehlerdatei().zaehler_schreiben({7, 0, 0});

        const bool geschrieben = ::write(kanal[1], &verlauf, sizeof verlauf) == sizeof verlauf;
        ::_exit(geschrieben ? 0 : 4);
    }
    ::close(kanal[1]);
    Verlauf verlauf;
    const bool gelesen = kind > 0 && ::read(kanal[0], &verlauf, sizeof verlauf) == sizeof verlauf;
    ::close(kanal[0]);
    int status = 0;
    if (kind > 0) {
        ::waitpid(kind, &status, 0);
    }
    if (!gelesen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        qWarning("child status %d", status);
        verlauf = Verlauf{};
    }
    return verlauf;
}

QByteArray megabytes(int mb, char zeichen) {
    return QByteArray(mb * 1024 * 1024, zeichen);
}

} // namespace

class tst_Dateifehler : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    void cleanup() { m_ordner.reset(); }

    void volle_platte_data() {
        QTest::addColumn<bool>("datei_da");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("grenze");
        QTest::addColumn<std::int64_t>("gewonnen_beim_start");

        const QByteArray lesbar = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        QTest::newRow("Datei da, 4 Bytes frei") << true << lesbar << 4 << std::int64_t{5};
        // All but the last byte of the new file fit: the write fails at its very end.
        QTest::newRow("Datei da, 8 Bytes frei") << true << lesbar << 8 << std::int64_t{5};
        QTest::newRow("unlesbare Datei da")
            << true << QByteArrayLiteral("5\r\nzwei\r\n1\r\n") << 4 << std::int64_t{5};
        QTest::newRow("keine Datei, nichts frei") << false << QByteArray() << 0 << std::int64_t{0};
        QTest::newRow("keine Datei, 8 Bytes frei") << false << QByteArray() << 8 << std::int64_t{0};
    }

    // On a full disk nothing can be written: an existing file keeps its old counts, no file is
    // half made, no temporary file stays behind, and the game plays on in memory.
    void volle_platte() {
        QFETCH(bool, datei_da);
        QFETCH(QByteArray, inhalt);
        QFETCH(int, grenze);
        QFETCH(std::int64_t, gewonnen_beim_start);
        if (datei_da) {
            QVERIFY(datei_schreiben(dateiname, inhalt));
        }

        const Verlauf verlauf = mit_voller_platte_spielen(static_cast<rlim_t>(grenze));
        QCOMPARE(verlauf.gewonnen_beim_start, gewonnen_beim_start);
        QCOMPARE(verlauf.gewonnen_nach_drei_partien, gewonnen_beim_start + 3);
        QCOMPARE(verlauf.gewonnen_nach_loeschen_und_partie, std::int64_t{1});
        QVERIFY(!verlauf.schreiben_gelungen);

        // The lock file stays once made (it is never removed, see Zaehlerdatei); nothing else.
        QStringList dateien =
            QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        dateien.removeAll(dateiname + QStringLiteral(".lock"));
        if (datei_da) {
            QCOMPARE(dateien, QStringList{dateiname});
            QCOMPARE(dateiinhalt(dateiname), inhalt);
        } else {
            QCOMPARE(dateien, QStringList{});
        }
    }

    // A disk that is really full: a tiny file system in memory, filled to the last block by
    // another file. The game's save fails there with ENOSPC, the old file stays whole and no
    // temporary file is left; once space is free again, the games kept in memory are saved.
    // Runs in a child process with a mount namespace of its own, so that the mount goes with it.
    void volle_platte_echt() {
        const QByteArray ort = QFile::encodeName(m_ordner->pfad(QStringLiteral("klein")));
        QVERIFY(QDir().mkdir(QStringLiteral("klein")));
        const pid_t kind = ::fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            ::alarm(60);
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", ort.constData(), "tmpfs", 0, "size=16k") != 0 ||
                ::chdir(ort.constData()) != 0) {
                ::_exit(77); // no mounts allowed here
            }
            const auto ergebnis = [](int n) {
                ::_exit(n);
            };
            Spielmodell modell(feste_ziehung({0, 0}));
            starten(modell);
            if (dateiinhalt(dateiname) != drei_nullen) {
                ergebnis(10);
            }
            // Fills every block that is left.
            const int fueller = ::open("fueller", O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            const std::array<char, 512> block{};
            while (::write(fueller, block.data(), block.size()) > 0) {
            }
            if (errno != ENOSPC) {
                ergebnis(11);
            }
            partie_gespielt(modell);
            if (modell.speicher().letztes_hindernis() != Zaehlerdatei::Hindernis::schreibfehler ||
                modell.partienstand().gewonnene_partien != 1) {
                ergebnis(12);
            }
            QStringList dateien = QDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
            dateien.sort();
            if (dateiinhalt(dateiname) != drei_nullen ||
                dateien != QStringList{dateiname, dateiname + QStringLiteral(".lock"),
                                       QStringLiteral("fueller")}) {
                ergebnis(13);
            }
            ::close(fueller);
            ::unlink("fueller");
            if (!modell.speicher().hat_ungespeichertes() || modell.beim_beenden_sichern({}) != 0 ||
                dateiinhalt(dateiname) != QByteArrayLiteral("1\r\n0\r\n0\r\n")) {
                ergebnis(14);
            }
            ergebnis(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) {
            QSKIP("this machine allows no tmpfs mount in a mount namespace of its own");
        }
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void grosse_datei_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<qint64>("sparse_groesse"); // a file of zero bytes of this size instead
        QTest::addColumn<Zaehler>("zaehler");
        QTest::addColumn<bool>("alles_lesbar"); // the counts read count as the file's counts

        // Three values and their blanks fit in far less than the 4 KiB that are read; a value
        // that does not end within them is unreadable, and the file is read no further. Every
        // file here is longer than that, so no game is ever written into it.
        const QByteArray drei_werte = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        QTest::newRow("5 MB Ziffern in einem Wert") << megabytes(5, '7') + "\r\n2\r\n1\r\n"
                                                    << qint64(0) << Zaehler{0, 0, 0} << false;
        QTest::newRow("5 MB Nullen vor einem Wert")
            << megabytes(5, '0') + drei_werte << qint64(0) << Zaehler{0, 0, 0} << false;
        QTest::newRow("5 MB Blanks vor dem ersten Wert")
            << megabytes(5, ' ') + drei_werte << qint64(0) << Zaehler{0, 0, 0} << false;
        QTest::newRow("5 MB Leerzeilen vor dem ersten Wert")
            << QByteArrayLiteral("\r\n").repeated(5 * 512 * 1024) + drei_werte << qint64(0)
            << Zaehler{0, 0, 0} << false;
        QTest::newRow("5 MB Blanks hinter einem Wert") << "5" + megabytes(5, ' ') + "\r\n2\r\n1\r\n"
                                                       << qint64(0) << Zaehler{0, 0, 0} << false;
        QTest::newRow("Blanks bis knapp vor die Lesegrenze")
            << QByteArray(4000, ' ') + drei_werte + megabytes(1, 'x') << qint64(0)
            << Zaehler{5, 2, 1} << true;
        QByteArray unsinn(5 * 1024 * 1024, '\0');
        QRandomGenerator zufall(20240605);
        zufall.fillRange(reinterpret_cast<quint32*>(unsinn.data()), unsinn.size() / 4);
        QTest::newRow("drei Werte, dann 5 MB Unsinn")
            << drei_werte + unsinn << qint64(0) << Zaehler{5, 2, 1} << true;
        QTest::newRow("2 GB Nullbytes, sparse")
            << QByteArray() << qint64(2) * 1024 * 1024 * 1024 << Zaehler{0, 0, 0} << false;
    }

    // A huge counters file is read at once, as far as its first 4 KiB, and stays as it is: a
    // game is not written into a file longer than is read, whatever its counts.
    void grosse_datei() {
        QFETCH(QByteArray, inhalt);
        QFETCH(qint64, sparse_groesse);
        QFETCH(Zaehler, zaehler);
        QFETCH(bool, alles_lesbar);
        if (sparse_groesse > 0) {
            QFile datei(dateiname);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            QVERIFY(datei.resize(sparse_groesse));
        } else {
            QVERIFY(datei_schreiben(dateiname, inhalt));
        }
        const QDateTime geaendert = QFileInfo(dateiname).lastModified();

        // What the process reads is counted by the kernel: a start that read the whole file
        // instead of its first kilobytes shows there, however fast the disk (the time it takes
        // is measured in bench_regeln).
        const auto vorher = gelesene_bytes();
        QVERIFY(vorher);
        Spielmodell modell(feste_ziehung({0, 0}));
        starten(modell);
        const auto gelesen = *gelesene_bytes() - *vorher;
        QVERIFY2(gelesen < 64 * 1024, qPrintable(QStringLiteral("read %1 bytes").arg(gelesen)));
        QCOMPARE(Zaehler({modell.partienstand().gewonnene_partien,
                          modell.partienstand().verlorene_partien,
                          modell.partienstand().ausgleich_partien}),
                 zaehler);

        QCOMPARE(Zaehlerdatei().zaehler_nachlesen().has_value(), alles_lesbar);

        partie_gespielt(modell);
        QCOMPARE(modell.speicherhindernis(), Zaehlerdatei::Hindernis::unlesbar);
        QCOMPARE(modell.partienstand().gewonnene_partien, zaehler[0] + 1);
        QCOMPARE(QFileInfo(dateiname).lastModified(), geaendert);
        QCOMPARE(QFileInfo(dateiname).size(), sparse_groesse > 0 ? sparse_groesse : inhalt.size());
        if (sparse_groesse == 0) {
            QVERIFY(dateiinhalt(dateiname) == inhalt);
        }
    }

private:
    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
};

QTEST_GUILESS_MAIN(tst_Dateifehler)
#include "tst_dateifehler.moc"
