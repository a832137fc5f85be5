// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers for the tests that drive the windows.

#include "Testhilfen.h"

#include <QWidget>

namespace testhilfen {

// Shows a window, or brings it back to the front, and waits until it is the active window, so
// that typed keys reach its focused control.
inline bool nach_vorn(QWidget& fenster) {
    fenster.show();
    fenster.activateWindow();
    return QTest::qWaitForWindowActive(&fenster);
}

} // namespace testhilfen
