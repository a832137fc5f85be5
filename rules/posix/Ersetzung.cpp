// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Putting the new text in place: a new file in the folder the look found, with the old file's
// rights, flushed to the disk and renamed over the file's name; then the folder is flushed too.
// The rename replaces whatever has the name at that moment, a link too, and never writes
// through it.

#include "NeueDatei.h"
#include "Ort.h"
#include "Rechte.h"
#include "Sperre.h"

#include <cerrno>

#include <unistd.h>

namespace Ablage {

namespace {

Hindernis anlegefehler(int fehler) {
    switch (fehler) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Hindernis::ordner_gesperrt;
    case ENOENT: // the folder was removed while it was open
        return Hindernis::ordner_fehlt;
    case ENAMETOOLONG:
        return Hindernis::name_zu_lang;
    default:
        return Hindernis::schreibfehler;
    }
}

enum class Versuch { erledigt, mit_namen_wiederholen };

Versuch versuchen(const Befund& befund, Sperre& sperre, const std::string& text,
                  const Beobachter& beobachter, bool ohne_namen, Ersetzung& ersetzung) {
    const Ort& ort = *befund.ort;
    const int ordner = ort.ordner.get();
    const bool alt_da = befund.art == Art::datei || befund.art == Art::unzugaenglich;
    // Named new files are noted in the lock file until they are in place or gone.
    if (!ohne_namen) {
        sperre.vermerken(true);
    }
    // A replacement starts closed to others until it has the old file's rights; a file made
    // anew gets the rights any new file gets there (umask, or the folder's default ACL).
    NeueDatei neu = neue_datei(ordner, ort.name, alt_da ? 0600 : 0666, ohne_namen);
    if (!neu.fd.gueltig()) {
        ersetzung.hindernis = anlegefehler(neu.fehler);
        return Versuch::erledigt;
    }
    const auto aufgeben = [&](Hindernis grund) {
        if (!neu.name.empty()) {
            ::unlinkat(ordner, neu.name.c_str(), 0);
        }
        ersetzung.hindernis = grund;
        return Versuch::erledigt;
    };
    if (alt_da && !rechte_uebertragen(ort, neu.fd.get())) {
        return aufgeben(Hindernis::schreibfehler);
    }
    melden(beobachter, Schritt::geoeffnet);
    // A full disk may take part of the text only; such a file is never put in place.
    struct stat neu_st {};
    if (!alles_schreiben(neu.fd.get(), text) || ::fsync(neu.fd.get()) != 0 ||
        ::fstat(neu.fd.get(), &neu_st) != 0) {
        return aufgeben(Hindernis::schreibfehler);
    }
    melden(beobachter, Schritt::geschrieben);
    if (neu.name.empty()) {
        sperre.vermerken(true);
        if (!benennen(ordner, ort.name, neu)) {
            if (errno == EEXIST || errno == ENAMETOOLONG || errno == ENOENT) {
                return aufgeben(anlegefehler(errno));
            }
            return Versuch::mit_namen_wiederholen;
        }
    }
    melden(beobachter, Schritt::benannt);
    if (::renameat(ordner, neu.name.c_str(), ordner, ort.name.c_str()) != 0) {
        return aufgeben(anlegefehler(errno));
    }
    ersetzung.umbenannt = true;
    // Naming and renaming leave the file's size and time as they are.
    ersetzung.geschrieben = kennung_aus(neu_st);
    melden(beobachter, Schritt::umbenannt);
    // Makes the rename itself lasting: the folder's entry reaches the disk too. A file system
    // that cannot flush a folder at all says EINVAL; there the rename is as lasting as it gets.
    if (!ort.ordner_nur_pfad && ::fsync(ordner) != 0 && errno != EINVAL) {
        ersetzung.hindernis = Hindernis::schreibfehler;
        return Versuch::erledigt;
    }
    melden(beobachter, Schritt::fertig);
    ersetzung.hindernis = Hindernis::keins;
    return Versuch::erledigt;
}

} // namespace

Ersetzung ersetzen(const Befund& befund, Sperre& sperre, const std::string& text,
                   const Beobachter& beobachter) {
    if (sperre.reste_moeglich && !befund.ort->ordner_nur_pfad) {
        reste_entfernen(befund.ort->ordner.get(), befund.ort->name);
    }
    Ersetzung ersetzung;
    if (versuchen(befund, sperre, text, beobachter, true, ersetzung) ==
        Versuch::mit_namen_wiederholen) {
        versuchen(befund, sperre, text, beobachter, false, ersetzung);
    }
    sperre.vermerken(false);
    return ersetzung;
}

} // namespace Ablage
