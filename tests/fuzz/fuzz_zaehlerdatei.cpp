// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the counters file's text. Beyond not crashing, each input is read a second way, by a
// plain parser written straight from the file's description, and both must agree on the three
// counters, on whether everything was readable, on how many values there were and on where the
// reading stopped; the text written for the counts, with the rest carried over, must read back
// the same, three values no longer than the longest counts text.

#include "Zaehlertext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Erwartet {
    Zaehlertext::Zaehler zaehler{};
    bool alles_lesbar = true;
    std::size_t ende = 0;  // how far the reader gets
    std::size_t werte = 0; // how many values it found
};

bool ist_blank(char c) {
    return c == ' ' || c == '\t';
}

// A value is a plain whole number from 0 to the int64 maximum, with blanks around it.
bool als_zaehler(std::string_view wert, std::int64_t& zahl) {
    while (!wert.empty() && ist_blank(wert.front())) {
        wert.remove_prefix(1);
    }
    while (!wert.empty() && ist_blank(wert.back())) {
        wert.remove_suffix(1);
    }
    if (wert.empty()) {
        return false;
    }
    for (const char c : wert) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    while (wert.size() > 1 && wert.front() == '0') {
        wert.remove_prefix(1);
    }
    const std::string_view groesste = "9223372036854775807";
    if (wert.size() > groesste.size() || (wert.size() == groesste.size() && wert > groesste)) {
        return false;
    }
    zahl = std::strtoll(std::string(wert).c_str(), nullptr, 10);
    return true;
}

Erwartet nachlesen(std::string_view text) {
    Erwartet e;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '\xEF') {
        if (text.substr(0, 3) != "\xEF\xBB\xBF") {
            e.alles_lesbar = false;
            e.ende = std::min<std::size_t>(3, text.size());
            return e;
        }
        pos = 3;
    }
    for (auto& zaehler : e.zaehler) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string_view::npos) {
            pos = text.size();
            break;
        }
        auto ende = text.find_first_of(",\r\n", pos);
        if (ende == std::string_view::npos) {
            ende = text.size();
        }
        std::int64_t zahl = 0;
        if (!als_zaehler(text.substr(pos, ende - pos), zahl)) {
            e.alles_lesbar = false;
            zahl = 0;
        }
        zaehler = zahl;
        ++e.werte;
        pos = ende;
        if (pos < text.size()) {
            // The line end CR LF counts as one end; a lone CR or LF ends a value too.
            const bool crlf = text.compare(pos, 2, "\r\n") == 0;
            pos += crlf ? 2 : 1;
        }
    }
    e.ende = pos;
    return e;
}

[[noreturn]] void abweichung(const char* was) {
    std::fprintf(stderr, "counters reader differs from the plain reading: %s\n", was);
    std::abort();
}

} // namespace

// The input is read straight from libFuzzer's buffer, which holds exactly its bytes: reading one
// byte past them is a heap overflow that the address sanitizer reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    const std::string_view text(reinterpret_cast<const char*>(daten), laenge);
    const auto gelesen = Zaehlertext::lesen(text);

    for (const auto zaehler : gelesen.zaehler) {
        if (zaehler < 0) {
            abweichung("negative counter");
        }
    }
    const auto erwartet = nachlesen(text);
    if (gelesen.alles_lesbar != erwartet.alles_lesbar) {
        abweichung("readable or not");
    }
    if (gelesen.zaehler != erwartet.zaehler) {
        abweichung("counters");
    }
    if (gelesen.ende != erwartet.ende) {
        abweichung("end of reading");
    }
    if (gelesen.werte != erwartet.werte) {
        abweichung("number of values");
    }

    // What the file gets written with, the rest carried over, reads back as the same counters
    // and keeps the rest byte for byte behind them.
    const std::string_view rest = text.substr(gelesen.ende);
    const std::string geschrieben = Zaehlertext::schreiben(gelesen.zaehler, rest);
    const auto wieder = Zaehlertext::lesen(geschrieben);
    const std::size_t zahlen_ende = Zaehlertext::schreiben(gelesen.zaehler).size();
    if (!wieder.alles_lesbar || wieder.zaehler != gelesen.zaehler || wieder.ende != zahlen_ende ||
        wieder.werte != 3 || zahlen_ende > Zaehlertext::laengster_text) {
        abweichung("written text does not read back");
    }
    if (geschrieben.compare(zahlen_ende, std::string::npos, rest.data(), rest.size()) != 0) {
        abweichung("rest not carried over");
    }
    return 0;
}
