// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Ort.h"

// Gives the new file `neu` the old file's owning group, permission bits (never setuid, setgid or
// sticky) and access ACL. Where the group or the ACL cannot be carried over, the new file gets
// the owner's bits alone: with another group, or without the old ACL's entries, any other bits
// could let someone in whom the old file kept out. Where the file system cannot set rights at
// all (a mount without owners), the new file keeps what the file system gives it if that is no
// wider. Returns false when the new file would be wider than the old one.
bool rechte_uebertragen(const Ablage::Ort& alt, int neu);
