// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Anwendung.h"

#include "Fensterbau.h"
#include "Fokusrahmen.h"

#include <QAccessible>

namespace fensterbau {

void anwendung_einrichten() {
    schriftersatz_einrichten();
    toolkittexte_bei_bedarf();
    // The focused control shows a ring that is seen on every colour, in every window.
    Fokusrahmen::einrichten();
    // Qt names plain top-level widgets "filler": the game's windows are windows, the result
    // chart a chart, and the hidden label that speaks changes away from the focus an
    // announcement.
    rolle_festlegen("frm_Morvantis", QAccessible::Window);
    rolle_festlegen("frm_Statistik", QAccessible::Window);
    rolle_festlegen("frm_Spielregeln", QAccessible::Window);
    rolle_festlegen("Ergebnisdiagramm", QAccessible::Chart);
    rolle_festlegen("Ansage", QAccessible::Notification);
}

} // namespace fensterbau
