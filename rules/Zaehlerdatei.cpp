// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zaehlerdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <istream>
#include <limits>
#include <streambuf>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

using Zaehler = Zaehlerdatei::Zaehler;
using Hindernis = Zaehlerdatei::Hindernis;

namespace {

constexpr auto hoechster_zaehler = std::numeric_limits<std::int64_t>::max();

// How long a change waits for another copy's lock before it gives up until the next game.
constexpr auto laengste_wartezeit = std::chrono::milliseconds(100);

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

// A read-only stream over bytes in memory that tells how far it was read.
class Bytestrom : public std::streambuf {
public:
    Bytestrom(const char* daten, std::size_t laenge) {
        char* anfang = const_cast<char*>(daten); // only ever read
        setg(anfang, anfang, anfang + laenge);
    }
    std::size_t gelesen() const { return static_cast<std::size_t>(gptr() - eback()); }
};

// The counts in the first bytes of a file. `laenger` says that the file goes on beyond them: a
// reading that runs up to their end then stopped in the middle of a value. Such a file is
// unreadable as a whole and counts as three zeros.
Zaehlerdatei::Inhalt auswerten(const char* daten, std::size_t laenge, bool laenger) {
    Bytestrom bytes(daten, laenge);
    std::istream text(&bytes);
    auto inhalt = Zaehlerdatei::zaehler_lesen(text);
    if (laenger && bytes.gelesen() >= laenge) {
        return {{}, false};
    }
    return inhalt;
}

Zaehler summe(const Zaehler& a, const Zaehler& b) {
    Zaehler ergebnis{};
    for (std::size_t i = 0; i < ergebnis.size(); ++i) {
        ergebnis[i] = a[i] > hoechster_zaehler - b[i] ? hoechster_zaehler : a[i] + b[i];
    }
    return ergebnis;
}

QString als_qstring(const fs::path& pfad) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(pfad.wstring());
#else
    return QFile::decodeName(pfad.c_str());
#endif
}

void haken(const char* schritt) {
    if (Zaehlerdatei::testhaken != nullptr) {
        Zaehlerdatei::testhaken(schritt);
    }
}

// What is found under the file's name.
enum class Art {
    fehlt,         // nothing
    datei,         // a regular file, opened and read
    unzugaenglich, // something that could not be looked at or opened
    keine_datei,   // a folder, a pipe, a device, a dangling link
    fremd,         // a link of another user, which is not followed
};

struct Befund {
    Art art = Art::fehlt;
    fs::path ziel; // the name, or the file the user's own link leads to
    Zaehlerdatei::Inhalt inhalt;
    bool eigen = true;        // it belongs to the user running the game
    bool beschreibbar = true; // ... who may write it
    unsigned rechte = 0;      // its permission bits, without setuid, setgid and sticky
    bool rechte_bekannt = false;
#ifdef Q_OS_UNIX
    dev_t geraet = 0;
    ino_t knoten = 0;
#endif
};

#ifdef Q_OS_UNIX

// Where a link points, relative to the folder it lies in.
std::optional<fs::path> verweisziel(const fs::path& verweis) {
    std::array<char, 4096> puffer{};
    const auto laenge = ::readlink(verweis.c_str(), puffer.data(), puffer.size());
    if (laenge <= 0 || static_cast<std::size_t>(laenge) >= puffer.size()) {
        return std::nullopt;
    }
    const fs::path ziel(std::string(puffer.data(), static_cast<std::size_t>(laenge)));
    return ziel.is_absolute() ? ziel : verweis.parent_path() / ziel;
}

void eigenschaften_setzen(Befund& befund, const struct stat& st) {
    befund.eigen = st.st_uid == ::geteuid();
    befund.beschreibbar = befund.eigen && (st.st_mode & S_IWUSR) != 0;
    befund.rechte = st.st_mode & 0777;
    befund.rechte_bekannt = true;
    befund.geraet = st.st_dev;
    befund.knoten = st.st_ino;
}

