// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlertext.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

// The counters file: three lines "won", "lost", "drawn", each a decimal number ended by CR LF
// (Zaehlertext). It is opened, read or written and closed within each call; nothing stays open.
//
// Several running copies of the game share one file. Every change is made under a lock: the
// file is read again, changed and written back, so no copy overwrites the games of another.
// Each write replaces the file in one step (a new file in the same folder, flushed to the disk
// and renamed over the old one, then the folder flushed too), so an interrupted write or a
// power cut leaves either the old or the new complete file. What follows the third value is
// carried over unchanged; only a clearing writes the three values alone.
//
// Only the player's own file is touched: a link of that name is followed only when it belongs
// to the user running the game, and a file of another user, a file the user may not write, or
// anything but a regular file is never replaced. Counts that could not be read, and a file
// longer than is ever read, are never overwritten by an added game, only by an explicit
// zaehler_schreiben (the user clearing them).
//
// On POSIX systems the folder is opened once per call and every name in it is worked on through
// that descriptor, never resolved twice: a name swapped for a link by someone else who may
// write the folder can never send the data elsewhere. The lock is a kernel lock on a file in the
// player's runtime folder (beside the file only where there is none), which the kernel drops
// when its holder ends. Built with MORVANTIS_PORTABLE_STORE, QSaveFile and QLockFile do the same
// by name. docs/zaehlerdatei.md says what holds with which.
class Zaehlerdatei {
public:
    using Zaehler = Zaehlertext::Zaehler;
    using Inhalt = Zaehlertext::Inhalt;

    // Why the last change could not be saved.
    enum class Hindernis {
        keins,
        belegt,                // another copy held the lock for longer than a moment
        unlesbar,              // the file holds counts that could not be read, cannot be read, or
                               // is longer than is ever read
        schreibgeschuetzt,     // the user may not write the file
        fremd,                 // the file, or a link of its name, belongs to another user
        keine_datei,           // a folder, pipe, device or dangling link has the file's name
        ordner_gesperrt,       // nothing can be created in the folder
        schreibfehler,         // writing failed, e.g. on a full disk
        sperrdatei_ungeeignet, // the lock file is not the player's own small regular file
        unfertig,              // another program is writing the file in place just now
        ordner_fehlt,          // the folder the file lies in is gone
        name_zu_lang,          // the file's name leaves no room for the new file's name
    };

    // Whether an obstacle may go away by itself in a moment (another copy holding the lock,
    // another program in the middle of writing the file, a failed write), as opposed to one that
    // only the player or an administrator can remove.
    static bool voruebergehend(Hindernis hindernis);

    // The steps of a write, in order, for an observer that watches writes (tests stop or kill a
    // write in the middle of one), and the reading that follows another copy's changes. At
    // `benannt` the new file has a name of its own beside the old one (not with every backend).
    enum class Schritt {
        gesperrt,
        geoeffnet,
        geschrieben,
        umbenannt,
        fertig,
        nachgelesen,
        benannt
    };
    using Beobachter = std::function<void(Schritt)>;

    // What the file's name holds now, cheap to compare: a change of identity, size or time says
    // that the counts may have changed.
    struct Kennung {
        std::uint64_t geraet = 0;
        std::uint64_t knoten = 0;
        std::int64_t groesse = 0;
        std::int64_t geaendert_ns = 0; // time of the last change, in ns since the epoch
        bool vorhanden = false;        // a regular file is there
        bool operator==(const Kennung&) const = default;
    };

    static constexpr const char* standard_name = "Morvantis_.dat";

    // No sensible counters file is longer: three values and their blanks, and a note or two.
    // Reading stops here. A value that does not end within this many bytes is unreadable; a
    // longer file is never rewritten by a game.
    static constexpr std::size_t hoechste_lesemenge = 16384;

    // What follows the third value is carried over by a game only up to this length, so that
    // everything a game writes (the counts, however large, and the rest) is read back whole.
    static constexpr std::size_t groesster_rest = hoechste_lesemenge - Zaehlertext::laengster_text;

