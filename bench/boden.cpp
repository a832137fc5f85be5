// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the start-up and memory measurements: what the toolkit alone costs for windows
// like the program's. A fixed-size window with the game window's controls (labels, text fields
// and push buttons at the same places, with the same texts and the same fonts requested), and a
// second window like the statistics window that the button at the "Statistik" place opens.
// There is no game: no rules, no counters file, no translation, no icon, no colours. The fonts
// come from the program's own font helper, so that both ask the toolkit for the same faces.

#include "Fensterbau.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr QRect twips(int links, int oben, int breite, int hoehe) {
    return {links / 15, oben / 15, breite / 15, hoehe / 15};
}

constexpr Qt::WindowFlags fensterart = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

using fensterbau::schrift;

QLabel* label(QWidget* fenster, QRect rechteck, const QString& text) {
    auto* lbl = new QLabel(text, fenster);
    lbl->setGeometry(rechteck);
    return lbl;
}

QLineEdit* feld(QWidget* fenster, QRect rechteck) {
    auto* txt = new QLineEdit(fenster);
    txt->setGeometry(rechteck);
    return txt;
}

QPushButton* knopf(QWidget* fenster, QRect rechteck, const QString& text) {
    auto* cmd = new QPushButton(text, fenster);
    cmd->setGeometry(rechteck);
    return cmd;
}

// Like the statistics window: a picture area, six labels and two buttons.
QWidget* zweites_fenster() {
    auto* fenster = new QWidget(nullptr, fensterart);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(QStringLiteral("Statistik"));
    fenster->setFixedSize(5730 / 15, 2220 / 15);
    fenster->setFont(schrift("Arial", 7.5));
    auto* bild = new QWidget(fenster);
    bild->setGeometry(twips(3600, 240, 1935, 1695));
    bild->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        label(fenster, twips(2160, 360 + i * 360, 1095, 255), QStringLiteral(" 0"));
    }
    knopf(fenster, twips(240, 1440, 1575, 495), QStringLiteral("Löschen"));
    knopf(fenster, twips(2160, 1440, 1215, 495), QStringLiteral("OK"));
    label(fenster, twips(240, 360, 1695, 255), QStringLiteral("gewonnene Partien:"));
    label(fenster, twips(240, 720, 1695, 255), QStringLiteral("verlorene Partien:"));
    label(fenster, twips(240, 1080, 1695, 255), QStringLiteral("ausgeglichene Partien:"));
    return fenster;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The same font faces as the program.
    fensterbau::schriftersatz_einrichten();

    QWidget fenster(nullptr, fensterart);
    fenster.setWindowTitle(QStringLiteral("Boden"));
    fenster.setFixedSize(8730 / 15, 2850 / 15);
    fenster.setFont(schrift("Arial", 7.5));

    label(&fenster, twips(360, 240, 3495, 255),
          QStringLiteral("Wählen Sie drei Zahlen, deren Summe 10 ergibt:"));
    QLineEdit* erstes_feld = nullptr;
    for (int links : {240, 1440, 2640, 5040, 6240, 7440}) {
        auto* txt = feld(&fenster, twips(links, 720, 975, 885));
        txt->setFont(schrift("Arial", 36));
        txt->setAlignment(Qt::AlignCenter);
        if (erstes_feld == nullptr) {
            erstes_feld = txt;
        }
    }
    label(&fenster, twips(240, 1800, 3375, 255), {})->setFont(schrift("Arial", 9.75));
    label(&fenster, twips(5040, 1800, 3375, 255), {})->setFont(schrift("Arial", 9.75));
    knopf(&fenster, twips(3840, 720, 975, 1335), QStringLiteral("Enter"));
    feld(&fenster, twips(5040, 2160, 3375, 495))->setFont(schrift("MS Sans Serif", 13.5));
    knopf(&fenster, twips(240, 2160, 3375, 495), QStringLiteral("neu"));
    auto* zweites = knopf(&fenster, twips(3840, 2160, 975, 495), QStringLiteral("Statistik"));
    label(&fenster, twips(4200, 120, 4455, 495), QStringLiteral("Wie sind die Spielregeln?"))
        ->setFont(schrift("MS Sans Serif", 18, true));

    QObject::connect(zweites, &QPushButton::clicked, &fenster, [] {
        auto* statistik = zweites_fenster();
        statistik->show();
        statistik->raise();
        statistik->activateWindow();
    });

    erstes_feld->setFocus();
    fenster.show();
    return QApplication::exec();
}
