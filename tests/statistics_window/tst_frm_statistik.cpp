// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Fensterhilfen.h"

#include "Anwendung.h"
#include "Fensterbau.h"
#include "Layout_frm_Statistik.h"
#include "Meldungen.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>
#include <optional>

using namespace testhilfen;

// Drives the statistics window through the game window as a player would: cmd_Statistik opens
// it, games are played by keys in the game window, its buttons are pressed by clicks or keys.
class tst_frm_Statistik : public QObject {
    Q_OBJECT

    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
    std::unique_ptr<Spielmodell> m_modell; // outlives the window
    std::unique_ptr<frm_Morvantis> m_fenster;

    // The window's client area, and its offset from the game window's outer corner.
    static constexpr QRect flaeche = fensterbau::rechteck(anordnung_frm_Statistik, "frm_Statistik");
    static constexpr QPoint versatz = flaeche.topLeft();

    // Makes the game window and brings it to the front; whether it became active.
    [[nodiscard]] bool spielfenster_anlegen() {
        // The computer draws 6 and 1, so its numbers are 6, 1, 3 in every game.
        m_modell = std::make_unique<Spielmodell>(feste_ziehung({6, 1}));
        m_fenster = std::make_unique<frm_Morvantis>(*m_modell);
        m_fenster->move(40, 30);
        return nach_vorn(*m_fenster);
    }

    static QWidget* statistikfenster() { return fenster_namens("frm_Statistik"); }

    template <typename T> static T* in_statistik(const char* name) {
        QWidget* fenster = statistikfenster();
        return fenster ? fenster->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    static QString anzahl(int index) {
        auto* lbl = in_statistik<QLabel>(QStringLiteral("lbl_Anzahl(%1)").arg(index).toLatin1());
        return lbl ? lbl->text() : QStringLiteral("<fehlt>");
    }

    // Clicks cmd_Statistik and waits until the statistics window is exposed and, where it was
    // not shown before, until its chart has painted. Nothing where that does not happen.
    QWidget* statistik_oeffnen() {
        const QWidget* vorher = statistikfenster();
        const bool neu_gezeigt = !vorher || !vorher->isVisible();
        Malzaehler diagramm_gemalt(QStringLiteral("Bild"));
        qApp->installEventFilter(&diagramm_gemalt);
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Statistik")),
                          Qt::LeftButton);
        QWidget* fenster = statistikfenster();
        const bool bereit =
            fenster && QTest::qWaitForWindowExposed(fenster) &&
            (!neu_gezeigt || QTest::qWaitFor([&] { return diagramm_gemalt.anzahl > 0; }));
        qApp->removeEventFilter(&diagramm_gemalt);
        if (!bereit) {
            qWarning("the statistics window did not show and paint");
            return nullptr;
        }
        return fenster;
    }

