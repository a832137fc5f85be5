// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the windows' layout tables, in window pixels as the windows place their controls, to
// the file named by its argument, for the end-to-end scripts: one line per rectangle, with the
// window, the name, left, top, width and height separated by tabs.

#include "Layout_frm_Morvantis.h"
#include "Layout_frm_Statistik.h"

#include <cstdio>
#include <string_view>

namespace {

bool ausgeben(std::FILE* datei, std::string_view fenster, fensterbau::Anordnung anordnung) {
    for (const fensterbau::Rechteck& zeile : anordnung) {
        const QRect r = zeile.in_pixeln();
        if (std::fprintf(datei, "%.*s\t%.*s\t%d\t%d\t%d\t%d\n", int(fenster.size()), fenster.data(),
                         int(zeile.name.size()), zeile.name.data(), r.x(), r.y(), r.width(),
                         r.height()) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE* datei = std::fopen(argv[1], "w");
    if (!datei) {
        std::perror(argv[1]);
        return 1;
    }
    const bool geschrieben = ausgeben(datei, "frm_Morvantis", anordnung_frm_Morvantis) &&
                             ausgeben(datei, "frm_Statistik", anordnung_frm_Statistik);
    if (std::fclose(datei) != 0 || !geschrieben) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
