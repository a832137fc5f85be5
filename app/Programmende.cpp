// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Programmende.h"

#include "Meldungen.h"
#include "Spielmodell.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// How long the program, ending, goes on trying to save games another copy held up.
constexpr std::chrono::seconds frist_beim_beenden{3};

// For the message handler, which has no other way to reach it.
Spielmodell* g_modell = nullptr;
QtMessageHandler g_vorher = nullptr;

void auf_stderr(const QString& zeile) {
    std::fputs(qUtf8Printable(zeile + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// The last try: for a moment where another copy holds the file, then the count of what is lost.
void letzter_versuch(Spielmodell& modell) {
    if (const auto ungespeichert = modell.beim_beenden_sichern(frist_beim_beenden);
        ungespeichert > 0) {
        auf_stderr(meldungen::beim_beenden_ungespeichert(ungespeichert, modell.dateiname(),
                                                         modell.speicherhindernis()));
    }
}

// A player who started the game from a terminal is told once when games stop being saved.
void speicherfehler_melden(const Spielmodell& modell) {
    QObject::connect(&modell, &Spielmodell::speicherstand_geaendert, &modell, [&modell] {
        static bool gemeldet = false;
        const auto hindernis = modell.speicherhindernis();
        if (!gemeldet && hindernis != Zaehlerdatei::Hindernis::keins) {
            gemeldet = true;
            auf_stderr(meldungen::speichern_gescheitert(modell.dateiname(), hindernis));
        }
    });
}

// The toolkit ends the program when the display goes away: the xcb plugin with a warning and
// exit(1), others with a fatal message and an abort. Either way the games are tried once more,
// as at the close box, and the program ends with status 1 and no core dump.
void bei_meldung(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
    static bool im_abschluss = false;
    const bool ende = typ == QtFatalMsg ||
                      (typ == QtWarningMsg && text.contains(QLatin1String("connection broke")));
    if (g_vorher) {
        g_vorher(typ, ort, text);
    } else {
        auf_stderr(text);
    }
    if (!ende) {
        return;
    }
    if (!im_abschluss) {
        im_abschluss = true;
        // The model lives on the main thread; from another thread it is not touched.
        if (g_modell && QThread::currentThread() == g_modell->thread()) {
            letzter_versuch(*g_modell);
        }
    } else if (typ != QtFatalMsg) {
        return; // a second warning while the last try runs: it goes on
    }
    std::_Exit(EXIT_FAILURE);
}

#if defined(Q_OS_UNIX)
// The signal handler only writes a byte into this pipe; the event loop reads it and ends the
// program as the close box does.
int g_weckrohr[2] = {-1, -1};

extern "C" void bei_signal(int signal) {
    const int gesichert = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto geschrieben = ::write(g_weckrohr[1], &byte, 1);
    errno = gesichert;
}

void signale_abfangen() {
    if (::pipe2(g_weckrohr, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // the signals then end the program as before
    }
    auto* melder = new QSocketNotifier(g_weckrohr[0], QSocketNotifier::Read, qApp);
    QObject::connect(melder, &QSocketNotifier::activated, qApp, [] {
        char puffer[64];
        while (::read(g_weckrohr[0], puffer, sizeof puffer) > 0) {
        }
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction aktion {};
    aktion.sa_handler = bei_signal;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &aktion, nullptr);
    }
}
#endif

} // namespace

void programmende::einrichten(Spielmodell& modell) {
    g_modell = &modell;
    g_vorher = qInstallMessageHandler(bei_meldung);
    speicherfehler_melden(modell);
#if defined(Q_OS_UNIX)
    signale_abfangen();
#endif
#if !defined(QT_NO_SESSIONMANAGER)
    // A logout: the session manager asks first. Games not saved yet get their try now; what
    // still fails is tried again in the background and reported at the end.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &modell,
        [&modell](QSessionManager&) { modell.beim_beenden_sichern(frist_beim_beenden); });
#endif
}

int programmende::abschliessen(Spielmodell& modell, int status) {
    letzter_versuch(modell);
    return status;
}
