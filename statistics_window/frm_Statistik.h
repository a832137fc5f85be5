// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <array>

class Ansage;
class Ergebnisdiagramm;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class Spiel;

// The statistics window: how many games the player has won, lost and drawn, the chart of their
// shares, and the clearing of the counters. It is a top-level window of its own with no owner,
// reads and changes the counters only through the game, and keeps no state of its own.
class frm_Statistik : public QWidget {
    Q_OBJECT

public:
    // Placed relative to the game window's outer corner when it is created. It closes and is
    // deleted when its close box is used, and goes with the game window if that is destroyed.
    frm_Statistik(Spiel& spiel, QWidget& spielfenster);
    ~frm_Statistik() override;

    // Whoever changes the counters (a game, a clearing, another copy seen through the counters
    // file) says so here, once: the window sets its captions and its note and draws the chart
    // again. Painting itself changes nothing.
    void zaehler_geaendert();

private:
    void steuerelemente_anlegen();
    void Form_Load(const QWidget& spielfenster);
    // The window's paint step: the counts in their labels.
    void Form_Paint();
    // The note below the buttons, shown only while games are not being saved.
    void hinweis_setzen();
    void cmd_Loeschen_Click();
    void cmd_OK_Click();
    // Watches the counters file and its folder, so that another copy's game or clearing, or
    // an edit by hand, shows at once.
    void datei_beobachten();
    void datei_geaendert();

    Spiel& m_spiel;

    Ergebnisdiagramm* m_Bild = nullptr;
    std::array<QLabel*, 3> m_lbl_Anzahl{};
    QPushButton* m_cmd_Loeschen = nullptr;
    QPushButton* m_cmd_OK = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_lbl_Hinweis = nullptr;

    QFileSystemWatcher* m_waechter = nullptr;
    QString m_dateipfad;
    // What a screen reader is told of changes away from the focus.
    Ansage* m_ansage = nullptr;
};
