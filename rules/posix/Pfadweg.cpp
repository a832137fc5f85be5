// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look at the counters file: the folder opened once, the name opened in it without following
// a link and without blocking, the player's own links followed one name at a time, and what was
// opened read within the store's limit.

#include "Ort.h"

#include <array>
#include <cerrno>
#include <deque>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Ablage {

void OrtFreigeben::operator()(Ort* ort) const noexcept {
    delete ort;
}

namespace {

// How many links of the player's own a name is followed through.
constexpr int hoechste_verweise = 8;

// Opens a folder for the *at calls. A folder that may be entered but not read is opened only to
// name things in it where the system has such descriptors.
Deskriptor ordner_oeffnen(int bei, const char* pfad, bool& nur_pfad, int flags = 0) {
    nur_pfad = false;
    Deskriptor fd(::openat(bei, pfad, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
#if defined(O_PATH)
    if (!fd.gueltig() && errno == EACCES) {
        fd = Deskriptor(::openat(bei, pfad, O_PATH | O_DIRECTORY | O_CLOEXEC | flags));
        nur_pfad = fd.gueltig();
    }
#elif defined(O_SEARCH)
    if (!fd.gueltig() && errno == EACCES) {
        fd = Deskriptor(::openat(bei, pfad, O_SEARCH | O_DIRECTORY | O_CLOEXEC | flags));
        nur_pfad = fd.gueltig();
    }
#endif
    return fd;
}

// Reads at most hoechste_lesemenge bytes, and one more to tell whether the file goes on. A file
// whose size or time changed meanwhile is being written: `unruhig`.
std::optional<Gelesen> begrenzt_lesen(int fd, const struct stat& vorher, bool& unruhig) {
    std::vector<char> puffer(Zaehlerdatei::hoechste_lesemenge + 1);
    std::size_t gelesen = 0;
    while (gelesen < puffer.size()) {
        const auto anzahl = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
        if (anzahl < 0 && errno == EINTR) {
            continue;
        }
        if (anzahl < 0) {
            return std::nullopt;
        }
        if (anzahl == 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(anzahl);
    }
    const bool laenger = gelesen > Zaehlerdatei::hoechste_lesemenge;
    struct stat nachher {};
    unruhig = ::fstat(fd, &nachher) != 0 || kennung_aus(nachher) != kennung_aus(vorher) ||
              (!laenger && static_cast<std::int64_t>(gelesen) != vorher.st_size);
    return auswerten(std::string_view(puffer.data(), laenger ? gelesen - 1 : gelesen), laenger);
}

// Looks at a file that could not be opened for reading, without reading it: its owner and
// rights still say why, and a clearing keeps them.
void ohne_lesen_ansehen(Befund& befund, Ort& ort) {
    befund.art = Art::unzugaenglich;
#ifdef O_PATH
    Deskriptor fd(::openat(ort.ordner.get(), ort.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.gueltig() || ::fstat(fd.get(), &ort.st) != 0) {
        return;
    }
    ort.datei = std::move(fd);
    ort.datei_nur_pfad = true;
#else
    if (::fstatat(ort.ordner.get(), ort.name.c_str(), &ort.st, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
#endif
    if (S_ISREG(ort.st.st_mode)) {
        ort.st_bekannt = true;
    } else {
        befund.art = Art::keine_datei;
        ort.datei = Deskriptor();
    }
}

enum class Oeffnung { erledigt, verweis };

// Opens and reads what has the name in the folder, never following a link and never waiting for
// a pipe: what is opened is looked at with fstat, so nothing swapped in meanwhile is mistaken
// for what was looked at. Returns Oeffnung::verweis for a link.
Oeffnung im_ordner_oeffnen(Befund& befund, Ort& ort, bool lesen, bool erster) {
    Deskriptor fd(::openat(ort.ordner.get(), ort.name.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.gueltig()) {
        switch (errno) {
        case ENOENT:
            befund.art = erster ? Art::fehlt : Art::keine_datei;
            return Oeffnung::erledigt;
        case ELOOP:
        case EMLINK: // what some systems say for O_NOFOLLOW at a link
            return Oeffnung::verweis;
        case ENXIO:   // a socket
        case ENOTDIR: // a name that needs a folder where there is none
            befund.art = Art::keine_datei;
            return Oeffnung::erledigt;
        default:
            ohne_lesen_ansehen(befund, ort);
            return Oeffnung::erledigt;
        }
    }
    if (::fstat(fd.get(), &ort.st) != 0) {
        befund.art = Art::unzugaenglich;
        return Oeffnung::erledigt;
    }
    ort.st_bekannt = true;
    if (!S_ISREG(ort.st.st_mode)) {
        befund.art = Art::keine_datei;
        return Oeffnung::erledigt;
    }
    befund.art = Art::datei;
    if (lesen) {
        auto gelesen = begrenzt_lesen(fd.get(), ort.st, befund.unruhig);
        if (gelesen) {
            befund.gelesen = std::move(*gelesen);
        } else {
            befund.art = Art::unzugaenglich;
        }
    }
    ort.datei = std::move(fd);
    return Oeffnung::erledigt;
}

// A link's target, read from the link that was looked at: only a link that `vertraut` says may
// be followed is read. `st` says what the name held.
std::optional<std::string> verweis_lesen(int ordner, const std::string& name, struct stat& st,
                                         bool (*vertraut)(const struct stat&)) {
    std::array<char, 4096> puffer{};
    ssize_t laenge = -1;
#ifdef O_PATH
    // The link itself is opened and looked at, so the owner checked and the target read are
    // those of one and the same link.
    const Deskriptor verweis(::openat(ordner, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!verweis.gueltig() || ::fstat(verweis.get(), &st) != 0) {
        st = {};
        return std::nullopt;
    }
    if (vertraut(st)) {
        laenge = ::readlinkat(verweis.get(), "", puffer.data(), puffer.size());
    }
#else
    if (::fstatat(ordner, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        st = {};
        return std::nullopt;
    }
    if (vertraut(st)) {
        laenge = ::readlinkat(ordner, name.c_str(), puffer.data(), puffer.size());
    }
#endif
    if (laenge <= 0 || static_cast<std::size_t>(laenge) >= puffer.size()) {
        return std::nullopt;
    }
    return std::string(puffer.data(), static_cast<std::size_t>(laenge));
}

bool eigener_verweis(const struct stat& st) {
    return S_ISLNK(st.st_mode) && st.st_uid == ::geteuid();
}
bool vertrauter_verweis(const struct stat& st) {
    return S_ISLNK(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0);
}

// Opens the folder a link's target lies in, `pfad` read from the folder `bei` as the kernel
// would, but one name at a time: a link on the way is followed only if it belongs to the player
// or to root (the system's own, such as /var/run), so that no other user's link in a folder the
// player's link passes through can lead elsewhere. On failure sets `art` and returns nothing.
Deskriptor zielordner_oeffnen(int bei, const fs::path& pfad, bool& nur_pfad, int& verweise,
                              Art& art) {
    std::deque<std::string> namen;
    const auto anfuegen_vorne = [&namen](const fs::path& teilpfad) {
        std::vector<std::string> teile;
        for (const auto& teil : teilpfad.relative_path()) {
            if (!teil.empty() && teil != ".") {
                teile.push_back(teil.native());
            }
        }
        namen.insert(namen.begin(), teile.begin(), teile.end());
    };
    Deskriptor aktuell = ordner_oeffnen(pfad.is_absolute() ? AT_FDCWD : bei,
                                        pfad.is_absolute() ? "/" : ".", nur_pfad);
    anfuegen_vorne(pfad);
    while (aktuell.gueltig() && !namen.empty()) {
        const std::string name = std::move(namen.front());
        namen.pop_front();
        bool naechster_nur_pfad = false;
        Deskriptor naechster =
            ordner_oeffnen(aktuell.get(), name.c_str(), naechster_nur_pfad, O_NOFOLLOW);
        if (naechster.gueltig()) {
            aktuell = std::move(naechster);
            nur_pfad = naechster_nur_pfad;
            continue;
        }
        if (errno != ELOOP && errno != ENOTDIR && errno != EMLINK) {
            art = errno == ENOENT ? Art::keine_datei : Art::unzugaenglich;
            return Deskriptor();
        }
        // A link, or something that is no folder.
        struct stat st {};
        const auto ziel = verweis_lesen(aktuell.get(), name, st, vertrauter_verweis);
        if (S_ISLNK(st.st_mode) && !vertrauter_verweis(st)) {
            art = Art::fremd;
            return Deskriptor();
        }
        if (!ziel || ++verweise > hoechste_verweise) {
            art = Art::keine_datei;
            return Deskriptor();
        }
        const fs::path zielpfad(*ziel);
        if (zielpfad.is_absolute()) {
            aktuell = ordner_oeffnen(AT_FDCWD, "/", nur_pfad);
        }
        anfuegen_vorne(zielpfad);
    }
    if (!aktuell.gueltig()) {
        art = Art::unzugaenglich;
    }
    return aktuell;
}

// The common facts of the look, from what the backend found.
void zusammenfassen(Befund& befund, const Ort& ort) {
    befund.rechte_bekannt = ort.st_bekannt;
    befund.kennung = ort.st_bekannt ? kennung_aus(ort.st) : Kennung{};
    befund.eigen = !ort.st_bekannt || ort.st.st_uid == ::geteuid();
    befund.beschreibbar = befund.eigen && (!ort.st_bekannt || (ort.st.st_mode & S_IWUSR) != 0);
}

// Follows the player's own links from the name in the folder until something else is found.
void verfolgen(Befund& befund, Ort& ort, bool lesen) {
    for (int verweise = 0; verweise <= hoechste_verweise; ++verweise) {
        if (ort.name.empty() || ort.name == "." || ort.name == "..") {
            break;
        }
        if (im_ordner_oeffnen(befund, ort, lesen, verweise == 0) == Oeffnung::erledigt) {
            return;
        }
        if (verweise == hoechste_verweise) {
            break;
        }
        struct stat st {};
        const auto ziel = verweis_lesen(ort.ordner.get(), ort.name, st, eigener_verweis);
        if (!S_ISLNK(st.st_mode) && st.st_mode != 0) {
            // No longer a link: someone swapped things around. Looked at once more.
            continue;
        }
        if (!ziel) {
            befund.art = st.st_mode == 0       ? Art::unzugaenglich
                         : eigener_verweis(st) ? Art::keine_datei
                                               : Art::fremd;
            return;
        }
        const fs::path zielpfad(*ziel);
        if (zielpfad.has_parent_path()) {
            // Relative to the folder the link lies in, as the kernel reads it.
            bool nur_pfad = false;
            Deskriptor zielordner = zielordner_oeffnen(ort.ordner.get(), zielpfad.parent_path(),
                                                       nur_pfad, verweise, befund.art);
            if (!zielordner.gueltig()) {
                return;
            }
            ort.ordner = std::move(zielordner);
            ort.ordner_nur_pfad = nur_pfad;
        }
        ort.name = zielpfad.filename().native();
        ort.verweis_gefolgt = true;
    }
    befund.art = Art::keine_datei;
}

} // namespace

// Looks at what has the file's name and reads it (if `lesen`) when it is a regular file. Links
// are followed only while they belong to the user running the game, as the kernel's
// protected_symlinks does in sticky folders; each link's target is then looked for in its own
// folder, opened once.
Befund untersuchen(const fs::path& pfad, bool lesen) {
    Befund befund;
    befund.ort.reset(new Ort);
    Ort& ort = *befund.ort;
    const fs::path ordner = pfad.has_parent_path() ? pfad.parent_path() : fs::path(".");
    ort.name = pfad.filename().native();
    ort.ordner = ordner_oeffnen(AT_FDCWD, ordner.c_str(), ort.ordner_nur_pfad);
    struct stat ordner_st {};
    if (!ort.ordner.gueltig()) {
        befund.art = errno == ENOENT || errno == ENOTDIR ? Art::ordner_fehlt : Art::kein_ordner;
        return befund;
    }
    if (::fstat(ort.ordner.get(), &ordner_st) == 0 && ordner_st.st_nlink == 0) {
        befund.art = Art::ordner_fehlt; // removed while it was the working folder
        return befund;
    }
    verfolgen(befund, ort, lesen);
    zusammenfassen(befund, ort);
    return befund;
}

// Under the lock, the file is looked at and read again in the same folder: another copy may
// have changed it. A link found there now was swapped in by someone else: never followed.
Befund nachsehen(Befund&& vorab) {
    Befund befund;
    befund.ort.reset(new Ort);
    Ort& ort = *befund.ort;
    ort.ordner = std::move(vorab.ort->ordner);
    ort.ordner_nur_pfad = vorab.ort->ordner_nur_pfad;
    ort.name = std::move(vorab.ort->name);
    ort.verweis_gefolgt = vorab.ort->verweis_gefolgt;
    if (im_ordner_oeffnen(befund, ort, true, !ort.verweis_gefolgt) == Oeffnung::verweis) {
        befund.art = Art::fremd;
    }
    zusammenfassen(befund, ort);
    return befund;
}

} // namespace Ablage