    // A file whose counts were three values a moment ago, and that now holds fewer and was
    // changed within this time, is being written by another program: it is not taken as zeros.
    static constexpr std::chrono::milliseconds beruhigung{1000};

    // How long a change waits for another copy's lock, and the pauses between its tries: the
    // first pause short, each next one twice as long up to the longest.
    struct Wartezeit {
        std::chrono::milliseconds laengste{100};
        std::chrono::microseconds erste_pause{1000};
        std::chrono::microseconds laengste_pause{16000};
    };

    // A lock file larger than this is none of ours (a lock file stays empty): it is refused.
    static constexpr std::int64_t groesste_sperrdatei = 4096;

    explicit Zaehlerdatei(std::filesystem::path pfad = standard_name, Beobachter beobachter = {});
    Zaehlerdatei(std::filesystem::path pfad, Beobachter beobachter, Wartezeit wartezeit);

    // Reads the three counters; creates the file with three zeros if there is none. Counts that
    // could not be read are returned as far as they could, the rest as 0.
    Zaehler zaehler_laden_oder_anlegen();

    // Reads the three counters as far as they can be read, the rest as 0. Writes nothing.
    Zaehler zaehler_laden();

    // Reads the counts the file holds now, as another copy or the user left them; nothing if
    // they cannot be read. Writes nothing.
    std::optional<Zaehler> zaehler_nachlesen();

    // Under the lock: reads the file, adds `zuwachs` to what it holds and writes the sum,
    // followed by whatever the file held after its third value. A missing file counts as zeros.
    // Returns the counts the file now holds, or nothing when they could not be saved
    // (hindernis() says why); the file is then left as it was, but for one case: when the file
    // was put in place and only flushing its folder failed (Hindernis::schreibfehler), the games
    // are in the file but may not survive a power cut. The caller keeps them and passes them
    // again with the next call, as for any failure; this object knows they are in the file and
    // does not count them twice.
    std::optional<Zaehler> partien_hinzufuegen(const Zaehler& zuwachs);

    // Under the lock: replaces whatever the file holds with the given counters alone. Returns
    // whether the file now holds them.
    bool zaehler_schreiben(const Zaehler& zaehler);

    // Under the lock: a clearing that the player asked for when the file held `gesehen`. Writes
    // what the file holds now less `gesehen` (never below 0), plus `zuwachs`, the three values
    // alone: games that any copy saved after the clearing was asked for stay. A file whose counts
    // cannot be read counts as zeros. Returns the counts the file now holds, or nothing when they
    // could not be saved (hindernis() says why). Games that partien_hinzufuegen() put in the file
    // but reported as unsaved (only the folder flush failed) count as seen: the caller, which
    // still held them, clears them with the rest.
    std::optional<Zaehler> zaehler_loeschen(const Zaehler& gesehen, const Zaehler& zuwachs);

    // Why the last call that writes could not save, or Hindernis::keins after it did.
    Hindernis hindernis() const { return m_hindernis; }

    // What the name holds now, following the player's own link as reading does.
    Kennung kennung() const;

    // The file as this object last read it, or wrote it with counts its caller took: where
    // kennung() still gives the same, the file holds nothing new for the caller. A write that
    // failed leaves it as it was.
    Kennung gesehen() const { return m_gesehen; }

    const std::filesystem::path& pfad() const { return m_pfad; }

private:
    // Takes in what a change did: the obstacle, the file as written (if it was), whether only
    // flushing its folder failed, and the games the change added.
    void merken(Hindernis hindernis, const std::optional<Kennung>& geschrieben, bool ungesichert,
                const Zaehler& zuwachs);

    std::filesystem::path m_pfad;
    Beobachter m_beobachter;
    Wartezeit m_wartezeit;
    Hindernis m_hindernis = Hindernis::keins;
    Kennung m_gesehen;
    // The file last read or written held three values: one that now holds fewer may be in the
    // middle of being written by another program.
    bool m_drei_gesehen = false;
    // Games written into the file whose folder could not be flushed: the caller passes them
    // again, and they are not added twice.
    Zaehler m_unbestaetigt{};
};
