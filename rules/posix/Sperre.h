// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Ablage.h"
#include "Deskriptor.h"

// The kernel's lock that copies of the same player take turns on: held while the descriptor is
// open, dropped when it is closed or its holder ends, however it ends. The lock file lies in the
// player's runtime folder, where no one else can create, open or leave anything; only where
// there is no usable runtime folder does it lie beside the counters file.
struct Ablage::Sperre {
    Deskriptor fd;
    // The last holder may have ended in the middle of a write and left its new file behind, or
    // the lock file is new (the first change since the machine started), or the lock lies
    // beside the counters file, where it holds no notes: the folder is looked through for such
    // files.
    bool reste_moeglich = false;
    // The lock file is in the runtime folder and holds the note below.
    bool mit_vermerk = false;

    // Notes in the lock file whether a new file with a name of its own is in the folder just
    // now, for the next holder should this one be killed before it is in place. A lock file
    // beside the counters file is never changed.
    void vermerken(bool neue_datei_benannt);
};
