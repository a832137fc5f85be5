// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

enum class Spielausgang {
    gewonnen,     // the player has more points
    verloren,     // the computer has more points
    unentschieden // equal points
};
