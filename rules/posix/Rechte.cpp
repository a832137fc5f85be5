// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Rechte.h"

#include "Zugriffsliste.h"

#include <cerrno>

#include <unistd.h>

namespace {

// What a file system says that cannot set rights at all: FAT through FUSE, say, or a mount
// whose files all belong to whoever mounted it.
bool ohne_rechte(int fehler) {
    return fehler == ENOSYS || fehler == EOPNOTSUPP || fehler == ENOTSUP || fehler == EPERM;
}

} // namespace

bool rechte_uebertragen(const Ablage::Ort& alt, int neu) {
    const mode_t rechte = alt.st.st_mode & 0777;
    bool eng = false;
    struct stat st {};
    if (::fstat(neu, &st) != 0) {
        return false;
    }
    if (st.st_gid != alt.st.st_gid && ::fchown(neu, static_cast<uid_t>(-1), alt.st.st_gid) != 0) {
        eng = true;
    }
    // With an ACL, the group bits fstat shows are its mask, not the owning group's rights: the
    // ACL itself is copied, and it carries the permission bits with it.
    if (!eng) {
        using Zugriffsliste::Uebertragung;
        const auto uebertragung =
            alt.datei.gueltig()
                ? Zugriffsliste::uebertragen(alt.datei.get(), alt.datei_nur_pfad, neu)
                : Uebertragung::unbekannt;
        if (uebertragung == Uebertragung::uebertragen) {
            return true;
        }
        eng = uebertragung != Uebertragung::keine;
    }
    const mode_t erlaubt = eng ? rechte & 0700 : rechte;
    // The new file may have got the folder's default ACL, which is none of the old file's.
    const bool ohne_acl = Zugriffsliste::entfernen(neu, erlaubt);
    if (::fchmod(neu, erlaubt) == 0) {
        return ohne_acl;
    }
    // Rights that cannot be set: what the file system gave the new file is kept, if no wider.
    return ohne_rechte(errno) && ohne_acl && ::fstat(neu, &st) == 0 &&
           (st.st_mode & 0777 & ~erlaubt) == 0;
}
