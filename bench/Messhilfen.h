// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window benchmarks need around a measurement: a fresh working folder, a fixed draw, a
// window in front and a count of paint events.

#include "Spiel.h"

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace messhilfen {

// A draw that yields the given numbers from 0 to 9 in turn, over and over: each becomes the
// middle of its tenth of [0, 1), so that r * 10 truncates to it.
inline Spiel::Zufallsquelle feste_ziehung(std::vector<int> zahlen) {
    auto liste = std::make_shared<std::vector<int>>(std::move(zahlen));
    auto naechste = std::make_shared<std::size_t>(0);
    return [liste, naechste] {
        const int zahl = (*liste)[(*naechste)++ % liste->size()];
        return (zahl + 0.5) / 10.0;
    };
}

// Makes a fresh empty folder the working directory for as long as it lives. Nothing, with a
// warning, where no such folder can be made.
class Arbeitsverzeichnis {
public:
    [[nodiscard]] static std::unique_ptr<Arbeitsverzeichnis> anlegen() {
        std::unique_ptr<Arbeitsverzeichnis> ordner(new Arbeitsverzeichnis);
        if (!ordner->m_ordner.isValid() || !QDir::setCurrent(ordner->m_ordner.path())) {
            qWarning("no temporary working folder: %s", qPrintable(ordner->m_ordner.errorString()));
            return nullptr;
        }
        return ordner;
    }
    ~Arbeitsverzeichnis() { QDir::setCurrent(m_vorher); }
    Arbeitsverzeichnis(const Arbeitsverzeichnis&) = delete;
    Arbeitsverzeichnis& operator=(const Arbeitsverzeichnis&) = delete;

private:
    Arbeitsverzeichnis() : m_vorher(QDir::currentPath()) {}

    QString m_vorher;
    QTemporaryDir m_ordner;
};

inline QByteArray dateiinhalt(const QString& name) {
    QFile datei(name);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<nicht lesbar>");
}

// Shows a window, or brings it back to the front, and waits until it is the active window, so
// that typed keys reach its focused control.
inline bool nach_vorn(QWidget& fenster) {
    fenster.show();
    fenster.activateWindow();
    return QTest::qWaitForWindowActive(&fenster);
}

// Counts the paint events a widget receives.
class Malzaehler : public QObject {
public:
    int anzahl = 0;

protected:
    bool eventFilter(QObject* /*objekt*/, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) {
            ++anzahl;
        }
        return false;
    }
};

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
