// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

// The windows' own icons, built from the XPM pictures compiled into the program. Made from the
// pixel arrays directly, they load without looking for an image plugin, which keeps the scan of
// the plugin folders out of the program's start.
namespace fenstersymbole {

// The game window: the board at 16 and 32 px.
QIcon spielfenster();

// The statistics window: the bar chart at 32 px.
QIcon statistikfenster();

} // namespace fenstersymbole
