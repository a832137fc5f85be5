// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Anordnung.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>

#include <functional>

class QPushButton;
class QString;
class QWidget;

// The building blocks every window of the game is made of.
namespace fensterbau {

// A top-level window of fixed size with a caption, a system menu and a close box, and no
// minimise or maximise box.
constexpr Qt::WindowFlags feste_fensterart = Qt::Window | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                             Qt::MSWindowsFixedSizeDialogHint;

// The program's font substitutions, for the whole application: where no "MS Sans Serif" is
// installed, the metric twin of Arial stands in for it rather than a much wider fallback. Set
// once before the first window is built (main does it, and so do the tests that build windows).
void schriftersatz_einrichten();

// The toolkit's own texts (a field's context menu) in German, as the rest of the interface, for
// the whole application. Returns whether they could be loaded; without them they stay English.
bool toolkittexte_laden();

// Loads the toolkit's texts when they are first needed: before the first context menu of the
// application opens. A player who never opens one never pays for them.
void toolkittexte_bei_bedarf();

// A font of the family `familie`. Where that family is not installed but has substitutions, the
// font asks directly for the first substitute that is installed, the family the toolkit would
// end up with anyway: this spares it a fallback search for each size of the missing family.
QFont schrift(const char* familie, double punkte, bool kursiv = false);

// The dialog font the layouts were drawn for is narrow; Arial at 7.5 points has its widths, so
// every caption fits its control.
QFont dialogschrift();

// A push button of the window `fenster`. The Enter key presses it while it has the focus, as
// the Space key does; no button is pressed by Enter or Escape from elsewhere.
QPushButton* knopf(QWidget& fenster, const char* name, QRect rechteck, const QString& text);

void faerben(QWidget* widget, QPalette::ColorRole rolle, const QColor& farbe);

// The light face colour the fixed text colours were chosen for. A label whose text colour is
// fixed stands on it where the desktop's own face colour is dark.
constexpr QColor helle_flaeche(240, 240, 240);

// Whether the desktop draws light text on dark faces (a dark or a dark high-contrast theme).
bool dunkle_oberflaeche(const QPalette& farben);

// The face colour a label with a fixed text colour stands on: the desktop's own in a light look,
// the light face colour on a dark desktop, so that the text is as readable as in the light look.
QColor grund_fuer_feste_schrift(const QPalette& desktop);

// What a screen reader is told an object of the class `klasse` (its most derived class) is.
// Qt names plain top-level widgets "filler", which screen readers do not take for windows.
void rolle_festlegen(const char* klasse, QAccessible::Role rolle);

// Keeps a control that only repeats what a screen reader hears elsewhere out of what it is told
// of the control's window (the window must have a role from rolle_festlegen). A caption whose
// text already stands in the name of the control it labels is read once, not twice.
void nicht_vorlesen(QWidget& steuerelement);

// Shows a window of the game, brought back from minimised, in front and active.
void nach_vorn_holen(QWidget& fenster);

// Where a window whose outer size is `groesse` stands when it should stand with its outer top
// left corner at `wunsch`: there, where the whole window lies inside `platz` (a screen's
// available area); else moved by the least needed to lie inside it. A window larger than
// `platz` keeps its top left corner (caption and close box) inside it.
QPoint auf_den_bildschirm(QPoint wunsch, QSize groesse, const QRect& platz);

// Runs `danach` once, as soon as the window has drawn its first picture.
void nach_erstem_bild(QWidget& fenster, std::function<void()> danach);

} // namespace fensterbau
