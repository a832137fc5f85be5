// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlerdatei.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h> // mkdtemp

// A fresh empty folder for the counters file of a benchmark without a window, removed again at
// the end.
class Ordner {
public:
    Ordner() {
        std::string muster =
            (std::filesystem::temp_directory_path() / "morvantis-bench-XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr) {
            std::abort();
        }
        m_pfad = muster;
    }
    ~Ordner() {
        std::error_code fehler;
        std::filesystem::remove_all(m_pfad, fehler);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    const std::filesystem::path& pfad() const { return m_pfad; }
    std::filesystem::path datei() const { return m_pfad / Zaehlerdatei::standard_name; }

private:
    std::filesystem::path m_pfad;
};
