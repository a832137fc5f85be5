// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zaehlerdatei.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr auto hoechster_zaehler = std::numeric_limits<std::int64_t>::max();

bool ist_zeilenende(int zeichen) {
    return zeichen == '\r' || zeichen == '\n';
}
bool ist_leerzeichen(int zeichen) {
    return zeichen == ' ' || zeichen == '\t';
}
bool ist_ziffer(int zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// Reads one value up to and including its comma or line end. Returns nothing at the end of the
// text before any value, 0 with `lesbar` false for a value that is not a plain whole number of
// the counters' range.
std::optional<std::int64_t> wert_lesen(std::streambuf& text, bool& lesbar) {
    using traits = std::char_traits<char>;
    int zeichen = text.sgetc();
    while (ist_leerzeichen(zeichen) || ist_zeilenende(zeichen)) {
        zeichen = text.snextc();
    }
    if (zeichen == traits::eof()) {
        return std::nullopt;
    }

    std::int64_t wert = 0;
    bool ziffern_gesehen = false;
    bool ziffern_beendet = false; // blanks after the digits may follow, nothing else
    bool gueltig = true;
    for (; zeichen != traits::eof() && zeichen != ',' && !ist_zeilenende(zeichen);
         zeichen = text.snextc()) {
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
    if (zeichen == ',') {
        text.sbumpc();
    } else if (zeichen == '\r') {
        if (text.snextc() == '\n') {
            text.sbumpc();
        }
    } else if (zeichen == '\n') {
        text.sbumpc();
    }

    if (!gueltig || !ziffern_gesehen) {
        lesbar = false;
        return 0;
    }
    return wert;
}

// A name in the same folder that no other file has yet, for the file that replaces the target.
fs::path freier_nachbarname(const fs::path& ziel, std::mt19937_64& zufall) {
    char endung[32];
    std::snprintf(endung, sizeof endung, ".%08llx.tmp",
                  static_cast<unsigned long long>(zufall() & 0xffffffffULL));
    fs::path name = ziel;
    name += endung;
    return name;
}

std::mt19937_64 namenszufall() {
    std::random_device geraet;
    const auto zeit = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::mt19937_64(static_cast<std::uint64_t>(zeit) ^ geraet());
}

// Where a write goes: the name itself while it is free or a regular file, the file a link
// points to while that is a regular file, and nowhere when anything else is in the way.
std::optional<fs::path> schreibziel(const fs::path& pfad) {
    std::error_code fehler;
    const auto eigener_status = fs::symlink_status(pfad, fehler);
    if (eigener_status.type() == fs::file_type::not_found) {
        return pfad;
    }
    if (fehler) {
        return std::nullopt;
    }
    if (fs::is_regular_file(eigener_status)) {
        return pfad;
    }
    if (fs::is_symlink(eigener_status) && fs::is_regular_file(fs::status(pfad, fehler))) {
        auto ziel = fs::canonical(pfad, fehler);
        if (!fehler) {
            return ziel;
        }
    }
    return std::nullopt;
}

bool atomar_ersetzen(const fs::path& ziel, const std::string& inhalt) {
    static auto zufall = namenszufall();

    fs::path neu;
    std::FILE* datei = nullptr;
    for (int versuch = 0; versuch < 8 && datei == nullptr; ++versuch) {
        neu = freier_nachbarname(ziel, zufall);
        datei = std::fopen(neu.c_str(), "wbx"); // fails rather than reuse an existing name
    }
    if (datei == nullptr) {
        return false;
    }

    bool ok = std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size();
    ok = std::fflush(datei) == 0 && ok;
    ok = std::fclose(datei) == 0 && ok;

    std::error_code fehler;
    if (ok) {
        // The replacement keeps the access rights the user gave the old file.
        const auto alter_status = fs::status(ziel, fehler);
        if (!fehler && fs::is_regular_file(alter_status)) {
            fs::permissions(neu, alter_status.permissions(), fehler);
        }
        fehler.clear();
        fs::rename(neu, ziel, fehler);
        ok = !fehler;
    }
    if (!ok) {
        fs::remove(neu, fehler);
    }
    return ok;
}

} // namespace

Zaehlerdatei::Zaehlerdatei(fs::path pfad) : m_pfad(std::move(pfad)) {}

Zaehlerdatei::Inhalt Zaehlerdatei::zaehler_lesen(std::istream& text) {
    Inhalt inhalt;
    std::streambuf* puffer = text.rdbuf();
    if (puffer == nullptr) {
        return inhalt;
    }
    // A byte order mark that an editor may have put in front is no part of the first value.
    if (puffer->sgetc() == 0xEF) {
        const char bom[] = {'\xEF', '\xBB', '\xBF'};
        char anfang[3] = {};
        if (puffer->sgetn(anfang, 3) != 3 || !std::equal(anfang, anfang + 3, bom)) {
            inhalt.alles_lesbar = false;
            return inhalt;
        }
    }
    for (auto& zaehler : inhalt.zaehler) {
        const auto wert = wert_lesen(*puffer, inhalt.alles_lesbar);
        if (!wert) {
            break;
        }
        zaehler = *wert;
    }
    return inhalt;
}

std::string Zaehlerdatei::als_text(const Zaehler& zaehler) {
    std::string text;
    for (const auto wert : zaehler) {
        text += std::to_string(wert);
        text += "\r\n";
    }
    return text;
}

Zaehlerdatei::Zaehler Zaehlerdatei::zaehler_laden_oder_anlegen() {
    std::error_code fehler;
    const auto eigener_status = fs::symlink_status(m_pfad, fehler);

    if (eigener_status.type() == fs::file_type::not_found) {
        const Zaehler null{};
        zaehler_schreiben(null);
        return null;
    }

    if (!fs::is_regular_file(fs::status(m_pfad, fehler))) {
        // A folder, a dangling link, a pipe or a device: never opened, never replaced.
        m_automatisch_beschreibbar = false;
        return {};
    }

    std::ifstream datei(m_pfad, std::ios::binary);
    if (!datei) {
        m_automatisch_beschreibbar = false;
        return {};
    }
    const auto inhalt = zaehler_lesen(datei);
    m_automatisch_beschreibbar = inhalt.alles_lesbar && !datei.bad();
    if (datei.bad()) {
        return {};
    }
    return inhalt.zaehler;
}

bool Zaehlerdatei::zaehler_schreiben(const Zaehler& zaehler) {
    const auto ziel = schreibziel(m_pfad);
    if (!ziel || !atomar_ersetzen(*ziel, als_text(zaehler))) {
        return false;
    }
    m_automatisch_beschreibbar = true;
    return true;
}

bool Zaehlerdatei::zaehler_fortschreiben(const Zaehler& zaehler) {
    return m_automatisch_beschreibbar && zaehler_schreiben(zaehler);
}
