// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays won games without end in the given folder, each one added at once to the counters file,
// until it is killed. The kill test uses it to stop the program in the middle of a write: given
// the name of a step of the write, it stops itself (SIGSTOP) at that step of its k-th game,
// k from 1 to 4 by its process id, and waits there to be killed.

#include "Spielmodell.h"

#include <QCoreApplication>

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
    const std::pair<const char*, Schritt> schritte[] = {{"gesperrt", Schritt::gesperrt},
                                                        {"geoeffnet", Schritt::geoeffnet},
                                                        {"geschrieben", Schritt::geschrieben},
                                                        {"umbenannt", Schritt::umbenannt},
                                                        {"fertig", Schritt::fertig}};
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
        std::fprintf(stderr, "usage: %s FOLDER [STEP]\n", argv[0]);
        return 2;
    }
    std::error_code fehler;
    std::filesystem::current_path(argv[1], fehler);
    if (fehler) {
        std::fprintf(stderr, "%s: %s\n", argv[1], fehler.message().c_str());
        return 2;
    }
    Zaehlerdatei::Beobachter beobachter;
    if (argc == 3) {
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

    // The computer always draws 0, 0 and so 0, 0, 10; 3, 3, 4 beats that 6 points to 3.
    // The model's save of each game runs with the events that follow it.
    QCoreApplication anwendung(argc, argv);
    Spielmodell modell([] { return 0.05; }, Zaehlerdatei(Zaehlerdatei::standard_name, beobachter));
    modell.spiel_starten();
    modell.zaehlerdatei_anlegen();
    const Zahlentripel spieler{{3, 3, 4}};
    for (;;) {
        modell.partie_werten(spieler);
        QCoreApplication::sendPostedEvents();
    }
}
