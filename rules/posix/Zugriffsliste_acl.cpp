// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zugriffsliste.h"

#include <cerrno>
#include <memory>
#include <string>

#include <acl/libacl.h>
#include <sys/acl.h>

namespace Zugriffsliste {

namespace {

struct AclFreigeben {
    void operator()(void* acl) const noexcept { acl_free(acl); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFreigeben>;

bool nicht_unterstuetzt(int fehler) {
    return fehler == ENOTSUP || fehler == EOPNOTSUPP || fehler == ENOSYS;
}

} // namespace

Uebertragung uebertragen(int alt, bool nur_pfad, int neu) {
    // A descriptor that was opened only to look at the file has no ACL of its own to ask; the
    // same file is reached through its entry in /proc.
    const std::string ueber_proc = "/proc/self/fd/" + std::to_string(alt);
    const int erweitert = nur_pfad ? acl_extended_file(ueber_proc.c_str()) : acl_extended_fd(alt);
    if (erweitert == 0 || (erweitert < 0 && nicht_unterstuetzt(errno))) {
        return Uebertragung::keine;
    }
    if (erweitert < 0) {
        return Uebertragung::unbekannt;
    }
    const Acl acl(nur_pfad ? acl_get_file(ueber_proc.c_str(), ACL_TYPE_ACCESS) : acl_get_fd(alt));
    if (!acl) {
        return Uebertragung::unbekannt;
    }
    return acl_set_fd(neu, acl.get()) == 0 ? Uebertragung::uebertragen
                                           : Uebertragung::fehlgeschlagen;
}

bool entfernen(int neu, mode_t rechte) {
    const int erweitert = acl_extended_fd(neu);
    if (erweitert == 0 || (erweitert < 0 && nicht_unterstuetzt(errno))) {
        return true;
    }
    // An ACL that says no more than the permission bits is no ACL of its own: the kernel keeps
    // only the bits.
    const Acl schlicht(acl_from_mode(rechte));
    return schlicht && acl_set_fd(neu, schlicht.get()) == 0 && acl_extended_fd(neu) == 0;
}

} // namespace Zugriffsliste
