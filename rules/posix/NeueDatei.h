// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Deskriptor.h"

#include <string>
#include <string_view>

// The new file that replaces the counters file: made in the same folder, without a name where
// the system can (nothing is left behind when the program is killed before it is in place), else
// under a random name beside the old one that must not exist yet.
struct NeueDatei {
    Deskriptor fd;
    std::string name; // its name in the folder; empty while it has none
    int fehler = 0;   // why it could not be made (an errno)
};

// Whether `eintrag` is a name that neue_datei() or benennen() gives for the file `name`: the
// name, a dot and ten letters or digits.
bool ist_neuer_name(std::string_view eintrag, std::string_view name);

NeueDatei neue_datei(int ordner, const std::string& name, mode_t rechte, bool ohne_namen);

// Gives the nameless new file a random name beside the old one. False (with errno) when the
// system does not let it have one.
bool benennen(int ordner, const std::string& name, NeueDatei& neu);

// Writes all of `text`; false on any failure (a full disk may take part of it only).
bool alles_schreiben(int fd, std::string_view text);

// Removes what a killed copy left in the folder: regular files of the player's with the names
// that new files for `name` get. `ordner` must be readable.
void reste_entfernen(int ordner, const std::string& name);
