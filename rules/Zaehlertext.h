// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The text of the counters file: three values "won", "lost", "drawn", written as decimal numbers
// each ended by CR LF. Plain C++ over bytes in memory; the file itself is Zaehlerdatei's.
namespace Zaehlertext {

using Zaehler = std::array<std::int64_t, 3>; // won, lost, drawn

// What a reading of the text yields: three counters, missing or unreadable values as 0, whether
// any value was present but unreadable, and where the reading stopped: after the third value's
// comma or line end, or at the end of the text. What follows from there is no part of the
// counts and is kept when they are rewritten.
struct Inhalt {
    Zaehler zaehler{};
    bool alles_lesbar = true;
    std::size_t ende = 0;
    std::size_t werte = 0; // how many values were found, readable or not (at most three)
};

// The longest text schreiben() makes for three counts: each up to 19 digits and its CR LF.
inline constexpr std::size_t laengster_text = 3 * (19 + 2);

// Reads the first three values. A byte order mark in front is skipped. Each value ends at a
// comma or a line end (CR LF, CR or LF); blanks and empty lines before a value, however many,
// and blanks after its digits are skipped. A value is readable when it is plain digits within the
// int64 range.
Inhalt lesen(std::string_view text);

// The file's text for the given counters, followed by `rest` unchanged.
std::string schreiben(const Zaehler& zaehler, std::string_view rest = {});

// Adds without overflow: a sum beyond the int64 range stays at its end (counts are never
// negative, so in practice at the maximum).
std::int64_t summe(std::int64_t a, std::int64_t b);
Zaehler summe(const Zaehler& a, const Zaehler& b);

// Each counter less the other's, never below 0.
Zaehler ohne(const Zaehler& zaehler, const Zaehler& abzug);

} // namespace Zaehlertext
