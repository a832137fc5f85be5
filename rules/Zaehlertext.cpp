// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zaehlertext.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Zaehlertext {

namespace {

constexpr auto hoechster_zaehler = std::numeric_limits<std::int64_t>::max();

bool ist_zeilenende(char zeichen) {
    return zeichen == '\r' || zeichen == '\n';
}
bool ist_leerzeichen(char zeichen) {
    return zeichen == ' ' || zeichen == '\t';
}
bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// Reads one value from `pos` up to and including its comma or line end, and moves `pos` past
// it. Returns nothing at the end of the text before any value, 0 with `lesbar` false for a value
// that is not a plain whole number of the counters' range.
std::optional<std::int64_t> wert_lesen(std::string_view text, std::size_t& pos, bool& lesbar) {
    while (pos < text.size() && (ist_leerzeichen(text[pos]) || ist_zeilenende(text[pos]))) {
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }

    std::int64_t wert = 0;
    bool ziffern_gesehen = false;
    bool ziffern_beendet = false; // blanks after the digits may follow, nothing else
    bool gueltig = true;
    for (; pos < text.size() && text[pos] != ',' && !ist_zeilenende(text[pos]); ++pos) {
        const char zeichen = text[pos];
        if (ist_ziffer(zeichen) && !ziffern_beendet) {
            const int ziffer = zeichen - '0';
            if (wert > (hoechster_zaehler - ziffer) / 10) {
                gueltig = false;
            } else {
                wert = wert * 10 + ziffer;
            }
            ziffern_gesehen = true;
        } else if (ist_leerzeichen(zeichen) && ziffern_gesehen) {
            ziffern_beendet = true;
        } else {
            gueltig = false;
        }
    }
    if (pos < text.size()) {
        // CR LF is one line end; a comma, a lone CR or a lone LF ends a value too.
        const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
        pos += crlf ? 2 : 1;
    }

    if (!gueltig || !ziffern_gesehen) {
        lesbar = false;
        return 0;
    }
    return wert;
}

} // namespace

Inhalt lesen(std::string_view text) {
    Inhalt inhalt;
    std::size_t pos = 0;
    // A byte order mark that an editor may have put in front is no part of the first value.
    if (!text.empty() && text.front() == '\xEF') {
        if (text.substr(0, 3) != "\xEF\xBB\xBF") {
            inhalt.alles_lesbar = false;
            inhalt.ende = std::min<std::size_t>(3, text.size());
            return inhalt;
        }
        pos = 3;
    }
    for (auto& zaehler : inhalt.zaehler) {
        const auto wert = wert_lesen(text, pos, inhalt.alles_lesbar);
        if (!wert) {
            break;
        }
        zaehler = *wert;
        ++inhalt.werte;
    }
    inhalt.ende = pos;
    return inhalt;
}

std::string schreiben(const Zaehler& zaehler, std::string_view rest) {
    std::string text;
    for (const auto wert : zaehler) {
        text += std::to_string(wert);
        text += "\r\n";
    }
    text += rest;
    return text;
}

std::int64_t summe(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > hoechster_zaehler - b) {
        return hoechster_zaehler;
    }
    // Only a caller's negative "growth" can go this way; it stops at the other end just as well.
    constexpr auto kleinster = std::numeric_limits<std::int64_t>::min();
    if (b < 0 && a < kleinster - b) {
        return kleinster;
    }
    return a + b;
}

Zaehler summe(const Zaehler& a, const Zaehler& b) {
    Zaehler ergebnis{};
    for (std::size_t i = 0; i < ergebnis.size(); ++i) {
        ergebnis[i] = summe(a[i], b[i]);
    }
    return ergebnis;
}

Zaehler ohne(const Zaehler& zaehler, const Zaehler& abzug) {
    Zaehler rest{};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        rest[i] = zaehler[i] > abzug[i] ? zaehler[i] - abzug[i] : 0;
    }
    return rest;
}

} // namespace Zaehlertext
