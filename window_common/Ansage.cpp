// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ansage.h"

#include "Fensterbau.h"

#include <QEvent>

Ansage::Ansage(QWidget& fenster) : QWidget(&fenster) {
    setObjectName(QStringLiteral("Ansage"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    fenster.installEventFilter(this);
}

bool Ansage::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == parent() && ereignis->type() == QEvent::Hide) {
        hide();
    }
    return false;
}

void Ansage::ansagen(const QString& text) {
    // Hidden first, so that showing it again tells the screen reader, also for the same text
    // twice in a row (two games with the same outcome).
    hide();
    setAccessibleName(text);
    show();
}
