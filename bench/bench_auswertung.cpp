// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The evaluation of a game in the game window: a click on "Enter" with 3, 4 and 3 in the
// player's fields, until the computer's numbers, the outcome and the points stand in their
// fields (the counters file is written on the way), and until those fields have been painted.
// Runs on the offscreen platform, in a fresh working directory, with a fixed draw. The rows
// "ohne Datei" put a folder where the counters file would be, which the game never replaces:
// they show the window's share without the file write. The row "belebter Ordner" has another
// process create and remove a file in the folder as fast as it can, and lets the program handle
// the events that brings before each click.

#include "Messhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace messhilfen;
using namespace testhilfen;

class bench_auswertung : public QObject {
    Q_OBJECT

private slots:
    // The application-wide setup that main makes for the program.
    void initTestCase() { fensterbau::anwendung_einrichten(); }

    void klick_auf_enter_data() {
        QTest::addColumn<bool>("mit_statistik");
        QTest::addColumn<bool>("malen");
        QTest::addColumn<bool>("datei");
        QTest::addColumn<bool>("belebt");
        QTest::newRow("Felder gesetzt") << false << false << true << false;
        QTest::newRow("Felder gemalt") << false << true << true << false;
        QTest::newRow("Felder gemalt, Statistik offen") << true << true << true << false;
        QTest::newRow("Felder gemalt, Statistik offen, belebter Ordner")
            << true << true << true << true;
        QTest::newRow("Felder gesetzt, ohne Datei") << false << false << false << false;
        QTest::newRow("Felder gemalt, ohne Datei") << false << true << false << false;
        QTest::newRow("Felder gemalt, Statistik offen, ohne Datei")
            << true << true << false << false;
    }

    void klick_auf_enter() {
        QFETCH(bool, mit_statistik);
        QFETCH(bool, malen);
        QFETCH(bool, datei);
        QFETCH(bool, belebt);

        const auto ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(ordner);
        if (!datei) {
            QVERIFY(QDir().mkdir(QStringLiteral("Morvantis_.dat")));
        }
        // The computer draws 6, 1 and 2, 2 by turns, so that every click changes the texts of
        // the computer's fields and of the point labels, as a real game would.
        Spielmodell modell(feste_ziehung({6, 1, 2, 2}));
        frm_Morvantis fenster(modell);
        QVERIFY(nach_vorn(fenster));

        auto* enter = fenster.findChild<QPushButton*>(QStringLiteral("cmd_Enter"));
        auto* erstes = fenster.findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(1)"));
        auto* computer = fenster.findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Computer(1)"));
        QVERIFY(enter && erstes && computer);
        if (mit_statistik) {
            auto* statistik = fenster.findChild<QPushButton*>(QStringLiteral("cmd_Statistik"));
            QVERIFY(statistik);
            // The offscreen platform cannot raise a window; the statistics window asks it to.
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
            QTest::mouseClick(statistik, Qt::LeftButton);
            QTRY_VERIFY(QApplication::topLevelWidgets().size() > 1);
            QVERIFY(nach_vorn(fenster));
        }

        // The entry rule completes 3 and 4 with 3 and moves the focus to "Enter".
        QTest::mouseClick(erstes, Qt::LeftButton);
        QTest::keyClicks(erstes, QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), enter);
        QApplication::processEvents();

        const Stoerer stoerer(belebt ? QDir::current().filePath(QStringLiteral("laerm"))
                                     : QString());
        Malzaehler malzaehler;
        computer->installEventFilter(&malzaehler);
        int klicks = 0;
        QBENCHMARK {
            if (belebt) {
                QApplication::processEvents();
            }
            QTest::mouseClick(enter, Qt::LeftButton);
            if (malen) {
                QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            }
            // The game's save, which follows the drawing.
            QApplication::sendPostedEvents();
            ++klicks;
        }
        computer->removeEventFilter(&malzaehler);

        QVERIFY(computer->text() == QStringLiteral("6") || computer->text() == QStringLiteral("2"));
        if (datei) {
            QCOMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")).count('\n'), 3);
        } else {
            QVERIFY(QFileInfo(QStringLiteral("Morvantis_.dat")).isDir());
        }
        if (malen) {
            QCOMPARE(malzaehler.anzahl, klicks);
        }
    }
};

QTEST_MAIN(bench_auswertung)
#include "bench_auswertung.moc"
