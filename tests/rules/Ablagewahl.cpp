// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ablagewahl.h"

// The portable store's library says so to what is compiled against it.
#ifdef MORVANTIS_PORTABLE_STORE
const bool portabel = true;
#else
const bool portabel = false;
#endif
const char* const kind_programm = ZAEHLERDATEI_KIND;
