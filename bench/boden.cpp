// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the start-up and memory measurements: what the toolkit alone costs for windows
// like the program's. A fixed-size window with the game window's controls (labels, text fields
// and push buttons at the same places, with the same texts and the same fonts requested), and a
// second window like the statistics window that the button at the "Statistik" place opens.
// There is no game: no rules, no counters file, no translation, no icon, no colours. The fonts
// come from the program's own font helper, so that both ask the toolkit for the same faces; the
// places come from the windows' layout tables, which are constants in headers.

#include "Fensterbau.h"
#include "Layout_frm_Morvantis.h"
#include "Layout_frm_Statistik.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QRect spiel(const char* name) {
    return fensterbau::rechteck(anordnung_frm_Morvantis, name);
}

QRect statistik(const char* name) {
    return fensterbau::rechteck(anordnung_frm_Statistik, name);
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
    fenster->setFixedSize(statistik("frm_Statistik").size());
    fenster->setFont(schrift("Arial", 7.5));
    auto* bild = new QWidget(fenster);
    bild->setGeometry(statistik("Bild"));
    bild->setAutoFillBackground(true);
    for (const char* anzahl : {"lbl_Anzahl(0)", "lbl_Anzahl(1)", "lbl_Anzahl(2)"}) {
        label(fenster, statistik(anzahl), QStringLiteral(" 0"));
    }
    knopf(fenster, statistik("cmd_Loeschen"), QStringLiteral("Löschen"));
    knopf(fenster, statistik("cmd_OK"), QStringLiteral("OK"));
    label(fenster, statistik("Label1"), QStringLiteral("gewonnene Partien:"));
    label(fenster, statistik("Label2"), QStringLiteral("verlorene Partien:"));
    label(fenster, statistik("Label3"), QStringLiteral("ausgeglichene Partien:"));
    return fenster;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The same font faces as the program.
    fensterbau::schriftersatz_einrichten();

    QWidget fenster(nullptr, fensterart);
    fenster.setWindowTitle(QStringLiteral("Boden"));
    fenster.setFixedSize(spiel("frm_Morvantis").size());
    fenster.setFont(schrift("Arial", 7.5));

    label(&fenster, spiel("lbl_1"),
          QStringLiteral("Wählen Sie drei Zahlen, deren Summe 10 ergibt:"));
    QLineEdit* erstes_feld = nullptr;
    for (const char* name :
         {"txt_Zahl_Spieler(1)", "txt_Zahl_Spieler(2)", "txt_Zahl_Spieler(3)",
          "txt_Zahl_Computer(1)", "txt_Zahl_Computer(2)", "txt_Zahl_Computer(3)"}) {
        auto* txt = feld(&fenster, spiel(name));
        txt->setFont(schrift("Arial", 36));
        txt->setAlignment(Qt::AlignCenter);
        if (erstes_feld == nullptr) {
            erstes_feld = txt;
        }
    }
    label(&fenster, spiel("lbl_Gewinn_Spieler"), {})->setFont(schrift("Arial", 9.75));
    label(&fenster, spiel("lbl_Gewinn_Computer"), {})->setFont(schrift("Arial", 9.75));
    knopf(&fenster, spiel("cmd_Enter"), QStringLiteral("Enter"));
    feld(&fenster, spiel("txt_Spielausgang"))->setFont(schrift("MS Sans Serif", 13.5));
    knopf(&fenster, spiel("cmd_neu"), QStringLiteral("neu"));
    auto* zweites = knopf(&fenster, spiel("cmd_Statistik"), QStringLiteral("Statistik"));
    label(&fenster, spiel("lbl_2"), QStringLiteral("Wie sind die Spielregeln?"))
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