// Reads at most hoechste_lesemenge bytes, and one more to tell whether the file goes on.
Zaehlerdatei::Inhalt begrenzt_lesen(int fd) {
    std::array<char, Zaehlerdatei::hoechste_lesemenge + 1> puffer{};
    std::size_t gelesen = 0;
    while (gelesen < puffer.size()) {
        const auto anzahl = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
        if (anzahl < 0 && errno == EINTR) {
            continue;
        }
        if (anzahl < 0) {
            return {{}, false};
        }
        if (anzahl == 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(anzahl);
    }
    const bool laenger = gelesen > Zaehlerdatei::hoechste_lesemenge;
    return auswerten(puffer.data(), std::min(gelesen, Zaehlerdatei::hoechste_lesemenge), laenger);
}

// Looks at what has the file's name and reads it if it is a regular file. Links are followed
// only while they belong to the user running the game, as the kernel's protected_symlinks does
// in sticky folders. The file is opened without following a link and without blocking, so a
// link or a pipe swapped in after the look is not followed and does not hang the game; what was
// opened is then checked and read.
Befund untersuchen(const fs::path& name) {
    Befund befund;
    fs::path ziel = name;
    struct stat st {};
    for (int verweise = 0;; ++verweise) {
        if (::lstat(ziel.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                befund.art = Art::unzugaenglich;
            } else {
                befund.art = verweise == 0 ? Art::fehlt : Art::keine_datei;
            }
            return befund;
        }
        if (!S_ISLNK(st.st_mode)) {
            break;
        }
        if (st.st_uid != ::geteuid()) {
            befund.art = Art::fremd;
            befund.eigen = false;
            return befund;
        }
        const auto naechstes = verweise < 8 ? verweisziel(ziel) : std::nullopt;
        if (!naechstes) {
            befund.art = Art::keine_datei;
            return befund;
        }
        ziel = *naechstes;
    }
    befund.ziel = ziel;
    eigenschaften_setzen(befund, st);
    if (!S_ISREG(st.st_mode)) {
        befund.art = Art::keine_datei;
        return befund;
    }

    const int fd = ::open(ziel.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link swapped in since the look (ELOOP) may be anyone's: it is not followed.
        const bool verweis = errno == ELOOP;
        befund.art = verweis ? Art::fremd : Art::unzugaenglich;
        befund.eigen = befund.eigen && !verweis;
        return befund;
    }
    struct stat offen {};
    if (::fstat(fd, &offen) != 0) {
        befund.art = Art::unzugaenglich;
    } else if (!S_ISREG(offen.st_mode)) {
        befund.art = Art::keine_datei;
    } else {
        befund.art = Art::datei;
        eigenschaften_setzen(befund, offen);
        befund.inhalt = begrenzt_lesen(fd);
    }
    ::close(fd);
    return befund;
}

// Whether the name still holds what was looked at: nothing, or the same file and not a link.
bool unveraendert(const fs::path& ziel, const Befund& befund) {
    struct stat st {};
    if (::lstat(ziel.c_str(), &st) != 0) {
        return errno == ENOENT && befund.art == Art::fehlt;
    }
    return befund.art != Art::fehlt && !S_ISLNK(st.st_mode) && st.st_dev == befund.geraet &&
           st.st_ino == befund.knoten;
}

// A lock file can only be taken where nothing but the user's own regular file has its name.
bool sperrplatz_frei(const QString& sperrname) {
    struct stat st {};
    if (::lstat(QFile::encodeName(sperrname).constData(), &st) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes the rename itself lasting: the folder's entry reaches the disk too.
void ordner_sichern(const fs::path& ziel) {
    const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#else // a platform without POSIX calls: the toolkit's portable checks by name

Befund untersuchen(const fs::path& name) {
    Befund befund;
    befund.ziel = name;
    const QFileInfo info(als_qstring(name));
    if (!info.exists() && !info.isSymLink()) {
        befund.art = Art::fehlt;
        return befund;
    }
    if (info.isSymLink() || !info.isFile()) {
        befund.art = Art::keine_datei;
        return befund;
    }
    befund.beschreibbar = info.isWritable();
    QFile datei(info.filePath());
    if (!datei.open(QIODevice::ReadOnly)) {
        befund.art = Art::unzugaenglich;
        return befund;
    }
    const QByteArray anfang = datei.read(Zaehlerdatei::hoechste_lesemenge + 1);
    const bool laenger = anfang.size() > qsizetype(Zaehlerdatei::hoechste_lesemenge);
    befund.art = Art::datei;
    befund.inhalt =
        auswerten(anfang.constData(),
                  std::min<std::size_t>(anfang.size(), Zaehlerdatei::hoechste_lesemenge), laenger);
    return befund;
}

bool unveraendert(const fs::path&, const Befund&) {
    return true;
}

bool sperrplatz_frei(const QString& sperrname) {
    const QFileInfo info(sperrname);
    return !info.isSymLink() && (!info.exists() || info.isFile());
}

void ordner_sichern(const fs::path&) {}

#endif

// Waits a moment at most for a lock another copy holds; a lock left by a copy that no longer
// runs is taken over at once.
Hindernis sperren(QLockFile& sperre) {
    const auto ende = std::chrono::steady_clock::now() + laengste_wartezeit;
    for (;;) {
        if (sperre.tryLock(0)) {
            return Hindernis::keins;
        }
        if (sperre.error() == QLockFile::PermissionError) {
            return Hindernis::ordner_gesperrt;
        }
        if (sperre.error() != QLockFile::LockFailedError) {
            return Hindernis::schreibfehler;
        }
        if (std::chrono::steady_clock::now() >= ende) {
            return Hindernis::belegt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writes the counts to the file the look found, through a temporary file that is flushed to
// the disk and renamed over it; then the folder is flushed too.
Hindernis ersetzen(const Befund& befund, const fs::path& name, const Zaehler& zaehler) {
    const fs::path ziel = befund.ziel.empty() ? name : befund.ziel;
    QSaveFile datei(als_qstring(ziel));
    if (!datei.open(QIODevice::WriteOnly)) {
        const QFileInfo ordner(QFileInfo(datei.fileName()).absolutePath());
        return ordner.isWritable() ? Hindernis::schreibfehler : Hindernis::ordner_gesperrt;
    }
    // Something put in the file's place while the temporary file was made is left alone.
    if (!unveraendert(ziel, befund)) {
        datei.cancelWriting();
        return Hindernis::fremd;
    }
#ifdef Q_OS_UNIX
    // The new file keeps the old one's access rights, set on the open file, never by name.
    if (befund.rechte_bekannt && ::fchmod(datei.handle(), befund.rechte) != 0) {
        datei.cancelWriting();
        return Hindernis::schreibfehler;
    }
#endif
    haken("geoeffnet");
    // A full disk may take part of the text only; such a file is never put in place. commit()
    // alone would not notice: it ignores a failed flush of the device's buffer.
    const std::string text = Zaehlerdatei::als_text(zaehler);
    if (datei.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !datei.flush()) {
        datei.cancelWriting();
        return Hindernis::schreibfehler;
    }
    haken("geschrieben");
    if (!datei.commit()) {
        return Hindernis::schreibfehler;
    }
    haken("umbenannt");
    ordner_sichern(ziel);
    haken("fertig");
    return Hindernis::keins;
}

struct Ausgang {
    std::optional<Zaehler> zaehler; // what the file holds now, if it was written
    Hindernis hindernis = Hindernis::keins;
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
    case Art::datei:
    case Art::unzugaenglich:
        if (!befund.eigen) {
            return Hindernis::fremd;
        }
        if (!befund.beschreibbar) {
            return Hindernis::schreibgeschuetzt;
        }
        break;
    case Art::fehlt:
        break;
    }
    return Hindernis::keins;
}

// Looks at the file, computes and writes the new counts, all under the lock beside the file,
// and only where the user's own file may be replaced.
Ausgang aendern(const fs::path& name, const Rechnung& rechnen) {
    // What may not be replaced, or holds counts that could not be read, is refused at once,
    // without taking the lock.
    {
        const Befund vorab = untersuchen(name);
        Hindernis hindernis = verbot(vorab);
        if (hindernis != Hindernis::keins || !rechnen(vorab, hindernis)) {
            return {std::nullopt, hindernis};
        }
    }
    const QString sperrname = als_qstring(name) + QStringLiteral(".lock");
    if (!sperrplatz_frei(sperrname)) {
        return {std::nullopt, Hindernis::fremd};
    }
    QLockFile sperre(sperrname);
    if (const auto hindernis = sperren(sperre); hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis};
    }
    haken("gesperrt");

    // Under the lock, the file is looked at and read again: another copy may have changed it.
    const Befund befund = untersuchen(name);
    if (const auto hindernis = verbot(befund); hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis};
    }

    Hindernis hindernis = Hindernis::keins;
    const auto neu = rechnen(befund, hindernis);
    if (!neu) {
        return {std::nullopt, hindernis};
    }
    hindernis = ersetzen(befund, name, *neu);
    if (hindernis != Hindernis::keins) {
        return {std::nullopt, hindernis};
    }
    return {neu, Hindernis::keins};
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

Zaehler Zaehlerdatei::zaehler_laden_oder_anlegen() {
    Befund befund = untersuchen(m_pfad);
    if (befund.art == Art::fehlt) {
        const auto ausgang = aendern(m_pfad, [](const Befund& jetzt, Hindernis&) {
            // Another copy may have made the file meanwhile; then it is only read.
            return jetzt.art == Art::fehlt ? std::optional<Zaehler>(Zaehler{}) : std::nullopt;
        });
        m_hindernis = ausgang.hindernis;
        if (ausgang.zaehler) {
            return *ausgang.zaehler;
        }
        befund = untersuchen(m_pfad);
    }
    // A folder, a pipe, a foreign link or an unreadable file: never opened for writing.
    return befund.art == Art::datei ? befund.inhalt.zaehler : Zaehler{};
}

std::optional<Zaehler> Zaehlerdatei::zaehler_nachlesen() const {
    const Befund befund = untersuchen(m_pfad);
    if (befund.art != Art::datei || !befund.inhalt.alles_lesbar) {
        return std::nullopt;
    }
    return befund.inhalt.zaehler;
}

std::optional<Zaehler> Zaehlerdatei::partien_hinzufuegen(const Zaehler& zuwachs) {
    const auto ausgang =
        aendern(m_pfad, [&](const Befund& befund, Hindernis& hindernis) -> std::optional<Zaehler> {
            if (befund.art == Art::fehlt) {
                return zuwachs;
            }
            if (befund.art != Art::datei || !befund.inhalt.alles_lesbar) {
                hindernis = Hindernis::unlesbar;
                return std::nullopt;
            }
            return summe(befund.inhalt.zaehler, zuwachs);
        });
    m_hindernis = ausgang.hindernis;
    return ausgang.zaehler;
}

bool Zaehlerdatei::zaehler_schreiben(const Zaehler& zaehler) {
    const auto ausgang = aendern(m_pfad, [&](const Befund&, Hindernis&) { return zaehler; });
    m_hindernis = ausgang.hindernis;
    return ausgang.zaehler.has_value();
}

const char* Zaehlerdatei::grund(Hindernis hindernis) {
    switch (hindernis) {
    case Hindernis::keins:
        break;
    case Hindernis::belegt:
        return "Datei gerade belegt";
    case Hindernis::unlesbar:
        return "Datei nicht lesbar";
    case Hindernis::schreibgeschuetzt:
        return "Datei schreibgeschützt";
    case Hindernis::fremd:
        return "Datei gehört anderem Benutzer";
    case Hindernis::keine_datei:
        return "keine gewöhnliche Datei";
    case Hindernis::ordner_gesperrt:
        return "Ordner schreibgeschützt";
    case Hindernis::schreibfehler:
        return "Schreiben fehlgeschlagen";
    case Hindernis::sperrdatei_ungeeignet:
        return "Sperrdatei ungeeignet";
    }
    return "";
}

Zaehlerdatei::Kennung Zaehlerdatei::kennung() const {
    Kennung k;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(m_pfad.c_str(), &st) == 0) {
        k.vorhanden = true;
        k.geraet = st.st_dev;
        k.knoten = st.st_ino;
        k.groesse = st.st_size;
        k.zeit_ns = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    }
#endif
    return k;
}
