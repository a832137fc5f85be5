// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own contrast formula for the end-to-end scripts: whether each pair of colours,
// given as "r,g,b" from 0 to 255, contrasts by at least RATIO (status 0) or not (status 1). The
// ratio of each pair is printed, one a line; a colour that is no "r,g,b" gives status 2.
//
// usage: kontrast RATIO R,G,B R,G,B [R,G,B R,G,B...]

#include "Farbkontrast.h"

#include <QByteArray>
#include <QColor>
#include <QList>

#include <cstdio>
#include <optional>

namespace {

std::optional<QColor> farbe(const char* text) {
    const QList<QByteArray> teile = QByteArray(text).split(',');
    if (teile.size() != 3) {
        return std::nullopt;
    }
    int kanal[3];
    for (int i = 0; i < 3; ++i) {
        bool gelesen = false;
        kanal[i] = teile.at(i).trimmed().toInt(&gelesen);
        if (!gelesen || kanal[i] < 0 || kanal[i] > 255) {
            return std::nullopt;
        }
    }
    return QColor(kanal[0], kanal[1], kanal[2]);
}

} // namespace

int main(int argc, char* argv[]) {
    bool gelesen = false;
    const double mindestens = argc > 1 ? QByteArray(argv[1]).toDouble(&gelesen) : 0.0;
    if (!gelesen || argc < 4 || argc % 2 != 0) {
        std::fputs("usage: kontrast RATIO R,G,B R,G,B [R,G,B R,G,B...]\n", stderr);
        return 2;
    }
    bool alle = true;
    for (int i = 2; i + 1 < argc; i += 2) {
        const auto a = farbe(argv[i]);
        const auto b = farbe(argv[i + 1]);
        if (!a || !b) {
            std::fprintf(stderr, "kontrast: no colour r,g,b: %s %s\n", argv[i], argv[i + 1]);
            return 2;
        }
        const double verhaeltnis = farbkontrast::kontrast(*a, *b);
        std::printf("%.2f\n", verhaeltnis);
        alle = alle && verhaeltnis >= mindestens;
    }
    return alle ? 0 : 1;
}
