// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Anordnung.h"

#include <array>

// The statistics window's layout in twips: the window's client area, placed 2000 twips right
// of and 3000 twips below the game window's outer top left corner when it is created, then
// every control by its object name, in tab order.
inline constexpr std::array<fensterbau::Rechteck, 11> anordnung_frm_Statistik{{
    {"frm_Statistik", 2000, 3000, 5730, 2220},
    {"Bild", 3600, 240, 1935, 1695},
    {"lbl_Anzahl(0)", 2160, 360, 1095, 255},
    {"lbl_Anzahl(1)", 2160, 720, 1095, 255},
    {"lbl_Anzahl(2)", 2160, 1080, 1095, 255},
    {"cmd_Loeschen", 240, 1440, 1575, 495},
    {"cmd_OK", 2160, 1440, 1215, 495},
    {"Label1", 240, 360, 1695, 255},
    {"Label2", 240, 720, 1695, 255},
    {"Label3", 240, 1080, 1695, 255},
    // In the free strip below the buttons, shown only while games are not being saved: one
    // line of the dialog font, 4 pixels below the buttons (clear of the 3-pixel focus ring
    // around them) and 4 pixels above the window's lower edge.
    {"lbl_Hinweis", 240, 1995, 5295, 165},
}};
static_assert(fensterbau::namen_eindeutig(anordnung_frm_Statistik));
