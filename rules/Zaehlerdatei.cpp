// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The counters file's transaction: look, lock, look again, compute, replace. What the system
// gives for each step lies behind Ablage.h, in the backend chosen when the program is built.

#include "Zaehlerdatei.h"

#include "Ablage.h"

#include <utility>

namespace fs = std::filesystem;

using Zaehler = Zaehlerdatei::Zaehler;
using Hindernis = Zaehlerdatei::Hindernis;
using Kennung = Zaehlerdatei::Kennung;
using Ablage::Art;
using Ablage::Befund;

namespace {

struct Ausgang {
    std::optional<Zaehler> zaehler; // what the file holds now, if it was written
    Hindernis hindernis = Hindernis::keins;
    Kennung geschrieben;      // the file written, if it was
    bool ungesichert = false; // written, but its folder could not be flushed
};

// Computes the new counts from what the file holds, or nothing to leave it as it is (with the
// reason in `hindernis`, or none when there is nothing to do).
using Rechnung = std::function<std::optional<Zaehler>(const Befund&, Hindernis& hindernis)>;

// Why the file the look found may not be replaced, or Hindernis::keins.
Hindernis verbot(const Befund& befund) {
    switch (befund.art) {
    case Art::fremd:
        return Hindernis::fremd;
    case Art::keine_datei:
        return Hindernis::keine_datei;
    case Art::kein_ordner:
        return Hindernis::ordner_gesperrt;
    case Art::ordner_fehlt:
        return Hindernis::ordner_fehlt;
    case Art::datei:
    case Art::unzugaenglich:
        if (!befund.eigen) {
            return Hindernis::fremd;
        }
        if (!befund.beschreibbar) {
            return Hindernis::schreibgeschuetzt;
        }
        // Something that could not even be looked at: its rights are unknown, so a new file
        // could not be made no wider than it.
        if (!befund.rechte_bekannt) {
            return Hindernis::unlesbar;
        }
        break;
    case Art::fehlt:
        break;
    }
    return Hindernis::keins;
}

// Whether the file is being written by another program just now: its size or time changed
// while it was read, or it holds fewer than three values where a moment ago it held three and
// it was changed a moment ago. Such a file is not taken as zeros.
bool unfertig(const Befund& befund, bool drei_gesehen) {
    if (befund.art != Art::datei) {
        return false;
    }
    if (befund.unruhig) {
        return true;
    }
    if (!drei_gesehen || befund.gelesen.inhalt.werte >= 3) {
        return false;
    }
    const auto jetzt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const auto abstand = jetzt - befund.kennung.geaendert_ns;
    const auto grenze =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Zaehlerdatei::beruhigung).count();
    return abstand < grenze && abstand > -grenze;
}

// Looks at the file, computes and writes the new counts, all under the lock, and only where the
// user's own file may be replaced. With `rest_behalten`, what follows the third value stays.
// With `drei_gesehen`, a file that looks half-written is refused as Hindernis::unfertig.
Ausgang aendern(const fs::path& pfad, const Rechnung& rechnen, bool rest_behalten,
                bool drei_gesehen, const Zaehlerdatei::Beobachter& beobachter,
                const Zaehlerdatei::Wartezeit& wartezeit) {
    Ausgang ausgang;
    const auto pruefen = [&](const Befund& befund) {
        ausgang.hindernis = verbot(befund);
        if (ausgang.hindernis == Hindernis::keins && unfertig(befund, drei_gesehen)) {
            ausgang.hindernis = Hindernis::unfertig;
        }
        return ausgang.hindernis == Hindernis::keins;
    };
    // What may not be replaced, or holds counts that could not be read, is refused at once,
    // without taking the lock.
    Befund vorab = Ablage::untersuchen(pfad, true);
    if (!pruefen(vorab) || !rechnen(vorab, ausgang.hindernis)) {
        return ausgang;
    }
    Ablage::Sperrhalter sperre;
    ausgang.hindernis = Ablage::sperren(vorab, wartezeit, sperre);
    if (ausgang.hindernis != Hindernis::keins) {
        return ausgang;
    }
    Ablage::melden(beobachter, Zaehlerdatei::Schritt::gesperrt);

    const Befund befund = Ablage::nachsehen(std::move(vorab));
    if (!pruefen(befund)) {
        return ausgang;
    }
    const auto neu = rechnen(befund, ausgang.hindernis);
    if (!neu) {
        return ausgang;
    }
    const std::string text = Zaehlertext::schreiben(
        *neu, rest_behalten && befund.art == Art::datei ? std::string_view(befund.gelesen.rest)
                                                        : std::string_view());
    const auto ersetzung = Ablage::ersetzen(befund, *sperre, text, beobachter);
    ausgang.hindernis = ersetzung.hindernis;
    ausgang.geschrieben = ersetzung.geschrieben;
    ausgang.ungesichert = ersetzung.umbenannt && ersetzung.hindernis != Hindernis::keins;
    if (ersetzung.hindernis == Hindernis::keins) {
        ausgang.zaehler = neu;
    }
    return ausgang;
}

// Whether the file holds three values, so that one with fewer a moment later is being written.
bool drei_werte(const Befund& befund) {
    return befund.art == Art::datei && befund.gelesen.inhalt.werte >= 3;
}

bool lesbar(const Befund& befund) {
    return befund.art == Art::datei && befund.gelesen.inhalt.alles_lesbar;
}

std::optional<Kennung> geschrieben(const Ausgang& ausgang) {
    if (ausgang.zaehler || ausgang.ungesichert) {
        return ausgang.geschrieben;
    }
    return std::nullopt;
}

} // namespace

