// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

// How far two colours stand out from each other, after the WCAG formulas: the focus ring picks
// its colours by it, and the tests and the end-to-end scripts check what is drawn with it.
namespace farbkontrast {

// The relative luminance of a colour, from 0 (black) to 1 (white).
double leuchtdichte(const QColor& farbe);

// The contrast ratio of two colours, from 1 (alike) to 21 (black and white), in either order.
double kontrast(const QColor& a, const QColor& b);

} // namespace farbkontrast
