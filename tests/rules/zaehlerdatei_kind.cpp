// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A copy of the game's counters file in a process of its own, for the counters file test: it
// saves games in the working folder as the game does, keeping what could not be saved and
// passing it again with the next save. Each argument is a save: "+N" adds N won games,
// "loeschen" clears. For each save it prints the obstacle's number and what the file holds as
// the store says (or "-"), one line each.
//
// usage: tst_zaehlerdatei_kind SAVE...  (tst_zaehlerdatei_portabel_kind with the portable store)

#include "Zaehlerdatei.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    Zaehlerdatei datei;
    datei.zaehler_laden_oder_anlegen();
    Zaehlerdatei::Zaehler ungespeichert{};
    for (int i = 1; i < argc; ++i) {
        const std::string befehl = argv[i];
        std::optional<Zaehlerdatei::Zaehler> gespeichert;
        if (befehl == "loeschen") {
            if (datei.zaehler_schreiben({})) {
                gespeichert = Zaehlerdatei::Zaehler{};
            }
        } else {
            ungespeichert[0] += std::strtoll(befehl.c_str() + 1, nullptr, 10);
            gespeichert = datei.partien_hinzufuegen(ungespeichert);
        }
        if (gespeichert) {
            ungespeichert = {};
            std::printf("%d %lld\n", static_cast<int>(datei.hindernis()),
                        static_cast<long long>((*gespeichert)[0]));
        } else {
            std::printf("%d -\n", static_cast<int>(datei.hindernis()));
        }
    }
    return 0;
}
