// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The counters file's store on Qt's portable classes alone, for platforms without POSIX calls:
// the names are resolved by Qt at each call. QSaveFile writes a temporary file and renames it
// over the old one; QLockFile beside the file holds the lock (a stale lock is recognised by the
// process number it records).

#include "Ablage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>

namespace fs = std::filesystem;

namespace Ablage {

// Keeps only the path: Qt resolves the name again in every call that takes an Ort, so no handle
// stays open between calls.
struct Ort {
    fs::path pfad;
};

struct Sperre {
    // Owned through a unique_ptr, so the QLockFile is destroyed, and with it the lock released,
    // when the Sperre is freed.
    std::unique_ptr<QLockFile> datei;
};

void OrtFreigeben::operator()(Ort* ort) const noexcept {
    delete ort;
}

void SperreFreigeben::operator()(Sperre* sperre) const noexcept {
    delete sperre;
}

namespace {

QString als_qstring(const fs::path& pfad) {
    return QString::fromStdU16String(pfad.u16string());
}

// Whether the folder the file lies in is there; a working folder that was removed has no path.
bool ordner_da(const QFileInfo& info) {
    // A relative name needs the working folder; an empty current path means that folder is gone,
    // so the file's folder cannot be there either.
    if (info.isRelative() && QDir::currentPath().isEmpty()) {
        return false;
    }
    return QFileInfo(info.absolutePath()).isDir();
}

Kennung kennung_aus(const QFileInfo& info) {
    Kennung kennung;
    kennung.vorhanden = true;
    kennung.groesse = info.size();
    // Qt gives the time only in milliseconds, so the nanoseconds always end in six zeros.
    kennung.geaendert_ns = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    // geraet stays 0; the hash of the canonical path fills knoten, so a file renamed over this
    // name counts as changed only through its size or time.
    kennung.knoten = qHash(info.canonicalFilePath());
    return kennung;
}

} // namespace

Befund untersuchen(const fs::path& pfad, bool lesen) {
    Befund befund;
    befund.ort.reset(new Ort{pfad});
    const QFileInfo info(als_qstring(pfad));
    // A dangling link does not exist but is a link; it falls through to keine_datei instead of
    // counting as missing.
    if (!info.exists() && !info.isSymLink()) {
        befund.art = ordner_da(info) ? Art::fehlt : Art::ordner_fehlt;
        return befund;
    }
    // In this store every link, whoever owns it, is refused as keine_datei.
    if (info.isSymLink() || !info.isFile()) {
        befund.art = Art::keine_datei;
        return befund;
    }
    befund.beschreibbar = info.isWritable();
    befund.kennung = kennung_aus(info);
    befund.art = Art::datei;
    if (lesen) {
        QFile datei(info.filePath());
        if (!datei.open(QIODevice::ReadOnly)) {
            befund.art = Art::unzugaenglich;
            return befund;
        }
        // One byte more than is ever read tells whether the file is longer: a 16385-byte file
        // yields 16385 bytes, so laenger holds and the last byte is dropped before auswerten.
        const QByteArray anfang = datei.read(Zaehlerdatei::hoechste_lesemenge + 1);
        const bool laenger = anfang.size() > qsizetype(Zaehlerdatei::hoechste_lesemenge);
        befund.gelesen =
            auswerten(std::string_view(anfang.constData(),
                                       static_cast<std::size_t>(anfang.size()) - (laenger ? 1 : 0)),
                      laenger);
        const QFileInfo nachher(info.filePath());
        // Unsettled if the name changed while reading, or if a file within the limit gave fewer
        // bytes than its open size says.
        befund.unruhig =
            kennung_aus(nachher) != befund.kennung || (!laenger && anfang.size() != datei.size());
    }
    return befund;
}

Befund nachsehen(Befund&& vorab) {
    // Nothing was held from the first look, so the name is simply examined and read again.
    return untersuchen(vorab.ort->pfad, true);
}

Hindernis sperren(const Befund& befund, const Wartezeit& wartezeit, Sperrhalter& sperre) {
    const QString sperrname = als_qstring(befund.ort->pfad) + QStringLiteral(".lock");
    const QFileInfo info(sperrname);
    // A missing lock file has size 0 and passes; only a link, a non-regular entry or one over
    // groesste_sperrdatei is refused.
    if (info.isSymLink() || (info.exists() && !info.isFile()) ||
        info.size() > Zaehlerdatei::groesste_sperrdatei) {
        return Hindernis::sperrdatei_ungeeignet;
    }
    auto neue = Sperrhalter(new Sperre{std::make_unique<QLockFile>(sperrname)});
    Rueckzug rueckzug(wartezeit);
    for (;;) {
        // Tries without waiting; the pauses come from rueckzug, and when it gives up the lock
        // counts as belegt.
        if (neue->datei->tryLock(0)) {
            sperre = std::move(neue);
            return Hindernis::keins;
        }
        // Only LockFailedError means another holder; every other error is final and is not waited
        // out.
        if (neue->datei->error() != QLockFile::LockFailedError) {
            if (!ordner_da(info)) {
                return Hindernis::ordner_fehlt;
            }
            return neue->datei->error() == QLockFile::PermissionError ? Hindernis::ordner_gesperrt
                                                                      : Hindernis::schreibfehler;
        }
        if (!rueckzug.warten()) {
            return Hindernis::belegt;
        }
    }
}

Ersetzung ersetzen(const Befund& befund, Sperre&, const std::string& text,
                   const Beobachter& beobachter) {
    Ersetzung ersetzung;
    const QString name = als_qstring(befund.ort->pfad);
    QSaveFile datei(name);
    if (!datei.open(QIODevice::WriteOnly)) {
        const QFileInfo info(name);
        // A writable folder that still refused the new file points at a write failure, an
        // unwritable one at a folder the user may not change.
        ersetzung.hindernis = !ordner_da(info) ? Hindernis::ordner_fehlt
                              : QFileInfo(info.absolutePath()).isWritable()
                                  ? Hindernis::schreibfehler
                                  : Hindernis::ordner_gesperrt;
        return ersetzung;
    }
    melden(beobachter, Schritt::geoeffnet);
    if (datei.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !datei.flush()) {
        // Discards the temporary file, so the old file stays as it was.
        datei.cancelWriting();
        ersetzung.hindernis = Hindernis::schreibfehler;
        return ersetzung;
    }
    melden(beobachter, Schritt::geschrieben);
    if (!datei.commit()) {
        ersetzung.hindernis = Hindernis::schreibfehler;
        return ersetzung;
    }
    // Set only after commit has renamed the new file over the old one.
    ersetzung.umbenannt = true;
    ersetzung.geschrieben = kennung_aus(QFileInfo(name));
    melden(beobachter, Schritt::umbenannt);
    // There is no folder flush step here, so fertig follows umbenannt at once and benannt is never
    // reported.
    melden(beobachter, Schritt::fertig);
    return ersetzung;
}

} // namespace Ablage
