// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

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