Zaehlerdatei::Zaehlerdatei(fs::path pfad, Beobachter beobachter)
    : Zaehlerdatei(std::move(pfad), std::move(beobachter), Wartezeit{}) {}

Zaehlerdatei::Zaehlerdatei(fs::path pfad, Beobachter beobachter, Wartezeit wartezeit)
    : m_pfad(std::move(pfad)), m_beobachter(std::move(beobachter)), m_wartezeit(wartezeit) {}

void Zaehlerdatei::merken(Hindernis hindernis, const std::optional<Kennung>& geschrieben,
                          bool ungesichert, const Zaehler& zuwachs) {
    m_hindernis = hindernis;
    if (geschrieben) {
        m_gesehen = *geschrieben;
        m_drei_gesehen = true;
        m_unbestaetigt = ungesichert ? zuwachs : Zaehler{};
    }
}

Zaehler Zaehlerdatei::zaehler_laden_oder_anlegen() {
    {
        const Befund befund = Ablage::untersuchen(m_pfad, true);
        // A missing folder goes on to the creation too, which then says why it failed.
        if (befund.art != Art::fehlt && befund.art != Art::kein_ordner &&
            befund.art != Art::ordner_fehlt) {
            // A folder, a pipe, a foreign link or an unreadable file: never opened for writing.
            m_gesehen = befund.kennung;
            m_drei_gesehen = drei_werte(befund);
            return befund.art == Art::datei ? befund.gelesen.inhalt.zaehler : Zaehler{};
        }
    }
    const auto ausgang = aendern(
        m_pfad,
        [](const Befund& jetzt, Hindernis&) {
            // Another copy may have made the file meanwhile; then it is only read.
            return jetzt.art == Art::fehlt ? std::optional<Zaehler>(Zaehler{}) : std::nullopt;
        },
        false, false, m_beobachter, m_wartezeit);
    merken(ausgang.hindernis, geschrieben(ausgang), ausgang.ungesichert, {});
    if (ausgang.zaehler) {
        return *ausgang.zaehler;
    }
    return zaehler_laden();
}

Zaehler Zaehlerdatei::zaehler_laden() {
    const Befund befund = Ablage::untersuchen(m_pfad, true);
    if (!unfertig(befund, m_drei_gesehen)) {
        m_gesehen = befund.kennung;
        m_drei_gesehen = drei_werte(befund);
    }
    return befund.art == Art::datei ? befund.gelesen.inhalt.zaehler : Zaehler{};
}

std::optional<Zaehler> Zaehlerdatei::zaehler_nachlesen() {
    const Befund befund = Ablage::untersuchen(m_pfad, true);
    Ablage::melden(m_beobachter, Schritt::nachgelesen);
    // A file in the middle of being written is looked at again once it changes; what this
    // object saw last stays what it saw.
    if (unfertig(befund, m_drei_gesehen)) {
        return std::nullopt;
    }
    // Counts that cannot be read need no second reading either, until the file changes.
    m_gesehen = befund.kennung;
    m_drei_gesehen = drei_werte(befund);
    if (!lesbar(befund)) {
        return std::nullopt;
    }
    return befund.gelesen.inhalt.zaehler;
}

std::optional<Zaehler> Zaehlerdatei::partien_hinzufuegen(const Zaehler& zuwachs) {
    const Zaehler neu_dazu = Zaehlertext::ohne(zuwachs, m_unbestaetigt);
    const auto ausgang = aendern(
        m_pfad,
        [&](const Befund& befund, Hindernis& hindernis) -> std::optional<Zaehler> {
            if (befund.art == Art::fehlt) {
                return neu_dazu;
            }
            if (befund.art != Art::datei || !Ablage::fortschreibbar(befund.gelesen)) {
                hindernis = Hindernis::unlesbar;
                return std::nullopt;
            }
            return Zaehlertext::summe(befund.gelesen.inhalt.zaehler, neu_dazu);
        },
        true, m_drei_gesehen, m_beobachter, m_wartezeit);
    merken(ausgang.hindernis, geschrieben(ausgang), ausgang.ungesichert, zuwachs);
    return ausgang.zaehler;
}

bool Zaehlerdatei::zaehler_schreiben(const Zaehler& zaehler) {
    const auto ausgang = aendern(
        m_pfad, [&](const Befund&, Hindernis&) { return zaehler; }, false, false, m_beobachter,
        m_wartezeit);
    merken(ausgang.hindernis, geschrieben(ausgang), ausgang.ungesichert, {});
    return ausgang.zaehler.has_value();
}

std::optional<Zaehler> Zaehlerdatei::zaehler_loeschen(const Zaehler& gesehen,
                                                      const Zaehler& zuwachs) {
    const Zaehler alles_gesehen = Zaehlertext::summe(gesehen, m_unbestaetigt);
    const auto ausgang = aendern(
        m_pfad,
        [&](const Befund& befund, Hindernis&) -> std::optional<Zaehler> {
            const Zaehler jetzt = lesbar(befund) ? befund.gelesen.inhalt.zaehler : Zaehler{};
            return Zaehlertext::summe(Zaehlertext::ohne(jetzt, alles_gesehen), zuwachs);
        },
        false, m_drei_gesehen, m_beobachter, m_wartezeit);
    merken(ausgang.hindernis, geschrieben(ausgang), ausgang.ungesichert, zuwachs);
    return ausgang.zaehler;
}

bool Zaehlerdatei::voruebergehend(Hindernis hindernis) {
    return hindernis == Hindernis::belegt || hindernis == Hindernis::unfertig ||
           hindernis == Hindernis::schreibfehler;
}

Zaehlerdatei::Kennung Zaehlerdatei::kennung() const {
    return Ablage::untersuchen(m_pfad, false).kennung;
}
