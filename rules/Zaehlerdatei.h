// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

// The counters file: three lines "won", "lost", "drawn", each a decimal number ended by CR LF.
// It is opened, read or written whole and closed within each call; nothing stays open.
//
// Several running copies of the game share one file. Every change is made under a lock file
// beside it: the file is read again, changed and written back, so no copy overwrites the games
// of another. Each write replaces the file in one step (a temporary file in the same folder,
// flushed to the disk and renamed over the old one, then the folder flushed too), so an
// interrupted write or a power cut leaves either the old or the new complete file.
//
// Only the player's own file is touched: a link of that name is followed only when it belongs
// to the user running the game, and a file of another user, a file the user may not write, or
// anything but a regular file is never replaced. Counts that could not be read are never
// overwritten by an added game, only by an explicit zaehler_schreiben (the user clearing them).
class Zaehlerdatei {
public:
    using Zaehler = std::array<std::int64_t, 3>; // won, lost, drawn

    // What a reading of the file's text yields: three counters, missing or unreadable values
    // as 0, and whether any value was present but unreadable.
    struct Inhalt {
        Zaehler zaehler{};
        bool alles_lesbar = true;
    };

    // Why the last change could not be saved.
    enum class Hindernis {
        keins,
        belegt,            // another copy held the lock for longer than a moment
        unlesbar,          // the file holds counts that could not be read, or cannot be read
        schreibgeschuetzt, // the user may not write the file
        fremd,             // the file, or a link of its name, belongs to another user
        keine_datei,       // a folder, pipe, device or dangling link has the file's name
        ordner_gesperrt,   // nothing can be created in the folder
        schreibfehler,     // writing failed, e.g. on a full disk
        sperrdatei_ungeeignet, // the lock file is not the user's own regular file
    };

    static constexpr const char* standard_name = "Morvantis_.dat";

    // No sensible counters file is longer: three values and their blanks. A value that does not
    // end within this many bytes is unreadable, and reading stops there.
    static constexpr std::size_t hoechste_lesemenge = 4096;

    explicit Zaehlerdatei(std::filesystem::path pfad = standard_name);

    // Reads the three counters; creates the file with three zeros if there is none. Counts that
    // could not be read are returned as far as they could, the rest as 0.
    Zaehler zaehler_laden_oder_anlegen();

    // Reads the counts the file holds now, as another copy or the user left them; nothing if
    // they cannot be read. Writes nothing.
    std::optional<Zaehler> zaehler_nachlesen() const;

    // Under the lock: reads the file, adds `zuwachs` to what it holds and writes the sum. A
    // missing file counts as zeros. Returns the counts the file now holds, or nothing when they
    // could not be saved (hindernis() says why); the file is then left as it was.
    std::optional<Zaehler> partien_hinzufuegen(const Zaehler& zuwachs);

    // Under the lock: replaces whatever the file holds with the given counters. Returns whether
    // the file now holds them.
    bool zaehler_schreiben(const Zaehler& zaehler);

    // Why the last call that writes could not save, or Hindernis::keins after it did.
    Hindernis hindernis() const { return m_hindernis; }

    // The reason in a few German words for the player, in UTF-8 ("Datei schreibgeschützt").
    static const char* grund(Hindernis hindernis);

    // Reads the first three values of a counters file's text. Each value ends at a comma or a
    // line end; blanks and empty lines before a value are skipped. Reads no further than the
    // end of the third value.
    static Inhalt zaehler_lesen(std::istream& text);

    // The exact text the file holds for the given counters.
    static std::string als_text(const Zaehler& zaehler);

    const std::filesystem::path& pfad() const { return m_pfad; }

    // What the name holds now, cheaply told apart from what it held before: a change of the
    // file, its size or its time shows here without reading it.
    struct Kennung {
        bool vorhanden = false;
        std::uint64_t geraet = 0;
        std::uint64_t knoten = 0;
        std::int64_t groesse = 0;
        std::int64_t zeit_ns = 0;
        bool operator==(const Kennung&) const = default;
    };
    Kennung kennung() const;

    // Called with the name of each step of a write, in order: "gesperrt", "geoeffnet",
    // "geschrieben", "umbenannt", "fertig". Tests use it to stop a write in the middle.
    static inline void (*testhaken)(const char* schritt) = nullptr;

private:
    std::filesystem::path m_pfad;
    Hindernis m_hindernis = Hindernis::keins;
};
