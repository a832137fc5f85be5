// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Zaehlerdatei.h"

#include <utility>

struct stat;

// An open file descriptor, closed when it goes.
class Deskriptor {
public:
    Deskriptor() = default;
    explicit Deskriptor(int fd) : m_fd(fd) {}
    Deskriptor(Deskriptor&& anderer) noexcept : m_fd(std::exchange(anderer.m_fd, -1)) {}
    Deskriptor& operator=(Deskriptor&& anderer) noexcept;
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    ~Deskriptor() { schliessen(); }

    int get() const { return m_fd; }
    bool gueltig() const { return m_fd >= 0; }

private:
    void schliessen() noexcept;
    int m_fd = -1;
};

// What fstat says of a regular file, cheap to compare; nothing for anything else.
Zaehlerdatei::Kennung kennung_aus(const struct stat& st);
