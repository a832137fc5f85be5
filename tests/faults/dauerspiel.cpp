// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays won games without end in the given folder, each one added at once to the counters file,
// until it is killed. The kill test uses it to stop the program in the middle of a write: given
// the name of a step of the write, it stops itself (SIGSTOP) at that step of its k-th game,
// k from 1 to 4 by its process id, and waits there to be killed.

#include "Spiel.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

std::string halteschritt;
int partien_bis_zum_halt = 0;

void beim_schreiben(const char* schritt) {
    if (schritt == halteschritt && --partien_bis_zum_halt == 0) {
        std::raise(SIGSTOP);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [STEP]\n", argv[0]);
        return 2;
    }
    std::error_code fehler;
    std::filesystem::current_path(argv[1], fehler);
    if (fehler) {
        std::fprintf(stderr, "%s: %s\n", argv[1], fehler.message().c_str());
        return 2;
    }
    if (argc == 3) {
        halteschritt = argv[2];
        partien_bis_zum_halt = 1 + static_cast<int>(::getpid() % 4);
        Zaehlerdatei::testhaken = beim_schreiben;
    }

    // The computer always draws 0, 0 and so 0, 0, 10; 3, 3, 4 beats that 6 points to 3.
    Spiel spiel([] { return 0.05; });
    spiel.spiel_starten();
    const Zahlentripel spieler{{3, 3, 4}};
    for (;;) {
        spiel.partie_werten(spieler);
    }
}
