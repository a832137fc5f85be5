// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace fensterbau {

// What the whole application shares, set up once after the QApplication is made and before the
// first window is built: the font substitutions, the toolkit's German texts (loaded before the
// first context menu), the focus ring that follows the focus through every window, and the roles
// a screen reader is told the game's windows, its chart and its announcements have. main calls
// it, and so do the tests and benchmarks that build windows without main; the windows only
// build themselves.
void anwendung_einrichten();

} // namespace fensterbau
