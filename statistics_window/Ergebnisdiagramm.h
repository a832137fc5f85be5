// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Partienstand.h"

#include <QFrame>

class QPainter;

// The picture area `Bild` of the statistics window: the shares of won, lost and drawn games as
// three bars over a ruler of fractions, on a light cyan ground inside a sunken frame of two
// pixels (the frame style tells the toolkit its width; the frame itself is drawn here). The
// statistics window hands it the counters whenever they change; every paint draws the chart
// anew from them.
class Ergebnisdiagramm : public QFrame {
    Q_OBJECT

public:
    explicit Ergebnisdiagramm(QWidget* parent);

    // The counters to draw, with their total. Tells a screen reader the new shares and has the
    // chart drawn again.
    void stand_setzen(const Partienstand& stand);
    // The statistics window's note while games are not being saved, or nothing: a screen reader
    // hears it after the shares.
    void hinweis_setzen(const QString& hinweis);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rahmen_zeichnen(QPainter& painter) const;
    // What the chart shows, in words, for screen readers.
    void beschreibung_setzen();
    // The chart step: draws the bars and the ruler, or leaves only the background when no game
    // has been counted.
    void diagramm_zeichnen(QPainter& painter) const;
    // One bar: its rectangle in device-independent pixels, filled and outlined.
    static void balken_zeichnen(QPainter& painter, const QRectF& balken, const QColor& fuellung);

    Partienstand m_stand;
    QString m_hinweis;
};
