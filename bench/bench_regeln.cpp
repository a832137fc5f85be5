// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's rules alone, without any window: the point count, the computer's draw, a whole
// evaluation of a game, once in memory and, through the model, with its save to the counters
// file, and the start of a game on a huge counters file.

#include "Ordner.h"
#include "Spiel.h"
#include "Spielmodell.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The player's 3, 4, 3 of the typical game.
Zahlentripel spielerzahlen() {
    Zahlentripel spieler;
    spieler(1) = 3;
    spieler(2) = 4;
    spieler(3) = 3;
    return spieler;
}

// A game with the clock-seeded random source of the program. The rules keep the counters in
// memory; nothing is read or written while it plays.
Spiel spiel_ohne_datei() {
    Spiel spiel;
    spiel.spiel_starten();
    return spiel;
}

// A game as the program plays it: evaluated by the model, and saved with the events that follow.
void partie_mit_speichern(Spielmodell& modell, const Zahlentripel& spieler) {
    benchmark::DoNotOptimize(modell.partie_werten(spieler));
    QCoreApplication::sendPostedEvents();
}

void punkte_zaehlen(benchmark::State& state) {
    Spiel spiel = spiel_ohne_datei();
    spiel.dritte_zahl(3, 4);
    spiel.computer_ziehen();
    for (auto _ : state) {
        spiel.punkte_zaehlen();
        benchmark::DoNotOptimize(spiel.punkte_spieler());
        benchmark::DoNotOptimize(spiel.punkte_computer());
    }
}
BENCHMARK(punkte_zaehlen);

void computer_ziehen(benchmark::State& state) {
    Spiel spiel = spiel_ohne_datei();
    for (auto _ : state) {
        spiel.computer_ziehen();
        benchmark::DoNotOptimize(spiel.zahl_computer());
    }
}
BENCHMARK(computer_ziehen);

// A whole evaluation in memory: draw, points, outcome and counters.
void partie_werten_im_speicher(benchmark::State& state) {
    Spiel spiel = spiel_ohne_datei();
    const Zahlentripel spieler = spielerzahlen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(spiel.partie_werten(spieler));
    }
}
BENCHMARK(partie_werten_im_speicher);

// The counters file lies in a folder that does not exist: every game tries to write it and
// fails at once.
void partie_werten_ordner_fehlt(benchmark::State& state) {
    Spielmodell modell({}, Zaehlerdatei("/nonexistent-dir/Morvantis_.dat"));
    modell.spiel_starten();
    modell.zaehlerdatei_anlegen();
    const Zahlentripel spieler = spielerzahlen();
    for (auto _ : state) {
        partie_mit_speichern(modell, spieler);
    }
}
BENCHMARK(partie_werten_ordner_fehlt);

// As the program plays: every game is added to the counters file under its lock, and the file
// is replaced atomically (temporary file synced to the disk, renamed over the old one, folder
// synced).
void partie_werten_mit_datei(benchmark::State& state) {
    Ordner ordner;
    Spielmodell modell({}, Zaehlerdatei(ordner.pfad() / Zaehlerdatei::standard_name));
    modell.spiel_starten();
    modell.zaehlerdatei_anlegen();
    const Zahlentripel spieler = spielerzahlen();
    for (auto _ : state) {
        partie_mit_speichern(modell, spieler);
    }
}
BENCHMARK(partie_werten_mit_datei);

// The start of a game on a huge counters file, which is read no further than its first
// kilobytes: 5 MB of zeros in front of a value (argument 0) and a sparse file of 2 GB of null
// bytes (argument 1). Goal: under 100 ms (docs/leistung.md).
void spiel_starten_grosse_datei(benchmark::State& state) {
    Ordner ordner;
    const fs::path datei = ordner.pfad() / Zaehlerdatei::standard_name;
    {
        std::ofstream aus(datei, std::ios::binary);
        if (state.range(0) == 0) {
            aus << std::string(5 * 1024 * 1024, '0') << "5\r\n2\r\n1\r\n";
        }
    }
    if (state.range(0) == 1) {
        fs::resize_file(datei, std::uintmax_t{2} * 1024 * 1024 * 1024);
    }
    for (auto _ : state) {
        Spielmodell modell({}, Zaehlerdatei(datei));
        modell.spiel_starten();
        modell.zaehlerdatei_anlegen();
        benchmark::DoNotOptimize(modell.partienstand());
    }
}
BENCHMARK(spiel_starten_grosse_datei)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The model's saves run as posted events, which need an application object.
int main(int argc, char** argv) {
    QCoreApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
