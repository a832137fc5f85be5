// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cassert>
#include <cstdint>

// Three numbers of one side, addressed 1 to 3 like the number fields from left to right.
struct Zahlentripel {
    std::array<std::int16_t, 3> werte{};

    constexpr std::int16_t& operator()(int position) {
        assert(position >= 1 && position <= 3);
        return werte[static_cast<std::size_t>(position - 1)];
    }
    constexpr std::int16_t operator()(int position) const {
        assert(position >= 1 && position <= 3);
        return werte[static_cast<std::size_t>(position - 1)];
    }

    friend constexpr bool operator==(const Zahlentripel&, const Zahlentripel&) = default;
};
