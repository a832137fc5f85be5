// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "frm_Morvantis.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace testhilfen;

// Drives the statistics window through the game window as a player would: cmd_Statistik opens
// it, games are played by keys in the game window, its buttons are pressed by clicks or keys.
class tst_frm_Statistik : public QObject {
    Q_OBJECT

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
    std::unique_ptr<frm_Morvantis> m_fenster;

    // The offset of a new statistics window from the game window: 2000 and 3000 twips.
    static constexpr QPoint versatz{133, 200};

    void spielfenster_anlegen() {
        // The computer draws 6 and 1, so its numbers are 6, 1, 3 in every game.
        m_fenster = std::make_unique<frm_Morvantis>(feste_ziehung({6, 1}));
        m_fenster->move(40, 30);
        QVERIFY(nach_vorn(*m_fenster));
    }

    static QWidget* statistikfenster() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frm_Statistik")) {
                return w;
            }
        }
        return nullptr;
    }

    template <typename T> static T* in_statistik(const char* name) {
        QWidget* fenster = statistikfenster();
        return fenster ? fenster->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    static QString anzahl(int index) {
        auto* lbl = in_statistik<QLabel>(QStringLiteral("lbl_Anzahl(%1)").arg(index).toLatin1());
        return lbl ? lbl->text() : QStringLiteral("<fehlt>");
    }

    // Clicks cmd_Statistik and waits until the statistics window has painted.
    QWidget* statistik_oeffnen() {
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Statistik")),
                          Qt::LeftButton);
        QWidget* fenster = statistikfenster();
        if (fenster && QTest::qWaitForWindowExposed(fenster)) {
            QTest::qWait(20);
        }
        return fenster;
    }

    // Plays one game by keys in the game window, brought to the front first: a new game, two
    // digits (the third number is completed and the focus lands on cmd_Enter), then the Enter
    // key.
    void partie(const char* erste, const char* zweite, const char* ausgang) {
        QVERIFY(nach_vorn(*m_fenster));
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_neu")),
                          Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(erste));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(zweite));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmd_Enter"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_fenster->findChild<QLineEdit*>(QStringLiteral("txt_Spielausgang"))->text(),
                 QString::fromUtf8(ausgang));
    }

    // Whether the chart on the screen shows only its background. The offscreen screen hands out
    // what the window last painted, without painting it again. The dotted focus line one pixel
    // inside the frame, drawn while the picture area has the focus, is no part of the chart.
    static bool diagramm_leer() {
        auto* bild = in_statistik<QFrame>("Bild");
        QWidget* fenster = bild->window();
        const QRect innen(bild->mapTo(fenster, bild->contentsRect().topLeft()),
                          bild->contentsRect().size());
        const QImage bild_bild =
            fenster->screen()
                ->grabWindow(fenster->winId(), innen.x(), innen.y(), innen.width(), innen.height())
                .toImage();
        if (bild_bild.size() != innen.size()) {
            return false;
        }
        const QRect fokuslinie = bild_bild.rect().adjusted(1, 1, -1, -1);
        for (int y = 0; y < bild_bild.height(); ++y) {
            for (int x = 0; x < bild_bild.width(); ++x) {
                const bool auf_fokuslinie =
                    fokuslinie.contains(x, y) && !fokuslinie.adjusted(1, 1, -1, -1).contains(x, y);
                if (!(auf_fokuslinie && bild->hasFocus()) &&
                    bild_bild.pixelColor(x, y) != QColor(128, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    // German numbers have group separators, which the counts must not show.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void init() {
        m_ordner = std::make_unique<Arbeitsverzeichnis>();
        spielfenster_anlegen();
    }

    void cleanup() {
        m_fenster.reset();
        m_ordner.reset();
        QVERIFY(!statistikfenster());
    }

    void anordnung_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rechteck"); // in twips
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textfarbe");
        auto zeile = [](const char* name, QRect twips, const char* text, QColor farbe) {
            QTest::newRow(name) << QString::fromLatin1(name) << twips << QString::fromUtf8(text)
                                << farbe;
        };
        const QColor schwarz(0, 0, 0);
        zeile("Bild", {3600, 240, 1935, 1695}, "", QColor());
        zeile("lbl_Anzahl(0)", {2160, 360, 1095, 255}, " 0", QColor(255, 0, 0));
        zeile("lbl_Anzahl(1)", {2160, 720, 1095, 255}, " 0", QColor(0, 0, 255));
        zeile("lbl_Anzahl(2)", {2160, 1080, 1095, 255}, " 0", schwarz);
        zeile("cmd_Loeschen", {240, 1440, 1575, 495}, "Löschen", QColor());
        zeile("cmd_OK", {2160, 1440, 1215, 495}, "OK", QColor());
        zeile("Label1", {240, 360, 1695, 255}, "gewonnene Partien:", schwarz);
        zeile("Label2", {240, 720, 1695, 255}, "verlorene Partien:", schwarz);
        zeile("Label3", {240, 1080, 1695, 255}, "ausgeglichene Partien:", schwarz);
    }

    // Every control stands where the layout puts it, with its text in its colour, in full.
    void anordnung() {
        QFETCH(QString, name);
        QFETCH(QRect, rechteck);
        QFETCH(QString, text);
        QFETCH(QColor, textfarbe);

        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QCOMPARE(fenster->windowTitle(), QStringLiteral("Statistik"));
        QCOMPARE(fenster->windowIcon().availableSizes(), (QList<QSize>{{32, 32}}));
        QCOMPARE(fenster->size(), QSize(382, 148));
        QCOMPARE(fenster->minimumSize(), fenster->maximumSize());
        QCOMPARE(fenster->parentWidget(), nullptr);
        const Qt::WindowFlags flags = fenster->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(fenster->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));

        auto* w = fenster->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), QRect(rechteck.x() / 15, rechteck.y() / 15, rechteck.width() / 15,
                                      rechteck.height() / 15));
        if (auto* lbl = qobject_cast<QLabel*>(w)) {
            QCOMPARE(lbl->text(), text);
            QCOMPARE(lbl->palette().color(QPalette::WindowText), textfarbe);
            QCOMPARE(lbl->palette().color(QPalette::Window),
                     fenster->palette().color(QPalette::Window));
            QVERIFY(lbl->focusPolicy() == Qt::NoFocus);
            const QSize noetig = lbl->fontMetrics().size(0, text);
            QVERIFY2(noetig.width() <= lbl->width() && noetig.height() <= lbl->height(),
                     qPrintable(QStringLiteral("%1 needs %2x%3")
                                    .arg(text)
                                    .arg(noetig.width())
                                    .arg(noetig.height())));
        } else if (auto* cmd = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(cmd->text(), text);
            QVERIFY(cmd->sizeHint().width() <= cmd->width() + 10);
            QVERIFY(cmd->fontMetrics().horizontalAdvance(text) + 12 <= cmd->width());
        } else {
            auto* bild = qobject_cast<QFrame*>(w);
            QVERIFY(bild);
            QCOMPARE(bild->frameShadow(), QFrame::Sunken);
            QCOMPARE(bild->palette().color(QPalette::Window), QColor(128, 255, 255));
            QCOMPARE(bild->font().family(), QStringLiteral("Arial"));
            QCOMPARE(bild->font().pointSizeF(), 8.25);
        }
        QCOMPARE(fenster->font().family(), QStringLiteral("Arial"));
        QCOMPARE(fenster->font().pointSizeF(), 7.5);
    }

    // The picture area takes the focus first, then the two buttons in turn; labels never.
    void tabulatorreihenfolge() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Bild"));
        for (const char* naechstes : {"cmd_Loeschen", "cmd_OK", "Bild"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(naechstes));
        }
    }

    // Opened beside the game window; OK hides it, and cmd_Statistik shows the same window again
    // where it was, even after the game window moved. Painting sets the counts without
    // starting another paint.
    void oeffnen_verstecken_wieder_zeigen() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QVERIFY(fenster->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        const QPoint ort = m_fenster->frameGeometry().topLeft() + versatz;
        QCOMPARE(fenster->frameGeometry().topLeft(), ort);
        QCOMPARE(anzahl(0), QStringLiteral(" 0"));

        Malzaehler zaehler;
        fenster->installEventFilter(&zaehler);
        for (QWidget* kind : fenster->findChildren<QWidget*>()) {
            kind->installEventFilter(&zaehler);
        }
        QTest::qWait(100);
        QCOMPARE(zaehler.anzahl, 0);

        // Pressed again while shown: the same window, in front and active.
        QVERIFY(nach_vorn(*m_fenster));
        QCOMPARE(statistik_oeffnen(), fenster);
        QVERIFY(QTest::qWaitForWindowActive(fenster));

        QPointer<QWidget> bleibt(fenster);
        QTest::mouseClick(in_statistik<QPushButton>("cmd_OK"), Qt::LeftButton);
        QVERIFY(!fenster->isVisible());
        QTest::qWait(20);
        QVERIFY(bleibt);

        m_fenster->move(m_fenster->pos() + QPoint(50, 60));
        QCOMPARE(statistik_oeffnen(), fenster);
        QVERIFY(fenster->isVisible());
        QCOMPARE(fenster->frameGeometry().topLeft(), ort);
    }

    // The close box destroys the window; the next cmd_Statistik creates it anew, placed
    // relative to where the game window is now.
    void schliessen_und_neu_anlegen() {
        QPointer<QWidget> erstes = statistik_oeffnen();
        QVERIFY(erstes);
        erstes->close();
        QTRY_VERIFY(!erstes);
        QVERIFY(!statistikfenster());

        m_fenster->move(m_fenster->pos() + QPoint(70, 25));
        QWidget* zweites = statistik_oeffnen();
        QVERIFY(zweites);
        QCOMPARE(zweites->frameGeometry().topLeft(),
                 m_fenster->frameGeometry().topLeft() + versatz);
        QCOMPARE(anzahl(0), QStringLiteral(" 0"));
    }

    void anzahlen_data() {
        QTest::addColumn<QByteArray>("zaehlerdatei");
        QTest::addColumn<QStringList>("partien"); // g: won, v: lost, u: drawn
        QTest::addColumn<QStringList>("anzahlen");
        QTest::newRow("keine") << QByteArray() << QStringList{} << QStringList{" 0", " 0", " 0"};
        QTest::newRow("zwei gewonnen, eine verloren")
            << QByteArray() << QStringList{"g", "v", "g"} << QStringList{" 2", " 1", " 0"};
        QTest::newRow("je eine") << QByteArray() << QStringList{"u", "v", "g"}
                                 << QStringList{" 1", " 1", " 1"};
        QTest::newRow("aus der Datei und dazu")
            << QByteArrayLiteral("12\r\n1500\r\n7\r\n") << QStringList{"u"}
            << QStringList{" 12", " 1500", " 8"};
    }

    // The counts after games played before the window opens, in sign-position format and
    // without group separators.
    void anzahlen() {
        QFETCH(QByteArray, zaehlerdatei);
        QFETCH(QStringList, partien);
        QFETCH(QStringList, anzahlen);
        if (!zaehlerdatei.isEmpty()) {
            m_fenster.reset();
            datei_schreiben(QStringLiteral("Morvantis_.dat"), zaehlerdatei);
            spielfenster_anlegen();
        }
        for (const QString& p : partien) {
            if (p == QLatin1String("g")) {
                partie("3", "4", "Sie haben gewonnen!");
            } else if (p == QLatin1String("v")) {
                partie("1", "1", "Sie haben verloren!");
            } else {
                partie("6", "1", "Es ist unendschieden!");
            }
        }
        QVERIFY(statistik_oeffnen());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(anzahl(i), anzahlen.at(i));
        }
        QCOMPARE(diagramm_leer(), partien.isEmpty() && zaehlerdatei.isEmpty());
    }

    // A screen reader hears the counts with what they count and the chart's shares in words;
    // the picture area shows that it has the focus.
    void fuer_bildschirmleser() {
        partie("3", "4", "Sie haben gewonnen!");
        partie("1", "1", "Sie haben verloren!");
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        auto vorgelesen = [](QWidget* w, QAccessible::Text art) {
            QAccessibleInterface* schnittstelle = QAccessible::queryAccessibleInterface(w);
            return schnittstelle ? schnittstelle->text(art) : QString();
        };
        QCOMPARE(vorgelesen(in_statistik<QLabel>("lbl_Anzahl(0)"), QAccessible::Name),
                 QStringLiteral("gewonnene Partien: 1"));
        QCOMPARE(vorgelesen(in_statistik<QLabel>("lbl_Anzahl(2)"), QAccessible::Name),
                 QStringLiteral("ausgeglichene Partien: 0"));
        auto* bild = in_statistik<QFrame>("Bild");
        QCOMPARE(
            vorgelesen(bild, QAccessible::Description),
            QStringLiteral("Gewonnen 50 Prozent, verloren 50 Prozent, ausgeglichen 0 Prozent."));

        QVERIFY(bild->hasFocus());
        const QImage mit_fokus = bild->grab().toImage();
        QTest::keyClick(bild, Qt::Key_Tab);
        QVERIFY(!bild->hasFocus());
        const QImage ohne_fokus = bild->grab().toImage();
        // The dotted line runs one pixel inside the frame: some of its first pixels are black.
        auto schwarze_punkte = [&](const QImage& bild_bild) {
            int anzahl = 0;
            for (int x = 2; x < 8; ++x) {
                const QPoint punkt = bild->contentsRect().topLeft() + QPoint(x, 1);
                anzahl += bild_bild.pixelColor(punkt) == QColor(0, 0, 0) ? 1 : 0;
            }
            return anzahl;
        };
        QCOMPARE(schwarze_punkte(ohne_fokus), 0);
        QVERIFY(schwarze_punkte(mit_fokus) >= 2);
    }

    // A game evaluated while the window is shown brings its counts and chart up to date.
    void keine_veralteten_anzahlen() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QVERIFY(diagramm_leer());
        partie("3", "4", "Sie haben gewonnen!");
        QTRY_COMPARE(anzahl(0), QStringLiteral(" 1"));
        QVERIFY(!diagramm_leer());
        partie("1", "1", "Sie haben verloren!");
        QTRY_COMPARE(anzahl(1), QStringLiteral(" 1"));
    }

    void loeschen_data() {
        QTest::addColumn<int>("taste"); // 0: a mouse click
        QTest::newRow("Maus") << 0;
        QTest::newRow("Eingabetaste") << int(Qt::Key_Return);
        QTest::newRow("Leertaste") << int(Qt::Key_Space);
    }

    // Löschen clears the counters, the file and the chart at once, without a question.
    void loeschen() {
        QFETCH(int, taste);
        partie("3", "4", "Sie haben gewonnen!");
        partie("1", "1", "Sie haben verloren!");
        partie("6", "1", "Es ist unendschieden!");
        datei_schreiben(QStringLiteral("Morvantis_.dat"), "5\r\n2\r\n1\r\n");
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        QCOMPARE(anzahl(2), QStringLiteral(" 1"));
        QVERIFY(!diagramm_leer());

        auto* cmd = in_statistik<QPushButton>("cmd_Loeschen");
        if (taste == 0) {
            QTest::mouseClick(cmd, Qt::LeftButton);
        } else {
            cmd->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(anzahl(i), QStringLiteral(" 0"));
        }
        QCOMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), drei_nullen);
        QVERIFY(diagramm_leer());
        QVERIFY(fenster->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::activeWindow(), fenster);
    }

    void tasten_data() {
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("versteckt");
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("Enter auf OK") << "cmd_OK" << int(Qt::Key_Return) << true << false;
        QTest::newRow("Enter im Ziffernblock auf OK")
            << "cmd_OK" << int(Qt::Key_Enter) << true << false;
        QTest::newRow("Leertaste auf OK") << "cmd_OK" << int(Qt::Key_Space) << true << false;
        QTest::newRow("Enter im Bild") << "Bild" << int(Qt::Key_Return) << false << false;
        QTest::newRow("Escape im Bild") << "Bild" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape auf OK") << "cmd_OK" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape auf Löschen")
            << "cmd_Loeschen" << int(Qt::Key_Escape) << false << false;
    }

    // Enter and Space press only the button that has the focus; Escape does nothing.
    void tasten() {
        QFETCH(QString, fokus);
        QFETCH(int, taste);
        QFETCH(bool, versteckt);
        QFETCH(bool, geloescht);
        partie("3", "4", "Sie haben gewonnen!");
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        fenster->findChild<QWidget*>(fokus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
        QTest::qWait(20);
        QCOMPARE(fenster->isHidden(), versteckt);
        QCOMPARE(m_fenster->spiel().partienstand().gewonnene_partien == 0, geloescht);
        QCOMPARE(statistikfenster(), fenster);
    }

    void spielfenster_schliessen_data() {
        QTest::addColumn<QString>("zustand");
        QTest::newRow("nie geöffnet") << "fehlt";
        QTest::newRow("gezeigt") << "gezeigt";
        QTest::newRow("versteckt") << "versteckt";
        QTest::newRow("geschlossen") << "geschlossen";
    }

    // Closing the game window leaves no window behind, whatever became of the statistics
    // window, and nothing is asked.
    void spielfenster_schliessen() {
        QFETCH(QString, zustand);
        partie("3", "4", "Sie haben gewonnen!");
        QPointer<QWidget> fenster;
        if (zustand != QLatin1String("fehlt")) {
            fenster = statistik_oeffnen();
            QVERIFY(fenster);
        }
        if (zustand == QLatin1String("versteckt")) {
            QTest::mouseClick(in_statistik<QPushButton>("cmd_OK"), Qt::LeftButton);
        } else if (zustand == QLatin1String("geschlossen")) {
            fenster->close();
        }
        QVERIFY(m_fenster->close());
        QTRY_VERIFY(!fenster);
        QVERIFY(!statistikfenster());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // A statistics window goes with a game window that is destroyed without being closed.
    void spielfenster_zerstoert() {
        QPointer<QWidget> fenster = statistik_oeffnen();
        QVERIFY(fenster);
        m_fenster.reset();
        QVERIFY(!fenster);
    }
};

QTEST_MAIN(tst_frm_Statistik)
#include "tst_frm_statistik.moc"
