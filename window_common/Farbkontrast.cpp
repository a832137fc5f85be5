// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Farbkontrast.h"

#include <algorithm>
#include <cmath>

namespace farbkontrast {

double leuchtdichte(const QColor& farbe) {
    auto kanal = [](double c) {
        // Each channel from 0 to 1 is made linear: straight below 0.04045, else a power of 2.4, so
        // 0.5 becomes about 0.214.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(farbe.redF()) + 0.7152 * kanal(farbe.greenF()) +
           0.0722 * kanal(farbe.blueF());
}

double kontrast(const QColor& a, const QColor& b) {
    const double la = leuchtdichte(a);
    const double lb = leuchtdichte(b);
    // The 0.05 keeps black from dividing by zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace farbkontrast