    // Plays one game by keys in the game window, brought to the front first: a new game, two
    // digits (the third number is completed and the focus lands on cmd_Enter), then the Enter
    // key. Whether the game was played with the given outcome.
    [[nodiscard]] bool partie(const char* erste, const char* zweite, const char* ausgang) {
        if (!nach_vorn(*m_fenster)) {
            qWarning("the game window did not become active");
            return false;
        }
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_neu")),
                          Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(erste));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(zweite));
        const QString fokus = QApplication::focusWidget()->objectName();
        if (fokus != QLatin1String("cmd_Enter")) {
            qWarning("after %s and %s the focus is on %s", erste, zweite, qPrintable(fokus));
            return false;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The game's save follows the drawing of the result, as the event loop runs it.
        QCoreApplication::sendPostedEvents();
        const QString ergebnis =
            m_fenster->findChild<QLineEdit*>(QStringLiteral("txt_Spielausgang"))->text();
        if (ergebnis != QString::fromUtf8(ausgang)) {
            qWarning("%s and %s: \"%s\", not \"%s\"", erste, zweite, qPrintable(ergebnis), ausgang);
            return false;
        }
        return true;
    }

    // Whether the chart on the screen shows only its background. The offscreen screen hands out
    // what the window last painted, without painting it again.
    static bool diagramm_leer() {
        auto* bild = in_statistik<QWidget>("Bild");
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
        for (int y = 0; y < bild_bild.height(); ++y) {
            for (int x = 0; x < bild_bild.width(); ++x) {
                if (bild_bild.pixelColor(x, y) != QColor(128, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    // German numbers have group separators, which the counts must not show.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The application-wide setup that main makes for the program.
        fensterbau::anwendung_einrichten();
    }

    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
        QVERIFY(spielfenster_anlegen());
    }

    void cleanup() {
        m_fenster.reset();
        m_ordner.reset();
        QVERIFY(!statistikfenster());
    }

    // One row for each control of the layout table, with its text and text colour.
    void anordnung_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rechteck"); // in pixels
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textfarbe");
        const QColor schwarz(0, 0, 0);
        const QHash<QString, std::pair<const char*, QColor>> erwartet{
            {"Bild", {"", QColor()}},
            {"lbl_Anzahl(0)", {" 0", QColor(255, 0, 0)}},
            {"lbl_Anzahl(1)", {" 0", QColor(0, 0, 255)}},
            {"lbl_Anzahl(2)", {" 0", schwarz}},
            {"cmd_Loeschen", {"Löschen", QColor()}},
            {"cmd_OK", {"OK", QColor()}},
            {"Label1", {"gewonnene Partien:", schwarz}},
            {"Label2", {"verlorene Partien:", schwarz}},
            {"Label3", {"ausgeglichene Partien:", schwarz}},
            // Empty and hidden while games are saved; the note itself: hinweis.
            {"lbl_Hinweis", {"", schwarz}}};
        for (const fensterbau::Rechteck& zeile : anordnung_frm_Statistik) {
            if (zeile.name == "frm_Statistik") {
                continue; // the window itself: fenster
            }
            const QString name = QString::fromLatin1(zeile.name);
            // A control the test expects nothing of shows as a row without a text colour and
            // with a text it cannot have.
            const auto [text, farbe] = erwartet.value(name, {"<nicht erwartet>", QColor()});
            QTest::newRow(zeile.name.data())
                << name << zeile.in_pixeln() << QString::fromUtf8(text) << farbe;
        }
    }

    // Every control stands where the layout puts it, with its text in its colour, in full.
    void anordnung() {
        QFETCH(QString, name);
        QFETCH(QRect, rechteck);
        QFETCH(QString, text);
        QFETCH(QColor, textfarbe);

        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        auto* w = fenster->findChild<QWidget*>(name);
        QVERIFY(w);
        QVERIFY(!rechteck.isEmpty());
        QCOMPARE(w->geometry(), rechteck);
        if (auto* lbl = qobject_cast<QLabel*>(w)) {
            QCOMPARE(lbl->text(), text);
            QCOMPARE(lbl->palette().color(QPalette::WindowText), textfarbe);
            QCOMPARE(lbl->palette().color(QPalette::Window),
                     fenster->palette().color(QPalette::Window));
            QVERIFY(lbl->focusPolicy() == Qt::NoFocus);
            // The note is empty here; its own texts are checked in hinweistexte.
            const QSize noetig = text.isEmpty() ? QSize() : lbl->fontMetrics().size(0, text);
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
            // The picture area as drawn: light cyan inside a sunken frame, dark above and light
            // below (the chart's own pixels: tst_ergebnisdiagramm).
            const QImage bild = w->grab().toImage();
            const qreal dpr = bild.devicePixelRatio();
            const int mitte = int(w->width() / 2 * dpr);
            QCOMPARE(bild.pixelColor(QPoint(w->width() / 2, w->height() / 2) * dpr),
                     QColor(128, 255, 255));
            QVERIFY(qGray(bild.pixel(mitte, 0)) < qGray(bild.pixel(mitte, bild.height() - 1)));
            QCOMPARE(w->font().family(), QStringLiteral("Arial"));
            QCOMPARE(w->font().pointSizeF(), 8.25);
        }
    }

    // The layout table holds every control of the window (the screen reader's announcer, which
    // is never seen, is none), each inside the window and none over another.
    void jedes_steuerelement_in_der_anordnung() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QCOMPARE(ohne_zeile(*fenster, anordnung_frm_Statistik), QStringList());
        QVERIFY(anordnung_stimmig(anordnung_frm_Statistik, "frm_Statistik"));
    }

    // The window itself: caption, icon, fixed size, a close box only, no owner, the desktop's
    // face colour and the narrow dialog font.
    void fenster() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QCOMPARE(fenster->windowTitle(), QStringLiteral("Statistik"));
        QCOMPARE(fenster->windowIcon().availableSizes(), (QList<QSize>{{32, 32}}));
        QCOMPARE(fenster->size(), flaeche.size());
        QCOMPARE(fenster->minimumSize(), fenster->maximumSize());
        QCOMPARE(fenster->parentWidget(), nullptr);
        const Qt::WindowFlags flags = fenster->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(fenster->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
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
    // where it was, even after the game window moved. A paint of the window starts no other
    // paint.
    void oeffnen_verstecken_wieder_zeigen() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QVERIFY(fenster->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        const QPoint ort = m_fenster->frameGeometry().topLeft() + versatz;
        QCOMPARE(fenster->frameGeometry().topLeft(), ort);
        QCOMPARE(anzahl(0), QStringLiteral(" 0"));
        // Every control counts, and the window where it paints more than the focus ring's
        // strip: the toolkit draws the ring, which stands above the controls, once more after
        // a paint of the whole window (once, as the watch below shows).
        struct Ohne_fokusrahmen : Malzaehler {
            bool eventFilter(QObject* objekt, QEvent* ereignis) override {
                auto* rahmen = objekt->findChild<QFocusFrame*>();
                if (ereignis->type() == QEvent::Paint && rahmen &&
                    static_cast<QPaintEvent*>(ereignis)
                        ->region()
                        .subtracted(rahmen->geometry())
                        .isEmpty()) {
                    return false;
                }
                return Malzaehler::eventFilter(objekt, ereignis);
            }
        } zaehler;
        fenster->installEventFilter(&zaehler);
        for (QWidget* kind : fenster->findChildren<QWidget*>()) {
            if (!kind->inherits("QFocusFrame")) {
                kind->installEventFilter(&zaehler);
            }
        }
        fenster->repaint();
        QVERIFY(zaehler.anzahl > 0);
        // Watched for a while, as long as a paint asked for during that paint would take to
        // come even on a loaded machine: none comes (the watch ends early if one does).
        zaehler.anzahl = 0;
        QVERIFY(!QTest::qWaitFor([&] { return zaehler.anzahl > 0; }, 500));
        QCOMPARE(zaehler.anzahl, 0);

        // Pressed again while shown: the same window, in front and active.
        QVERIFY(nach_vorn(*m_fenster));
        QCOMPARE(statistik_oeffnen(), fenster);
        QVERIFY(QTest::qWaitForWindowActive(fenster));

        QPointer<QWidget> bleibt(fenster);
        QTest::mouseClick(in_statistik<QPushButton>("cmd_OK"), Qt::LeftButton);
        QVERIFY(!fenster->isVisible());
        // A window deleted on close would go with the deletions posted now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bleibt);

        m_fenster->move(m_fenster->pos() + QPoint(50, 60));
        QCOMPARE(statistik_oeffnen(), fenster);
        QVERIFY(fenster->isVisible());
        QCOMPARE(fenster->frameGeometry().topLeft(), ort);
    }

    // Where the game window stands so that the statistics window would leave the screen, the
    // statistics window is moved by the least needed to stand on the screen, its frame included;
    // elsewhere it stands where the layout puts it. The game window's place is counted from the
    // screen's available area: from its left or top edge, or from its right or bottom edge where
    // negative. Where the statistics window is moved, its place is given as -1: flush with the
    // right or the bottom edge.
    void auf_dem_bildschirm_data() {
        QTest::addColumn<QPoint>("spielfenster");
        QTest::addColumn<QPoint>("statistik");
        const int b = flaeche.width();
        const int h = flaeche.height();
        QTest::newRow("passt") << QPoint(40, 30) << QPoint(40, 30) + versatz;
        QTest::newRow("rechts hinaus") << QPoint(-b, 30) << QPoint(-1, 30 + versatz.y());
        QTest::newRow("unten hinaus") << QPoint(40, -h) << QPoint(40 + versatz.x(), -1);
        QTest::newRow("rechts und unten hinaus") << QPoint(-100, -100) << QPoint(-1, -1);
    }

    void auf_dem_bildschirm() {
        QFETCH(QPoint, spielfenster);
        QFETCH(QPoint, statistik);
        const QRect platz = m_fenster->screen()->availableGeometry();
        auto von_den_raendern = [&](QPoint p) {
            return QPoint(p.x() < 0 ? platz.left() + platz.width() + p.x() : platz.left() + p.x(),
                          p.y() < 0 ? platz.top() + platz.height() + p.y() : platz.top() + p.y());
        };
        m_fenster->move(von_den_raendern(spielfenster));
        QWidget* fenster = statistikfenster();
        QVERIFY(!fenster);
        fenster = statistik_oeffnen();
        QVERIFY(fenster);
        const QRect aussen = fenster->frameGeometry();
        QVERIFY(platz.contains(aussen));
        QCOMPARE(statistik.x() == -1 ? aussen.right() : aussen.left(),
                 statistik.x() == -1 ? platz.right() : von_den_raendern(statistik).x());
        QCOMPARE(statistik.y() == -1 ? aussen.bottom() : aussen.top(),
                 statistik.y() == -1 ? platz.bottom() : von_den_raendern(statistik).y());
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
            QVERIFY(datei_schreiben(QStringLiteral("Morvantis_.dat"), zaehlerdatei));
            QVERIFY(spielfenster_anlegen());
        }
        for (const QString& p : partien) {
            if (p == QLatin1String("g")) {
                QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
            } else if (p == QLatin1String("v")) {
                QVERIFY(partie("1", "1", "Sie haben verloren!"));
            } else {
                QVERIFY(partie("6", "1", "Es ist unendschieden!"));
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
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QVERIFY(partie("1", "1", "Sie haben verloren!"));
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
        auto* bild = in_statistik<QWidget>("Bild");
        QCOMPARE(vorgelesen(bild, QAccessible::Description),
                 QStringLiteral(
                     "1 gewonnen, 50 Prozent; 1 verloren, 50 Prozent; 0 ausgeglichen, 0 Prozent"));
        QCOMPARE(QAccessible::queryAccessibleInterface(bild)->role(), QAccessible::Chart);
        QCOMPARE(QAccessible::queryAccessibleInterface(fenster)->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_fenster.get())->role(),
                 QAccessible::Window);
        // Each caption is read once, in the name of its count: the window's children for a
        // screen reader hold the counts, the chart and the buttons, and no caption on its own.
        QAccessibleInterface* fenster_schnittstelle =
            QAccessible::queryAccessibleInterface(fenster);
        QStringList kinder;
        for (int i = 0; i < fenster_schnittstelle->childCount(); ++i) {
            QAccessibleInterface* kind = fenster_schnittstelle->child(i);
            QVERIFY(kind);
            QCOMPARE(fenster_schnittstelle->indexOfChild(kind), i);
            if (!kind->state().invisible) {
                kinder << kind->text(QAccessible::Name);
            }
        }
        QCOMPARE(kinder,
                 (QStringList{"Ergebnisdiagramm", "gewonnene Partien: 1", "verlorene Partien: 1",
                              "ausgeglichene Partien: 0", "Löschen", "OK"}));
        QVERIFY(!vorgelesen(in_statistik<QPushButton>("cmd_Loeschen"), QAccessible::Description)
                     .isEmpty());
    }

    void fokusring_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette>("desktop");
        const std::pair<const char*, QPalette> looks[] = {
            {"hell", QApplication::palette()},
            {"dunkel", dunkle_palette()},
            {"hoher Kontrast", hoher_kontrast_dunkel()}};
        for (const auto& [look, farben] : looks) {
            for (const char* name : {"Bild", "cmd_Loeschen", "cmd_OK"}) {
                QTest::addRow("%s, %s", look, name) << QString::fromLatin1(name) << farben;
            }
        }
    }

    // The focused control shows a ring at least 2 pixels wide that contrasts by 3 : 1 with what
    // was there before and with its neighbours, in the light and in the dark looks.
    void fokusring() {
        QFETCH(QString, name);
        QFETCH(QPalette, desktop);
        m_fenster.reset();
        const Desktopfarben gesetzt(desktop);
        QVERIFY(spielfenster_anlegen());
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        auto* w = fenster->findChild<QWidget*>(name);
        QVERIFY(w);
        // Unfocused: the focus on another control, whose ring lies elsewhere.
        fenster->findChild<QWidget*>(name == QLatin1String("Bild") ? "cmd_Loeschen" : "Bild")
            ->setFocus();
        const QImage ohne_fokus = fenster->grab().toImage();
        w->setFocus();
        QVERIFY(w->hasFocus());
        QVERIFY(fokusring_deutlich(w, ohne_fokus));
    }

    void fokus_auf_dem_bild_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("OK, dann Statistik") << "OK";
        QTest::newRow("Schließfeld, dann Statistik") << "Schließfeld";
        QTest::newRow("Löschen und OK, dann Statistik") << "Löschen";
        QTest::newRow("gezeigt, Fokus auf Löschen, dann Statistik") << "gezeigt";
        QTest::newRow("minimiert, dann Statistik") << "minimiert";
    }

    // However the window was left, Statistik shows it with the focus on the picture area, as
    // when it was made: one Space or Enter at once never clears the counts.
    void fokus_auf_dem_bild() {
        QFETCH(QString, weg);
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QPointer<QWidget> fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        auto* loeschen = in_statistik<QPushButton>("cmd_Loeschen");
        auto* ok = in_statistik<QPushButton>("cmd_OK");
        if (weg == QLatin1String("OK")) {
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key_Space);
        } else if (weg == QLatin1String("Schließfeld")) {
            fenster->close();
            QTRY_VERIFY(!fenster);
        } else if (weg == QLatin1String("Löschen")) {
            loeschen->setFocus();
            QTest::keyClick(loeschen, Qt::Key_Space);
            QCOMPARE(anzahl(0), QStringLiteral(" 0"));
            QTest::keyClick(loeschen, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), ok);
            QTest::keyClick(ok, Qt::Key_Space);
            QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        } else if (weg == QLatin1String("gezeigt")) {
            loeschen->setFocus();
        } else {
            loeschen->setFocus();
            fenster->setWindowState(Qt::WindowMinimized);
        }
        QVERIFY(nach_vorn(*m_fenster));
        fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        QCOMPARE(QApplication::focusWidget(), in_statistik<QWidget>("Bild"));
        // A key pressed at once clears nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(anzahl(0), QStringLiteral(" 1"));
    }

    // A game evaluated while the window is shown brings its counts and chart up to date.
    void keine_veralteten_anzahlen() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        QVERIFY(diagramm_leer());
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QTRY_COMPARE(anzahl(0), QStringLiteral(" 1"));
        QTRY_VERIFY(!diagramm_leer());
        QVERIFY(partie("1", "1", "Sie haben verloren!"));
        QTRY_COMPARE(anzahl(1), QStringLiteral(" 1"));
    }

    // Löschen clears the counters, the file and the chart at once, without a question (pressed
    // by keys: tasten).
    void loeschen() {
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QVERIFY(partie("1", "1", "Sie haben verloren!"));
        QVERIFY(partie("6", "1", "Es ist unendschieden!"));
        QVERIFY(datei_schreiben(QStringLiteral("Morvantis_.dat"), "5\r\n2\r\n1\r\n"));
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        QCOMPARE(anzahl(2), QStringLiteral(" 1"));
        QVERIFY(!diagramm_leer());

        QTest::mouseClick(in_statistik<QPushButton>("cmd_Loeschen"), Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(anzahl(i), QStringLiteral(" 0"));
        }
        QCOMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), drei_nullen);
        QTRY_VERIFY(diagramm_leer());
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
        QTest::newRow("Enter auf Löschen")
            << "cmd_Loeschen" << int(Qt::Key_Return) << false << true;
        QTest::newRow("Enter im Ziffernblock auf Löschen")
            << "cmd_Loeschen" << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Leertaste auf Löschen")
            << "cmd_Loeschen" << int(Qt::Key_Space) << false << true;
        QTest::newRow("Enter im Ziffernblock auf OK")
            << "cmd_OK" << int(Qt::Key_Enter) << true << false;
        QTest::newRow("Leertaste auf OK") << "cmd_OK" << int(Qt::Key_Space) << true << false;
        QTest::newRow("Enter im Bild") << "Bild" << int(Qt::Key_Return) << false << false;
        QTest::newRow("Escape im Bild") << "Bild" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape auf OK") << "cmd_OK" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape auf Löschen")
            << "cmd_Loeschen" << int(Qt::Key_Escape) << false << false;
    }

    // Enter and Space press only the button that has the focus; Escape does nothing. Only
    // Löschen clears the counters, and no key closes the window.
    void tasten() {
        QFETCH(QString, fokus);
        QFETCH(int, taste);
        QFETCH(bool, versteckt);
        QFETCH(bool, geloescht);
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        fenster->findChild<QWidget*>(fokus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
        // A window deleted on close would go with the deletions posted now.
        QPointer<QWidget> bleibt(fenster);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bleibt);
        QCOMPARE(fenster->isHidden(), versteckt);
        QCOMPARE(m_modell->spiel().partienstand().gewonnene_partien == 0, geloescht);
        QCOMPARE(anzahl(0), geloescht ? QStringLiteral(" 0") : QStringLiteral(" 1"));
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")),
                     geloescht ? drei_nullen : QByteArrayLiteral("1\r\n0\r\n0\r\n"));
        QCOMPARE(statistikfenster(), fenster);
    }

    // Another copy's games and clearing, and an edit by hand, show in an open window at once,
    // without any input to it.
    void aenderungen_anderer_kopien() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        Zaehlerdatei andere_kopie;
        QVERIFY(andere_kopie.partien_hinzufuegen({2, 0, 0}));
        QTRY_COMPARE(anzahl(0), QStringLiteral(" 2"));
        QTRY_VERIFY(!diagramm_leer());

        QVERIFY(partie("1", "1", "Sie haben verloren!"));
        QTRY_COMPARE(anzahl(1), QStringLiteral(" 1"));
        QCOMPARE(anzahl(0), QStringLiteral(" 2"));
        // Saved right after the result is drawn, before the other copy goes on.
        QTRY_COMPARE(dateiinhalt(QStringLiteral("Morvantis_.dat")), QByteArray("2\r\n1\r\n0\r\n"));

        QVERIFY(andere_kopie.zaehler_schreiben({0, 0, 0}));
        QTRY_COMPARE(anzahl(0), QStringLiteral(" 0"));
        QCOMPARE(anzahl(1), QStringLiteral(" 0"));
        QTRY_VERIFY(diagramm_leer());

        QVERIFY(datei_schreiben(QStringLiteral("Morvantis_.dat"), "7\r\n0\r\n3\r\n"));
        QTRY_COMPARE(anzahl(0), QStringLiteral(" 7"));
        QCOMPARE(anzahl(2), QStringLiteral(" 3"));
    }

    // Whatever changed the file while no window showed it, a window shows the file's counts
    // from its first frame: made anew, or shown again after OK.
    void erstes_bild_zeigt_die_datei_data() {
        QTest::addColumn<bool>("neu_angelegt");
        QTest::newRow("nach dem Schließfeld") << true;
        QTest::newRow("nach OK") << false;
    }
    void erstes_bild_zeigt_die_datei() {
        QFETCH(bool, neu_angelegt);
        QPointer<QWidget> fenster = statistik_oeffnen();
        QVERIFY(fenster);
        if (neu_angelegt) {
            fenster->close();
            QTRY_VERIFY(!fenster);
        } else {
            QTest::mouseClick(in_statistik<QPushButton>("cmd_OK"), Qt::LeftButton);
            QVERIFY(fenster->isHidden());
        }
        QVERIFY(Zaehlerdatei().partien_hinzufuegen({1, 0, 0}));
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Statistik")),
                          Qt::LeftButton);
        QCOMPARE(anzahl(0), QStringLiteral(" 1"));

        QVERIFY(nach_vorn(*m_fenster));
        QTest::mouseClick(in_statistik<QPushButton>("cmd_OK"), Qt::LeftButton);
        QVERIFY(datei_schreiben(QStringLiteral("Morvantis_.dat"), "9\r\n8\r\n7\r\n"));
        QTest::mouseClick(m_fenster->findChild<QPushButton*>(QStringLiteral("cmd_Statistik")),
                          Qt::LeftButton);
        QCOMPARE(anzahl(0), QStringLiteral(" 9"));
        QCOMPARE(anzahl(2), QStringLiteral(" 7"));
    }

    void hinweis_data() {
        QTest::addColumn<QString>("im_weg"); // what has the counters file's name
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("Speichern geht") << ""
                                        << "";
        QTest::newRow("schreibgeschützte Datei")
            << "schreibgeschützt"
            << "Morvantis_.dat ist schreibgeschützt: Partien gezählt, noch nicht gespeichert.";
        QTest::newRow("unlesbare Datei")
            << "unlesbar"
            << "Morvantis_.dat ist nicht lesbar: Partien gezählt, noch nicht gespeichert.";
        QTest::newRow("Ordner")
            << "Ordner"
            << "Morvantis_.dat ist keine Datei: Partien gezählt, noch nicht gespeichert.";
    }

    // While games cannot be saved, a short note below the buttons says so and why; once a game
    // is saved again, the window looks as it always does.
    void hinweis() {
        QFETCH(QString, im_weg);
        QFETCH(QString, hinweis);
        const QString name = QStringLiteral("Morvantis_.dat");
        m_fenster.reset();
        if (im_weg == QLatin1String("Ordner")) {
            QFile::remove(name);
            QVERIFY(QDir().mkdir(name));
        } else if (im_weg == QLatin1String("unlesbar")) {
            QVERIFY(datei_schreiben(name, "5\r\nzwei\r\n1\r\n"));
        } else if (!im_weg.isEmpty()) {
            QVERIFY(datei_schreiben(name, "5\r\n2\r\n1\r\n"));
            QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner));
        }
        QVERIFY(spielfenster_anlegen());
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        auto* lbl = in_statistik<QLabel>("lbl_Hinweis");
        QVERIFY(lbl);
        QVERIFY(lbl->isHidden()); // nothing unsaved before the first game

        // The strip below the buttons, where the note stands, as the screen shows it.
        auto streifen_leer = [&] {
            const int oben = fensterbau::rechteck(anordnung_frm_Statistik, "lbl_Hinweis").top();
            const QRect streifen(0, oben, fenster->width(), fenster->height() - oben);
            const QImage bild = fenster->grab(streifen).toImage();
            const QColor flaeche = fenster->palette().color(QPalette::Window);
            for (int y = 0; y < bild.height(); ++y) {
                for (int x = 0; x < bild.width(); ++x) {
                    if (bild.pixelColor(x, y) != flaeche) {
                        return false;
                    }
                }
            }
            return true;
        };

        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QCOMPARE(lbl->isVisible(), !hinweis.isEmpty());
        QCOMPARE(streifen_leer(), hinweis.isEmpty());
        if (hinweis.isEmpty()) {
            return;
        }
        QCOMPARE(lbl->text(), hinweis);
        QVERIFY(hinweis_passt(lbl, hinweis));
        // A screen reader hears the note with the chart, which has the focus when the window
        // shows.
        auto* bild = in_statistik<QWidget>("Bild");
        auto beschreibung = [bild] {
            return QAccessible::queryAccessibleInterface(bild)->text(QAccessible::Description);
        };
        QVERIFY2(beschreibung().endsWith(QLatin1String(" Prozent. ") + hinweis),
                 qPrintable(beschreibung()));

        // The player mends the file; the next game saves both and the note goes.
        if (im_weg == QLatin1String("Ordner")) {
            QVERIFY(QDir().rmdir(name));
        } else {
            QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QVERIFY(datei_schreiben(name, "5\r\n2\r\n1\r\n"));
        }
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
        QVERIFY(lbl->isHidden());
        QVERIFY(streifen_leer());
        QVERIFY2(beschreibung().endsWith(QLatin1String(" Prozent")), qPrintable(beschreibung()));
        QCOMPARE(dateiinhalt(name), im_weg == QLatin1String("Ordner")
                                        ? QByteArrayLiteral("2\r\n0\r\n0\r\n")
                                        : QByteArrayLiteral("7\r\n2\r\n1\r\n"));
    }

    // Whether a note shows in full in the label, one line, and keeps 4 pixels from the buttons
    // and from the window's edges; says why not.
    [[nodiscard]] static bool hinweis_passt(QLabel* lbl, const QString& text) {
        // One line needs the font's ascent and descent; the leading below it is no part of it.
        const QSize noetig(lbl->fontMetrics().horizontalAdvance(text), lbl->fontMetrics().height());
        if (noetig.width() > lbl->width() || noetig.height() > lbl->height()) {
            qWarning("\"%s\" needs %dx%d, the label has %dx%d", qPrintable(text), noetig.width(),
                     noetig.height(), lbl->width(), lbl->height());
            return false;
        }
        const QRect ort = lbl->geometry();
        QWidget* fenster = lbl->window();
        if (!fenster->rect().adjusted(4, 4, -4, -4).contains(ort)) {
            qWarning("the note is closer than 4 px to the window's edge");
            return false;
        }
        for (auto* cmd : fenster->findChildren<QPushButton*>()) {
            if (cmd->geometry().adjusted(-4, -4, 4, 4).intersects(ort)) {
                qWarning("the note is closer than 4 px to %s", qPrintable(cmd->objectName()));
                return false;
            }
        }
        return true;
    }

    void hinweistexte_data() {
        using H = Zaehlerdatei::Hindernis;
        QTest::addColumn<int>("hindernis");
        QTest::addColumn<QString>("grund");
        QTest::newRow("belegt") << int(H::belegt) << "Morvantis_.dat ist belegt";
        QTest::newRow("unlesbar") << int(H::unlesbar) << "Morvantis_.dat ist nicht lesbar";
        QTest::newRow("schreibgeschützt")
            << int(H::schreibgeschuetzt) << "Morvantis_.dat ist schreibgeschützt";
        QTest::newRow("fremd") << int(H::fremd) << "Morvantis_.dat gehört nicht Ihnen";
        QTest::newRow("keine Datei") << int(H::keine_datei) << "Morvantis_.dat ist keine Datei";
        QTest::newRow("Ordner gesperrt")
            << int(H::ordner_gesperrt) << "Ordner von Morvantis_.dat gesperrt";
        QTest::newRow("Schreibfehler")
            << int(H::schreibfehler) << "Schreibfehler bei Morvantis_.dat";
        QTest::newRow("Sperrdatei")
            << int(H::sperrdatei_ungeeignet) << "Morvantis_.dat.lock unbrauchbar";
        QTest::newRow("unfertig") << int(H::unfertig) << "Morvantis_.dat unvollständig";
        QTest::newRow("Ordner fehlt") << int(H::ordner_fehlt) << "Ordner von Morvantis_.dat fehlt";
        QTest::newRow("Name zu lang") << int(H::name_zu_lang) << "Name Morvantis_.dat zu lang";
    }

    // Every reason has its note: it names the file, says that the games are counted but not yet
    // saved (true while they are tried again), and shows in full in the window's note. The lines
    // on standard error give the same reason in the same words.
    void hinweistexte() {
        QFETCH(int, hindernis);
        QFETCH(QString, grund);
        const QString datei = QStringLiteral("Morvantis_.dat");
        const auto h = Zaehlerdatei::Hindernis(hindernis);
        const QString text = meldungen::hinweis(datei, h);
        QCOMPARE(text, grund + QStringLiteral(": Partien gezählt, noch nicht gespeichert."));
        QCOMPARE(meldungen::speichern_gescheitert(datei, h), QStringLiteral("Morvantis: ") + text);
        QCOMPARE(meldungen::beim_beenden_ungespeichert(1, datei, h),
                 QStringLiteral("Morvantis: 1 Partie nicht gespeichert, %1.").arg(grund));
        QCOMPARE(meldungen::beim_beenden_ungespeichert(3, datei, h),
                 QStringLiteral("Morvantis: 3 Partien nicht gespeichert, %1.").arg(grund));
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        auto* lbl = in_statistik<QLabel>("lbl_Hinweis");
        QVERIFY(lbl);
        QVERIFY(hinweis_passt(lbl, text));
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
        QVERIFY(partie("3", "4", "Sie haben gewonnen!"));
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

    void anzahlen_in_jeder_locale_data() {
        QTest::addColumn<QString>("locale");
        for (const char* name : {"de_DE", "ar_EG", "fa_IR", "sv_SE"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // The sign-position format and what a screen reader hears use ASCII digits in every locale,
    // never the locale's own digits or group separators.
    void anzahlen_in_jeder_locale() {
        m_fenster.reset();
        QVERIFY(datei_schreiben(QStringLiteral("Morvantis_.dat"), "12\r\n1500\r\n7\r\n"));
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const bool angelegt = spielfenster_anlegen();
        QWidget* fenster = statistik_oeffnen();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(angelegt);
        QVERIFY(fenster);
        QCOMPARE(anzahl(0), QStringLiteral(" 12"));
        QCOMPARE(anzahl(1), QStringLiteral(" 1500"));
        QCOMPARE(anzahl(2), QStringLiteral(" 7"));
        QCOMPARE(in_statistik<QLabel>("lbl_Anzahl(1)")->accessibleName(),
                 QStringLiteral("verlorene Partien: 1500"));
        QCOMPARE(
            in_statistik<QWidget>("Bild")->accessibleDescription(),
            QStringLiteral(
                "12 gewonnen, 1 Prozent; 1500 verloren, 99 Prozent; 7 ausgeglichen, 0 Prozent"));
    }

    void lesbar_auf_dunklem_desktop_data() {
        dunkle_desktops({"Label1", "Label3", "lbl_Anzahl(0)", "lbl_Anzahl(1)", "lbl_Anzahl(2)",
                         "cmd_Loeschen", "cmd_OK"});
    }

    // Every text of the window, as painted on a dark or high-contrast desktop, reads at least
    // as well as in the light look (or well enough, 4.5 : 1, where the light look reads
    // better). The light look itself stays as the layout draws it (see anordnung).
    void lesbar_auf_dunklem_desktop() {
        QFETCH(QString, name);
        QFETCH(QPalette, desktop);
        // Nothing where the windows did not show or the game was not played.
        auto lesbarkeit_von = [&](const QPalette& farben) -> std::optional<double> {
            m_fenster.reset();
            const Desktopfarben gesetzt(farben);
            if (!spielfenster_anlegen() || !partie("3", "4", "Sie haben gewonnen!")) {
                return std::nullopt;
            }
            QWidget* fenster = statistik_oeffnen();
            auto* w = fenster ? fenster->findChild<QWidget*>(name) : nullptr;
            return w ? std::optional(lesbarkeit(w)) : std::nullopt;
        };
        const auto hell = lesbarkeit_von(QApplication::palette());
        QVERIFY(hell);
        const auto dunkel = lesbarkeit_von(desktop);
        QVERIFY(dunkel);
        QVERIFY(lesbar_wie_im_hellen(*dunkel, *hell));
    }

    // Window managers offer to minimise the window although it asks for no such box;
    // Statistik brings it back, in front and active.
    void aus_dem_minimieren_zurueck() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(fenster);
        fenster->setWindowState(Qt::WindowMinimized);
        QVERIFY(fenster->isMinimized());
        QVERIFY(nach_vorn(*m_fenster));
        QCOMPARE(statistik_oeffnen(), fenster);
        QVERIFY(!fenster->isMinimized());
        QVERIFY(fenster->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(fenster));
    }

    // F1 in the statistics window opens the rules too; the statistics window stays as it was.
    void spielregeln_mit_f1() {
        QWidget* fenster = statistik_oeffnen();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QWidget* regeln = fenster_namens("frm_Spielregeln");
        QVERIFY(regeln);
        QVERIFY(QTest::qWaitForWindowActive(regeln));
        QCOMPARE(regeln->windowTitle(), QStringLiteral("Spielregeln"));
        QVERIFY(fenster->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!regeln->isVisible());
        QVERIFY(fenster->isVisible());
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
