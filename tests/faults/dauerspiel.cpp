// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays won games without end in the given folder, each one added at once to the counters file,
// until it is killed. The kill test uses it to stop the program in the middle of a write: given
// the name of a step of the write, it stops itself (SIGSTOP) at that step of its k-th game,
// k from 1 to 4 by its process id, and waits there to be killed. Given "einmal", it saves one
// game and ends.

#include "Zaehlerdatei.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace {

using Schritt = Zaehlerdatei::Schritt;

std::optional<Schritt> schritt_namens(const std::string& name) {
    const std::pair<const char*, Schritt> schritte[] = {
        {"gesperrt", Schritt::gesperrt},       {"geoeffnet", Schritt::geoeffnet},
        {"geschrieben", Schritt::geschrieben}, {"benannt", Schritt::benannt},
        {"umbenannt", Schritt::umbenannt},     {"fertig", Schritt::fertig}};
    for (const auto& [schritt_name, schritt] : schritte) {
        if (name == schritt_name) {
            return schritt;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [STEP|einmal]\n", argv[0]);
        return 2;
    }
    std::error_code fehler;
    std::filesystem::current_path(argv[1], fehler);
    if (fehler) {
        std::fprintf(stderr, "%s: %s\n", argv[1], fehler.message().c_str());
        return 2;
    }
    Zaehlerdatei::Beobachter beobachter;
    const bool einmal = argc == 3 && std::strcmp(argv[2], "einmal") == 0;
    if (argc == 3 && !einmal) {
        const auto halteschritt = schritt_namens(argv[2]);
        if (!halteschritt) {
            std::fprintf(stderr, "%s: no such step\n", argv[2]);
            return 2;
        }
        beobachter = [halteschritt, partien_bis_zum_halt = 1 + static_cast<int>(::getpid() % 4)](
                         Schritt schritt) mutable {
            if (schritt == *halteschritt && --partien_bis_zum_halt == 0) {
                std::raise(SIGSTOP);
            }
        };
    }

    // Each game a won one; games that could not be saved are kept and passed again with the
    // next, as the game does.
    Zaehlerdatei datei(Zaehlerdatei::standard_name, beobachter);
    datei.zaehler_laden_oder_anlegen();
    Zaehlerdatei::Zaehler ungespeichert{};
    for (;;) {
        ++ungespeichert[0];
        if (datei.partien_hinzufuegen(ungespeichert)) {
            ungespeichert = {};
        }
        if (einmal) {
            return ungespeichert[0] == 0 ? 0 : 1;
        }
    }
}
