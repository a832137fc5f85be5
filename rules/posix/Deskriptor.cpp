// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Deskriptor.h"

#include <sys/stat.h>
#include <unistd.h>

Deskriptor& Deskriptor::operator=(Deskriptor&& anderer) noexcept {
    if (this != &anderer) {
        schliessen();
        // The other is left at -1 so that its destructor closes nothing; the self-check keeps
        // schliessen() from closing the descriptor about to be kept.
        m_fd = std::exchange(anderer.m_fd, -1);
    }
    return *this;
}

void Deskriptor::schliessen() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Reset to -1 so that a second call does nothing.
        m_fd = -1;
    }
}

Zaehlerdatei::Kennung kennung_aus(const struct stat& st) {
    Zaehlerdatei::Kennung kennung;
    if (!S_ISREG(st.st_mode)) {
        // Anything but a regular file gives a Kennung with vorhanden false and all numbers 0.
        return kennung;
    }
    kennung.vorhanden = true;
    kennung.geraet = static_cast<std::uint64_t>(st.st_dev);
    kennung.knoten = static_cast<std::uint64_t>(st.st_ino);
    kennung.groesse = static_cast<std::int64_t>(st.st_size);
#ifdef __APPLE__
    const timespec& geaendert = st.st_mtimespec;
#else
    const timespec& geaendert = st.st_mtim;
#endif
    // For example 2 s and 5 ns give 2000000005.
    kennung.geaendert_ns = static_cast<std::int64_t>(geaendert.tv_sec) * 1'000'000'000 +
                           static_cast<std::int64_t>(geaendert.tv_nsec);
    return kennung;
}
