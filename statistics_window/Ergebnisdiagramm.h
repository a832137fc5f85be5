// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

#include <cstdint>

class QPainter;
class Spiel;

// The picture area `Bild` of the statistics window: the shares of won, lost and drawn games as
// three bars over a ruler of fractions, on a light cyan ground inside a sunken frame of two
// pixels (the frame style tells the toolkit its width; the frame itself is drawn here). It keeps
// nothing; every paint draws the chart anew from the counters of the game.
class Ergebnisdiagramm : public QFrame {
    Q_OBJECT

public:
    Ergebnisdiagramm(Spiel& spiel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rahmen_zeichnen(QPainter& painter) const;
    // What the chart shows, in words, for screen readers.
    void beschreibung_setzen(std::int64_t gesamt);
    // The chart step: sums the counters and draws the bars and the ruler, or leaves only the
    // background when no game has been counted.
    void diagramm_zeichnen(QPainter& painter);

    Spiel& m_spiel;
};
