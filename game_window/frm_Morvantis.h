// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Spiel.h"
#include "frm_Statistik.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class Ansage;
class frm_Spielregeln;
class QLabel;
class QLineEdit;
class QPushButton;

// The game window: the player's three green fields, the computer's three red ones, the point
// labels, the outcome field and the buttons that carry a game. It owns the game's state.
class frm_Morvantis : public QWidget {
    Q_OBJECT

public:
    // The random source is the computer's draw; without one the game seeds its own from the clock.
    explicit frm_Morvantis(Spiel::Zufallsquelle zufallsquelle = {}, QWidget* parent = nullptr);
    ~frm_Morvantis() override;

    Spiel& spiel() { return m_spiel; }

protected:
    // Closing the game window ends the program; a statistics window, shown or hidden, goes too.
    void closeEvent(QCloseEvent* event) override;

private:
    void steuerelemente_anlegen();
    void Form_Load();

    // The entry rule for the player's field `index` (1 to 3).
    void txt_Zahl_Spieler_Change(int index);
    // Empties a player field that holds no number and says so.
    void keine_zahl_entfernen(int index);
    void cmd_Enter_Click();
    void cmd_neu_Click();
    void cmd_Statistik_Click();
    // F1 in any window of the game: the rules, in a window of their own.
    void spielregeln_zeigen();
    // Shows a window of the game, brought back from minimised, in front and active.
    static void nach_vorn_holen(QWidget& fenster);

    QLineEdit* spielerfeld(int index) const;
    QLineEdit* computerfeld(int index) const;

    Spiel m_spiel;

    QLabel* m_lbl_1 = nullptr;
    std::array<QLineEdit*, 3> m_txt_Zahl_Spieler{};
    std::array<QLineEdit*, 3> m_txt_Zahl_Computer{};
    QLabel* m_lbl_Gewinn_Spieler = nullptr;
    QLabel* m_lbl_Gewinn_Computer = nullptr;
    QPushButton* m_cmd_Enter = nullptr;
    QLineEdit* m_txt_Spielausgang = nullptr;
    QPushButton* m_cmd_neu = nullptr;
    QPushButton* m_cmd_Statistik = nullptr;
    QLabel* m_lbl_2 = nullptr;
    // What a screen reader is told of changes away from the focus.
    Ansage* m_ansage = nullptr;

    // The statistics window while it exists; its close box deletes it.
    QPointer<frm_Statistik> m_frm_Statistik;
    // The rules window once F1 has asked for it; a top-level window of its own, like the
    // statistics window, that goes with the game window.
    std::unique_ptr<frm_Spielregeln> m_frm_Spielregeln;
};
