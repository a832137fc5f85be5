// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spielmodell.h"
#include "frm_Statistik.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>

using namespace testhilfen;

// Checks the result chart by its pixels: the picture area is rendered into an image at device
// pixel ratio 1 and 2, and the colours are read where the chart's coordinates put the bars, the
// ruler and the texts. The counters come from a counters file written before the game starts.
class tst_Ergebnisdiagramm : public QObject {
    Q_OBJECT

    const QColor hellcyan{128, 255, 255};
    const QColor rot{255, 0, 0};
    const QColor blau{0, 0, 255};
    const QColor schwarz{0, 0, 0};

    QImage m_bild;
    QRectF m_innen; // the area inside the frame, in device-independent pixels
    qreal m_dpr = 1;

    // A point of the chart (x from -0.5 to 3.5, y from 1.1 at the top to -0.1 at the bottom) as
    // a device pixel of the image.
    QPoint pixel(double x, double y) const {
        const double px = m_innen.left() + (x + 0.5) / 4.0 * m_innen.width();
        const double py = m_innen.top() + (1.1 - y) / 1.2 * m_innen.height();
        return {static_cast<int>(std::floor(px * m_dpr)), static_cast<int>(std::floor(py * m_dpr))};
    }

    QColor farbe(double x, double y) const { return m_bild.pixelColor(pixel(x, y)); }

