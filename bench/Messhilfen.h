// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window benchmarks need around a measurement beyond what they share with the tests
// (a fresh working folder, a fixed draw, a window in front, a count of paint events, the huge
// inputs: Fensterhilfen.h): a folder kept busy by another process.

#include "Fensterhilfen.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace messhilfen {

// Another process that creates and removes a file of the given name as fast as it can, for as
// long as this object lives; nothing for an empty name.
class Stoerer {
public:
    explicit Stoerer(const QString& name) {
        if (name.isEmpty()) {
            return;
        }
        const QByteArray datei = QFile::encodeName(name);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::alarm(600);
            for (;;) {
                const int fd = ::open(datei.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
                if (fd >= 0) {
                    ::close(fd);
                }
                ::unlink(datei.constData());
            }
        }
    }
    ~Stoerer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Stoerer(const Stoerer&) = delete;
    Stoerer& operator=(const Stoerer&) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace messhilfen
