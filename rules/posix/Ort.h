// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Ablage.h"
#include "Deskriptor.h"

#include <string>

#include <sys/stat.h>

// Where the POSIX store works: the folder the file lies in, opened once per change, and the
// file as it was opened there. Every name is worked on through the folder's descriptor.
struct Ablage::Ort {
    Deskriptor ordner;            // the folder the file lies in, after the player's own links
    bool ordner_nur_pfad = false; // opened only to name things in it (it cannot be read)
    std::string name;             // the file's name in that folder
    Deskriptor datei;             // the file itself, for its rights
    bool datei_nur_pfad = false;  // ... opened only to look at it, not to read it
    struct stat st {};            // what fstat says of it
    bool st_bekannt = false;
    bool verweis_gefolgt = false; // the name is the player's link to the file
};
