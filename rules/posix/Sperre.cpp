// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sperre.h"

#include "Ort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Ablage {

void SperreFreigeben::operator()(Sperre* sperre) const noexcept {
    delete sperre;
}

void Sperre::vermerken(bool neue_datei_benannt) {
    // The lock file is the player's own; its size is the note. Nothing is synced: after a power
    // cut the runtime folder is new, and a new lock file has the folder looked through anyway.
    if (mit_vermerk) {
        [[maybe_unused]] const int ergebnis = ::ftruncate(fd.get(), neue_datei_benannt ? 1 : 0);
    }
}

namespace {

// Tries once to take the lock: 1 taken, 0 held by another, -1 failed.
int sperre_versuchen(int fd) {
#ifdef F_OFD_SETLK
    struct flock bereich {};
    bereich.l_type = F_WRLCK;
    bereich.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &bereich) == 0) {
        return 1;
    }
    if (errno == EAGAIN || errno == EACCES) {
        return 0;
    }
    if (errno != EINVAL) { // EINVAL: a kernel without these locks; flock does the same
        return -1;
    }
#endif
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return 1;
    }
    return errno == EWOULDBLOCK ? 0 : -1;
}

// The player's runtime folder, if it is usable: a real folder of the player's that no one else
// may enter (mode 0700), as the session's login sets it up.
Deskriptor laufzeitordner() {
    const char* pfad = std::getenv("XDG_RUNTIME_DIR");
    if (pfad == nullptr || pfad[0] != '/') {
        return Deskriptor();
    }
    Deskriptor ordner(::open(pfad, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!ordner.gueltig() || ::fstat(ordner.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) {
        return Deskriptor();
    }
    return ordner;
}

// Opens (creating it if need be) the lock file `name` in `ordner`; sets `neu` where it was made
// now. Anything at that name but a small regular file of the player's is refused.
Hindernis sperrdatei_oeffnen(int ordner, const std::string& name, Deskriptor& fd, bool& neu) {
    constexpr int art = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd = Deskriptor(::openat(ordner, name.c_str(), art));
    neu = false;
    if (!fd.gueltig() && errno == ENOENT) {
        fd = Deskriptor(::openat(ordner, name.c_str(), art | O_CREAT | O_EXCL, 0600));
        neu = fd.gueltig();
        if (!neu && errno == EEXIST) { // another copy made it just now
            fd = Deskriptor(::openat(ordner, name.c_str(), art));
        }
    }
    if (!fd.gueltig()) {
        const int fehler = errno;
        struct stat st {};
        if (fehler == EROFS) {
            return Hindernis::ordner_gesperrt;
        }
        if (fehler == ENOENT) {
            return Hindernis::ordner_fehlt;
        }
        if (fehler == ENAMETOOLONG) {
            return Hindernis::name_zu_lang;
        }
        if (::fstatat(ordner, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            return Hindernis::sperrdatei_ungeeignet; // a link, a folder, another user's file
        }
        return fehler == EACCES || fehler == EPERM ? Hindernis::ordner_gesperrt
                                                   : Hindernis::schreibfehler;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size > Zaehlerdatei::groesste_sperrdatei) {
        return Hindernis::sperrdatei_ungeeignet;
    }
    return Hindernis::keins;
}

} // namespace

// Takes the lock for the folder the file lies in, waiting a moment at most for another copy
// that holds it, with pauses that grow from one try to the next. In the runtime folder the lock
// file is named after the counters folder's device and inode, so every copy of the player that
// uses this folder, by whatever path, takes the same lock. The lock file is never removed: a
// removal would race with another copy taking the lock.
Hindernis sperren(const Befund& befund, const Wartezeit& wartezeit, Sperrhalter& sperre) {
    const Ort& ort = *befund.ort;
    auto neue = Sperrhalter(new Sperre);
    Hindernis hindernis = Hindernis::keins;
    bool neu = false;
    const Deskriptor laufzeit = laufzeitordner();
    struct stat ordner_st {};
    if (laufzeit.gueltig() && ::fstat(ort.ordner.get(), &ordner_st) == 0) {
        char name[80];
        std::snprintf(name, sizeof name, "morvantis-%llx-%llx.lock",
                      static_cast<unsigned long long>(ordner_st.st_dev),
                      static_cast<unsigned long long>(ordner_st.st_ino));
        hindernis = sperrdatei_oeffnen(laufzeit.get(), name, neue->fd, neu);
        neue->mit_vermerk = true;
    } else {
        hindernis = sperrdatei_oeffnen(ort.ordner.get(), ort.name + ".lock", neue->fd, neu);
    }
    if (hindernis != Hindernis::keins) {
        return hindernis;
    }
    Rueckzug rueckzug(wartezeit);
    for (;;) {
        const int ergebnis = sperre_versuchen(neue->fd.get());
        if (ergebnis > 0) {
            struct stat st {};
            neue->reste_moeglich =
                !neue->mit_vermerk || neu || ::fstat(neue->fd.get(), &st) != 0 || st.st_size > 0;
            sperre = std::move(neue);
            return Hindernis::keins;
        }
        if (ergebnis < 0 && errno != EINTR) {
            return Hindernis::schreibfehler;
        }
        if (!rueckzug.warten()) {
            return Hindernis::belegt;
        }
    }
}

} // namespace Ablage
