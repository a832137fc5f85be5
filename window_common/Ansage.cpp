// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ansage.h"

#include "Fensterbau.h"

#include <QCoreApplication>
#include <QEvent>

#include <limits>

namespace {

// The event that says what was gathered.
const QEvent::Type sagen_ereignis = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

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
        m_texte.clear();
        m_nachtraege.clear();
    }
    return false;
}

void Ansage::ansagen(const QString& text) {
    m_texte << text;
    vormerken();
}

void Ansage::nachtragen(const QString& text) {
    m_nachtraege << text;
    vormerken();
}

void Ansage::vormerken() {
    // Said once the events of this moment are handled, after the focus has moved where it goes.
    // Posted below every other event the program posts: after the window has drawn the result and
    // after the game's save that follows the drawing, so that a change in saving that the save
    // brings is said together with the result.
    if (!m_vorgemerkt) {
        m_vorgemerkt = true;
        QCoreApplication::postEvent(this, new QEvent(sagen_ereignis),
                                    std::numeric_limits<int>::min());
    }
}

bool Ansage::event(QEvent* ereignis) {
    if (ereignis->type() == sagen_ereignis) {
        zeigen();
        return true;
    }
    return QWidget::event(ereignis);
}

void Ansage::zeigen() {
    m_vorgemerkt = false;
    const QString text = (m_texte + m_nachtraege).join(QLatin1Char(' '));
    m_texte.clear();
    m_nachtraege.clear();
    if (text.isEmpty()) {
        return;
    }
    // Hidden first, so that showing it again tells the screen reader, also for the same text
    // twice in a row (two games with the same outcome).
    hide();
    setAccessibleName(text);
    show();
}

#include "moc_Ansage.cpp"
