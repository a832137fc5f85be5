// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zaehlerdatei.h"

#include <QtGlobal>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <deque>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/xattr.h>
#endif
#else
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>

#include <memory>
#endif

namespace fs = std::filesystem;

using Zaehler = Zaehlerdatei::Zaehler;
using Hindernis = Zaehlerdatei::Hindernis;
using Schritt = Zaehlerdatei::Schritt;
using Beobachter = Zaehlerdatei::Beobachter;
using Kennung = Zaehlerdatei::Kennung;

namespace {

// How long a change waits for another copy's lock before it gives up for now.
constexpr auto laengste_wartezeit = std::chrono::milliseconds(100);

void melden(const Beobachter& beobachter, Schritt schritt) {
    if (beobachter) {
        beobachter(schritt);
    }
}

// What is found under the file's name.
enum class Art {
    fehlt,         // nothing
    datei,         // a regular file, opened and read
    unzugaenglich, // a regular file that could not be read, or something that could not be
                   // looked at
    keine_datei,   // a folder, a pipe, a device, a dangling link
    fremd,         // a link of another user, which is not followed
    kein_ordner,   // the folder the name lies in cannot be opened
};

// What the first bytes of a file say: the counts, what follows them, and whether the file goes
// on beyond what is read.
struct Gelesen {
    Zaehlerdatei::Inhalt inhalt;
    std::string rest;
    bool zu_lang = false;
};

Gelesen auswerten(std::string_view daten, bool laenger) {
    Gelesen gelesen;
    gelesen.inhalt = Zaehlertext::lesen(daten);
    gelesen.zu_lang = laenger;
    // A reading that runs up to the end of what was read stopped in the middle of a value: such
    // a file is unreadable as a whole and counts as three zeros.
    if (laenger && gelesen.inhalt.ende >= daten.size()) {
        gelesen.inhalt = {{}, false, daten.size()};
    }
    gelesen.rest = std::string(daten.substr(gelesen.inhalt.ende));
    return gelesen;
}

// Whether a game may be added to what the file holds: everything in it was read and readable.
bool fortschreibbar(const Gelesen& gelesen) {
    return gelesen.inhalt.alles_lesbar && !gelesen.zu_lang;
}

#ifdef Q_OS_UNIX

// QSaveFile and QLockFile are not used here: QSaveFile resolves the name again when it opens, so
// a name swapped for a link at that moment sends the save elsewhere, and QLockFile reads its lock
// file whole by name and can block forever on a pipe beside it; both are unsafe in a folder that
// others may write.

// How many links of the player's own a name is followed through.
constexpr int hoechste_verweise = 8;

// An open file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd&& anderer) noexcept : m_fd(std::exchange(anderer.m_fd, -1)) {}
    Fd& operator=(Fd&& anderer) noexcept {
        if (this != &anderer) {
            schliessen();
            m_fd = std::exchange(anderer.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { schliessen(); }

    int get() const { return m_fd; }
    bool gueltig() const { return m_fd >= 0; }

private:
    void schliessen() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    int m_fd = -1;
};

struct Befund {
    Art art = Art::fehlt;
    Fd ordner;                    // the folder the file lies in, after the player's own links
    bool ordner_nur_pfad = false; // opened only to name things in it (it cannot be read)
    std::string name;             // the file's name in that folder
    Fd datei;                     // the file itself, for its rights
    bool datei_nur_pfad = false;  // ... opened only to look at it, not to read it
    struct stat st {};            // what fstat says of it
    bool st_bekannt = false;
    bool verweis_gefolgt = false; // the name is the player's link to the file
    Gelesen gelesen;

    bool eigen() const { return !st_bekannt || st.st_uid == ::geteuid(); }
    bool beschreibbar() const { return eigen() && (!st_bekannt || (st.st_mode & S_IWUSR) != 0); }
};

// Opens a folder for the *at calls. A folder that may be entered but not read is opened only to
// name things in it where the system has such descriptors.
Fd ordner_oeffnen(int bei, const char* pfad, bool& nur_pfad) {
    nur_pfad = false;
    Fd fd(::openat(bei, pfad, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#if defined(O_PATH)
    if (!fd.gueltig() && errno == EACCES) {
        fd = Fd(::openat(bei, pfad, O_PATH | O_DIRECTORY | O_CLOEXEC));
        nur_pfad = fd.gueltig();
    }
#elif defined(O_SEARCH)
    if (!fd.gueltig() && errno == EACCES) {
        fd = Fd(::openat(bei, pfad, O_SEARCH | O_DIRECTORY | O_CLOEXEC));
        nur_pfad = fd.gueltig();
    }
#endif
    return fd;
}

// Reads at most hoechste_lesemenge bytes, and one more to tell whether the file goes on.
std::optional<Gelesen> begrenzt_lesen(int fd) {
    std::array<char, Zaehlerdatei::hoechste_lesemenge + 1> puffer{};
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
    return auswerten(std::string_view(puffer.data(), laenger ? gelesen - 1 : gelesen), laenger);
}

// Looks at a file that could not be opened for reading, without reading it: its owner and
// rights still say why, and a clearing keeps them.
void ohne_lesen_ansehen(Befund& befund) {
    befund.art = Art::unzugaenglich;
#ifdef O_PATH
    Fd fd(::openat(befund.ordner.get(), befund.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.gueltig() || ::fstat(fd.get(), &befund.st) != 0) {
        return;
    }
    befund.datei = std::move(fd);
    befund.datei_nur_pfad = true;
#else
    if (::fstatat(befund.ordner.get(), befund.name.c_str(), &befund.st, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
#endif
    if (S_ISREG(befund.st.st_mode)) {
        befund.st_bekannt = true;
    } else {
        befund.art = Art::keine_datei;
        befund.datei = Fd();
    }
}

enum class Oeffnung { erledigt, verweis };

// Opens and reads what has the name in the befund's folder, never following a link and never
// waiting for a pipe: what is opened is looked at with fstat, so nothing swapped in meanwhile
// is mistaken for what was looked at. Returns Oeffnung::verweis for a link.
Oeffnung im_ordner_oeffnen(Befund& befund, bool lesen, bool erster) {
    Fd fd(::openat(befund.ordner.get(), befund.name.c_str(),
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
            ohne_lesen_ansehen(befund);
            return Oeffnung::erledigt;
        }
    }
    if (::fstat(fd.get(), &befund.st) != 0) {
        befund.art = Art::unzugaenglich;
        return Oeffnung::erledigt;
    }
    befund.st_bekannt = true;
    if (!S_ISREG(befund.st.st_mode)) {
        befund.art = Art::keine_datei;
        return Oeffnung::erledigt;
    }
    befund.art = Art::datei;
    if (lesen) {
        auto gelesen = begrenzt_lesen(fd.get());
        if (gelesen) {
            befund.gelesen = std::move(*gelesen);
        } else {
            befund.art = Art::unzugaenglich;
        }
    }
    befund.datei = std::move(fd);
    return Oeffnung::erledigt;
}

// Where the link at the befund's name points, if it is the player's own. Sets the befund's art
// when it is not followed; nothing is returned then.
std::optional<std::string> eigenes_verweisziel(Befund& befund) {
    std::array<char, 4096> puffer{};
    ssize_t laenge = -1;
    struct stat st {};
#ifdef O_PATH
    // The link itself is opened and looked at, so the owner checked and the target read are
    // those of one and the same link.
    const Fd verweis(
        ::openat(befund.ordner.get(), befund.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!verweis.gueltig() || ::fstat(verweis.get(), &st) != 0) {
        befund.art = Art::unzugaenglich;
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode) && st.st_uid == ::geteuid()) {
        laenge = ::readlinkat(verweis.get(), "", puffer.data(), puffer.size());
    }
#else
    if (::fstatat(befund.ordner.get(), befund.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        befund.art = Art::unzugaenglich;
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode) && st.st_uid == ::geteuid()) {
        laenge =
            ::readlinkat(befund.ordner.get(), befund.name.c_str(), puffer.data(), puffer.size());
    }
#endif
    if (!S_ISLNK(st.st_mode)) {
        // No longer a link: someone swapped things around. Looked at once more by the caller.
        return std::string();
    }
    if (st.st_uid != ::geteuid()) {
        befund.art = Art::fremd;
        return std::nullopt;
    }
    if (laenge <= 0 || static_cast<std::size_t>(laenge) >= puffer.size()) {
        befund.art = Art::keine_datei;
        return std::nullopt;
    }
    return std::string(puffer.data(), static_cast<std::size_t>(laenge));
}

// Opens the folder a link's target lies in, `pfad` read from the folder `bei` as the kernel
// would, but one name at a time: a link on the way is followed only if it belongs to the player
// or to root (the system's own, such as /var/run), so that no other user's link in a folder the
// player's link passes through can lead elsewhere. On failure sets `art` and returns nothing.
Fd zielordner_oeffnen(int bei, const fs::path& pfad, bool& nur_pfad, int& verweise, Art& art) {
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
    Fd aktuell = ordner_oeffnen(pfad.is_absolute() ? AT_FDCWD : bei, pfad.is_absolute() ? "/" : ".",
                                nur_pfad);
    anfuegen_vorne(pfad);
    while (aktuell.gueltig() && !namen.empty()) {
        const std::string name = std::move(namen.front());
        namen.pop_front();
        Fd naechster(
            ::openat(aktuell.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        bool naechster_nur_pfad = false;
#ifdef O_PATH
        if (!naechster.gueltig() && errno == EACCES) {
            naechster = Fd(::openat(aktuell.get(), name.c_str(),
                                    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            naechster_nur_pfad = naechster.gueltig();
        }
#endif
        if (naechster.gueltig()) {
            aktuell = std::move(naechster);
            nur_pfad = naechster_nur_pfad;
            continue;
        }
        if (errno != ELOOP && errno != ENOTDIR && errno != EMLINK) {
            art = errno == ENOENT ? Art::keine_datei : Art::unzugaenglich;
            return Fd();
        }
        // A link, or something that is no folder.
        std::array<char, 4096> puffer{};
        ssize_t laenge = -1;
        struct stat st {};
#ifdef O_PATH
        const Fd verweis(::openat(aktuell.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const bool gesehen = verweis.gueltig() && ::fstat(verweis.get(), &st) == 0;
        const bool vertraut =
            gesehen && S_ISLNK(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0);
        if (vertraut) {
            laenge = ::readlinkat(verweis.get(), "", puffer.data(), puffer.size());
        }
#else
        const bool gesehen = ::fstatat(aktuell.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        const bool vertraut =
            gesehen && S_ISLNK(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0);
        if (vertraut) {
            laenge = ::readlinkat(aktuell.get(), name.c_str(), puffer.data(), puffer.size());
        }
#endif
        if (gesehen && S_ISLNK(st.st_mode) && !vertraut) {
            art = Art::fremd;
            return Fd();
        }
        if (!vertraut || laenge <= 0 || static_cast<std::size_t>(laenge) >= puffer.size() ||
            ++verweise > hoechste_verweise) {
            art = Art::keine_datei;
            return Fd();
        }
        const fs::path ziel(std::string(puffer.data(), static_cast<std::size_t>(laenge)));
        if (ziel.is_absolute()) {
            aktuell = ordner_oeffnen(AT_FDCWD, "/", nur_pfad);
        }
        anfuegen_vorne(ziel);
    }
    if (!aktuell.gueltig()) {
        art = Art::unzugaenglich;
    }
    return aktuell;
}

// Looks at what has the file's name and reads it (if `lesen`) when it is a regular file. Links
// are followed only while they belong to the user running the game, as the kernel's
// protected_symlinks does in sticky folders; each link's target is then looked for in its own
// folder, opened once.
Befund untersuchen(const fs::path& pfad, bool lesen = true) {
    Befund befund;
    const fs::path ordner = pfad.has_parent_path() ? pfad.parent_path() : fs::path(".");
    befund.name = pfad.filename().native();
    befund.ordner = ordner_oeffnen(AT_FDCWD, ordner.c_str(), befund.ordner_nur_pfad);
    if (!befund.ordner.gueltig()) {
        befund.art = Art::kein_ordner;
        return befund;
    }
    for (int verweise = 0;; ++verweise) {
        if (verweise > hoechste_verweise) {
            befund.art = Art::keine_datei;
            return befund;
        }
        if (befund.name.empty() || befund.name == "." || befund.name == "..") {
            befund.art = Art::keine_datei;
            return befund;
        }
        if (im_ordner_oeffnen(befund, lesen, verweise == 0) == Oeffnung::erledigt) {
            return befund;
        }
        if (verweise == hoechste_verweise) {
            befund.art = Art::keine_datei;
            return befund;
        }
        const auto ziel = eigenes_verweisziel(befund);
        if (!ziel) {
            return befund;
        }
        if (ziel->empty()) {
            continue;
        }
        const fs::path zielpfad(*ziel);
        if (zielpfad.has_parent_path()) {
            // Relative to the folder the link lies in, as the kernel reads it.
            bool nur_pfad = false;
            Fd zielordner = zielordner_oeffnen(befund.ordner.get(), zielpfad.parent_path(),
                                               nur_pfad, verweise, befund.art);
            if (!zielordner.gueltig()) {
                return befund;
            }
            befund.ordner = std::move(zielordner);
            befund.ordner_nur_pfad = nur_pfad;
        }
        befund.name = zielpfad.filename().native();
        befund.verweis_gefolgt = true;
    }
}

// Under the lock, the file is looked at and read again in the same folder: another copy may
// have changed it. A link found there now was swapped in by someone else: never followed.
Befund nachsehen(Befund&& vorab) {
    Befund befund;
    befund.ordner = std::move(vorab.ordner);
    befund.ordner_nur_pfad = vorab.ordner_nur_pfad;
    befund.name = std::move(vorab.name);
    befund.verweis_gefolgt = vorab.verweis_gefolgt;
    if (im_ordner_oeffnen(befund, true, !befund.verweis_gefolgt) == Oeffnung::verweis) {
        befund.art = Art::fremd;
    }
    return befund;
}

// The kernel's lock on the lock file: held while the descriptor is open, dropped when it is
// closed or its holder ends, however it ends.
using Sperre = Fd;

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

// Takes the lock beside the file, waiting a moment at most for another copy that holds it. The
// lock file is only opened, never read, emptied or removed; anything at its name but a small
// regular file of the player's is refused at once.
Hindernis sperren(const Befund& befund, Sperre& sperre) {
    const std::string name = befund.name + ".lock";
    Fd fd(::openat(befund.ordner.get(), name.c_str(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.gueltig()) {
        const int fehler = errno;
        struct stat st {};
        if (fehler == EROFS) {
            return Hindernis::ordner_gesperrt;
        }
        if (::fstatat(befund.ordner.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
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
    const auto ende = std::chrono::steady_clock::now() + laengste_wartezeit;
    for (;;) {
        const int ergebnis = sperre_versuchen(fd.get());
        if (ergebnis > 0) {
            sperre = std::move(fd);
            return Hindernis::keins;
        }
        if (ergebnis < 0 && errno != EINTR) {
            return Hindernis::schreibfehler;
        }
        if (std::chrono::steady_clock::now() >= ende) {
            return Hindernis::belegt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

#if defined(Q_OS_LINUX)
constexpr const char* acl_name = "system.posix_acl_access";

enum class Acl { keine, da, unbekannt };

// The old file's access ACL, as the attribute's bytes.
Acl acl_lesen(const Befund& alt, std::vector<char>& acl) {
    // A descriptor that was opened only to look at the file has no attributes of its own to
    // ask; the same file is reached through its entry in /proc.
    const std::string ueber_proc = "/proc/self/fd/" + std::to_string(alt.datei.get());
    const auto holen = [&](void* puffer, std::size_t groesse) {
        return alt.datei_nur_pfad ? ::getxattr(ueber_proc.c_str(), acl_name, puffer, groesse)
                                  : ::fgetxattr(alt.datei.get(), acl_name, puffer, groesse);
    };
    const ssize_t groesse = holen(nullptr, 0);
    if (groesse < 0) {
        return errno == ENODATA || errno == ENOTSUP ? Acl::keine : Acl::unbekannt;
    }
    if (groesse > 65536) {
        return Acl::unbekannt;
    }
    acl.resize(static_cast<std::size_t>(groesse));
    const ssize_t gelesen = holen(acl.data(), acl.size());
    if (gelesen != groesse) {
        return Acl::unbekannt;
    }
    return Acl::da;
}
#endif

// Gives the new file the old one's owning group, permission bits and access ACL. Where one of
// them cannot be carried over, the new file gets the owner's bits alone: with another group, or
// without the old ACL's entries, any other bits could let someone in whom the old file kept
// out. Returns false when even that failed.
bool rechte_uebertragen(const Befund& alt, int neu) {
    const mode_t rechte = alt.st.st_mode & 0777; // never setuid, setgid or sticky
    bool eng = false;
    struct stat st {};
    if (::fstat(neu, &st) != 0) {
        return false;
    }
    if (st.st_gid != alt.st.st_gid && ::fchown(neu, static_cast<uid_t>(-1), alt.st.st_gid) != 0) {
        eng = true;
    }
#if defined(Q_OS_LINUX)
    // With an ACL, the group bits fstat shows are its mask, not the owning group's rights: the
    // ACL itself is copied. The new file may also have got the folder's default ACL, which is
    // none of the old file's: it is removed where the old file has none.
    std::vector<char> acl;
    const Acl alte_acl = alt.datei.gueltig() ? acl_lesen(alt, acl) : Acl::unbekannt;
    eng = eng || alte_acl == Acl::unbekannt;
    if (!eng && alte_acl == Acl::da) {
        if (::fchmod(neu, rechte) == 0 &&
            ::fsetxattr(neu, acl_name, acl.data(), acl.size(), 0) == 0) {
            return true;
        }
        eng = true;
    }
    if (::fremovexattr(neu, acl_name) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return false;
    }
#endif
    return ::fchmod(neu, eng ? rechte & 0700 : rechte) == 0;
}

bool alles_schreiben(int fd, std::string_view text) {
    while (!text.empty()) {
        const auto anzahl = ::write(fd, text.data(), text.size());
        if (anzahl < 0 && errno == EINTR) {
            continue;
        }
        if (anzahl <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(anzahl));
    }
    return true;
}

// A name for the new file beside the old one that no one can guess ahead.
std::string zufallsname(const std::string& name) {
    static constexpr char zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device zufall;
    std::uniform_int_distribution<std::size_t> verteilung(0, sizeof zeichen - 2);
    std::string ergebnis = name + '.';
    for (int i = 0; i < 10; ++i) {
        ergebnis += zeichen[verteilung(zufall)];
    }
    return ergebnis;
}

Hindernis anlegefehler(int fehler) {
    return fehler == EACCES || fehler == EPERM || fehler == EROFS ? Hindernis::ordner_gesperrt
                                                                  : Hindernis::schreibfehler;
}

// The new file, not yet under the file's name.
struct NeueDatei {
    Fd fd;
    std::string name; // its name in the folder; empty while it has none
    Hindernis hindernis = Hindernis::keins;
};

// Makes the new file in the folder: without a name where the system can (nothing is left behind
// when the program is killed before it is in place), else under a random name that must not
// exist yet.
NeueDatei neue_datei(const Befund& befund, mode_t rechte, bool ohne_namen) {
    NeueDatei neu;
#ifdef O_TMPFILE
    if (ohne_namen) {
        neu.fd = Fd(::openat(befund.ordner.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, rechte));
        if (neu.fd.gueltig()) {
            return neu;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            neu.hindernis = anlegefehler(errno);
            return neu;
        }
    }
#else
    (void)ohne_namen;
#endif
    for (int versuch = 0; versuch < 16; ++versuch) {
        neu.name = zufallsname(befund.name);
        neu.fd =
            Fd(::openat(befund.ordner.get(), neu.name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, rechte));
        if (neu.fd.gueltig() || errno != EEXIST) {
            break;
        }
    }
    if (!neu.fd.gueltig()) {
        neu.hindernis = anlegefehler(errno);
        neu.name.clear();
    }
    return neu;
}

#ifdef O_TMPFILE
// Gives the nameless new file a random name beside the old one. False when the system does
// not let it have one.
bool benennen(const Befund& befund, NeueDatei& neu) {
    const std::string ueber_proc = "/proc/self/fd/" + std::to_string(neu.fd.get());
    for (int versuch = 0; versuch < 16; ++versuch) {
        const std::string name = zufallsname(befund.name);
        int ergebnis = ::linkat(AT_FDCWD, ueber_proc.c_str(), befund.ordner.get(), name.c_str(),
                                AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
        if (ergebnis != 0 && errno == ENOENT) { // no /proc
            ergebnis = ::linkat(neu.fd.get(), "", befund.ordner.get(), name.c_str(), AT_EMPTY_PATH);
        }
#endif
        if (ergebnis == 0) {
            neu.name = name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}
#endif

enum class Ersetzung { erledigt, mit_namen_wiederholen };

Kennung kennung_aus(const struct stat& st);

// Writes the text to a new file in the folder the look found, with the old file's rights,
// flushed to the disk and renamed over the file's name; then the folder is flushed too. The
// rename replaces whatever has the name at that moment, a link too, and never writes through
// it.
Ersetzung ersetzen_versuchen(const Befund& befund, const std::string& text,
                             const Beobachter& beobachter, bool ohne_namen, Hindernis& hindernis,
                             Kennung& geschrieben) {
    const bool alt_da = befund.art == Art::datei || befund.art == Art::unzugaenglich;
    // A replacement starts closed to others until it has the old file's rights; a file made
    // anew gets the rights any new file gets there (umask, or the folder's default ACL).
    NeueDatei neu = neue_datei(befund, alt_da ? 0600 : 0666, ohne_namen);
    if (!neu.fd.gueltig()) {
        hindernis = neu.hindernis;
        return Ersetzung::erledigt;
    }
    const auto aufgeben = [&](Hindernis grund) {
        if (!neu.name.empty()) {
            ::unlinkat(befund.ordner.get(), neu.name.c_str(), 0);
        }
        hindernis = grund;
        return Ersetzung::erledigt;
    };
    if (alt_da && !rechte_uebertragen(befund, neu.fd.get())) {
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
#ifdef O_TMPFILE
    if (neu.name.empty() && !benennen(befund, neu)) {
        if (errno == EEXIST) {
            return aufgeben(Hindernis::schreibfehler);
        }
        return Ersetzung::mit_namen_wiederholen;
    }
#endif
    if (::renameat(befund.ordner.get(), neu.name.c_str(), befund.ordner.get(),
                   befund.name.c_str()) != 0) {
        return aufgeben(anlegefehler(errno));
    }
    melden(beobachter, Schritt::umbenannt);
    // Makes the rename itself lasting: the folder's entry reaches the disk too.
    if (!befund.ordner_nur_pfad) {
        ::fsync(befund.ordner.get());
    }
    melden(beobachter, Schritt::fertig);
    // Naming and renaming leave the file's size and time as they are.
    geschrieben = kennung_aus(neu_st);
    hindernis = Hindernis::keins;
    return Ersetzung::erledigt;
}

Hindernis ersetzen(const Befund& befund, const fs::path&, const std::string& text,
                   const Beobachter& beobachter, Kennung& geschrieben) {
    Hindernis hindernis = Hindernis::keins;
    if (ersetzen_versuchen(befund, text, beobachter, true, hindernis, geschrieben) ==
        Ersetzung::mit_namen_wiederholen) {
        ersetzen_versuchen(befund, text, beobachter, false, hindernis, geschrieben);
    }
    return hindernis;
}

Kennung kennung_aus(const struct stat& st) {
    Kennung kennung;
    if (!S_ISREG(st.st_mode)) {
        return kennung;
    }
    kennung.vorhanden = true;
    kennung.geraet = static_cast<std::uint64_t>(st.st_dev);
    kennung.knoten = static_cast<std::uint64_t>(st.st_ino);
    kennung.groesse = static_cast<std::int64_t>(st.st_size);
#ifdef Q_OS_DARWIN
    const timespec& geaendert = st.st_mtimespec;
#else
    const timespec& geaendert = st.st_mtim;
#endif
    kennung.geaendert_ns = static_cast<std::int64_t>(geaendert.tv_sec) * 1'000'000'000 +
                           static_cast<std::int64_t>(geaendert.tv_nsec);
    return kennung;
}

Kennung kennung_von(const Befund& befund) {
    return befund.st_bekannt ? kennung_aus(befund.st) : Kennung{};
}

#else // a platform without POSIX calls: the toolkit's portable classes, by name

QString als_qstring(const fs::path& pfad) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(pfad.wstring());
#else
    return QFile::decodeName(pfad.c_str());
#endif
}

struct Befund {
    Art art = Art::fehlt;
    Gelesen gelesen;
    bool schreibbar = true;
    fs::path pfad;
    QFileInfo info;

    bool eigen() const { return true; }
    bool beschreibbar() const { return schreibbar; }
};

Befund untersuchen(const fs::path& pfad, bool lesen = true) {
    Befund befund;
    befund.pfad = pfad;
    befund.info = QFileInfo(als_qstring(pfad));
    if (!befund.info.exists() && !befund.info.isSymLink()) {
        befund.art = Art::fehlt;
        return befund;
    }
    if (befund.info.isSymLink() || !befund.info.isFile()) {
        befund.art = Art::keine_datei;
        return befund;
    }
    befund.schreibbar = befund.info.isWritable();
    befund.art = Art::datei;
    if (lesen) {
        QFile datei(befund.info.filePath());
        if (!datei.open(QIODevice::ReadOnly)) {
            befund.art = Art::unzugaenglich;
            return befund;
        }
        const QByteArray anfang = datei.read(Zaehlerdatei::hoechste_lesemenge + 1);
        const bool laenger = anfang.size() > qsizetype(Zaehlerdatei::hoechste_lesemenge);
        befund.gelesen =
            auswerten(std::string_view(anfang.constData(),
                                       static_cast<std::size_t>(anfang.size()) - (laenger ? 1 : 0)),
                      laenger);
    }
    return befund;
}

Befund nachsehen(Befund&& vorab) {
    return untersuchen(vorab.pfad);
}

using Sperre = std::unique_ptr<QLockFile>;

Hindernis sperren(const Befund& befund, Sperre& sperre) {
    const QString sperrname = als_qstring(befund.pfad) + QStringLiteral(".lock");
    const QFileInfo info(sperrname);
    if (info.isSymLink() || (info.exists() && !info.isFile()) ||
        info.size() > Zaehlerdatei::groesste_sperrdatei) {
        return Hindernis::sperrdatei_ungeeignet;
    }
    auto datei = std::make_unique<QLockFile>(sperrname);
    const auto ende = std::chrono::steady_clock::now() + laengste_wartezeit;
    for (;;) {
        if (datei->tryLock(0)) {
            sperre = std::move(datei);
            return Hindernis::keins;
        }
        if (datei->error() == QLockFile::PermissionError) {
            return Hindernis::ordner_gesperrt;
        }
        if (datei->error() != QLockFile::LockFailedError) {
            return Hindernis::schreibfehler;
        }
        if (std::chrono::steady_clock::now() >= ende) {
            return Hindernis::belegt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Kennung kennung_von(const Befund& befund);

Hindernis ersetzen(const Befund&, const fs::path& pfad, const std::string& text,
                   const Beobachter& beobachter, Kennung& geschrieben) {
    QSaveFile datei(als_qstring(pfad));
    if (!datei.open(QIODevice::WriteOnly)) {
        const QFileInfo ordner(QFileInfo(datei.fileName()).absolutePath());
        return ordner.isWritable() ? Hindernis::schreibfehler : Hindernis::ordner_gesperrt;
    }
    melden(beobachter, Schritt::geoeffnet);
    if (datei.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !datei.flush()) {
        datei.cancelWriting();
        return Hindernis::schreibfehler;
    }
    melden(beobachter, Schritt::geschrieben);
    if (!datei.commit()) {
        return Hindernis::schreibfehler;
    }
    melden(beobachter, Schritt::umbenannt);
    melden(beobachter, Schritt::fertig);
    geschrieben = kennung_von(untersuchen(pfad, false));
    return Hindernis::keins;
}

Kennung kennung_von(const Befund& befund) {
    Kennung kennung;
    if (befund.art != Art::datei && befund.art != Art::unzugaenglich) {
        return kennung;
    }
    kennung.vorhanden = true;
    kennung.groesse = befund.info.size();
    kennung.geaendert_ns = befund.info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    kennung.knoten = qHash(befund.info.canonicalFilePath());
    return kennung;
}

#endif

struct Ausgang {
    std::optional<Zaehler> zaehler; // what the file holds now, if it was written
    Hindernis hindernis = Hindernis::keins;
    Kennung geschrieben; // the file written, if it was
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
    case Art::datei:
    case Art::unzugaenglich:
        if (!befund.eigen()) {
            return Hindernis::fremd;
        }
        if (!befund.beschreibbar()) {
            return Hindernis::schreibgeschuetzt;
        }
#ifdef Q_OS_UNIX
        // Something that could not even be looked at: its rights are unknown, so a new file
        // could not be made no wider than it.
        if (!befund.st_bekannt) {
            return Hindernis::unlesbar;
        }
#endif
        break;
    case Art::fehlt:
        break;
    }
    return Hindernis::keins;
}

// Looks at the file, computes and writes the new counts, all under the lock beside the file,
// and only where the user's own file may be replaced. With `rest_behalten`, what follows the
// third value stays.
Ausgang aendern(const fs::path& pfad, const Rechnung& rechnen, bool rest_behalten,
                const Beobachter& beobachter) {
    // What may not be replaced, or holds counts that could not be read, is refused at once,
    // without taking the lock.
    Befund vorab = untersuchen(pfad);
    Hindernis hindernis = verbot(vorab);
    if (hindernis != Hindernis::keins || !rechnen(vorab, hindernis)) {
        return {std::nullopt, hindernis, {}};
    }
    Sperre sperre;
    hindernis = sperren(vorab, sperre);
    if (hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis, {}};
    }
    melden(beobachter, Schritt::gesperrt);

    const Befund befund = nachsehen(std::move(vorab));
    hindernis = verbot(befund);
    if (hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis, {}};
    }
    const auto neu = rechnen(befund, hindernis);
    if (!neu) {
        return {std::nullopt, hindernis, {}};
    }
    const std::string text = Zaehlertext::schreiben(
        *neu, rest_behalten && befund.art == Art::datei ? std::string_view(befund.gelesen.rest)
                                                        : std::string_view());
    Kennung geschrieben;
    hindernis = ersetzen(befund, pfad, text, beobachter, geschrieben);
    if (hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis, {}};
    }
    return {neu, Hindernis::keins, geschrieben};
}

} // namespace

Zaehlerdatei::Zaehlerdatei(fs::path pfad, Beobachter beobachter)
    : m_pfad(std::move(pfad)), m_beobachter(std::move(beobachter)) {}

Zaehler Zaehlerdatei::zaehler_laden_oder_anlegen() {
    {
        const Befund befund = untersuchen(m_pfad);
        // A missing folder goes on to the creation too, which then says why it failed.
        if (befund.art != Art::fehlt && befund.art != Art::kein_ordner) {
            // A folder, a pipe, a foreign link or an unreadable file: never opened for writing.
            m_gesehen = kennung_von(befund);
            return befund.art == Art::datei ? befund.gelesen.inhalt.zaehler : Zaehler{};
        }
    }
    const auto ausgang = aendern(
        m_pfad,
        [](const Befund& jetzt, Hindernis&) {
            // Another copy may have made the file meanwhile; then it is only read.
            return jetzt.art == Art::fehlt ? std::optional<Zaehler>(Zaehler{}) : std::nullopt;
        },
        false, m_beobachter);
    m_hindernis = ausgang.hindernis;
    if (ausgang.zaehler) {
        m_gesehen = ausgang.geschrieben;
        return *ausgang.zaehler;
    }
    return zaehler_laden();
}

Zaehler Zaehlerdatei::zaehler_laden() {
    const Befund befund = untersuchen(m_pfad);
    m_gesehen = kennung_von(befund);
    return befund.art == Art::datei ? befund.gelesen.inhalt.zaehler : Zaehler{};
}

std::optional<Zaehler> Zaehlerdatei::zaehler_nachlesen() {
    const Befund befund = untersuchen(m_pfad);
    melden(m_beobachter, Schritt::nachgelesen);
    // Counts that cannot be read need no second reading either, until the file changes.
    m_gesehen = kennung_von(befund);
    if (befund.art != Art::datei || !befund.gelesen.inhalt.alles_lesbar) {
        return std::nullopt;
    }
    return befund.gelesen.inhalt.zaehler;
}

std::optional<Zaehler> Zaehlerdatei::partien_hinzufuegen(const Zaehler& zuwachs) {
    const auto ausgang = aendern(
        m_pfad,
        [&](const Befund& befund, Hindernis& hindernis) -> std::optional<Zaehler> {
            if (befund.art == Art::fehlt) {
                return zuwachs;
            }
            if (befund.art != Art::datei || !fortschreibbar(befund.gelesen)) {
                hindernis = Hindernis::unlesbar;
                return std::nullopt;
            }
            return Zaehlertext::summe(befund.gelesen.inhalt.zaehler, zuwachs);
        },
        true, m_beobachter);
    m_hindernis = ausgang.hindernis;
    if (ausgang.zaehler) {
        m_gesehen = ausgang.geschrieben;
    }
    return ausgang.zaehler;
}

bool Zaehlerdatei::zaehler_schreiben(const Zaehler& zaehler) {
    const auto ausgang = aendern(
        m_pfad, [&](const Befund&, Hindernis&) { return zaehler; }, false, m_beobachter);
    m_hindernis = ausgang.hindernis;
    if (ausgang.zaehler) {
        m_gesehen = ausgang.geschrieben;
    }
    return ausgang.zaehler.has_value();
}

std::optional<Zaehler> Zaehlerdatei::zaehler_loeschen(const Zaehler& gesehen,
                                                      const Zaehler& zuwachs) {
    const auto ausgang = aendern(
        m_pfad,
        [&](const Befund& befund, Hindernis&) -> std::optional<Zaehler> {
            Zaehler neu = zuwachs;
            if (befund.art == Art::datei && befund.gelesen.inhalt.alles_lesbar) {
                for (std::size_t i = 0; i < neu.size(); ++i) {
                    const auto jetzt = befund.gelesen.inhalt.zaehler[i];
                    const auto uebrig = jetzt > gesehen[i] ? jetzt - gesehen[i] : 0;
                    neu[i] = Zaehlertext::summe(uebrig, zuwachs[i]);
                }
            }
            return neu;
        },
        false, m_beobachter);
    m_hindernis = ausgang.hindernis;
    if (ausgang.zaehler) {
        m_gesehen = ausgang.geschrieben;
    }
    return ausgang.zaehler;
}

bool Zaehlerdatei::voruebergehend(Hindernis hindernis) {
    return hindernis == Hindernis::belegt || hindernis == Hindernis::unfertig ||
           hindernis == Hindernis::schreibfehler;
}

Zaehlerdatei::Kennung Zaehlerdatei::kennung() const {
    return kennung_von(untersuchen(m_pfad, false));
}
