// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded with LD_PRELOAD into the helper program of zaehlerdatei_kind.cpp by the counters file
// test: calls that fail as some file systems make them fail. STOERUNG_FCHMOD=<errno>: every fchmod
// fails so (a file system without permissions). STOERUNG_ORDNERSYNC=<errno>:<count>: the first
// <count> syncs of a folder fail so (EIO of a failing disk, EINVAL of a file system that cannot
// sync folders).

#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

int zahl(const char* text, char** ende = nullptr) {
    return static_cast<int>(std::strtol(text, ende, 10));
}

} // namespace

extern "C" int fchmod(int fd, mode_t modus) {
    static const auto echt = reinterpret_cast<int (*)(int, mode_t)>(::dlsym(RTLD_NEXT, "fchmod"));
    if (const char* fehler = std::getenv("STOERUNG_FCHMOD")) {
        errno = zahl(fehler);
        return -1;
    }
    return echt(fd, modus);
}

extern "C" int fsync(int fd) {
    static const auto echt = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    static int fehlschlaege = 0;
    const char* vorgabe = std::getenv("STOERUNG_ORDNERSYNC");
    struct stat st {};
    if (vorgabe != nullptr && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char* rest = nullptr;
        const int fehler = zahl(vorgabe, &rest);
        const int anzahl = rest != nullptr && *rest == ':' ? zahl(rest + 1) : 1;
        if (fehlschlaege < anzahl) {
            ++fehlschlaege;
            errno = fehler;
            return -1;
        }
    }
    return echt(fd);
}
