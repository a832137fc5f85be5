// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Systems without libacl: files are taken to have no ACL beyond their permission bits.

#include "Zugriffsliste.h"

namespace Zugriffsliste {

Uebertragung uebertragen(int, bool, int) {
    return Uebertragung::keine;
}

bool entfernen(int, mode_t) {
    return true;
}

} // namespace Zugriffsliste
