// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Anwendung.h"
#include "Programmende.h"
#include "Spielmodell.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

struct Startmeldung {
    QtMsgType typ;
    QString text;
};

QList<Startmeldung>& startmeldungen() {
    static QList<Startmeldung> meldungen;
    return meldungen;
}

// While the toolkit starts, its messages are held back. Should it find no display to open a
// window on, it ends with a fatal message and an abort; the player gets one clear line and an
// ordinary exit status instead.
void beim_start(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    if (typ == QtFatalMsg) {
        std::fputs("Morvantis kann kein Fenster öffnen: keine grafische Anzeige erreichbar.\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    startmeldungen().append({typ, text});
}

} // namespace

int main(int argc, char* argv[]) {
    const QtMessageHandler vorher = qInstallMessageHandler(beim_start);
    QApplication app(argc, argv);
    qInstallMessageHandler(vorher);
    for (const auto& meldung : std::as_const(startmeldungen())) {
        qt_message_output(meldung.typ, QMessageLogContext(), meldung.text);
    }
    startmeldungen().clear();
    // Ties the windows to the desktop entry and its icon (the application id under Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.morvantis.Morvantis"));
    // Fonts, the toolkit's texts, the focus ring and the roles for screen readers, for every
    // window, before the first one is built.
    fensterbau::anwendung_einrichten();
    // The model outlives every window.
    Spielmodell modell;
    // Every ending, the close box as a signal or a lost display, saves or reports the games.
    programmende::einrichten(modell);
    int status = 0;
    {
        frm_Morvantis spielfenster(modell);
        spielfenster.show();
        status = QApplication::exec();
    }
    // The windows are gone; games another copy held up are still tried for a moment.
    return programmende::abschliessen(modell, status);
}
