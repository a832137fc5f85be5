// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The counters file's store alone: a save, a save while another copy holds the lock for good
// (the wait a change gives it, and no longer), and saves that are refused at once (a lock file
// of 1 GB, a file written in place by another program just now). The tests only check that
// these end; how long they take is measured here.

#include "Ordner.h"
#include "Zaehlerdatei.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One game added to the file: look, lock, look again, new file, sync, rename, folder sync.
void speichern(benchmark::State& stand) {
    const Ordner ordner;
    Zaehlerdatei datei(ordner.datei());
    datei.zaehler_laden_oder_anlegen();
    for (auto _ : stand) {
        benchmark::DoNotOptimize(datei.partien_hinzufuegen({1, 0, 0}));
    }
}
BENCHMARK(speichern)->UseRealTime();

// Another copy is stopped while it holds the lock: each save waits the default wait (0.1 s)
// with pauses that grow to 16 ms, and gives up.
void sperre_gehalten(benchmark::State& stand) {
    const Ordner ordner;
    Zaehlerdatei(ordner.datei()).zaehler_laden_oder_anlegen();
    const pid_t halter = ::fork();
    if (halter == 0) {
        ::alarm(60);
        Zaehlerdatei kopie(ordner.datei(), [](Zaehlerdatei::Schritt schritt) {
            if (schritt == Zaehlerdatei::Schritt::gesperrt) {
                ::raise(SIGSTOP);
            }
        });
        kopie.partien_hinzufuegen({1, 0, 0});
        ::_exit(0);
    }
    ::waitpid(halter, nullptr, WUNTRACED);
    Zaehlerdatei datei(ordner.datei());
    for (auto _ : stand) {
        if (datei.partien_hinzufuegen({1, 0, 0})) {
            stand.SkipWithError("saved while another copy held the lock");
        }
    }
    ::kill(halter, SIGKILL);
    ::waitpid(halter, nullptr, 0);
}
BENCHMARK(sperre_gehalten)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A lock file of 1 GB beside the file (no runtime folder): refused without reading it.
void riesige_sperrdatei(benchmark::State& stand) {
    const Ordner ordner;
    ::unsetenv("XDG_RUNTIME_DIR");
    Zaehlerdatei datei(ordner.datei());
    datei.zaehler_laden_oder_anlegen();
    const std::string sperre = ordner.datei().string() + ".lock";
    if (::truncate(sperre.c_str(), 1LL << 30) != 0) {
        stand.SkipWithError("no lock file");
        return;
    }
    for (auto _ : stand) {
        benchmark::DoNotOptimize(datei.partien_hinzufuegen({1, 0, 0}));
    }
}
BENCHMARK(riesige_sperrdatei)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
