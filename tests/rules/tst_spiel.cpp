// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"

#include "Spiel.h"

#include <QTest>

#include <limits>

using namespace testhilfen;

// Registers both types with Qt's meta-type system so QTest::addColumn and QFETCH can carry them in
// data rows.
Q_DECLARE_METATYPE(Spielausgang)
Q_DECLARE_METATYPE(Partienstand)

namespace {

// Builds a Zahlentripel from plain ints, narrowing each to std::int16_t, so data rows can be
// written as literals such as tripel(3, 4, 3).
Zahlentripel tripel(int a, int b, int c) {
    return Zahlentripel{
        {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c)}};
}

} // namespace

// Checks the game rules of Spiel without any window: the computer's draw, the scoring of a game,
// the player's third number, and the counters with their saturating total.
class tst_Spiel : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Each function gets its own fresh Arbeitsverzeichnis, and
    // QVERIFY fails the function at once if it cannot be made.
    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    // Releases the directory object after every test function, so no test sees files left by
    // another.
    void cleanup() { m_ordner.reset(); }

    // The start sets the target sum and leaves the counters as they are, without the disk.
    void start_setzt_zielsumme() {
        Spiel spiel(feste_ziehung({0}));
        spiel.spiel_starten();
        QCOMPARE(spiel.ziel_summe(), 10);
        QCOMPARE(spiel.partienstand().gewonnene_partien, 0);
        QCOMPARE(spiel.partienstand().gesamte_partien, 0);
        // QDir() is the current directory. It must still hold no entry at all, not even a counters
        // file.
        QVERIFY(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void partie_werten_data() {
        QTest::addColumn<Zahlentripel>("spieler");
        QTest::addColumn<QList<int>>("ziehung");
        QTest::addColumn<Zahlentripel>("computer");
        QTest::addColumn<int>("punkte_spieler");
        QTest::addColumn<int>("punkte_computer");
        QTest::addColumn<Spielausgang>("ausgang");
        // Across all rows, the outcome matches the comparison of the two scores: 4 against 3 is
        // won, equal scores are drawn, and a lower player score is lost.
        QTest::newRow("3 4 3 gegen 6 1 3") << tripel(3, 4, 3) << QList<int>{6, 1} << tripel(6, 1, 3)
                                           << 4 << 3 << Spielausgang::gewonnen;
        QTest::newRow("10 0 0 gegen 0 0 10")
            << tripel(10, 0, 0) << QList<int>{0, 0} << tripel(0, 0, 10) << 2 << 2
            << Spielausgang::unentschieden;
        QTest::newRow("1 1 8 gegen 3 3 4") << tripel(1, 1, 8) << QList<int>{3, 3} << tripel(3, 3, 4)
                                           << 3 << 6 << Spielausgang::verloren;
        QTest::newRow("gleiche Zahlen anders geordnet")
            << tripel(3, 3, 4) << QList<int>{4, 3} << tripel(4, 3, 3) << 2 << 2
            << Spielausgang::unentschieden;
        QTest::newRow("0 5 5 gegen 9 1 0") << tripel(0, 5, 5) << QList<int>{9, 1} << tripel(9, 1, 0)
                                           << 4 << 4 << Spielausgang::unentschieden;
        QTest::newRow("negative Zahl") << tripel(-2, 3, 9) << QList<int>{5, 5} << tripel(5, 5, 0)
                                       << 4 << 5 << Spielausgang::verloren;
        // These four rows are the draw examples from ziehung_data, so scoring is also checked on
        // triples that came from a cut draw.
        QTest::newRow("Ziehung 6 5 wird 6 4 0")
            << tripel(0, 0, 10) << QList<int>{6, 5} << tripel(6, 4, 0) << 3 << 4
            << Spielausgang::verloren;
        QTest::newRow("Ziehung 9 0 wird 9 0 1")
            << tripel(5, 5, 0) << QList<int>{9, 0} << tripel(9, 0, 1) << 4 << 4
            << Spielausgang::unentschieden;
        QTest::newRow("Ziehung 1 9 wird 1 9 0")
            << tripel(2, 2, 6) << QList<int>{1, 9} << tripel(1, 9, 0) << 6 << 3
            << Spielausgang::gewonnen;
        QTest::newRow("Ziehung 9 9 wird 9 1 0")
            << tripel(4, 3, 3) << QList<int>{9, 9} << tripel(9, 1, 0) << 6 << 3
            << Spielausgang::gewonnen;
    }

    void partie_werten() {
        QFETCH(Zahlentripel, spieler);
        QFETCH(QList<int>, ziehung);
        QFETCH(Zahlentripel, computer);
        QFETCH(int, punkte_spieler);
        QFETCH(int, punkte_computer);
        QFETCH(Spielausgang, ausgang);

        // The row's list is handed over as an iterator range; its numbers become the draw the
        // computer makes during the game.
        Spiel spiel(feste_ziehung({ziehung.begin(), ziehung.end()}));
        spiel.spiel_starten();
        // partie_werten draws the computer's numbers itself, since computer_ziehen is never called
        // here, and it keeps the player's numbers for zahl_spieler.
        const auto ergebnis = spiel.partie_werten(spieler);

        QCOMPARE(ergebnis.zahl_computer, computer);
        QCOMPARE(spiel.zahl_computer(), computer);
        QCOMPARE(spiel.zahl_spieler(), spieler);
        QCOMPARE(ergebnis.punkte_spieler, punkte_spieler);
        QCOMPARE(ergebnis.punkte_computer, punkte_computer);
        QCOMPARE(ergebnis.ausgang, ausgang);

        const auto& stand = spiel.partienstand();
        // After a single game, exactly one of the three counters is 1, and the other two stay 0.
        QCOMPARE(stand.gewonnene_partien, ausgang == Spielausgang::gewonnen ? 1 : 0);
        QCOMPARE(stand.verlorene_partien, ausgang == Spielausgang::verloren ? 1 : 0);
        QCOMPARE(stand.ausgleich_partien, ausgang == Spielausgang::unentschieden ? 1 : 0);
    }

    // The rule's own examples of the draw: the first two numbers drawn, and the computer's
    // three numbers they end in.
    void ziehung_data() {
        QTest::addColumn<int>("erste");
        QTest::addColumn<int>("zweite");
        QTest::addColumn<Zahlentripel>("computer");
        // The second number is cut to 10 minus the first when both add up to more than 10, and the
        // third number takes the rest. For example, 6 and 5 give 6, min(5, 4) = 4, and 10 - 6 - 4
        // = 0.
        QTest::newRow("6 und 5") << 6 << 5 << tripel(6, 4, 0);
        QTest::newRow("9 und 0") << 9 << 0 << tripel(9, 0, 1);
        QTest::newRow("1 und 9") << 1 << 9 << tripel(1, 9, 0);
        QTest::newRow("0 und 0") << 0 << 0 << tripel(0, 0, 10);
        QTest::newRow("5 und 5, genau zehn") << 5 << 5 << tripel(5, 5, 0);
        QTest::newRow("9 und 9") << 9 << 9 << tripel(9, 1, 0);
    }

    void ziehung() {
        QFETCH(int, erste);
        QFETCH(int, zweite);
        QFETCH(Zahlentripel, computer);
        Spiel spiel(feste_ziehung({erste, zweite}));
        spiel.spiel_starten();
        // computer_ziehen is only called after spiel_starten, which sets the target sum of 10 that
        // the draw fills.
        spiel.computer_ziehen();
        QCOMPARE(spiel.zahl_computer(), computer);
    }

    // Every pair of the draw's first two numbers ends in three numbers from 0 to 10 that add up
    // to 10, with the first number kept; in 36 of the 100 pairs the sum is above 10 and the
    // second number is cut, leaving a third of 0.
    void ziehung_ergibt_immer_zehn() {
        int gekuerzt = 0;
        for (int erste = 0; erste <= 9; ++erste) {
            for (int zweite = 0; zweite <= 9; ++zweite) {
                Spiel spiel(feste_ziehung({erste, zweite}));
                spiel.spiel_starten();
                spiel.computer_ziehen();
                const auto& z = spiel.zahl_computer();
                // Zahlentripel is indexed from 1 to 3 through its call operator.
                QCOMPARE(z(1) + z(2) + z(3), 10);
                QCOMPARE(z(1), erste);
                for (int k = 1; k <= 3; ++k) {
                    QVERIFY(z(k) >= 0 && z(k) <= 10);
                }
                // A second number that differs from the one drawn marks a cut pair. Such pairs
                // have a sum above 10; for a first number a, that happens for a - 1 second
                // numbers. Summed over a = 2..9, that gives 1 + 2 + … + 8 = 36.
                if (z(2) != zweite) {
                    ++gekuerzt;
                    QCOMPARE(z(3), 0);
                }
            }
        }
        QCOMPARE(gekuerzt, 36);
    }

    // Values at the very ends of [0, 1), and a source that strays outside it, stay in range.
    void ziehung_an_den_raendern() {
        // This is the largest double below 1.0. Multiplied by 10 in double arithmetic, it rounds
        // to exactly 10.0.
        const double fast_eins = 1.0 - std::numeric_limits<double>::epsilon() / 2;
        // The values -0.5, 1.0 and 7.0 lie outside [0, 1). The first number must still land in
        // 0..9, and the three numbers must still add up to 10.
        for (double r : {0.0, fast_eins, 1.0, -0.5, 7.0}) {
            Spiel spiel([r] { return r; });
            spiel.spiel_starten();
            spiel.computer_ziehen();
            const auto& z = spiel.zahl_computer();
            QVERIFY2(z(1) >= 0 && z(1) <= 9, qPrintable(QString::number(r)));
            QCOMPARE(z(1) + z(2) + z(3), 10);
        }
    }

    void uhrgesteuerte_ziehung_bleibt_im_bereich() {
        // The default constructor takes no fixed draw, so the numbers cannot be predicted; only
        // their range and sum are checked.
        Spiel spiel;
        spiel.spiel_starten();
        QSet<int> erste_zahlen;
        // Draws repeat on the same object, each replacing the computer's previous triple.
        for (int i = 0; i < 2000; ++i) {
            spiel.computer_ziehen();
            const auto& z = spiel.zahl_computer();
            QCOMPARE(z(1) + z(2) + z(3), 10);
            erste_zahlen.insert(z(1));
        }
        QCOMPARE(erste_zahlen.size(), 10); // every first number from 0 to 9 occurs
    }

    void dritte_zahl_data() {
        QTest::addColumn<int>("erste");
        QTest::addColumn<int>("zweite");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<int>("dritte");
        // The third number is 10 minus the first two. For 3 and 4 that gives 3; for -5 and 3 it
        // gives 12, which is accepted even though it is above 10.
        QTest::newRow("3 4") << 3 << 4 << true << 3;
        QTest::newRow("6 4 genau zehn") << 6 << 4 << true << 0;
        QTest::newRow("0 0") << 0 << 0 << true << 10;
        // The third number is rejected when it would be negative: 10 - 6 - 5 = -1.
        QTest::newRow("6 5 zu viel") << 6 << 5 << false << 0;
        QTest::newRow("-2 3") << -2 << 3 << true << 9;
        QTest::newRow("-5 3") << -5 << 3 << true << 12;
        // The sums here exceed std::int16_t. For 32767 and 32767, the third would be -65524, which
        // is rejected.
        QTest::newRow("groesste Zahlen") << 32767 << 32767 << false << 0;
        // The third number is accepted up to 32767. From -32757 it is 10 + 32757 = 32767 and
        // accepted; from -32758 it is 32768 and rejected.
        QTest::newRow("dritte passt gerade") << -32757 << 0 << true << 32767;
        QTest::newRow("dritte zu gross") << -32758 << 0 << false << 0;
        // For -32768 twice, the third would be 65546; this is rejected, not wrapped.
        QTest::newRow("kleinste Zahlen") << -32768 << -32768 << false << 0;
        QTest::newRow("kleinste und groesste") << -32768 << 32767 << true << 11;
        // Here the first two cancel: 32767 - 32767 = 0, so the third is 10.
        QTest::newRow("dritte sehr klein") << 32767 << -32767 << true << 10;
    }

    void dritte_zahl() {
        QFETCH(int, erste);
        QFETCH(int, zweite);
        QFETCH(bool, angenommen);
        QFETCH(int, dritte);

        // The draw does not matter here; dritte_zahl only works on the player's numbers.
        Spiel spiel(feste_ziehung({0}));
        spiel.spiel_starten();
        const auto ergebnis =
            spiel.dritte_zahl(static_cast<std::int16_t>(erste), static_cast<std::int16_t>(zweite));
        QCOMPARE(ergebnis.has_value(), angenommen);
        if (angenommen) {
            QCOMPARE(*ergebnis, dritte);
            QCOMPARE(spiel.zahl_spieler(), tripel(erste, zweite, dritte));
        } else {
            // A rejected pair is not stored: the player's first two numbers stay at 0.
            QCOMPARE(spiel.zahl_spieler()(1), 0);
            QCOMPARE(spiel.zahl_spieler()(2), 0);
        }
    }

    void partien_zaehlen_summieren_und_loeschen() {
        // Draws 0 0 10 every time: 10 0 0 draws, 5 5 0 wins, 0 0 10 draws too.
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        spiel.partie_werten(tripel(3, 3, 4)); // 6 : 3, won
        spiel.partie_werten(tripel(3, 3, 4)); // the same numbers again count again
        spiel.partie_werten(tripel(0, 0, 10));
        QCOMPARE(spiel.partienstand().gewonnene_partien, 2);
        QCOMPARE(spiel.partienstand().ausgleich_partien, 1);
        // The total is the sum of the three counters whenever it is looked at.
        QCOMPARE(spiel.partienstand().gesamte_partien, 3);
        // partien_summieren returns the same total as the gesamte_partien field.
        QCOMPARE(spiel.partien_summieren(), 3);

        spiel.zahlen_loeschen();
        // zahlen_loeschen zeroes both triples only.
        QCOMPARE(spiel.zahl_spieler(), tripel(0, 0, 0));
        QCOMPARE(spiel.zahl_computer(), tripel(0, 0, 0));
        QCOMPARE(spiel.partienstand().gewonnene_partien, 2); // counters untouched
        // The score of the last game, 0 0 10 against 0 0 10, survives the clearing of the numbers.
        QCOMPARE(spiel.punkte_spieler(), 2);

        // partien_loeschen zeroes every counter and with them the total.
        spiel.partien_loeschen();
        QCOMPARE(spiel.partienstand().gewonnene_partien, 0);
        QCOMPARE(spiel.partienstand().ausgleich_partien, 0);
        QCOMPARE(spiel.partienstand().gesamte_partien, 0);
        QCOMPARE(spiel.partien_summieren(), 0);
    }

    void gesamtzahl_data() {
        QTest::addColumn<Partienstand>("anfang");  // the counters given at the start
        QTest::addColumn<QStringList>("schritte"); // g, v, u: a game won, lost, drawn; l: cleared
        // The total after the start and after each step.
        QTest::addColumn<QList<std::int64_t>>("gesamt");
        QTest::newRow("keine Partie") << Partienstand{} << QStringList{} << QList<std::int64_t>{0};
        QTest::newRow("je eine") << Partienstand{} << QStringList{"g", "v", "u"}
                                 << QList<std::int64_t>{0, 1, 2, 3};
        // The given total of 0 is not kept. After zaehler_uebernehmen the total is the recomputed
        // sum 12 + 1500 + 7 = 1519, and a drawn game makes it 1520.
        QTest::newRow("gegeben, dazu, geloescht, wieder")
            << Partienstand{12, 1500, 7, 0} << QStringList{"u", "l", "g", "g"}
            << QList<std::int64_t>{1519, 1520, 0, 1, 2};
        // Starting one below the int64 maximum, a lost game reaches the maximum. A following drawn
        // game would overflow the sum, so the total stays at the maximum. Clearing then restarts
        // it at 0, and a lost game makes it 1.
        QTest::newRow("an der Grenze")
            << Partienstand{9223372036854775806, 0, 0, 0} << QStringList{"v", "u", "l", "v"}
            << QList<std::int64_t>{9223372036854775806, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::max(), 0, 1};
    }

    // The total of all games is the sum of the three counters (at most the largest count)
    // whenever it is asked for, after the counters are given, each game and a clearing, and what
    // is kept with the counters says the same once asked.
    void gesamtzahl() {
        QFETCH(Partienstand, anfang);
        QFETCH(QStringList, schritte);
        QFETCH(QList<std::int64_t>, gesamt);
        // There is one expected total for the start and one after each step.
        QCOMPARE(gesamt.size(), schritte.size() + 1);
        // Against 0, 0, 10: 3 3 4 wins, 0 0 10 draws, -2 -2 14 loses.
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        spiel.zaehler_uebernehmen(anfang);
        // The loop runs one more time than there are steps. The pass with i equal to 0 has an
        // empty step and checks the counters right after zaehler_uebernehmen.
        for (qsizetype i = 0; i <= schritte.size(); ++i) {
            const QString schritt = i > 0 ? schritte.at(i - 1) : QString();
            if (schritt == QLatin1String("g")) {
                spiel.partie_werten(tripel(3, 3, 4));
            } else if (schritt == QLatin1String("v")) {
                spiel.partie_werten(tripel(-2, -2, 14));
            } else if (schritt == QLatin1String("u")) {
                spiel.partie_werten(tripel(0, 0, 10));
            } else if (schritt == QLatin1String("l")) {
                spiel.partien_loeschen();
            }
            const Partienstand& p = spiel.partienstand();
            QCOMPARE(spiel.partien_summieren(), gesamt.at(i));
            QCOMPARE(p.gesamte_partien, gesamt.at(i));
            // Below the largest count the total is the plain sum, which then cannot overflow.
            if (gesamt.at(i) < std::numeric_limits<std::int64_t>::max()) {
                QCOMPARE(p.gewonnene_partien + p.verlorene_partien + p.ausgleich_partien,
                         gesamt.at(i));
            }
        }
    }

    // A counter already at the int64 maximum stays there after one more game, and the total stays
    // at the maximum rather than wrapping.
    void zaehler_laufen_nicht_ueber() {
        Spiel spiel(feste_ziehung({0, 0}));
        spiel.spiel_starten();
        spiel.zaehler_uebernehmen({std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::max(), 0, 0});
        spiel.partie_werten(tripel(3, 3, 4)); // won
        QCOMPARE(spiel.partienstand().gewonnene_partien, std::numeric_limits<std::int64_t>::max());
        QCOMPARE(spiel.partien_summieren(), std::numeric_limits<std::int64_t>::max());
    }

private:
    // This is owned by the test object: made in init and released in cleanup.
    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
};

// Expands to a main function that creates a QCoreApplication and runs every private slot of
// tst_Spiel in order, with the data functions feeding their rows.
QTEST_GUILESS_MAIN(tst_Spiel)
#include "tst_spiel.moc"
