// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlerdatei.h"

#include <QString>

#include <cstdint>

// What the player is told when games cannot be saved: in the statistics window and, for a
// player who started the game from a terminal, on standard error. All of it in one place.
namespace meldungen {

// The reason in a few German words ("Datei schreibgeschützt").
QString grund(Zaehlerdatei::Hindernis hindernis);

// The note in the statistics window while games are not being saved: the counters file's name
// `datei` (without its folder), what keeps it from being written, and what becomes of the
// games, in one short line.
QString hinweis(const QString& datei, Zaehlerdatei::Hindernis hindernis);

// The line on standard error when saving first fails in a run.
QString speichern_gescheitert(const QString& datei, Zaehlerdatei::Hindernis hindernis);

// The line on standard error when the program ends with games it could not save.
QString beim_beenden_ungespeichert(std::int64_t partien, const QString& datei,
                                   Zaehlerdatei::Hindernis hindernis);

} // namespace meldungen
