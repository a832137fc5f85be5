// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays won games without end in the given folder, each one written at once to the counters
// file, until it is killed. The kill test uses it to stop the program in the middle of a write.

#include "Spiel.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code fehler;
    std::filesystem::current_path(argv[1], fehler);
    if (fehler) {
        std::fprintf(stderr, "%s: %s\n", argv[1], fehler.message().c_str());
        return 2;
    }

    // The computer always draws 0, 0 and so 0, 0, 10; 3, 3, 4 beats that 6 points to 3.
    Spiel spiel([] { return 0.05; });
    spiel.spiel_starten();
    const Zahlentripel spieler{{3, 3, 4}};
    for (;;) {
        spiel.partie_werten(spieler);
    }
}
