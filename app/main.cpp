// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"
#include "frm_Morvantis.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTranslator>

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
    // The same font faces for every window, before the first one is built.
    fensterbau::schriftersatz_einrichten();

    // The interface is German, so the toolkit's own texts (the fields' context menus) are too.
    QTranslator qt_texte;
    if (qt_texte.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qt_texte);
    }

    frm_Morvantis spielfenster;
    spielfenster.show();
    return QApplication::exec();
}
