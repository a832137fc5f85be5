// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What saving costs the player, as ratios within one run (offscreen platform, fixed draw):
//
// - A game in the game window: a click on "Enter" until the result is drawn, with a counters file
//   to save to, against the same game in a window whose save is refused at a first look (a
//   folder has the file's name): nothing to save. The save itself runs after the drawing, so the
//   two should be alike; the whole game with its save is given too. The clicks alternate between
//   the two windows.
// - A busy folder: another process creates and removes files in the counters file's folder as
//   fast as it can. The processor share of this program while it handles its events, with a
//   statistics window open and once it is closed.
//
// usage: bench_speichern [GAMES [SECONDS]] (default 400 games, 3 s per busy-folder phase)

#include "Messhilfen.h"

#include "Fensterbau.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace messhilfen;
using namespace testhilfen;

namespace {

// The processor time of this process so far, in ms.
double rechenzeit_ms() {
    rusage nutzung{};
    ::getrusage(RUSAGE_SELF, &nutzung);
    return (nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec) * 1000.0 +
           (nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1000.0;
}

double median(std::vector<double> werte) {
    if (werte.empty()) {
        return 0;
    }
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// A game window of its own model, its counters file in a folder of its own, with 3, 4 and 3 in
// the player's fields and the focus on "Enter".
struct Spielplatz {
    QTemporaryDir ordner;
    std::unique_ptr<Spielmodell> modell;
    std::unique_ptr<frm_Morvantis> fenster;
    QPushButton* enter = nullptr;

    explicit Spielplatz(bool mit_datei) {
        const QString datei = ordner.filePath(QStringLiteral("Morvantis_.dat"));
        if (!mit_datei) {
            QDir().mkdir(datei);
        }
        modell = std::make_unique<Spielmodell>(
            feste_ziehung({6, 1, 2, 2}), Zaehlerdatei(QFile::encodeName(datei).toStdString()));
        fenster = std::make_unique<frm_Morvantis>(*modell);
        nach_vorn(*fenster);
        enter = fenster->findChild<QPushButton*>(QStringLiteral("cmd_Enter"));
        auto* erstes = fenster->findChild<QLineEdit*>(QStringLiteral("txt_Zahl_Spieler(1)"));
        QTest::mouseClick(erstes, Qt::LeftButton);
        QTest::keyClicks(erstes, QStringLiteral("3"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QApplication::processEvents();
    }
};

// One game by a click: the time until the result is drawn, and until the game is saved too.
std::pair<double, double> eine_partie(Spielplatz& platz) {
    QElapsedTimer uhr;
    uhr.start();
    QTest::mouseClick(platz.enter, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const double gezeichnet = uhr.nsecsElapsed() / 1e6;
    QApplication::sendPostedEvents();
    return {gezeichnet, uhr.nsecsElapsed() / 1e6};
}

// The processor share while the program handles its events for `sekunden`.
double anteil_beim_warten(int sekunden) {
    const double vorher = rechenzeit_ms();
    QElapsedTimer uhr;
    uhr.start();
    // The event loop alone, as the program waits for input (QTest::qWait would poll).
    QEventLoop schleife;
    QTimer::singleShot(sekunden * 1000, &schleife, &QEventLoop::quit);
    schleife.exec();
    return (rechenzeit_ms() - vorher) / static_cast<double>(uhr.elapsed());
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    fensterbau::schriftersatz_einrichten();
    const int partien = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    const int sekunden = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    {
        Spielplatz mit_datei(true);
        Spielplatz ohne_datei(false);
        std::vector<double> gezeichnet_mit;
        std::vector<double> gespeichert_mit;
        std::vector<double> gezeichnet_ohne;
        // In turns, the order changing from pair to pair.
        for (int i = 0; i < partien; ++i) {
            for (const bool mit : {i % 2 == 0, i % 2 != 0}) {
                Spielplatz& platz = mit ? mit_datei : ohne_datei;
                nach_vorn(*platz.fenster);
                QApplication::processEvents();
                const auto [gezeichnet, gespeichert] = eine_partie(platz);
                (mit ? gezeichnet_mit : gezeichnet_ohne).push_back(gezeichnet);
                if (mit) {
                    gespeichert_mit.push_back(gespeichert);
                }
            }
        }
        std::printf("games: %d each, medians\n", partien);
        std::printf("  Return -> result drawn, with a file to save to: %.3f ms\n",
                    median(gezeichnet_mit));
        std::printf("  Return -> result drawn, nothing to save:        %.3f ms\n",
                    median(gezeichnet_ohne));
        std::printf("  ratio:                                          %.2f\n",
                    median(gezeichnet_mit) / median(gezeichnet_ohne));
        std::printf("  Return -> result drawn and the game saved:      %.3f ms\n",
                    median(gespeichert_mit));
        std::printf("  games in the file: %s\n",
                    qPrintable(QString::fromLatin1(dateiinhalt(mit_datei.ordner.filePath(
                                                       QStringLiteral("Morvantis_.dat"))))
                                   .simplified()));
    }

    {
        Spielplatz platz(true);
        const Stoerer stoerer(platz.ordner.path() + QStringLiteral("/laerm"));
        auto* statistik_knopf =
            platz.fenster->findChild<QPushButton*>(QStringLiteral("cmd_Statistik"));
        QTest::mouseClick(statistik_knopf, Qt::LeftButton);
        QWidget* statistik = nullptr;
        for (QWidget* fenster : QApplication::topLevelWidgets()) {
            if (fenster->objectName() == QLatin1String("frm_Statistik")) {
                statistik = fenster;
            }
        }
        const double mit_statistik = anteil_beim_warten(sekunden);
        delete statistik;
        const double ohne_statistik = anteil_beim_warten(sekunden);
        std::printf("busy folder, processor share over %d s\n", sekunden);
        std::printf("  statistics window open: %.2f %%\n", 100 * mit_statistik);
        std::printf("  no statistics window:   %.2f %%\n", 100 * ohne_statistik);
    }
    return 0;
}
