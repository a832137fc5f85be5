// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

// The access ACL of the counters file, carried over to the new file. Built with libacl where the
// system has it (Zugriffsliste_acl.cpp); elsewhere files are taken to have none
// (Zugriffsliste_ohne.cpp).
namespace Zugriffsliste {

enum class Uebertragung {
    uebertragen, // the old file's ACL is now the new file's
    keine,       // the old file has no ACL beyond its permission bits
    unbekannt,   // the old file's ACL could not be read
    fehlgeschlagen,
};

// Copies the access ACL of the old file (`alt`, or the open file it names when `nur_pfad`, as a
// descriptor that was opened only to look at it) to the new file `neu`.
Uebertragung uebertragen(int alt, bool nur_pfad, int neu);

// Removes from the new file an ACL it inherited from the folder's default ACL, leaving `rechte`.
// True when the new file has no ACL beyond its permission bits afterwards.
bool entfernen(int neu, mode_t rechte);

} // namespace Zugriffsliste
