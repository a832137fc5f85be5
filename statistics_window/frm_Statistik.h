// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <array>

class Ansage;
class Ergebnisdiagramm;
class QLabel;
class QPushButton;
class Spielmodell;

// The statistics window: how many games the player has won, lost and drawn, the chart of their
// shares, and the clearing of the counters. It is a top-level window of its own with no owner.
// It shows the counters of the game's model, which tells it of every change (a game, a
// clearing, another copy's games), and keeps no state of its own.
class frm_Statistik : public QWidget {
    Q_OBJECT

public:
    // Placed relative to the game window's outer corner when it is created. The model outlives
    // the window.
    frm_Statistik(Spielmodell& modell, const QWidget& spielfenster);
    ~frm_Statistik() override;

    // Puts the focus on the picture area, where it is when the window is made: called every
    // time the window is asked for, so that a key pressed at once never lands on Löschen.
    void bild_fokussieren();

protected:
    // Every time the window shows, it shows what the counters file holds at that moment.
    void showEvent(QShowEvent* event) override;

private:
    void steuerelemente_anlegen();
    void Form_Load(const QWidget& spielfenster);
    // The counts in their labels and the chart (the window's Form_Paint, run whenever the
    // counters change rather than on every paint).
    void zaehler_zeigen();
    // The note below the buttons, shown only while games are not being saved.
    void hinweis_setzen();
    void cmd_Loeschen_Click();
    void cmd_OK_Click();

    Spielmodell& m_modell;

    Ergebnisdiagramm* m_Bild = nullptr;
    std::array<QLabel*, 3> m_lbl_Anzahl{};
    QPushButton* m_cmd_Loeschen = nullptr;
    QPushButton* m_cmd_OK = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_lbl_Hinweis = nullptr;
    // What a screen reader is told of changes away from the focus.
    Ansage* m_ansage = nullptr;
};
