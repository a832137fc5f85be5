// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fenstersymbole.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

Q_DECLARE_METATYPE(std::function<QIcon()>)

// The window icons as the windows get them (compiled-in XPM arrays), and the theme PNGs, the
// Windows .ico and the macOS .icns that the build makes from the XPM and SVG sources.
class tst_symbole : public QObject {
    Q_OBJECT

    static QString bau(const QString& name) {
        return QStringLiteral(MORVANTIS_DATA_BAUORDNER "/") + name;
    }
    static QString quelle(const QString& name) {
        return QStringLiteral(MORVANTIS_SYMBOLQUELLEN "/") + name;
    }

private slots:
    void fenstersymbole_data() {
        QTest::addColumn<std::function<QIcon()>>("symbol");
        QTest::addColumn<QStringList>("quellen");
        QTest::addColumn<int>("hoechstens_farben");
        QTest::newRow("Spiel") << std::function<QIcon()>(fenstersymbole::spielfenster)
                               << QStringList{"morvantis-16.xpm", "morvantis-32.xpm"} << 256;
        QTest::newRow("Statistik") << std::function<QIcon()>(fenstersymbole::statistikfenster)
                                   << QStringList{"statistik-32.xpm"} << 16;
    }

    // Each window icon holds exactly its XPM pictures, pixel for pixel, within their palette.
    void fenstersymbole() {
        QFETCH(std::function<QIcon()>, symbol);
        QFETCH(QStringList, quellen);
        QFETCH(int, hoechstens_farben);

        const QIcon icon = symbol();
        QVERIFY(!icon.isNull());
        QList<QSize> groessen;
        for (const QString& name : quellen) {
            const QImage vorlage(quelle(name), "XPM");
            QVERIFY2(!vorlage.isNull(), qPrintable(name));
            groessen.append(vorlage.size());

            const QImage bild =
                icon.pixmap(vorlage.size()).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(bild, vorlage.convertToFormat(QImage::Format_ARGB32));
            QSet<QRgb> farben;
            for (int y = 0; y < bild.height(); ++y) {
                for (int x = 0; x < bild.width(); ++x) {
                    farben.insert(bild.pixel(x, y));
                }
            }
            QVERIFY2(farben.size() <= hoechstens_farben,
                     qPrintable(QString::number(farben.size())));
            // A picture of one flat colour would load just as well, but show nothing.
            QVERIFY(farben.size() >= 3);
        }
        QCOMPARE(icon.availableSizes(), groessen);
    }

    void abgeleitete_bilder_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("vorlage");
        for (int groesse : {16, 32, 48}) {
            const QString name = QStringLiteral("morvantis-%1").arg(groesse);
            QTest::addRow("PNG %d", groesse) << bau(name + ".png") << 0 << quelle(name + ".xpm");
        }
        QTest::newRow("ico 16") << bau("morvantis.ico") << 0 << quelle("morvantis-16.xpm");
        QTest::newRow("ico 32") << bau("morvantis.ico") << 1 << quelle("morvantis-32.xpm");
    }

    // Every picture made from an XPM shows its source pixel for pixel, transparency included.
    void abgeleitete_bilder() {
        QFETCH(QString, datei);
        QFETCH(int, nummer);
        QFETCH(QString, vorlage);

        QImageReader leser(datei);
        QVERIFY2(leser.canRead(), qPrintable(leser.errorString()));
        if (nummer > 0) {
            QVERIFY(leser.jumpToImage(nummer));
        }
        const QImage bild = leser.read();
        QVERIFY2(!bild.isNull(), qPrintable(leser.errorString()));
        const QImage quellbild(vorlage, "XPM");
        QVERIFY(!quellbild.isNull());
        QCOMPARE(bild.convertToFormat(QImage::Format_ARGB32),
                 quellbild.convertToFormat(QImage::Format_ARGB32));
    }

    // The Windows program file carries exactly the game window's two pictures.
    void ico_enthaelt_zwei_bilder() {
        QImageReader leser(bau("morvantis.ico"));
        QCOMPARE(leser.imageCount(), 2);
    }

    void grosse_bilder_data() {
        QTest::addColumn<int>("groesse");
        for (int groesse : {64, 128, 256}) {
            QTest::addRow("%d px", groesse) << groesse;
        }
    }

    // The large pictures, drawn from the SVG, show the design of the 48 px XPM: the grey board and
    // the three green and three red fields in the same places.
    void grosse_bilder() {
        QFETCH(int, groesse);
        const QImage bild = QImage(bau(QStringLiteral("morvantis-%1.png").arg(groesse)), "PNG")
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bild.size(), QSize(groesse, groesse));
        const QImage vorlage(quelle("morvantis-48.xpm"), "XPM");
        QCOMPARE(vorlage.size(), QSize(48, 48));

        // Points in the middle of the XPM's areas, on its 48 px grid: the board between the rows
        // of fields, and a plain spot of each field beside its digit.
        QList<QPoint> punkte{{24, 24}, {3, 3}, {44, 44}};
        for (int spalte : {4, 18, 32}) {
            for (int zeile : {5, 27}) {
                punkte.append({spalte + 2, zeile + 2});
                punkte.append({spalte + 9, zeile + 14});
            }
        }
        for (const QPoint& p : punkte) {
            const QRgb soll = vorlage.pixel(p);
            const QRgb ist =
                bild.pixel(int((p.x() + 0.5) * groesse / 48), int((p.y() + 0.5) * groesse / 48));
            const bool gleich = qAbs(qRed(soll) - qRed(ist)) <= 8 &&
                                qAbs(qGreen(soll) - qGreen(ist)) <= 8 &&
                                qAbs(qBlue(soll) - qBlue(ist)) <= 8 && qAlpha(ist) == 255;
            QVERIFY2(gleich, qPrintable(QStringLiteral("at (%1, %2): %3 instead of %4")
                                            .arg(p.x())
                                            .arg(p.y())
                                            .arg(ist, 8, 16)
                                            .arg(soll, 8, 16)));
        }
    }

    // The macOS bundle icon, read back by the toolkit's own icns reader: one picture of each
    // size, each the picture it was made from, pixel for pixel.
    void icns_enthaelt_alle_groessen() {
        QImageReader leser(bau("morvantis.icns"), "icns");
        QVERIFY2(leser.canRead(), qPrintable(leser.errorString()));
        const QHash<int, QString> quellen{{16, quelle("morvantis-16.xpm")},
                                          {32, quelle("morvantis-32.xpm")},
                                          {64, bau("morvantis-64.png")},
                                          {128, bau("morvantis-128.png")},
                                          {256, bau("morvantis-256.png")}};
        QCOMPARE(leser.imageCount(), quellen.size());
        QList<int> groessen;
        for (int i = 0; i < leser.imageCount(); ++i) {
            QVERIFY(leser.jumpToImage(i));
            const QImage bild = leser.read().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!bild.isNull(), qPrintable(leser.errorString()));
            QCOMPARE(bild.width(), bild.height());
            QVERIFY2(quellen.contains(bild.width()), qPrintable(QString::number(bild.width())));
            QVERIFY(bild ==
                    QImage(quellen.value(bild.width())).convertToFormat(QImage::Format_ARGB32));
            groessen.append(bild.width());
        }
        std::sort(groessen.begin(), groessen.end());
        QCOMPARE(groessen, QList<int>({16, 32, 64, 128, 256}));
    }
};

QTEST_MAIN(tst_symbole)
#include "tst_symbole.moc"
