// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlerdatei.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// What the counters file's transaction (Zaehlerdatei.cpp) needs of the system: looking at the
// file, taking the lock and putting a new file in place. Two backends give it, one chosen when
// the program is built: posix/ (descriptors and *at calls, safe in a folder that others may
// write) and portabel/ (QSaveFile and QLockFile, by name).
namespace Ablage {

using Hindernis = Zaehlerdatei::Hindernis;
using Kennung = Zaehlerdatei::Kennung;
using Beobachter = Zaehlerdatei::Beobachter;
using Schritt = Zaehlerdatei::Schritt;
using Wartezeit = Zaehlerdatei::Wartezeit;

// What is found under the file's name.
enum class Art {
    fehlt,         // nothing
    datei,         // a regular file, opened and read
    unzugaenglich, // a regular file that could not be read, or something that could not be
                   // looked at
    keine_datei,   // a folder, a pipe, a device, a dangling link
    fremd,         // a link of another user, which is not followed
    kein_ordner,   // the folder the name lies in cannot be opened
    ordner_fehlt,  // ... because it is gone
};

// What the first bytes of a file say: the counts, what follows them, and whether the file goes
// on beyond what is read.
struct Gelesen {
    Zaehlerdatei::Inhalt inhalt;
    std::string rest;
    bool zu_lang = false;
};

// Reads the counts from the first bytes of a file; `laenger` when the file goes on after them.
Gelesen auswerten(std::string_view daten, bool laenger);

// Whether a game may be added to what the file holds: everything in it was read and readable,
// and what follows the counts is short enough that the sum, written with it, is read back whole.
bool fortschreibbar(const Gelesen& gelesen);

// The backend's hold on the folder and the file between the look and the write.
struct Ort;
struct OrtFreigeben {
    void operator()(Ort* ort) const noexcept;
};

struct Befund {
    Art art = Art::fehlt;
    Gelesen gelesen;
    Kennung kennung;            // of the file, where it is a regular file
    bool eigen = true;          // the player's own file
    bool beschreibbar = true;   // ... which the player may write
    bool rechte_bekannt = true; // its owner and rights could be looked at
    bool unruhig = false;       // its size or time changed while it was read
    std::unique_ptr<Ort, OrtFreigeben> ort;
};

// Looks at what has the file's name and reads it (if `lesen`) when it is a regular file.
Befund untersuchen(const std::filesystem::path& pfad, bool lesen);

// Looks at the same name again, under the lock: another copy may have changed the file.
Befund nachsehen(Befund&& vorab);

// The lock that copies of the same player take turns on, held while the object lives.
struct Sperre;
struct SperreFreigeben {
    void operator()(Sperre* sperre) const noexcept;
};
using Sperrhalter = std::unique_ptr<Sperre, SperreFreigeben>;

// Takes the lock for the file the look found, waiting for another copy at most as long as
// `wartezeit` says.
Hindernis sperren(const Befund& befund, const Wartezeit& wartezeit, Sperrhalter& sperre);

struct Ersetzung {
    Hindernis hindernis = Hindernis::keins;
    bool umbenannt = false; // the new file has the name, even where hindernis says it is not
                            // lasting yet (the folder could not be flushed)
    Kennung geschrieben;    // the new file, once it has the name
};

// Writes `text` to a new file and puts it in place of the file the look found, under the lock.
Ersetzung ersetzen(const Befund& befund, Sperre& sperre, const std::string& text,
                   const Beobachter& beobachter);

// The pauses between tries for a busy lock: the first short, each next twice as long up to the
// longest, and none beyond the whole wait.
class Rueckzug {
public:
    explicit Rueckzug(const Wartezeit& wartezeit);
    // Waits before the next try; false once the wait is over.
    bool warten();

private:
    std::chrono::steady_clock::time_point m_ende;
    std::chrono::microseconds m_pause;
    std::chrono::microseconds m_laengste_pause;
};

inline void melden(const Beobachter& beobachter, Schritt schritt) {
    if (beobachter) {
        beobachter(schritt);
    }
}

} // namespace Ablage
