// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "frm_Spielregeln.h"

#include "Zaehlerdatei.h"

#include <QPointer>
#include <QWidget>

#include <array>

class Ansage;
class Spielmodell;
class frm_Statistik;
class QLabel;
class QLineEdit;
class QPushButton;

// The game window: the player's three green fields, the computer's three red ones, the point
// labels, the outcome field and the buttons that carry a game. It plays through the game's
// model, which outlives it.
class frm_Morvantis : public QWidget {
    Q_OBJECT

public:
    explicit frm_Morvantis(Spielmodell& modell, QWidget* parent = nullptr);
    ~frm_Morvantis() override;

protected:
    // Closing the game window ends the program; a statistics window, shown or hidden, goes too.
    void closeEvent(QCloseEvent* event) override;
    // A click on the question "Wie sind die Spielregeln?" opens the rules.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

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
    // Tells a screen reader when games stop being saved, why, and when they are saved again.
    void speicherstand_ansagen();
    // F1 in any window of the game, or a click on the question: the rules, in a window of
    // their own.
    void spielregeln_zeigen();

    QLineEdit* spielerfeld(int index) const;
    QLineEdit* computerfeld(int index) const;

    Spielmodell& m_modell;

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
    // The state of saving the player was last told of.
    Zaehlerdatei::Hindernis m_angesagtes_hindernis = Zaehlerdatei::Hindernis::keins;

    // The statistics and the rules window while they exist. Both are top-level windows of their
    // own, made when first asked for and deleted by Qt when their close box is used; those still
    // there close with the game window.
    QPointer<frm_Statistik> m_frm_Statistik;
    QPointer<frm_Spielregeln> m_frm_Spielregeln;
};
