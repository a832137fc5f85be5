// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Layout_frm_Morvantis.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"
#include "frm_Spielregeln.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <optional>

using namespace testhilfen;

// Drives the game window as a player would: typed keys go to whichever control has the focus,
// fields are entered by a mouse click, buttons are pressed by keys or clicks.
class tst_frm_Morvantis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The application-wide setup that main makes for the program.
        fensterbau::anwendung_einrichten();
    }

    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
        // The computer draws 6 and 1, so its numbers are 6, 1, 3 in every game.
        m_modell = std::make_unique<Spielmodell>(feste_ziehung({6, 1}));
        m_fenster = std::make_unique<frm_Morvantis>(*m_modell);
        QVERIFY(nach_vorn(*m_fenster));
    }

    void cleanup() {
        m_fenster.reset();
        m_ordner.reset();
    }

    void start_legt_datei_an_und_fokus_im_ersten_feld() {
        QCOMPARE(m_fenster->windowTitle(), QStringLiteral("Morvantis"));
        QCOMPARE(m_fenster->size(),
                 fensterbau::rechteck(anordnung_frm_Morvantis, "frm_Morvantis").size());
        QCOMPARE(m_fenster->minimumSize(), m_fenster->maximumSize());
        QCOMPARE(m_fenster->windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        QCOMPARE(QApplication::focusWidget(), spieler(1));
        // Made right after the window's first picture.
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), drei_nullen);
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(spieler(k)->text().isEmpty());
            QVERIFY(computer(k)->text().isEmpty());
        }
        QVERIFY(label("lbl_Gewinn_Spieler")->text().isEmpty());
        QVERIFY(feld("txt_Spielausgang")->text().isEmpty());
    }

    // One row for each control of the layout table, with the background it is painted in
    // where that is fixed.
    void anordnung_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rechteck"); // in pixels
        QTest::addColumn<QColor>("hintergrund");
        const QColor gruen(0, 255, 0), rot(255, 0, 0);
        const QHash<QString, QColor> hintergruende{{"txt_Zahl_Spieler(1)", gruen},
                                                   {"txt_Zahl_Spieler(2)", gruen},
                                                   {"txt_Zahl_Spieler(3)", gruen},
                                                   {"txt_Zahl_Computer(1)", rot},
                                                   {"txt_Zahl_Computer(2)", rot},
                                                   {"txt_Zahl_Computer(3)", rot},
                                                   {"lbl_Gewinn_Spieler", gruen},
                                                   {"lbl_Gewinn_Computer", rot},
                                                   {"txt_Spielausgang", QColor(128, 128, 128)}};
        for (const fensterbau::Rechteck& zeile : anordnung_frm_Morvantis) {
            if (zeile.name == "frm_Morvantis") {
                continue; // the window itself: start_legt_datei_an_und_fokus_im_ersten_feld
            }
            const QString name = QString::fromLatin1(zeile.name);
            QTest::newRow(zeile.name.data())
                << name << zeile.in_pixeln() << hintergruende.value(name);
        }
    }

    // Every control stands where the layout puts it, in its colours, and is painted so.
    void anordnung() {
        QFETCH(QString, name);
        QFETCH(QRect, rechteck);
        QFETCH(QColor, hintergrund);

        auto* w = m_fenster->findChild<QWidget*>(name);
        QVERIFY(w);
        QVERIFY(!rechteck.isEmpty());
        QCOMPARE(w->geometry(), rechteck);
        if (hintergrund.isValid()) {
            // A pixel near the lower left corner shows the background, away from the text and
            // from the text cursor in the middle of an empty field.
            const QImage bild = m_fenster->grab().toImage();
            const QPoint punkt(rechteck.left() + 6, rechteck.bottom() - 4);
            QCOMPARE(bild.pixelColor(punkt), hintergrund);
        }
    }

    // The layout table holds every control of the window (the screen reader's announcer, which
    // is never seen, is none), each inside the window and none over another.
    void jedes_steuerelement_in_der_anordnung() {
        QCOMPARE(ohne_zeile(*m_fenster, anordnung_frm_Morvantis), QStringList());
        QVERIFY(anordnung_stimmig(anordnung_frm_Morvantis, "frm_Morvantis"));
    }

    void fokusring_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette>("desktop");
        const std::pair<const char*, QPalette> looks[] = {{"hell", QApplication::palette()},
                                                          {"dunkel", dunkle_palette()}};
        for (const auto& [look, farben] : looks) {
            for (const char* name :
                 {"txt_Zahl_Spieler(1)", "txt_Zahl_Spieler(3)", "txt_Zahl_Computer(2)",
                  "txt_Spielausgang", "cmd_Enter", "cmd_neu", "cmd_Statistik"}) {
                QTest::addRow("%s, %s", look, name) << QString::fromLatin1(name) << farben;
            }
        }
    }

    // The focused control shows a ring at least 2 pixels wide that contrasts by 3 : 1 with what
    // was there before and with its neighbours: on the green and red fields, the grey outcome
    // field and the buttons, in the light and in the dark look.
    void fokusring() {
        QFETCH(QString, name);
        QFETCH(QPalette, desktop);
        m_fenster.reset();
        const Desktopfarben gesetzt(desktop);
        m_fenster = std::make_unique<frm_Morvantis>(*m_modell);
        QVERIFY(nach_vorn(*m_fenster));
        auto* w = m_fenster->findChild<QWidget*>(name);
        QVERIFY(w);
        // Unfocused: the focus on a control away from this one, whose ring lies elsewhere.
        m_fenster
            ->findChild<QWidget*>(name.startsWith(QLatin1String("txt_Zahl_Spieler"))
                                      ? "cmd_Statistik"
                                      : "txt_Zahl_Spieler(1)")
            ->setFocus();
        const QImage ohne_fokus = m_fenster->grab().toImage();
        w->setFocus();
        QVERIFY(w->hasFocus());
        QVERIFY(fokusring_deutlich(w, ohne_fokus));
    }

    void schriften_und_farben() {
        QCOMPARE(m_fenster->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(spieler(1)->font().family(), QStringLiteral("Arial"));
        QCOMPARE(spieler(1)->font().pointSizeF(), 36.0);
        QCOMPARE(spieler(1)->alignment(), Qt::AlignCenter);
        // "MS Sans Serif", or directly its installed substitute where it is missing.
        QCOMPARE(feld("txt_Spielausgang")->font().family(),
                 fensterbau::schrift("MS Sans Serif", 13.5).family());
        QCOMPARE(feld("txt_Spielausgang")->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(label("lbl_2")->font().pointSizeF(), 18.0);
        QVERIFY(label("lbl_2")->font().italic());
        QCOMPARE(label("lbl_2")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label("lbl_Gewinn_Spieler")->font().pointSizeF(), 9.75);
        // MS Sans Serif resolves to a font of Arial's widths, not to a much wider fallback.
        QCOMPARE(QFontInfo(label("lbl_2")->font()).family(),
                 QFontInfo(QFont(QStringLiteral("Arial"))).family());
    }

    // Every text the window can show fits its control at the chosen fonts.
    void alle_texte_passen() {
        auto passt = [](QWidget* w, const QString& text) {
            const int breite = w->fontMetrics().horizontalAdvance(text);
            const int platz = qobject_cast<QPushButton*>(w) ? w->width() - 8 : w->width() - 4;
            const bool ok = breite <= platz && w->fontMetrics().height() <= w->height();
            if (!ok) {
                qWarning() << w->objectName() << text << breite << platz;
            }
            return ok;
        };
        for (auto* lbl : m_fenster->findChildren<QLabel*>()) {
            QVERIFY(passt(lbl, lbl->text()));
        }
        for (auto* cmd : m_fenster->findChildren<QPushButton*>()) {
            QVERIFY(passt(cmd, cmd->text()));
        }
        QVERIFY(passt(label("lbl_Gewinn_Computer"), QStringLiteral("Computer hat 9 Punkte")));
        for (const char* text :
             {"Sie haben gewonnen!", "Sie haben verloren!", "Es ist unendschieden!"}) {
            QVERIFY(passt(feld("txt_Spielausgang"), QString::fromUtf8(text)));
        }
        for (const char* zahl : {"10", "12", "-2"}) {
            QVERIFY(passt(spieler(1), QString::fromLatin1(zahl)));
        }
    }

    // Every control that takes the focus tells a screen reader what it is.
    void fuer_bildschirmleser() {
        const QStringList erwartet = {"Ihre erste Zahl",
                                      "Ihre zweite Zahl",
                                      "Ihre dritte Zahl",
                                      "Erste Zahl des Computers",
                                      "Zweite Zahl des Computers",
                                      "Dritte Zahl des Computers",
                                      "Enter",
                                      "Spielausgang",
                                      "neu",
                                      "Statistik"};
        QStringList gehoert;
        QWidget* w = spieler(1);
        do {
            gehoert << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus) {
                w = w->nextInFocusChain();
            }
        } while (w != spieler(1));
        QCOMPARE(gehoert, erwartet);
        // Each button says what it does, in one short sentence, as a tip under the mouse and
        // to a screen reader alike.
        for (const char* name : {"cmd_Enter", "cmd_neu", "cmd_Statistik"}) {
            const QString tipp = knopf(name)->toolTip();
            QVERIFY2(!tipp.isEmpty() && tipp.size() <= 60 && !tipp.contains(QLatin1Char('.')),
                     name);
            QCOMPARE(
                QAccessible::queryAccessibleInterface(knopf(name))->text(QAccessible::Description),
                tipp);
        }
    }

    void tabulatorreihenfolge() {
        const QStringList kette = {"txt_Zahl_Spieler(2)",  "txt_Zahl_Spieler(3)",
                                   "txt_Zahl_Computer(1)", "txt_Zahl_Computer(2)",
                                   "txt_Zahl_Computer(3)", "cmd_Enter",
                                   "txt_Spielausgang",     "cmd_neu",
                                   "cmd_Statistik",        "txt_Zahl_Spieler(1)"};
        for (const auto& name : kette) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // The entry rule, as a table of what the player does and what the fields then hold.
    // Steps: "F<k>" clicks into field k and puts the cursor at the end, "T<text>" types into
    // the focused control ("_" stands for a blank), "P<text>" pastes, "A" deletes the whole text
    // at once.
    void eingaberegel_data() {
        QTest::addColumn<QString>("schritte");
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<QString>("fokus");
        auto zeile = [](const char* name, const char* schritte, QStringList felder,
                        const char* fokus) {
            QTest::newRow(name) << QString::fromUtf8(schritte) << felder
                                << QString::fromLatin1(fokus);
        };
        zeile("erste Ziffer", "T7", {"7", "", ""}, "txt_Zahl_Spieler(2)");
        zeile("zweite Ziffer ergaenzt", "T7 T2", {"7", "2", "1"}, "cmd_Enter");
        zeile("genau zehn", "T5 T5", {"5", "5", "0"}, "cmd_Enter");
        zeile("ueber zehn wird abgewiesen", "T7 F3 T5 F2 T4", {"", "", "5"}, "txt_Zahl_Spieler(1)");
        zeile("Buchstabe im ersten Feld", "Ta", {"", "", ""}, "txt_Zahl_Spieler(1)");
        zeile("einzelnes Minus", "T-", {"", "", ""}, "txt_Zahl_Spieler(1)");
        zeile("Buchstabe im zweiten Feld", "T3 Tx", {"3", "", ""}, "txt_Zahl_Spieler(2)");
        zeile("Blank im zweiten Feld", "T3 T_", {"3", "", ""}, "txt_Zahl_Spieler(2)");
        zeile("zweites Feld ohne erstes", "F2 T4", {"", "4", ""}, "txt_Zahl_Spieler(2)");
        zeile("Text im zweiten Feld ohne erstes", "F2 Tx", {"", "x", ""}, "txt_Zahl_Spieler(2)");
        zeile("erstes Feld leert das zweite", "F2 T4 F1 T3", {"3", "", ""}, "txt_Zahl_Spieler(2)");
        zeile("neue erste Zahl", "T3 T4 F1 A T6", {"6", "", ""}, "txt_Zahl_Spieler(2)");
        zeile("aus 1 wird 10", "T1 F1 T0 T0", {"10", "0", "0"}, "cmd_Enter");
        zeile("minus zwei eingefuegt", "P-2 T3", {"-2", "3", "9"}, "cmd_Enter");
        zeile("erstes Feld ganz geloescht", "T3 T4 F1 A", {"", "4", "3"}, "txt_Zahl_Spieler(1)");
        zeile("zweites Feld geloescht", "T3 T4 F2 A", {"3", "", "3"}, "txt_Zahl_Spieler(2)");
        zeile("dritte Zahl ueberschreibbar", "T3 T4 F3 A T9", {"3", "4", "9"},
              "txt_Zahl_Spieler(3)");
        zeile("zweieinhalb", "P2,5 T3", {"2,5", "3", "5"}, "cmd_Enter");
        zeile("dreieinhalb", "P3,5 T3", {"3,5", "3", "3"}, "cmd_Enter");
        zeile("Exponent", "P1e0 T2", {"1e0", "2", "7"}, "cmd_Enter");
        zeile("Tausenderpunkt ist keine Zahl", "P1.000", {"", "", ""}, "txt_Zahl_Spieler(1)");
        zeile("zu gross fuer 16 Bit", "P40000", {"", "", ""}, "txt_Zahl_Spieler(1)");
        zeile("dritte Zahl zu gross fuer 16 Bit", "P-32768 T0", {"", "", ""},
              "txt_Zahl_Spieler(1)");
        zeile("groesste dritte Zahl", "P-32757 T0", {"-32757", "0", "32767"}, "cmd_Enter");
    }

    void eingaberegel() {
        QFETCH(QString, schritte);
        QFETCH(QStringList, felder);
        QFETCH(QString, fokus);

        for (const auto& schritt : schritte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QVERIFY2(ausfuehren(schritt), qPrintable(schritt));
        }
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(spieler(k)->text(), felder.at(k - 1));
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien, 0);
    }

    // The typical game: 3 and 4 typed, Enter pressed on the button the focus moved to.
    void partie_mit_der_tastatur() {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), knopf("cmd_Enter"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        QCOMPARE(computer(1)->text(), QStringLiteral("6"));
        QCOMPARE(computer(2)->text(), QStringLiteral("1"));
        QCOMPARE(computer(3)->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), knopf("cmd_Enter"));
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien, 1);
        // Saved right after the result is drawn.
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")),
                     QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        // Space presses the focused button too, and the same numbers play another game.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien, 3);

        // A new number in field 1 empties fields 2 and 3 but leaves the last game's result.
        QTest::mouseClick(spieler(1), Qt::LeftButton);
        QTest::keyClick(spieler(1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spieler(1), QStringLiteral("1"));
        QCOMPARE(spieler(2)->text(), QString());
        QCOMPARE(spieler(3)->text(), QString());
        QCOMPARE(computer(1)->text(), QStringLiteral("6"));
        QCOMPARE(feld("txt_Spielausgang")->text(), QStringLiteral("Sie haben gewonnen!"));
    }

    void ausgaenge_data() {
        QTest::addColumn<QString>("zahlen");
        QTest::addColumn<QString>("ausgang");
        QTest::addColumn<QString>("spieler_punkte");
        QTest::addColumn<QString>("computer_punkte");
        // Against 6, 1, 3.
        QTest::newRow("gewonnen") << "3 4"
                                  << "Sie haben gewonnen!"
                                  << "Spieler hat 4 Punkte"
                                  << "Computer hat 3 Punkte";
        QTest::newRow("verloren") << "1 1"
                                  << "Sie haben verloren!"
                                  << "Spieler hat 3 Punkte"
                                  << "Computer hat 4 Punkte";
        QTest::newRow("unentschieden") << "6 1"
                                       << "Es ist unendschieden!"
                                       << "Spieler hat 3 Punkte"
                                       << "Computer hat 3 Punkte";
    }

    void ausgaenge() {
        QFETCH(QString, zahlen);
        QFETCH(QString, ausgang);
        QFETCH(QString, spieler_punkte);
        QFETCH(QString, computer_punkte);
        for (const auto& zahl : zahlen.split(QLatin1Char(' '))) {
            QTest::keyClicks(QApplication::focusWidget(), zahl);
        }
        QTest::mouseClick(knopf("cmd_Enter"), Qt::LeftButton);
        QCOMPARE(computer(1)->text() + computer(2)->text() + computer(3)->text(),
                 QStringLiteral("613"));
        QCOMPARE(feld("txt_Spielausgang")->text(), ausgang);
        QCOMPARE(label("lbl_Gewinn_Spieler")->text(), spieler_punkte);
        QCOMPARE(label("lbl_Gewinn_Computer")->text(), computer_punkte);
    }

    // Return or Escape in a text field evaluates nothing and presses no button.
    void eingabetaste_im_textfeld() {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        for (int k : {1, 2, 3}) {
            QTest::mouseClick(spieler(k), Qt::LeftButton);
            for (auto taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(QApplication::focusWidget(), taste);
            }
        }
        QTest::mouseClick(feld("txt_Spielausgang"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(computer(1), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_modell->partienstand().gesamte_partien, 0);
        QVERIFY(computer(1)->text().isEmpty());
        QVERIFY(m_fenster->isVisible());
    }

    void leere_felder_data() {
        QTest::addColumn<QStringList>("felder");
        QTest::newRow("alle leer") << QStringList{"", "", ""};
        QTest::newRow("zweites leer") << QStringList{"3", "", "3"};
        QTest::newRow("nur drittes leer") << QStringList{"3", "4", ""};
    }

    void leere_felder() {
        QFETCH(QStringList, felder);
        felder_setzen(felder);
        QTest::mouseClick(knopf("cmd_Enter"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), spieler(1));
        QCOMPARE(m_modell->partienstand().gesamte_partien, 0);
        QVERIFY(computer(1)->text().isEmpty());
        QVERIFY(feld("txt_Spielausgang")->text().isEmpty());
    }

    void drittes_feld_ueberschrieben_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gezaehlt");
        QTest::newRow("Zahl") << QStringLiteral("9") << true;
        QTest::newRow("Text") << QStringLiteral("x") << false;
        QTest::newRow("zu gross") << QStringLiteral("40000") << false;
        QTest::newRow("unendlich") << QStringLiteral("inf") << false;
    }

    // Field 3 has no rule of its own: a number typed over the computed one is played; what is
    // no number there is counted as no game, and the field is selected for mending.
    void drittes_feld_ueberschrieben() {
        QFETCH(QString, text);
        QFETCH(bool, gezaehlt);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::mouseClick(spieler(3), Qt::LeftButton);
        QTest::keyClick(spieler(3), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spieler(3), text);
        QTest::mouseClick(knopf("cmd_Enter"), Qt::LeftButton);

        if (gezaehlt) {
            QCOMPARE(m_modell->spiel().zahl_spieler(), (Zahlentripel{{3, 4, 9}}));
            QCOMPARE(m_modell->partienstand().gesamte_partien, 1);
            QCOMPARE(computer(1)->text(), QStringLiteral("6"));
            return;
        }
        QCOMPARE(m_modell->partienstand().gesamte_partien, 0);
        QCOMPARE(QApplication::focusWidget(), spieler(3));
        QCOMPARE(spieler(3)->selectedText(), text);
        QVERIFY(computer(1)->text().isEmpty());
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), drei_nullen);
    }

    void neue_partie() {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the outcome field
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // "neu"
        QCOMPARE(QApplication::focusWidget(), knopf("cmd_neu"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        for (int k = 1; k <= 3; ++k) {
            QVERIFY(spieler(k)->text().isEmpty());
            QVERIFY(computer(k)->text().isEmpty());
        }
        QVERIFY(label("lbl_Gewinn_Spieler")->text().isEmpty());
        QVERIFY(label("lbl_Gewinn_Computer")->text().isEmpty());
        QVERIFY(feld("txt_Spielausgang")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), spieler(1));
        QCOMPARE(m_modell->spiel().zahl_spieler(), Zahlentripel{});
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien, 1);
        // Saved right after the result is drawn.
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")),
                     QByteArrayLiteral("1\r\n0\r\n0\r\n"));
    }

    // What a screen reader is told of changes away from the focus, as a table of what the
    // player does and what is then announced. Steps: "T<digit>" types into the focused control,
    // "Enter" presses Return there, "neu" presses the button by Space, "Löschen" clears the
    // counters in the statistics window, "schreibgeschützt" and "beschreibbar" change the
    // counters file, "warten" waits until the announcements are as the table says.
    void ansagen_data() {
        QTest::addColumn<QString>("schritte");
        QTest::addColumn<QStringList>("gehoert");
        const QString gewonnen = QStringLiteral(
            "Sie haben gewonnen! Zahlen des Computers: 6, 1, 3. Spieler hat 4 Punkte, Computer "
            "hat 3 Punkte.");
        const QString nicht_gespeichert = QStringLiteral(
            "Morvantis_.dat ist schreibgeschützt: Partien gezählt, noch nicht gespeichert.");
        const QString wieder_gespeichert =
            QStringLiteral("Partien wieder in Morvantis_.dat gespeichert.");
        QTest::newRow("Ergebnis") << "T3 T4 Enter" << QStringList{"Dritte Zahl: 3", gewonnen};
        QTest::newRow("neu") << "T3 T4 Enter neu"
                             << QStringList{"Dritte Zahl: 3", gewonnen,
                                            "Neue Partie. Ihre erste Zahl."};
        QTest::newRow("Summe über 10")
            << "T7 T5" << QStringList{"Summe über 10, bitte zwei neue Zahlen."};
        QTest::newRow("keine Zahl") << "Tx" << QStringList{"Keine Zahl, entfernt."};
        QTest::newRow("Löschen") << "T3 T4 Enter Löschen"
                                 << QStringList{"Dritte Zahl: 3", gewonnen,
                                                "Alle Anzahlen auf 0 gesetzt."};
        // Once, after the result of the game that could not be saved; not with the next game.
        QTest::newRow("Speichern gestoppt")
            << "schreibgeschützt T3 T4 Enter Enter"
            << QStringList{"Dritte Zahl: 3", gewonnen + QLatin1Char(' ') + nicht_gespeichert,
                           gewonnen};
        QTest::newRow("Speichern geht wieder")
            << "schreibgeschützt T3 T4 Enter beschreibbar warten Enter"
            << QStringList{"Dritte Zahl: 3", gewonnen + QLatin1Char(' ') + nicht_gespeichert,
                           wieder_gespeichert, gewonnen};
    }

    void ansagen() {
        QFETCH(QString, schritte);
        QFETCH(QStringList, gehoert);
        const QString datei = QStringLiteral("Morvantis_.dat");
        const Ansagen ansagen;
        for (const auto& schritt : schritte.split(QLatin1Char(' '))) {
            if (schritt.startsWith(QLatin1Char('T'))) {
                QTest::keyClicks(QApplication::focusWidget(), schritt.mid(1));
            } else if (schritt == QLatin1String("Enter")) {
                QCOMPARE(QApplication::focusWidget(), knopf("cmd_Enter"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (schritt == QLatin1String("neu")) {
                knopf("cmd_neu")->setFocus();
                QTest::keyClick(knopf("cmd_neu"), Qt::Key_Space);
                QCOMPARE(QApplication::focusWidget(), spieler(1));
            } else if (schritt == QStringLiteral("Löschen")) {
                QTest::mouseClick(knopf("cmd_Statistik"), Qt::LeftButton);
                QWidget* statistik = fenster_namens("frm_Statistik");
                QVERIFY(statistik);
                QTest::mouseClick(statistik->findChild<QPushButton*>("cmd_Loeschen"),
                                  Qt::LeftButton);
            } else if (schritt == QStringLiteral("schreibgeschützt")) {
                QTRY_COMPARE(dateiinhalt(datei), drei_nullen);
                QVERIFY(QFile::setPermissions(datei, QFileDevice::ReadOwner));
            } else if (schritt == QLatin1String("beschreibbar")) {
                QVERIFY(
                    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
                continue;
            } else if (schritt == QLatin1String("warten")) {
                // Saved again in the background, without another game.
                QTRY_COMPARE(dateiinhalt(datei), QByteArrayLiteral("1\r\n0\r\n0\r\n"));
            } else {
                QFAIL(qPrintable(schritt));
            }
            // What one key or click announces is said once the events of its moment are
            // handled, as between two keys a player presses.
            QCoreApplication::processEvents();
        }
        QCOMPARE(ansagen.gehoert(), gehoert);
    }

    void zahlen_in_jeder_locale_data() {
        QTest::addColumn<QString>("locale");
        for (const char* name : {"de_DE", "ar_EG", "fa_IR", "sv_SE"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // The numbers stand in German sentences: ASCII digits in every locale, never the locale's
    // own digits.
    void zahlen_in_jeder_locale() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(spieler(3)->text(), QStringLiteral("3"));
        QCOMPARE(computer(1)->text() + computer(2)->text() + computer(3)->text(),
                 QStringLiteral("613"));
        QCOMPARE(label("lbl_Gewinn_Spieler")->text(), QStringLiteral("Spieler hat 4 Punkte"));
        QCOMPARE(label("lbl_Gewinn_Computer")->text(), QStringLiteral("Computer hat 3 Punkte"));
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien, 1);
    }

    void lesbar_auf_dunklem_desktop_data() {
        dunkle_desktops({"lbl_1", "txt_Zahl_Spieler(1)", "txt_Zahl_Computer(1)",
                         "lbl_Gewinn_Spieler", "lbl_Gewinn_Computer", "cmd_Enter",
                         "txt_Spielausgang", "cmd_neu", "cmd_Statistik", "lbl_2"});
    }

    // Every text after a game, as painted on a dark or high-contrast desktop, reads at least as
    // well as in the light look (or well enough, 4.5 : 1, where the light look reads better).
    // The light look itself stays as it is.
    void lesbar_auf_dunklem_desktop() {
        QFETCH(QString, name);
        QFETCH(QPalette, desktop);
        const auto hell = lesbarkeit_nach_einer_partie(name, QApplication::palette());
        QVERIFY(hell);
        const auto dunkel = lesbarkeit_nach_einer_partie(name, desktop);
        QVERIFY(dunkel);
        QVERIFY(lesbar_wie_im_hellen(*dunkel, *hell));
    }

    void helles_aussehen_unveraendert() {
        // The question and the task keep the desktop's face colour in the light look.
        const QColor flaeche = QApplication::palette().color(QPalette::Window);
        QCOMPARE(label("lbl_2")->palette().color(QPalette::Window), flaeche);
        QCOMPARE(label("lbl_1")->palette().color(QPalette::Window), flaeche);
        QCOMPARE(spieler(1)->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(label("lbl_Gewinn_Computer")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 0));
    }

    // The question "Wie sind die Spielregeln?" looks as before and takes no focus; hovering it
    // says briefly that a click or F1 shows the rules, and a screen reader hears F1 with the
    // window.
    void frage_nach_den_regeln() {
        QLabel* frage = label("lbl_2");
        QCOMPARE(frage->focusPolicy(), Qt::NoFocus);
        QCOMPARE(frage->textFormat(), Qt::AutoText);
        QCOMPARE(frage->text(), QStringLiteral("Wie sind die Spielregeln?"));
        const QString hinweis = frage->toolTip();
        QVERIFY2(hinweis.size() <= 160, qPrintable(hinweis));
        QVERIFY2(hinweis.contains(QStringLiteral("Klick")) &&
                     hinweis.contains(QStringLiteral("F1")),
                 qPrintable(hinweis));
        QVERIFY(!Qt::mightBeRichText(hinweis));
        QCOMPARE(QAccessible::queryAccessibleInterface(frage)->text(QAccessible::Description),
                 hinweis);
        const QString fenster =
            QAccessible::queryAccessibleInterface(m_fenster.get())->text(QAccessible::Description);
        QVERIFY2(fenster.contains(QStringLiteral("F1")) &&
                     fenster.contains(QStringLiteral("Spielregeln")),
                 qPrintable(fenster));
    }

    void klick_auf_die_frage_data() {
        QTest::addColumn<Qt::MouseButton>("taste");
        QTest::addColumn<bool>("oeffnet");
        QTest::newRow("links") << Qt::LeftButton << true;
        QTest::newRow("rechts") << Qt::RightButton << false;
        QTest::newRow("Mitte") << Qt::MiddleButton << false;
    }

    // A click on the question opens the rules window, in front and active, as F1 does; a second
    // click brings the same window back.
    void klick_auf_die_frage() {
        QFETCH(Qt::MouseButton, taste);
        QFETCH(bool, oeffnet);
        QTest::mouseClick(label("lbl_2"), taste);
        if (!oeffnet) {
            QVERIFY(!spielregelfenster());
            QCOMPARE(QApplication::focusWidget(), spieler(1));
            return;
        }
        QPointer<QWidget> regeln = spielregelfenster();
        QVERIFY(regeln);
        QVERIFY(QTest::qWaitForWindowActive(regeln));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_Regeln"));
        QVERIFY(nach_vorn(*m_fenster));
        QTest::mouseClick(label("lbl_2"), taste);
        QVERIFY(QTest::qWaitForWindowActive(regeln));
        QCOMPARE(spielregelfenster(), regeln.data());
    }

    // F1 opens the rules in a small window of their own, beside a usable game window; Escape
    // closes it, F1 brings it back, and so does it after its close box.
    void spielregeln_mit_f1() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QPointer<QWidget> regeln = spielregelfenster();
        QVERIFY(regeln);
        QVERIFY(QTest::qWaitForWindowActive(regeln));
        QCOMPARE(regeln->windowTitle(), QStringLiteral("Spielregeln"));
        QVERIFY(!regeln->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The rules, with the focus in them (what they say: tst_frm_spielregeln).
        auto* text = regeln->findChild<QTextEdit*>(QStringLiteral("txt_Regeln"));
        QVERIFY(text);
        QCOMPARE(QApplication::focusWidget(), text);
        QVERIFY(text->isReadOnly());
        QAccessibleTextInterface* lesbar =
            QAccessible::queryAccessibleInterface(text)->textInterface();
        QVERIFY(lesbar);
        QCOMPARE(lesbar->text(0, lesbar->characterCount()), frm_Spielregeln::regeltext());
        // All of the text is seen.
        QVERIFY(!text->verticalScrollBar()->isVisible());
        QVERIFY(regeln->geometry().contains(text->geometry().translated(regeln->pos())));

        // Escape and the close box close the window, and Qt deletes it; F1 makes a new one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(regeln.isNull());
        QVERIFY(nach_vorn(*m_fenster));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), spieler(2));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        regeln = spielregelfenster();
        QVERIFY(regeln);
        QVERIFY(QTest::qWaitForWindowActive(regeln));
        QVERIFY(regeln->close());
        QTRY_VERIFY(regeln.isNull());
        QVERIFY(nach_vorn(*m_fenster));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY(QTest::qWaitForWindowActive(spielregelfenster()));

        // Closing the game window leaves no rules window behind.
        QVERIFY(m_fenster->close());
        QVERIFY(!spielregelfenster() || !spielregelfenster()->isVisible());
    }

private:
    QLineEdit* feld(const QString& name) const {
        auto* txt = m_fenster->findChild<QLineEdit*>(name);
        if (!txt) {
            qFatal("no field %s", qPrintable(name));
        }
        return txt;
    }
    QLineEdit* feld(const char* name) const { return feld(QString::fromLatin1(name)); }
    QLineEdit* spieler(int k) const { return feld(QStringLiteral("txt_Zahl_Spieler(%1)").arg(k)); }
    QLineEdit* computer(int k) const {
        return feld(QStringLiteral("txt_Zahl_Computer(%1)").arg(k));
    }
    QLabel* label(const char* name) const {
        return m_fenster->findChild<QLabel*>(QString::fromLatin1(name));
    }
    QPushButton* knopf(const char* name) const {
        return m_fenster->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    static QWidget* spielregelfenster() { return fenster_namens("frm_Spielregeln"); }

    // How readable the control `name` is after a game in a game window on a desktop of the
    // given colours; nothing where the window did not come to the front or has no such control.
    static std::optional<double> lesbarkeit_nach_einer_partie(const QString& name,
                                                              const QPalette& desktop) {
        const Desktopfarben farben(desktop);
        Spielmodell modell(feste_ziehung({6, 1}));
        frm_Morvantis fenster(modell);
        if (!nach_vorn(fenster)) {
            qWarning("the game window did not become active");
            return std::nullopt;
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* w = fenster.findChild<QWidget*>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
            return std::nullopt;
        }
        return lesbarkeit(w);
    }

    void felder_setzen(const QStringList& felder) {
        // Field 3 first, then 2, then 1 would run the rule; set them without it.
        for (int k = 1; k <= 3; ++k) {
            const QSignalBlocker stumm(spieler(k));
            spieler(k)->setText(felder.at(k - 1));
        }
    }

    // Carries out one step of the entry rule's table; false for a step it does not know.
    [[nodiscard]] bool ausfuehren(const QString& schritt) {
        const QChar art = schritt.at(0);
        const QString rest = schritt.mid(1);
        QWidget* ziel = QApplication::focusWidget();
        if (art == QLatin1Char('F')) {
            auto* txt = spieler(rest.toInt());
            QTest::mouseClick(txt, Qt::LeftButton);
            QTest::keyClick(txt, Qt::Key_End);
        } else if (art == QLatin1Char('T')) {
            QTest::keyClicks(ziel, QString(rest).replace(QLatin1Char('_'), QLatin1Char(' ')));
        } else if (art == QLatin1Char('P')) {
            QGuiApplication::clipboard()->setText(rest);
            QTest::keyClick(ziel, Qt::Key_V, Qt::ControlModifier);
        } else if (art == QLatin1Char('A')) {
            QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        } else {
            qWarning("unknown step %s", qPrintable(schritt));
            return false;
        }
        return true;
    }

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
    std::unique_ptr<Spielmodell> m_modell; // outlives the window
    std::unique_ptr<frm_Morvantis> m_fenster;
};

QTEST_MAIN(tst_frm_Morvantis)
#include "tst_frm_morvantis.moc"
