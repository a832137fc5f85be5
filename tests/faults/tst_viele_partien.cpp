// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <malloc.h>

#include <memory>

using namespace testhilfen;

namespace {

// Heap bytes in use, as the C library counts them.
std::size_t heap_in_gebrauch() {
    return mallinfo2().uordblks;
}

// Resident memory of the process in KiB, from the kernel's status file.
qint64 vmrss_kib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:")) {
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

} // namespace

// Plays many games in one run with the statistics window open, the way a player who never
// stops would: the same numbers, the Enter button clicked again and again, the statistics
// window painting the new counts after every game. Nothing may pile up in memory, and at the
// end the counts in memory, in the counters file and in the statistics window agree.
class tst_viele_partien : public QObject {
    Q_OBJECT

    static constexpr int aufwaermen = 200;
    static constexpr int partien = 10'000;
    // Over the run, anything of more than about 100 bytes kept per game passes this.
    static constexpr std::size_t hoechstens_mehr = 1024 * 1024;

private slots:
    // German numbers have group separators, which the counts must not show.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The application-wide setup that main makes for the program.
        fensterbau::anwendung_einrichten();
    }

    void zehntausend_partien() {
        const auto ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(ordner);
        // Against 3, 4, 3 the draws 6 1, 5 5 and 4 3 win, lose and draw in turn.
        Spielmodell modell(feste_ziehung({6, 1, 5, 5, 4, 3}));
        frm_Morvantis fenster(modell);
        QVERIFY(nach_vorn(fenster));

        QTest::mouseClick(fenster.findChild<QPushButton*>(QStringLiteral("cmd_Statistik")),
                          Qt::LeftButton);
        QWidget* statistik = fenster_namens("frm_Statistik");
        QVERIFY(statistik);
        QVERIFY(QTest::qWaitForWindowExposed(statistik));
        Malzaehler malzaehler;
        statistik->installEventFilter(&malzaehler);

        // Back in the game window, the numbers are typed: 3, 4, and the third completes them.
        QVERIFY(nach_vorn(fenster));
        QTest::mouseClick(fenster.findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(1)")),
                          Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        auto* enter = fenster.findChild<QPushButton*>(QStringLiteral("cmd_Enter"));
        QCOMPARE(QApplication::focusWidget(), enter);
        QCOMPARE(fenster.findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(3)"))->text(),
                 QStringLiteral("3"));

        auto spielen = [&](int anzahl) {
            for (int i = 0; i < anzahl; ++i) {
                QTest::mouseClick(enter, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        };

        spielen(aufwaermen);
        const std::size_t heap_vorher = heap_in_gebrauch();
        const qint64 rss_vorher = vmrss_kib();
        const int gemalt_vorher = malzaehler.anzahl;

        QElapsedTimer uhr;
        uhr.start();
        spielen(partien);
        const qint64 dauer_ms = uhr.elapsed();

        const std::size_t heap_nachher = heap_in_gebrauch();
        const qint64 rss_nachher = vmrss_kib();
        const auto zuwachs = static_cast<qint64>(heap_nachher) - static_cast<qint64>(heap_vorher);
        qInfo("%d games in %lld ms (%.3f ms each); statistics window painted %d times", partien,
              dauer_ms, double(dauer_ms) / partien, malzaehler.anzahl - gemalt_vorher);
        qInfo("heap in use %zu -> %zu bytes (%+lld); VmRSS %lld -> %lld KiB", heap_vorher,
              heap_nachher, zuwachs, rss_vorher, rss_nachher);

        // The run is only worth its name if the open statistics window drew every new count.
        QVERIFY2(malzaehler.anzahl - gemalt_vorher >= partien,
                 "the statistics window did not paint after every game");
#ifdef MIT_SANITIZER
        qInfo("built with AddressSanitizer: its allocator keeps freed memory, heap not compared");
#else
        QVERIFY2(zuwachs < static_cast<qint64>(hoechstens_mehr),
                 qPrintable(QStringLiteral("heap in use grew by %1 bytes").arg(zuwachs)));
#endif

        const Partienstand& stand = modell.partienstand();
        const std::int64_t drittel = (aufwaermen + partien) / 3;
        QCOMPARE(stand.gewonnene_partien, drittel);
        QCOMPARE(stand.verlorene_partien, drittel);
        QCOMPARE(stand.ausgleich_partien, drittel);
        QCOMPARE(modell.partienstand().gesamte_partien, std::int64_t{aufwaermen + partien});

        const QByteArray erwartet = QByteArray::number(stand.gewonnene_partien) + "\r\n" +
                                    QByteArray::number(stand.verlorene_partien) + "\r\n" +
                                    QByteArray::number(stand.ausgleich_partien) + "\r\n";
        QCOMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), erwartet);

        const std::array<std::int64_t, 3> zaehler{stand.gewonnene_partien, stand.verlorene_partien,
                                                  stand.ausgleich_partien};
        for (int i = 0; i < 3; ++i) {
            auto* lbl = statistik->findChild<QLabel*>(QStringLiteral("lbl_Anzahl(%1)").arg(i));
            QVERIFY(lbl);
            QCOMPARE(lbl->text(), QLatin1Char(' ') + QString::number(zaehler.at(i)));
        }
    }
};

QTEST_MAIN(tst_viele_partien)
#include "tst_viele_partien.moc"
