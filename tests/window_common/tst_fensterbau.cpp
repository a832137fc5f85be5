// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// The fonts the windows ask for: a family that is missing but has substitutes is asked for by its
// first installed substitute; every other family as written. Family names are compared as the
// toolkit does, without regard to case (it keeps substitutes in lower case).
class tst_Fensterbau : public QObject {
    Q_OBJECT

    // Liberation Sans comes with the program's dependencies (fonts-liberation2).
    static QString installiert() { return QStringLiteral("Liberation Sans"); }

private slots:
    void initTestCase() {
        QVERIFY2(QFontDatabase::hasFamily(installiert()), "Liberation Sans is not installed");
        QFont::insertSubstitutions(QStringLiteral("Morvantis Fehlt"),
                                   {QStringLiteral("Morvantis Fehlt Auch"), installiert()});
        QFont::insertSubstitution(QStringLiteral("Morvantis Ganz Allein"),
                                  QStringLiteral("Morvantis Fehlt Auch"));
        QFont::insertSubstitution(installiert(), QStringLiteral("Morvantis Fehlt Auch"));
    }

    void schrift_data() {
        QTest::addColumn<QString>("familie");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("fehlt, ein Ersatz installiert")
            << QStringLiteral("Morvantis Fehlt") << installiert();
        QTest::newRow("fehlt, kein Ersatz installiert")
            << QStringLiteral("Morvantis Ganz Allein") << QStringLiteral("Morvantis Ganz Allein");
        QTest::newRow("fehlt, ohne Ersatz")
            << QStringLiteral("Morvantis Ohne Ersatz") << QStringLiteral("Morvantis Ohne Ersatz");
        QTest::newRow("installiert, mit Ersatz") << installiert() << installiert();
        QTest::newRow("Arial, ohne Ersatz") << QStringLiteral("Arial") << QStringLiteral("Arial");
    }

    void schrift() {
        QFETCH(QString, familie);
        QFETCH(QString, erwartet);
        for (const bool kursiv : {false, true}) {
            const QFont font = fensterbau::schrift(qPrintable(familie), 13.5, kursiv);
            QCOMPARE(font.family().toCaseFolded(), erwartet.toCaseFolded());
            QCOMPARE(font.pointSizeF(), 13.5);
            QCOMPARE(font.italic(), kursiv);
        }
    }

    // The program's own substitution: "MS Sans Serif" takes Arial's widths, whether it is there,
    // Arial is there, or only Arial's metric twin.
    void ms_sans_serif() {
        fensterbau::schriftersatz_einrichten();
        const QString ms = QStringLiteral("MS Sans Serif");
        const QString arial = QStringLiteral("Arial");
        const QFont font = fensterbau::schrift("MS Sans Serif", 18, true);
        const QString erwartet = QFontDatabase::hasFamily(ms)      ? ms
                                 : QFontDatabase::hasFamily(arial) ? arial
                                                                   : installiert();
        QCOMPARE(font.family().toCaseFolded(), erwartet.toCaseFolded());
        if (!QFontDatabase::hasFamily(ms)) {
            QCOMPARE(QFontInfo(font).family(), QFontInfo(QFont(arial)).family());
        }
        // A second call keeps the one substitution list.
        fensterbau::schriftersatz_einrichten();
        QCOMPARE(QFont::substitutes(ms).join(u',').toCaseFolded(),
                 (arial + u',' + installiert()).toCaseFolded());
    }

    // A field's context menu speaks German, as the rest of the interface: the toolkit's texts
    // are loaded as the first context menu is asked for, not before.
    // A window placed on a screen's available area: where it fits as asked, else moved by the
    // least needed. The statistics window (382 x 148 pixels and a frame of 4 at the sides and 24
    // above) asked for beside game windows on small screens and at high scale factors, whose
    // areas are in device-independent pixels.
    void auf_den_bildschirm_data() {
        QTest::addColumn<QPoint>("wunsch");
        QTest::addColumn<QSize>("groesse");
        QTest::addColumn<QRect>("platz");
        QTest::addColumn<QPoint>("ort");
        const QSize statistik(382 + 8, 148 + 28);
        const QRect hd(0, 0, 1920, 1080);
        // 1366 x 768 at factor 2, 1024 x 600 at factor 1.5, with a panel of 32 pixels above.
        const QRect klein2(0, 0, 683, 384);
        const QRect mit_leiste(0, 32, 683, 368);
        // A second screen left of the first.
        const QRect links(-1280, 0, 1280, 1024);
        auto zeile = [&](const char* name, QPoint wunsch, QSize groesse, QRect platz, QPoint ort) {
            QTest::newRow(name) << wunsch << groesse << platz << ort;
        };
        zeile("passt", {173, 230}, statistik, hd, {173, 230});
        zeile("passt genau", {1920 - 390, 1080 - 176}, statistik, hd, {1920 - 390, 1080 - 176});
        zeile("unten hinaus bei Faktor 2", {183, 300}, statistik, klein2, {183, 384 - 176});
        zeile("rechts hinaus bei Faktor 2", {400, 100}, statistik, klein2, {683 - 390, 100});
        zeile("rechts und unten hinaus", {600, 350}, statistik, klein2, {293, 208});
        zeile("unter der Leiste", {100, 10}, statistik, mit_leiste, {100, 32});
        zeile("links hinaus auf dem zweiten Bildschirm", {-1300, 500}, statistik, links,
              {-1280, 500});
        zeile("größer als der Bildschirm", {50, 50}, QSize(800, 500), klein2, {0, 0});
    }

    void auf_den_bildschirm() {
        QFETCH(QPoint, wunsch);
        QFETCH(QSize, groesse);
        QFETCH(QRect, platz);
        QFETCH(QPoint, ort);
        QCOMPARE(fensterbau::auf_den_bildschirm(wunsch, groesse, platz), ort);
    }

    void toolkittexte() {
        const auto einfuegen = [] {
            return QCoreApplication::translate("QLineEdit", "&Paste");
        };
        fensterbau::toolkittexte_bei_bedarf();
        QWidget fenster;
        QTest::mouseClick(&fenster, Qt::LeftButton);
        QCOMPARE(einfuegen(), QStringLiteral("&Paste"));
        QContextMenuEvent menue(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&fenster, &menue);
        QCOMPARE(einfuegen(), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"),
                 QStringLiteral("Alles auswählen"));
        QVERIFY(fensterbau::toolkittexte_laden()); // once is enough; again changes nothing
    }
};

QTEST_MAIN(tst_Fensterbau)
#include "tst_fensterbau.moc"
