// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;

// The small window "Spielregeln": how the game is played, in plain words with an example game,
// and the program's version and licence. The rules stand in a read-only text view that a screen
// reader walks by line, word and character with the arrow keys. It is not modal; "Schließen",
// Escape or its close box closes it.
class frm_Spielregeln : public QWidget {
    Q_OBJECT

public:
    explicit frm_Spielregeln(QWidget* parent = nullptr);

    // The rules as plain text, one paragraph a line; the last line gives version and licence.
    static QString regeltext();

protected:
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextEdit* m_txt_Regeln = nullptr;
    QPushButton* m_cmd_Schliessen = nullptr;
};
