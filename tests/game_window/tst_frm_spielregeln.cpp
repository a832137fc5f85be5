// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "frm_Spielregeln.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace testhilfen;

// The rules window on its own: what it says, that it can be read but not changed, that all of it
// is seen at once, and how it closes.
class tst_frm_Spielregeln : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fensterbau::anwendung_einrichten(); }

    void init() {
        m_fenster = new frm_Spielregeln;
        QVERIFY(nach_vorn(*m_fenster));
    }

    void cleanup() { delete m_fenster.data(); }

    void fenster() {
        QCOMPARE(m_fenster->windowTitle(), QStringLiteral("Spielregeln"));
        QCOMPARE(m_fenster->windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        QVERIFY(!m_fenster->isModal());
        QCOMPARE(m_fenster->minimumSize(), m_fenster->maximumSize());
        QCOMPARE(schliessen_knopf()->text(), QStringLiteral("Schließen"));
        // The rules have the focus, at their first character.
        QCOMPARE(QApplication::focusWidget(), regeln());
        QCOMPARE(regeln()->textCursor().position(), 0);
        QCOMPARE(rohtext(), frm_Spielregeln::regeltext());
    }

    // What a first-time player needs to know, each in its own words.
    void inhalt_data() {
        QTest::addColumn<QString>("satz");
        const auto zeile = [](const char* name, const char* satz) {
            // "~" stands for the non-breaking space the text keeps a number with its word by.
            QTest::newRow(name) << QString::fromUtf8(satz).replace(QLatin1Char('~'), QChar(0xA0));
        };
        zeile("drei ganze Zahlen von 0 bis 10", "Wählen Sie drei ganze Zahlen von~0 bis~10,");
        zeile("Summe 10", "deren Summe~10 ergibt.");
        zeile("die ersten zwei tippen", "Tippen Sie die erste und die zweite Zahl");
        zeile("die dritte macht die Summe 10", "so viel, dass die Summe der drei Zahlen~10 ist.");
        zeile(
            "über 10 leert beide Felder",
            "Ist die Summe der ersten beiden über~10, leert es beide Felder für zwei neue Zahlen.");
        zeile("Enter wertet aus", "Die Eingabetaste wertet die Partie aus;");
        zeile("der Computer zieht", "der Computer zieht dazu zufällig drei solche Zahlen.");
        zeile("ein Zeichen je Feld",
              "Das erste und das zweite Feld nehmen beim Tippen je ein Zeichen auf;");
        zeile("und weiter", "danach geht die Eingabe von selbst ins nächste Feld.");
        zeile("zwei Ziffern", "Für~10 tippen Sie~1, gehen mit einem Klick oder Umschalt+Tab "
                              "zurück, drücken Ende und tippen~0.");
        zeile("einfügen", "Strg+V fügt eine ganze Zahl ein.");
        zeile("jede gegen jede", "Jede Ihrer Zahlen wird mit jeder Zahl des Computers verglichen.");
        zeile("ein Punkt je kleinere Zahl", "einen Punkt für jede kleinere Zahl der Gegenseite;");
        zeile("gleiche Zahlen zählen nicht", "gleiche Zahlen bekommen keinen Punkt.");
        zeile("mehr Punkte gewinnen", "Wer mehr Punkte hat, gewinnt;");
        zeile("gleich viele unentschieden",
              "bei gleich vielen Punkten ist die Partie unentschieden.");
        zeile("das Beispiel", "Sie wählen~3,~4 und~3, der Computer~6,~1 und~3.");
        zeile("die Punkte des Spielers", "Ihre zweite~3 größer als die~1: Sie haben 4~Punkte.");
        zeile("gleiche Zahlen im Beispiel",
              "Die~3 des Computers ist so groß wie Ihre beiden Dreien; das zählt für keine Seite.");
        zeile("die Punkte des Computers", "Der Computer hat 3~Punkte.");
        zeile("der Ausgang", "Sie gewinnen~4 zu~3.");
        zeile("Enter noch einmal",
              "Ein zweiter Druck auf die Eingabetaste spielt dieselben Zahlen gegen eine neue "
              "Ziehung des Computers.");
        zeile("neu", "„neu“ leert die Felder");
        zeile("Statistik", "„Statistik“ zeigt, wie viele Partien Sie gewonnen und verloren haben");
        zeile("Löschen", "„Löschen“ setzt diese Anzahlen dort auf~0.");
        zeile("F1 und Escape", "F1 öffnet dieses Fenster, Escape oder „Schließen“ schließt es.");
    }

    void inhalt() {
        QFETCH(QString, satz);
        QVERIFY2(rohtext().contains(satz), qPrintable(satz));
    }

    // Numbers stay with their words: each is bound to a word beside it by a non-breaking space,
    // none stands free between ordinary blanks (or the ends of a paragraph), where a line could
    // end on either side of it. Paragraphs are set apart by space, not by empty lines a screen
    // reader reads out.
    void zahlen_bei_ihren_woertern() {
        const QString text = rohtext();
        const QRegularExpression getrennt(QStringLiteral("(?:^| )\\d[\\d.]*[,:;]?(?: |$)"),
                                          QRegularExpression::MultilineOption);
        QVERIFY2(!text.contains(getrennt), qPrintable(text.mid(text.indexOf(getrennt) - 20, 40)));
        QVERIFY(!text.contains(QStringLiteral("\n\n")));
        QVERIFY(!text.contains(QStringLiteral("zu 10 ergänzt")));
        // As laid out, no line begins or ends with a number alone: the first and the last
        // words of every line (runs between ordinary blanks) hold a letter.
        const auto mit_buchstabe = [](const QString& wort) {
            return std::any_of(wort.cbegin(), wort.cend(), [](QChar c) { return c.isLetter(); });
        };
        for (QTextBlock absatz = regeln()->document()->begin(); absatz.isValid();
             absatz = absatz.next()) {
            const QTextLayout* satz = absatz.layout();
            QVERIFY(satz->lineCount() > 0);
            for (int i = 0; i < satz->lineCount(); ++i) {
                const QTextLine zeile = satz->lineAt(i);
                const QStringList woerter = absatz.text()
                                                .mid(zeile.textStart(), zeile.textLength())
                                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                QVERIFY(!woerter.isEmpty());
                QVERIFY2(mit_buchstabe(woerter.first()) && mit_buchstabe(woerter.last()),
                         qPrintable(woerter.join(QLatin1Char(' '))));
                // Nor is a word broken at a hyphen ("GPL-3.0-or-" and "later").
                QVERIFY2(!woerter.last().endsWith(QLatin1Char('-')),
                         qPrintable(woerter.join(QLatin1Char(' '))));
            }
        }
    }

    // The first line, which a screen reader reads alone when the window opens, is a whole
    // sentence: the first paragraph is one line.
    void erste_zeile_ein_satz() {
        const QTextBlock erster = regeln()->document()->begin();
        QCOMPARE(erster.layout()->lineCount(), 1);
        QVERIFY(erster.text().endsWith(QLatin1Char('.')));
    }

    // The last two lines name the version, which is the newest release of the AppStream
    // metadata, and the licence.
    void version_und_lizenz() {
        QFile metadaten(QStringLiteral(MORVANTIS_METAINFO));
        QVERIFY(metadaten.open(QIODevice::ReadOnly));
        const auto treffer = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\""))
                                 .match(QString::fromUtf8(metadaten.readAll()));
        QVERIFY(treffer.hasMatch());
        const QStringList zeilen = rohtext().split(QLatin1Char('\n'));
        QVERIFY(zeilen.size() > 2);
        QCOMPARE(zeilen.at(zeilen.size() - 2),
                 QStringLiteral("Morvantis, Version\u00A0%1.").arg(treffer.captured(1)));
        QCOMPARE(zeilen.last(),
                 QStringLiteral("Lizenz: GNU GPL, Version\u00A03 oder später (GPL-3.0-or-later)."));
    }

    // The rules can be read by keys and by a screen reader, never changed.
    void lesen_nicht_aendern() {
        QTextEdit* text = regeln();
        QVERIFY(text->isReadOnly());
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(!(text->textInteractionFlags() & Qt::TextEditable));
        QTest::keyClicks(text, QStringLiteral("x"));
        QTest::keyClick(text, Qt::Key_Delete);
        QCOMPARE(rohtext(), frm_Spielregeln::regeltext());

        // Down moves the text cursor line by line, which is what a screen reader follows.
        QTest::keyClick(text, Qt::Key_Down);
        const int zweite_zeile = text->textCursor().position();
        QVERIFY(zweite_zeile > 0);
        QTest::keyClick(text, Qt::Key_Down);
        QVERIFY(text->textCursor().position() > zweite_zeile);
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(text->textCursor().position(), 0);

        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(text);
        QVERIFY(zugang);
        QCOMPARE(zugang->text(QAccessible::Name), QStringLiteral("Spielregeln"));
        QVERIFY(zugang->state().readOnly);
        QAccessibleTextInterface* lesbar = zugang->textInterface();
        QVERIFY(lesbar);
        QCOMPARE(lesbar->text(0, lesbar->characterCount()), frm_Spielregeln::regeltext());
        // The first line, as a screen reader asks for it at the text cursor.
        int anfang = -1, ende = -1;
        const QString zeile = lesbar->textAtOffset(0, QAccessible::LineBoundary, &anfang, &ende);
        QCOMPARE(anfang, 0);
        QVERIFY2(zeile.startsWith(QStringLiteral("Wählen Sie drei ganze Zahlen")),
                 qPrintable(zeile));
        QVERIFY(ende < lesbar->characterCount());
    }

    // No text cursor is drawn, so nothing blinks: the view looks the same wherever the
    // invisible cursor stands.
    void kein_cursor_zu_sehen() {
        QTextEdit* text = regeln();
        QCOMPARE(text->cursorWidth(), 0);
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        const QImage am_anfang = text->viewport()->grab().toImage();
        QTest::keyClick(text, Qt::Key_Right);
        QTest::keyClick(text, Qt::Key_Down);
        QVERIFY(text->textCursor().position() > 1);
        QCOMPARE(text->viewport()->grab().toImage(), am_anfang);
    }

    // All of the text is seen at once, without a scroll bar, where the screen is high enough
    // for it; on a lower screen the window fits the screen and the text scrolls. The view is
    // no taller than its text, and the window no wider than the screen.
    void alles_zu_sehen() {
        QTextEdit* text = regeln();
        const int texthoehe = int(std::ceil(text->document()->size().height()));
        const int platz = m_fenster->screen()->availableGeometry().height();
        if (texthoehe <= text->viewport()->height()) {
            QVERIFY(!text->verticalScrollBar()->isVisible());
            QVERIFY2(text->viewport()->height() - texthoehe < text->fontMetrics().lineSpacing(),
                     qPrintable(QStringLiteral("%1 px for %2 px of text")
                                    .arg(text->viewport()->height())
                                    .arg(texthoehe)));
        } else {
            qInfo("a screen %d px high: the rules scroll", platz);
            QVERIFY(text->verticalScrollBar()->isVisible());
            QVERIFY(m_fenster->frameGeometry().height() <= platz);
        }
        QVERIFY(!text->horizontalScrollBar()->isVisible());
        QVERIFY(m_fenster->frameGeometry().width() <=
                m_fenster->screen()->availableGeometry().width());
        QVERIFY(QRect(QPoint(), m_fenster->size()).contains(text->geometry()));
        QVERIFY(QRect(QPoint(), m_fenster->size()).contains(schliessen_knopf()->geometry()));
        QVERIFY(!text->geometry().intersects(schliessen_knopf()->geometry()));
    }

    // Ways to close the window; each leaves it deleted.
    void schliessen_data() {
        QTest::addColumn<QString>("weg");
        for (const char* weg :
             {"Klick auf Schließen", "Eingabetaste auf Schließen", "Leertaste auf Schließen",
              "Escape im Text", "Escape auf Schließen", "Schließfeld"}) {
            QTest::newRow(weg) << QString::fromUtf8(weg);
        }
    }

    void schliessen() {
        QFETCH(QString, weg);
        if (weg.endsWith(QStringLiteral("auf Schließen"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), schliessen_knopf());
        }
        if (weg.startsWith(QStringLiteral("Klick"))) {
            QTest::mouseClick(schliessen_knopf(), Qt::LeftButton);
        } else if (weg.startsWith(QStringLiteral("Eingabetaste"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (weg.startsWith(QStringLiteral("Leertaste"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else if (weg.startsWith(QStringLiteral("Escape"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            QVERIFY(m_fenster->close());
        }
        QTRY_VERIFY(m_fenster.isNull());
    }

private:
    // The text as the view holds it, with its non-breaking spaces (its plain text has blanks in
    // their place), one paragraph a line.
    QString rohtext() const {
        return regeln()->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                         QLatin1Char('\n'));
    }
    QTextEdit* regeln() const {
        auto* text = m_fenster->findChild<QTextEdit*>(QStringLiteral("txt_Regeln"));
        if (!text) {
            qFatal("no text view txt_Regeln");
        }
        return text;
    }
    QPushButton* schliessen_knopf() const {
        auto* cmd = m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Schliessen"));
        if (!cmd) {
            qFatal("no button cmd_Schliessen");
        }
        return cmd;
    }

    QPointer<frm_Spielregeln> m_fenster; // deleted by Qt when it closes
};

QTEST_MAIN(tst_frm_Spielregeln)
#include "tst_frm_spielregeln.moc"
