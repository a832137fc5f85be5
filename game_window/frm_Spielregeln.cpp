// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_Spielregeln.h"

#include "Fensterbau.h"
#include "Fenstersymbole.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

QString frm_Spielregeln::regeltext() {
    return QStringLiteral(
        "Wählen Sie drei ganze Zahlen, deren Summe 10 ergibt. Der Computer wählt auch drei "
        "solche Zahlen.\n\n"
        "Jede Ihrer Zahlen wird mit jeder Zahl des Computers verglichen. Eine Zahl bekommt "
        "einen Punkt für jede Zahl der Gegenseite, die kleiner ist als sie. Gleiche Zahlen "
        "bekommen keinen Punkt. Für den Computer wird genauso gezählt.\n\n"
        "Wer mehr Punkte hat, gewinnt. Bei gleich vielen Punkten ist die Partie "
        "unentschieden.\n\n"
        "Ein Beispiel: Sie wählen 3, 4 und 3, der Computer 6, 1 und 3. Ihre erste 3 ist "
        "größer als die 1, Ihre 4 größer als die 1 und die 3, Ihre zweite 3 größer als die 1: "
        "Sie haben 4 Punkte. Die 6 des Computers ist größer als 3, 4 und 3: Der Computer hat 3 "
        "Punkte. Sie gewinnen 4 zu 3.\n\n"
        "Tippen Sie die erste und die zweite Zahl; die dritte wird zu 10 ergänzt. Die "
        "Eingabetaste wertet die Partie aus.");
}

frm_Spielregeln::frm_Spielregeln(QWidget* parent) : QWidget(parent, fensterbau::feste_fensterart) {
    // Its close box or Escape destroys the window; F1 makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    fensterbau::rolle_festlegen("frm_Spielregeln", QAccessible::Window);
    setObjectName(QStringLiteral("frm_Spielregeln"));
    setWindowTitle(QStringLiteral("Spielregeln"));
    setWindowIcon(fenstersymbole::spielfenster());

    // The desktop's own font, which reads better than the narrow dialog font of the game.
    // The text takes the focus, so that a screen reader reads it when the window opens and the
    // arrow keys move through it.
    m_lbl_Regeln = new QLabel(regeltext(), this);
    m_lbl_Regeln->setObjectName(QStringLiteral("lbl_Regeln"));
    m_lbl_Regeln->setWordWrap(true);
    m_lbl_Regeln->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_lbl_Regeln->setFocusPolicy(Qt::StrongFocus);
    m_lbl_Regeln->setFixedWidth(fensterbau::pixel(5400));
    auto* anordnung = new QVBoxLayout(this);
    anordnung->addWidget(m_lbl_Regeln);
    anordnung->setSizeConstraint(QLayout::SetFixedSize);
}

void frm_Spielregeln::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
