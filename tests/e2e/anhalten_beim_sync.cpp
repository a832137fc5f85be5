// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into the real program with LD_PRELOAD by the test of several copies: the program stops
// itself (SIGSTOP) at its second fdatasync, the one of the counters' text in its first save,
// after the lock file's. It then holds the lock in the middle of a save, and the test kills it
// there.

#include <csignal>

#include <dlfcn.h>

extern "C" int fdatasync(int fd) {
    using Aufruf = int (*)(int);
    static const auto echt = reinterpret_cast<Aufruf>(::dlsym(RTLD_NEXT, "fdatasync"));
    static int aufrufe = 0;
    if (++aufrufe == 2) {
        std::raise(SIGSTOP);
    }
    return echt(fd);
}
