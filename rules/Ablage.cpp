// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ablage.h"

#include <algorithm>
#include <thread>

namespace Ablage {

Gelesen auswerten(std::string_view daten, bool laenger) {
    Gelesen gelesen;
    gelesen.inhalt = Zaehlertext::lesen(daten);
    gelesen.zu_lang = laenger;
    // A reading that runs up to the end of what was read stopped in the middle of a value: such
    // a file is unreadable as a whole and counts as three zeros.
    if (laenger && gelesen.inhalt.ende >= daten.size()) {
        gelesen.inhalt = {{}, false, daten.size(), 0};
    }
    gelesen.rest = std::string(daten.substr(gelesen.inhalt.ende));
    return gelesen;
}

bool fortschreibbar(const Gelesen& gelesen) {
    return gelesen.inhalt.alles_lesbar && !gelesen.zu_lang &&
           gelesen.rest.size() <= Zaehlerdatei::groesster_rest;
}

Rueckzug::Rueckzug(const Wartezeit& wartezeit)
    : m_ende(std::chrono::steady_clock::now() + wartezeit.laengste),
      m_pause(std::max(wartezeit.erste_pause, std::chrono::microseconds(1))),
      m_laengste_pause(std::max(wartezeit.laengste_pause, m_pause)) {}

bool Rueckzug::warten() {
    const auto jetzt = std::chrono::steady_clock::now();
    if (jetzt >= m_ende) {
        return false;
    }
    const auto bis_ende = std::chrono::duration_cast<std::chrono::microseconds>(m_ende - jetzt);
    std::this_thread::sleep_for(std::min(m_pause, bis_ende));
    m_pause = std::min(m_pause * 2, m_laengste_pause);
    return true;
}

} // namespace Ablage
