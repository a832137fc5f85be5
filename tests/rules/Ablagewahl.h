// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What differs between the two counters file test programs, one linked with each store (the
// POSIX one and the portable one on QSaveFile and QLockFile); the test's own code is compiled
// once for both.

// Whether the program is linked with the portable store: what only the POSIX store guarantees
// is skipped then.
extern const bool portabel;
// The helper program that saves in a process of its own, linked with the same store.
extern const char* const kind_programm;
