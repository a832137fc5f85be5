// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace testhilfen;

// A megabyte of text pasted into a player field must be dealt with, must not bring the program
// down and must never let a game count with a number the fields do not show.
class tst_riesige_eingaben : public QObject {
    Q_OBJECT

    // A paste or a click that has not finished by then never will: the entry rule went
    // through the text once per character, or worse. How long they take is measured in
    // bench_einfuegen (a paste is under a second there); under AddressSanitizer a paste takes
    // several times as long as in the optimised build.
    static constexpr qint64 hoechstens_ms = 30000;

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
    std::unique_ptr<Spielmodell> m_modell; // outlives the window
    std::unique_ptr<frm_Morvantis> m_fenster;

    QLineEdit* spieler(int k) const {
        return m_fenster->findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(%1)").arg(k));
    }

    // The whole number a field shows when its text is plain decimal digits, leading zeros and
    // all, and that number fits in 16 bits; nothing otherwise.
    static std::optional<int> sichtbare_zahl(const QString& text) {
        static const QRegularExpression ziffern(QStringLiteral("^(-?)0*([0-9]{1,6})$"));
        const auto treffer = ziffern.match(text);
        if (!treffer.hasMatch()) {
            return std::nullopt;
        }
        const int betrag = treffer.captured(2).toInt();
        const int zahl = treffer.captured(1).isEmpty() ? betrag : -betrag;
        if (zahl < -32768 || zahl > 32767) {
            return std::nullopt;
        }
        return zahl;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The application-wide setup that main makes for the program.
        fensterbau::anwendung_einrichten();
    }

    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
        m_modell = std::make_unique<Spielmodell>(feste_ziehung({6, 1}));
        m_fenster = std::make_unique<frm_Morvantis>(*m_modell);
        QVERIFY(nach_vorn(*m_fenster));
    }

    void cleanup() {
        m_fenster.reset();
        m_ordner.reset();
    }

    void einfuegen_data() {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("inhalt");

        const auto inhalte = riesige_eingaben();
        for (int feld = 1; feld <= 3; ++feld) {
            for (const auto& [name, inhalt] : inhalte) {
                QTest::addRow("Feld %d, %s", feld, name) << feld << inhalt;
            }
        }
    }

    // Field 1 is pasted into at start, then "4" is typed where the focus went; field 2 after
    // "3" in field 1; field 3 after 3 and 4 were entered, over its whole text. Then Enter is
    // clicked.
    void einfuegen() {
        QFETCH(int, feld);
        QFETCH(QString, inhalt);

        if (feld >= 2) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        }
        if (feld == 3) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
            QTest::mouseClick(spieler(3), Qt::LeftButton);
            QTest::keyClick(spieler(3), Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(spieler(3)->selectedText(), QStringLiteral("3"));
        }
        QCOMPARE(QApplication::focusWidget(), spieler(feld));

        QGuiApplication::clipboard()->setText(inhalt);
        QCOMPARE(QGuiApplication::clipboard()->text().size(), inhalt.size());
        QSignalSpy aenderungen(spieler(feld), &QLineEdit::textChanged);
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(spieler(feld), Qt::Key_V, Qt::ControlModifier);
        const qint64 dauer_ms = uhr.elapsed();

        // The paste reached the field: one of its changes put in a piece of the clipboard. (The
        // entry rule's own changes run inside that one and so are recorded before it.)
        QString eingefuegt;
        for (const auto& aenderung : std::as_const(aenderungen)) {
            if (aenderung.first().toString().size() > eingefuegt.size()) {
                eingefuegt = aenderung.first().toString();
            }
        }
        QVERIFY(!eingefuegt.isEmpty());
        QVERIFY(inhalt.startsWith(eingefuegt));
        qInfo("pasted %lld characters, the field took %lld, now holds %lld, in %lld ms",
              qint64(inhalt.size()), qint64(eingefuegt.size()),
              qint64(spieler(feld)->text().size()), dauer_ms);
        QVERIFY2(dauer_ms < hoechstens_ms, qPrintable(QStringLiteral("%1 ms").arg(dauer_ms)));

        if (feld == 1) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        }
        uhr.restart();
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Enter")),
                          Qt::LeftButton);
        QVERIFY2(uhr.elapsed() < hoechstens_ms,
                 qPrintable(QStringLiteral("Enter took %1 ms").arg(uhr.elapsed())));

        const std::int64_t gezaehlt = m_modell->partienstand().gesamte_partien;
        QVERIFY(gezaehlt == 0 || gezaehlt == 1);
        if (gezaehlt == 1) {
            for (int k = 1; k <= 3; ++k) {
                const QString text = spieler(k)->text();
                const auto zahl = sichtbare_zahl(text);
                QVERIFY2(zahl, qPrintable(QStringLiteral("a game was counted while field %1 "
                                                         "shows no number (%2 characters: %3)")
                                              .arg(k)
                                              .arg(text.size())
                                              .arg(text.left(20))));
                QCOMPARE(int(m_modell->spiel().zahl_spieler()(k)), *zahl);
            }
        }
        qInfo("%s; fields hold %lld, %lld and %lld characters",
              gezaehlt ? "one game counted" : "no game counted", qint64(spieler(1)->text().size()),
              qint64(spieler(2)->text().size()), qint64(spieler(3)->text().size()));
    }
};

QTEST_MAIN(tst_riesige_eingaben)
#include "tst_riesige_eingaben.moc"
