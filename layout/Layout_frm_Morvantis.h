// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Anordnung.h"

#include <array>

// The game window's layout in twips: the window's client area, then every control by its object
// name, in tab order.
inline constexpr std::array<fensterbau::Rechteck, 15> anordnung_frm_Morvantis{{
    {"frm_Morvantis", 0, 0, 8730, 2850},
    {"lbl_1", 360, 240, 3495, 255},
    {"txt_Zahl_Spieler(1)", 240, 720, 975, 885},
    {"txt_Zahl_Spieler(2)", 1440, 720, 975, 885},
    {"txt_Zahl_Spieler(3)", 2640, 720, 975, 885},
    {"txt_Zahl_Computer(1)", 5040, 720, 975, 885},
    {"txt_Zahl_Computer(2)", 6240, 720, 975, 885},
    {"txt_Zahl_Computer(3)", 7440, 720, 975, 885},
    {"lbl_Gewinn_Spieler", 240, 1800, 3375, 255},
    {"lbl_Gewinn_Computer", 5040, 1800, 3375, 255},
    {"cmd_Enter", 3840, 720, 975, 1335},
    {"txt_Spielausgang", 5040, 2160, 3375, 495},
    {"cmd_neu", 240, 2160, 3375, 495},
    {"cmd_Statistik", 3840, 2160, 975, 495},
    {"lbl_2", 4200, 120, 4455, 495},
}};
static_assert(fensterbau::namen_eindeutig(anordnung_frm_Morvantis));
