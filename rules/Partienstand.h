// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The game counters. 64 bits hold any count a player can reach and any count the counters file
// can hold. The total is the sum of the three (Spiel::partien_summieren), kept up to date with
// every change of the counters.
struct Partienstand {
    std::int64_t gewonnene_partien = 0;
    std::int64_t verlorene_partien = 0;
    std::int64_t ausgleich_partien = 0;
    std::int64_t gesamte_partien = 0;

    bool operator==(const Partienstand&) const = default;
};
