#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtTest>

// The window icons as the windows load them (Qt resources linked in from morvantis_icons), and
// the theme PNGs and the Windows .ico that the build makes from the same XPM sources.
class tst_symbole : public QObject {
    Q_OBJECT

private slots:
    void fenstersymbole_data() {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("hoechstens_farben");
        QTest::newRow("Spiel 16") << QStringLiteral(":/icons/morvantis-16.xpm") << 16 << 256;
        QTest::newRow("Spiel 32") << QStringLiteral(":/icons/morvantis-32.xpm") << 32 << 256;
        QTest::newRow("Statistik 32") << QStringLiteral(":/icons/statistik-32.xpm") << 32 << 16;
    }

    // Each picture loads from the program's resources, without an image plugin, at its size and
    // within its palette.
    void fenstersymbole() {
        QFETCH(QString, pfad);
        QFETCH(int, groesse);
        QFETCH(int, hoechstens_farben);

        const QIcon symbol(pfad);
        QVERIFY(!symbol.isNull());
        QCOMPARE(symbol.availableSizes(), QList<QSize>{QSize(groesse, groesse)});

        QImageReader leser(pfad);
        QCOMPARE(leser.format(), QByteArray("xpm"));
        const QImage bild = leser.read().convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> farben;
        for (int y = 0; y < bild.height(); ++y) {
            for (int x = 0; x < bild.width(); ++x) {
                farben.insert(bild.pixel(x, y));
            }
        }
        QVERIFY2(farben.size() <= hoechstens_farben, qPrintable(QString::number(farben.size())));
        // A picture of one flat colour would load just as well, but show nothing.
        QVERIFY(farben.size() >= 3);
    }

    void abgeleitete_bilder_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("quelle");
        const QString bau = QStringLiteral(MORVANTIS_DATA_BAUORDNER "/");
        const QString quellen = QStringLiteral(MORVANTIS_SYMBOLQUELLEN "/");
        for (int groesse : {16, 32, 48}) {
            const QString name = QStringLiteral("morvantis-%1").arg(groesse);
            QTest::addRow("PNG %d", groesse) << bau + name + ".png" << 0 << quellen + name + ".xpm";
        }
        QTest::newRow("ico 16") << bau + "morvantis.ico" << 0 << quellen + "morvantis-16.xpm";
        QTest::newRow("ico 32") << bau + "morvantis.ico" << 1 << quellen + "morvantis-32.xpm";
    }

    // Every made picture shows its source pixel for pixel, transparency included.
    void abgeleitete_bilder() {
        QFETCH(QString, datei);
        QFETCH(int, nummer);
        QFETCH(QString, quelle);

        QImageReader leser(datei);
        QVERIFY2(leser.canRead(), qPrintable(leser.errorString()));
        if (nummer > 0) {
            QVERIFY(leser.jumpToImage(nummer));
        }
        const QImage bild = leser.read();
        QVERIFY2(!bild.isNull(), qPrintable(leser.errorString()));
        const QImage vorlage(quelle);
        QVERIFY(!vorlage.isNull());
        QCOMPARE(bild.convertToFormat(QImage::Format_ARGB32),
                 vorlage.convertToFormat(QImage::Format_ARGB32));
    }

    // The Windows program file carries exactly the game window's two pictures.
    void ico_enthaelt_zwei_bilder() {
        QImageReader leser(QStringLiteral(MORVANTIS_DATA_BAUORDNER "/morvantis.ico"));
        QCOMPARE(leser.imageCount(), 2);
    }
};

QTEST_MAIN(tst_symbole)
#include "tst_symbole.moc"
