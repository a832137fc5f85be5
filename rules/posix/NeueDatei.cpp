// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NeueDatei.h"

#include <cerrno>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names made here are the old name, a dot and this many characters; ist_neuer_name() checks that
// same length, so the two must stay in step.
constexpr std::size_t zufallslaenge = 10;

// A name for the new file beside the old one that no one can guess ahead.
std::string zufallsname(const std::string& name) {
    static constexpr char zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device zufall;
    // The upper bound leaves out the closing NUL: 62 letters and digits plus NUL give sizeof 63,
    // so indices run from 0 to 61.
    std::uniform_int_distribution<std::size_t> verteilung(0, sizeof zeichen - 2);
    std::string ergebnis = name + '.';
    for (std::size_t i = 0; i < zufallslaenge; ++i) {
        ergebnis += zeichen[verteilung(zufall)];
    }
    return ergebnis;
}

bool ist_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool ist_neuer_name(std::string_view eintrag, std::string_view name) {
    // For name "abc", only an entry of 3 + 1 + 10 = 14 characters can match, such as
    // "abc.x1y2z3w4v5".
    if (eintrag.size() != name.size() + 1 + zufallslaenge ||
        eintrag.substr(0, name.size()) != name || eintrag[name.size()] != '.') {
        return false;
    }
    for (const char c : eintrag.substr(name.size() + 1)) {
        if (!ist_alnum(c)) {
            return false;
        }
    }
    return true;
}

NeueDatei neue_datei(int ordner, const std::string& name, mode_t rechte, bool ohne_namen) {
    NeueDatei neu;
#ifdef O_TMPFILE
    if (ohne_namen) {
        neu.fd = Deskriptor(::openat(ordner, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, rechte));
        if (neu.fd.gueltig()) {
            return neu;
        }
        // These errors mean the kernel or file system offers no nameless files, so a named one is
        // made instead; any other error is final.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            neu.fehler = errno;
            return neu;
        }
    }
#else
    (void)ohne_namen;
#endif
    // Only a name that is already taken (EEXIST) leads to another try, with at most 16 tries.
    for (int versuch = 0; versuch < 16; ++versuch) {
        neu.name = zufallsname(name);
        neu.fd = Deskriptor(
            ::openat(ordner, neu.name.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, rechte));
        if (neu.fd.gueltig() || errno != EEXIST) {
            break;
        }
    }
    // The name is cleared on failure, so a caller that removes a named new file never unlinks one
    // it did not make.
    if (!neu.fd.gueltig()) {
        neu.fehler = errno;
        neu.name.clear();
    }
    return neu;
}

bool benennen(int ordner, const std::string& name, NeueDatei& neu) {
    const std::string ueber_proc = "/proc/self/fd/" + std::to_string(neu.fd.get());
    for (int versuch = 0; versuch < 16; ++versuch) {
        const std::string neuer_name = zufallsname(name);
        int ergebnis =
            ::linkat(AT_FDCWD, ueber_proc.c_str(), ordner, neuer_name.c_str(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
        // Without /proc, the descriptor itself is linked through AT_EMPTY_PATH where the system
        // has it.
        if (ergebnis != 0 && errno == ENOENT) { // no /proc
            ergebnis = ::linkat(neu.fd.get(), "", ordner, neuer_name.c_str(), AT_EMPTY_PATH);
        }
#endif
        if (ergebnis == 0) {
            neu.name = neuer_name;
            return true;
        }
        // Any error but EEXIST is left in errno for the caller; after 16 taken names, errno is
        // still EEXIST.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool alles_schreiben(int fd, std::string_view text) {
    while (!text.empty()) {
        const auto anzahl = ::write(fd, text.data(), text.size());
        if (anzahl < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        if (anzahl <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(anzahl));
    }
    return true;
}

void reste_entfernen(int ordner, const std::string& name) {
    // A descriptor of its own: closedir closes the one it is given.
    DIR* liste = ::fdopendir(::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed openat hands -1 to fdopendir, which then also fails.
    if (liste == nullptr) {
        return;
    }
    const int liste_fd = ::dirfd(liste);
    while (const dirent* eintrag = ::readdir(liste)) {
        if (!ist_neuer_name(eintrag->d_name, name)) {
            continue;
        }
        struct stat st {};
        // Links and other users' files are left alone; only the player's own regular files are
        // removed.
        if (::fstatat(liste_fd, eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(liste_fd, eintrag->d_name, 0);
        }
    }
    ::closedir(liste);
}