    // Whether a black pixel lies in the column of (x, y) within one device pixel above or below
    // the exact position, which a line drawn there must cover whatever way it is rounded.
    bool strich(double x, double y) const {
        const QPoint p = pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy) {
            if (m_bild.pixelColor(p.x(), p.y() + dy) == schwarz) {
                return true;
            }
        }
        return false;
    }

    // Whether any dark pixel (text is drawn smoothed) lies in the given device rectangle.
    bool dunkel_in(const QRect& bereich) const {
        for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
            for (int x = bereich.left(); x <= bereich.right(); ++x) {
                if (qGray(m_bild.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    }

    // Renders the chart of the given counters file; whether it could.
    [[nodiscard]] bool zeichnen(const QByteArray& zaehlerdatei, qreal dpr) {
        const auto ordner = Arbeitsverzeichnis::anlegen();
        if (!ordner || !datei_schreiben(QStringLiteral("Morvantis_.dat"), zaehlerdatei)) {
            return false;
        }
        Spielmodell modell(feste_ziehung({6, 1}));
        modell.spiel_starten();
        QWidget spielfenster;
        frm_Statistik statistik(modell, spielfenster);
        auto* bild = statistik.findChild<QWidget*>(QStringLiteral("Bild"));
        if (!bild || bild->contentsRect() != bild->rect().adjusted(2, 2, -2, -2)) {
            qWarning("no picture area inside a frame of 2 pixels");
            return false;
        }
        m_innen = bild->contentsRect();
        m_dpr = dpr;
        m_bild = QImage(bild->size() * dpr, QImage::Format_RGB32);
        m_bild.setDevicePixelRatio(dpr);
        m_bild.fill(Qt::white);
        bild->render(&m_bild);
        m_beschreibung = bild->accessibleDescription();
        return true;
    }

    QString m_beschreibung; // what a screen reader is told of the chart

private slots:
    void beschreibung_data() {
        QTest::addColumn<QByteArray>("zaehlerdatei");
        QTest::addColumn<QString>("beschreibung");
        QTest::newRow("keine Partie")
            << QByteArray("0\r\n0\r\n0\r\n") << "Noch keine Partien gezählt.";
        QTest::newRow("5, 3, 0")
            << QByteArray("5\r\n3\r\n0\r\n")
            << "5 gewonnen, 63 Prozent; 3 verloren, 37 Prozent; 0 ausgeglichen, 0 Prozent";
        QTest::newRow("je eine")
            << QByteArray("1\r\n1\r\n1\r\n")
            << "1 gewonnen, 34 Prozent; 1 verloren, 33 Prozent; 1 ausgeglichen, 33 Prozent";
        QTest::newRow("2, 1, 0")
            << QByteArray("2\r\n1\r\n0\r\n")
            << "2 gewonnen, 67 Prozent; 1 verloren, 33 Prozent; 0 ausgeglichen, 0 Prozent";
        QTest::newRow("nur ausgeglichen")
            << QByteArray("0\r\n0\r\n4\r\n")
            << "0 gewonnen, 0 Prozent; 0 verloren, 0 Prozent; 4 ausgeglichen, 100 Prozent";
    }

    // A screen reader hears the counts the chart stands for, each with its share.
    void beschreibung() {
        QFETCH(QByteArray, zaehlerdatei);
        QFETCH(QString, beschreibung);
        QVERIFY(zeichnen(zaehlerdatei, 1.0));
        QCOMPARE(m_beschreibung, beschreibung);
    }

    void diagramm_data() {
        QTest::addColumn<QByteArray>("zaehlerdatei");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<double>("gewonnen"); // bar heights
        QTest::addColumn<double>("verloren");
        QTest::addColumn<double>("ausgleich");
        for (const qreal dpr : {1.0, 2.0}) {
            auto zeile = [dpr](const char* name, const char* datei, double g, double v, double a) {
                QTest::addRow("%s, dpr %g", name, dpr) << QByteArray(datei) << dpr << g << v << a;
            };
            zeile("keine Partie", "0\r\n0\r\n0\r\n", 0, 0, 0);
            zeile("eine gewonnen", "1\r\n0\r\n0\r\n", 1, 0, 0);
            zeile("1 gewonnen 1 verloren 2 ausgeglichen", "1\r\n1\r\n2\r\n", 0.25, 0.25, 0.5);
            zeile("3 gewonnen 1 ausgeglichen", "3\r\n0\r\n1\r\n", 0.75, 0, 0.25);
            zeile("1 gewonnen 2 verloren", "1\r\n2\r\n0\r\n", 1.0 / 3, 2.0 / 3, 0);
            // No game won: the won bar is a flat line too (flacher_balken).
            zeile("eine verloren", "0\r\n1\r\n0\r\n", 0, 1, 0);
            zeile("eine ausgeglichen", "0\r\n0\r\n1\r\n", 0, 0, 1);
            zeile("3 verloren 1 ausgeglichen", "0\r\n3\r\n1\r\n", 0, 0.75, 0.25);
            zeile("1 gewonnen unter einer Million", "1\r\n1000000\r\n1\r\n", 0, 1000000.0 / 1000002,
                  0);
        }
    }

    void diagramm() {
        QFETCH(QByteArray, zaehlerdatei);
        QFETCH(qreal, dpr);
        QFETCH(double, gewonnen);
        QFETCH(double, verloren);
        QFETCH(double, ausgleich);
        QVERIFY(zeichnen(zaehlerdatei, dpr));

        // The sunken frame: dark above, light below.
        QVERIFY(qGray(m_bild.pixel(m_bild.width() / 2, 0)) <
                qGray(m_bild.pixel(m_bild.width() / 2, m_bild.height() - 1)));

        if (gewonnen + verloren + ausgleich == 0) {
            const QRect innen(m_innen.topLeft().toPoint() * dpr, m_innen.size().toSize() * dpr);
            for (int y = innen.top(); y <= innen.bottom(); ++y) {
                for (int x = innen.left(); x <= innen.right(); ++x) {
                    QCOMPARE(m_bild.pixelColor(x, y), hellcyan);
                }
            }
            return;
        }

        // Each bar at a column away from the ruler: inside it its colour (a bar of a quarter or
        // more is probed below the quarter line and the third marks), above it the background,
        // its top edge and its base a black line.
        const struct {
            double x;
            double hoehe;
            QColor fuellung;
        } balken[] = {{0.25, gewonnen, rot}, {1.75, verloren, blau}, {2.5, ausgleich, schwarz}};
        for (const auto& b : balken) {
            if (b.hoehe > 0) {
                const double innen_y = b.hoehe >= 0.25 ? 0.125 : b.hoehe / 2;
                QCOMPARE(farbe(b.x, innen_y), b.fuellung);
            }
            const double ueber = b.hoehe < 0.85 ? 0.9 : 1.05;
            QCOMPARE(farbe(b.x, ueber), hellcyan);
            QVERIFY2(strich(b.x, b.hoehe), "top edge");
            QVERIFY2(strich(b.x, 0), "base line");
            // The top edge where the share puts it: two device pixels above it the background,
            // two below it the bar's colour (a share a few pixels off, such as 0.3 for 1/3,
            // shows here).
            if (b.hoehe > 0.05) {
                const QPoint kante = pixel(b.x, b.hoehe);
                const int zwei = 2;
                QCOMPARE(m_bild.pixelColor(kante.x(), kante.y() - zwei), hellcyan);
                QCOMPARE(m_bild.pixelColor(kante.x(), kante.y() + zwei), b.fuellung);
            }
        }
        // Left and right of the bars only the background, apart from the two texts.
        QCOMPARE(farbe(3.25, 0.5), hellcyan);
        QCOMPARE(farbe(-0.25, 1.0), hellcyan);
        QCOMPARE(farbe(-0.25, 0.05), hellcyan);

        // The quarter lines run across the won and the lost bar, not across the drawn one.
        for (const double y : {0.25, 0.75}) {
            QVERIFY(strich(0.3, y));
            QVERIFY(strich(1.7, y));
        }
        if (ausgleich < 0.7) {
            QVERIFY(!strich(2.5, 0.75));
        }
        if (ausgleich == 0) {
            QVERIFY(!strich(2.5, 0.25));
        }
        // The ruler about x = 1: the half and whole marks, an eighth and a sixteenth, and the
        // third marks on the outer halves of the won and lost bars.
        QVERIFY(strich(0.65, 1.0));
        QVERIFY(strich(1.35, 0.5));
        QVERIFY(strich(0.85, 0.625));
        QVERIFY(!strich(0.7, 0.625));
        QVERIFY(strich(1.05, 0.9375));
        QVERIFY(!strich(1.15, 0.9375));
        for (const double y : {1.0 / 3, 2.0 / 3}) {
            QVERIFY(strich(0.1, y));
            QVERIFY(strich(1.9, y));
        }

        // "1/4" and "3/4" hang from their points at the left edge: ink in the ten pixels below
        // the point, none in the three above it (within the strip left of the bars).
        for (const double y : {0.3, 0.8}) {
            const QPoint ecke = pixel(-0.5, y);
            const int zehn = static_cast<int>(10 * dpr);
            const int drei = static_cast<int>(3 * dpr);
            QVERIFY(dunkel_in(QRect(ecke.x(), ecke.y(), zehn, zehn)));
            QVERIFY(!dunkel_in(QRect(ecke.x(), ecke.y() - drei, zehn, drei)));
        }

        // Lines are one device-independent pixel thick: the flat drawn bar and the upper
        // quarter line over it cover as many device rows as the ratio.
        for (const double y : {0.0, 0.75}) {
            const QPoint p = pixel(y == 0 ? 2.5 : 0.3, y);
            int dicke = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                dicke += m_bild.pixelColor(p.x(), p.y() + dy) == schwarz ? 1 : 0;
            }
            if (y != 0 || ausgleich == 0) {
                QCOMPARE(dicke, static_cast<int>(dpr));
            }
        }
    }

    void flacher_balken_data() {
        QTest::addColumn<QByteArray>("zaehlerdatei");
        QTest::addColumn<qreal>("dpr");
        for (const qreal dpr : {1.0, 2.0}) {
            for (const char* datei : {"0\r\n1\r\n0\r\n", "0\r\n0\r\n1\r\n", "0\r\n3\r\n1\r\n",
                                      "1\r\n1000000\r\n1\r\n"}) {
                QTest::addRow("%s, dpr %g",
                              QByteArray(datei).replace("\r\n", " ").trimmed().constData(), dpr)
                    << QByteArray(datei) << dpr;
            }
        }
    }

    // A bar of no height starts and ends where a bar with a height has its outline: at the left
    // end of the won bar, the flat line covers the same device pixels as the base of a full won
    // bar, its corner with the left side included.
    void flacher_balken() {
        QFETCH(QByteArray, zaehlerdatei);
        QFETCH(qreal, dpr);
        QVERIFY(zeichnen("1\r\n0\r\n0\r\n", dpr));
        const QImage voller_balken = m_bild;
        QVERIFY(zeichnen(zaehlerdatei, dpr));
        const QPoint basis = pixel(0.5, 0);
        const int von = pixel(-0.1, 0).x();
        const int bis = pixel(0.1, 0).x();
        int zeilen = 0;
        for (int y = basis.y() - 3; y <= basis.y() + 3; ++y) {
            // The rows of the full bar's base line.
            if (voller_balken.pixelColor(basis.x(), y) != schwarz) {
                continue;
            }
            ++zeilen;
            for (int x = von; x <= bis; ++x) {
                QVERIFY2((m_bild.pixelColor(x, y) == schwarz) ==
                             (voller_balken.pixelColor(x, y) == schwarz),
                         qPrintable(QStringLiteral("device pixel (%1, %2)").arg(x).arg(y)));
            }
        }
        QCOMPARE(zeilen, static_cast<int>(dpr));
    }
};

QTEST_MAIN(tst_Ergebnisdiagramm)
#include "tst_ergebnisdiagramm.moc"
