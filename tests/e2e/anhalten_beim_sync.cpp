// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into the real program with LD_PRELOAD by the test of several copies: the program stops
// itself (SIGSTOP) at the first sync of a regular file, the one of the counters' new text in its
// first save. It then holds the lock in the middle of a save; the test kills it there, or lets it
// go on.

#include <csignal>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

using Aufruf = int (*)(int);

int anhalten_beim_ersten(Aufruf echt, int fd) {
    static bool angehalten = false;
    struct stat st {};
    if (!angehalten && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        angehalten = true;
        std::raise(SIGSTOP);
    }
    return echt(fd);
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto echt = reinterpret_cast<Aufruf>(::dlsym(RTLD_NEXT, "fsync"));
    return anhalten_beim_ersten(echt, fd);
}

extern "C" int fdatasync(int fd) {
    static const auto echt = reinterpret_cast<Aufruf>(::dlsym(RTLD_NEXT, "fdatasync"));
    return anhalten_beim_ersten(echt, fd);
}
