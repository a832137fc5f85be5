// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

// The counters file: three lines "won", "lost", "drawn", each a decimal number ended by CR LF.
// It is opened, read or written whole and closed within each call; nothing stays open.
//
// Every write replaces the file atomically (a temporary file in the same folder, renamed over
// the old one), so an interrupted write leaves either the old or the new complete file. A file
// whose counts could not be read is protected from automatic writes: only an explicit
// zaehler_schreiben (the user clearing the counters) replaces it. Nothing but a regular file, or
// a link to one, is ever replaced.
class Zaehlerdatei {
public:
    using Zaehler = std::array<std::int64_t, 3>; // won, lost, drawn

    // What a reading of the file's text yields: three counters, missing or unreadable values
    // as 0, and whether any value was present but unreadable.
    struct Inhalt {
        Zaehler zaehler{};
        bool alles_lesbar = true;
    };

    static constexpr const char* standard_name = "Morvantis_.dat";

    explicit Zaehlerdatei(std::filesystem::path pfad = standard_name);

    // Reads the three counters; creates the file with three zeros if there is none.
    Zaehler zaehler_laden_oder_anlegen();

    // Replaces the file with the given counters. Returns whether the file now holds them.
    bool zaehler_schreiben(const Zaehler& zaehler);

    // Like zaehler_schreiben, but leaves alone a file whose counts could not be read at start.
    bool zaehler_fortschreiben(const Zaehler& zaehler);

    // Reads the first three values of a counters file's text. Each value ends at a comma or a
    // line end; blanks and empty lines before a value are skipped. Reads no further than the
    // end of the third value.
    static Inhalt zaehler_lesen(std::istream& text);

    // The exact text the file holds for the given counters.
    static std::string als_text(const Zaehler& zaehler);

    const std::filesystem::path& pfad() const { return m_pfad; }
    bool automatisch_beschreibbar() const { return m_automatisch_beschreibbar; }

private:
    std::filesystem::path m_pfad;
    bool m_automatisch_beschreibbar = true;
};
