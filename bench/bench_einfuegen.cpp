// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A megabyte of text pasted into a player field (Ctrl+V), and the click on "Enter" that follows:
// how long the field's entry rule takes over such a text, and the evaluation after it. Runs on
// the offscreen platform, in a fresh working directory, with a fixed draw. Goal: each under a
// second (docs/leistung.md).

#include "Messhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace messhilfen;
using namespace testhilfen;

class bench_einfuegen : public QObject {
    Q_OBJECT

private slots:
    // The application-wide setup that main makes for the program.
    void initTestCase() { fensterbau::anwendung_einrichten(); }

    void einfuegen_data() {
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<bool>("werten");

        for (const auto& [name, inhalt] : riesige_eingaben()) {
            QTest::addRow("%s eingefügt", name) << inhalt << false;
            QTest::addRow("%s eingefügt, dann Enter", name) << inhalt << true;
        }
    }

    // Field 1 is emptied and given the focus, the clipboard pasted into it; with `werten`, 4 is
    // typed where the focus went and "Enter" clicked, and "neu" clears the board again.
    void einfuegen() {
        QFETCH(QString, inhalt);
        QFETCH(bool, werten);

        const auto ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(ordner);
        Spielmodell modell(feste_ziehung({6, 1}));
        frm_Morvantis fenster(modell);
        QVERIFY(nach_vorn(fenster));
        auto* erstes = fenster.findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(1)"));
        auto* enter = fenster.findChild<QPushButton*>(QStringLiteral("cmd_Enter"));
        auto* neu = fenster.findChild<QPushButton*>(QStringLiteral("cmd_neu"));
        QVERIFY(erstes && enter && neu);
        QGuiApplication::clipboard()->setText(inhalt);

        QBENCHMARK {
            if (werten) {
                QTest::mouseClick(neu, Qt::LeftButton);
            }
            erstes->clear();
            erstes->setFocus();
            QTest::keyClick(erstes, Qt::Key_V, Qt::ControlModifier);
            if (werten) {
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
                QTest::mouseClick(enter, Qt::LeftButton);
            }
        }
    }
};

QTEST_MAIN(bench_einfuegen)
#include "bench_einfuegen.moc"
