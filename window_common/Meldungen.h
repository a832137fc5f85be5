// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlerdatei.h"

#include <QString>

#include <cstdint>

// What the player is told when games cannot be saved, and when they are saved again: in the
// statistics window, by the screen reader and, for a player who started the game from a
// terminal, on standard error. One reason has one wording wherever it is told; all of it is here.
namespace meldungen {

// What keeps the counters file `datei` (its name without the folder) from being written, in a
// few words that name the file ("Morvantis_.dat ist schreibgeschützt").
QString ursache(const QString& datei, Zaehlerdatei::Hindernis hindernis);

// The note in the statistics window while games are not being saved, which a screen reader is
// told when saving stops: the reason and what becomes of the games, in one short line. Empty
// while saving works.
QString hinweis(const QString& datei, Zaehlerdatei::Hindernis hindernis);

// What a screen reader is told when games are saved again after they could not be.
QString wieder_gespeichert(const QString& datei);

// The line on standard error when saving first fails in a run: the note, after the program's
// name.
QString speichern_gescheitert(const QString& datei, Zaehlerdatei::Hindernis hindernis);

// The line on standard error when the program ends with games it could not save: how many, and
// the reason in the note's words.
QString beim_beenden_ungespeichert(std::int64_t partien, const QString& datei,
                                   Zaehlerdatei::Hindernis hindernis);

} // namespace meldungen
