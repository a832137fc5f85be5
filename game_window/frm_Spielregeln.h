// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;

// The small window "Spielregeln": how the game is played, in plain words with an example game.
// It is not modal; Escape or its close box closes it.
class frm_Spielregeln : public QWidget {
    Q_OBJECT

public:
    explicit frm_Spielregeln(QWidget* parent = nullptr);

    // The rules as plain text, also for the game window's question "Wie sind die Spielregeln?".
    static QString regeltext();

protected:
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_lbl_Regeln = nullptr;
};
