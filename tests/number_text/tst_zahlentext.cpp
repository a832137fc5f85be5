// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zahlentext.h"

#include <QTest>

#include <optional>
#include <utility>
#include <vector>

// Tests Zahlentext's reading of typed numbers in a given locale, its rounding to a 16-bit integer
// and its plain writing of integers. The first pair of slots runs each text through als_zahl,
// als_ganzzahl and gerundet, and checks that they agree on which texts are numbers and that only
// the 16-bit range can set them apart. The second pair makes each listed locale the default in
// turn, writes fixed numbers with schlicht and reads them back with als_ganzzahl.
class tst_Zahlentext : public QObject {
    Q_OBJECT

private slots:
    void zahlentest_und_umwandlung_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ist_zahl");
        QTest::addColumn<int>("ganzzahl"); // -99999: the number does not fit in 16 bits

        const QString de = QStringLiteral("de_DE");
        const QString en = QStringLiteral("en_US");
        auto zeile = [](const char* name, const QString& locale, const char* text, bool ist_zahl,
                        int ganzzahl) {
            QTest::newRow(name) << locale << QString::fromUtf8(text) << ist_zahl << ganzzahl;
        };
        zeile("Ziffer", de, "7", true, 7);
        zeile("Blanks drumherum", de, "  3 ", true, 3);
        zeile("Vorzeichen plus", de, "+3", true, 3);
        zeile("Vorzeichen minus", de, "-2", true, -2);
        zeile("zweieinhalb deutsch", de, "2,5", true, 2);
        // 3,5 lies halfway between 3 and 4, and the even 4 is expected; with 2,5 giving 2 above,
        // rounding half up would fail one of the two rows.
        zeile("dreieinhalb deutsch", de, "3,5", true, 4);
        zeile("minus zweieinhalb", de, "-2,5", true, -2);
        // Just past the half, the number rounds up whatever its parity: 2,5000001 gives 3.
        zeile("knapp ueber halb", de, "2,5000001", true, 3);
        zeile("Exponent", de, "1e1", true, 10);
        // 2,5E-1 is 0.25, which rounds to 0.
        zeile("Exponent mit Bruch", de, "2,5E-1", true, 0);
        zeile("Punkt ist im Deutschen kein Dezimalzeichen", de, "2.5", false, 0);
        zeile("Tausenderpunkt", de, "1.000", false, 0);
        zeile("englisch zweieinhalb", en, "2.5", true, 2);
        zeile("englisches Komma", en, "1,000", false, 0);
        zeile("leer", de, "", false, 0);
        zeile("nur Blank", de, " ", false, 0);
        zeile("einzelnes Minus", de, "-", false, 0);
        zeile("einzelnes Komma", de, ",", false, 0);
        zeile("Buchstabe", de, "a", false, 0);
        zeile("Zahl mit Text", de, "3x", false, 0);
        zeile("hexadezimal", de, "0x10", false, 0);
        zeile("Waehrung", de, "3 €", false, 0);
        // inf, nan and an exponent too large for a double fail the number test itself, not only
        // the range check.
        zeile("unendlich", de, "inf", false, 0);
        zeile("minus unendlich", de, "-inf", false, 0);
        zeile("keine Zahl", de, "nan", false, 0);
        zeile("Ueberlauf des Exponenten", de, "1e400", false, 0);
        zeile("groesste 16-Bit-Zahl", de, "32767", true, 32767);
        zeile("kleinste 16-Bit-Zahl", de, "-32768", true, -32768);
        zeile("knapp unter der Grenze", de, "32767,4", true, 32767);
        // 32767,5 passes the number test, but half to even rounds it to 32768, one past the 16-bit
        // maximum, so only the conversion to an integer fails.
        zeile("rundet ueber die Grenze", de, "32767,5", true, -99999);
        zeile("zu gross", de, "32768", true, -99999);
        zeile("zu klein", de, "-32769", true, -99999);
        zeile("riesig", de, "1e300", true, -99999);
    }

    // Every text that passes the test converts to the number the test read, rounded half to
    // even; only the 16-bit range can still fail.
    void zahlentest_und_umwandlung() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ist_zahl);
        QFETCH(int, ganzzahl);

        const QLocale loc(locale);
        const auto zahl = Zahlentext::als_zahl(text, loc);
        QCOMPARE(zahl.has_value(), ist_zahl);
        const auto ganz = Zahlentext::als_ganzzahl(text, loc);
        // Sentinel rows still expect als_zahl to succeed, as checked just above, but expect no
        // integer.
        if (!ist_zahl || ganzzahl == -99999) {
            QVERIFY(!ganz.has_value());
        } else {
            QVERIFY(ganz.has_value());
            QCOMPARE(int(*ganz), ganzzahl);
            // gerundet on the parsed double must give the same optional as als_ganzzahl on the
            // text.
            QCOMPARE(Zahlentext::gerundet(*zahl), ganz);
        }
    }

    void schlichtes_format_data() {
        QTest::addColumn<QString>("locale");
        for (const char* name : {"de_DE", "ar_EG", "fa_IR", "sv_SE", "en_US", "C"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    // ASCII digits and "-" in every locale, never the locale's own digits, minus sign or group
    // separator; and what the window writes, it reads back as the same number in that locale.
    void schlichtes_format() {
        QFETCH(QString, locale);
        // The default locale is process-wide, so it is saved here and set back at the end of the
        // slot.
        const QLocale vorher;
        QLocale::setDefault(QLocale(locale));
        // Constructed after setDefault, loc is the locale under test.
        const QLocale loc;
        const std::vector<std::pair<int, const char*>> zahlen = {
            {7, "7"}, {-3, "-3"}, {0, "0"}, {12000, "12000"}, {-32768, "-32768"}, {32767, "32767"}};
        for (const auto& [zahl, text] : zahlen) {
            QCOMPARE(Zahlentext::schlicht(zahl), QString::fromLatin1(text));
            QCOMPARE(Zahlentext::als_ganzzahl(Zahlentext::schlicht(zahl), loc),
                     std::optional<std::int16_t>(static_cast<std::int16_t>(zahl)));
        }
        QLocale::setDefault(vorher);
    }
};

QTEST_GUILESS_MAIN(tst_Zahlentext)
#include "tst_zahlentext.moc"
