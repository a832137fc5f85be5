// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fenstersymbole.h"

#include <QPixmap>

// The XPM files are C source: each defines one static array of strings.
#include "icons/morvantis-16.xpm"
#include "icons/morvantis-32.xpm"
#include "icons/statistik-32.xpm"

namespace fenstersymbole {

QIcon spielfenster() {
    QIcon symbol;
    symbol.addPixmap(QPixmap(morvantis_16));
    symbol.addPixmap(QPixmap(morvantis_32));
    return symbol;
}

QIcon statistikfenster() {
    return QIcon(QPixmap(statistik_32));
}

} // namespace fenstersymbole
