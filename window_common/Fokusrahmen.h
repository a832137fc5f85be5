// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFocusFrame>

// The ring every window of the game draws around the control that has the keyboard focus: three
// pixels wide just outside the control, two of them in black or white, whichever stands out more
// from the window's face, and one in the other colour next to the control. So the ring contrasts
// with the face by at least 4.5 : 1 and with the control by 21 : 1 through its inner line, on
// the green and red fields, on buttons and on the chart, in a light and in a dark look alike.
//
// One ring serves the whole application: it follows the focus from window to window. It takes no
// mouse clicks, never takes the focus and is no part of what a screen reader is told of a window
// (the toolkit leaves focus frames out).
class Fokusrahmen : public QFocusFrame {
    Q_OBJECT

public:
    // The ring's width outside the control, in device-independent pixels.
    static constexpr int breite = 3;

    // Has the ring follow the focus in every window of the application, from the application's
    // setup (fensterbau::anwendung_einrichten); a second call changes nothing.
    static void einrichten();

    explicit Fokusrahmen(QWidget* fenster);

protected:
    void paintEvent(QPaintEvent* event) override;
};
