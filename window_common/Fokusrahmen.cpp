// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fokusrahmen.h"

#include "Farbkontrast.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHintReturnMask>
#include <QStyleOption>

namespace {

// What the toolkit asks of the style of a focus frame: how far it reaches beyond its control,
// whether it stands above the control's neighbours, and which of its pixels it covers (only
// the ring itself, so that the control shows through the middle).
class Rahmenstil : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrik, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metrik == PM_FocusFrameHMargin || metrik == PM_FocusFrameVMargin) {
            return Fokusrahmen::breite;
        }
        return QProxyStyle::pixelMetric(metrik, option, widget);
    }

    int styleHint(StyleHint hinweis, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* antwort) const override {
        if (hinweis == SH_FocusFrame_AboveWidget) {
            return 1;
        }
        if (hinweis == SH_FocusFrame_Mask && option) {
            if (auto* maske = qstyleoption_cast<QStyleHintReturnMask*>(antwort)) {
                const int b = Fokusrahmen::breite;
                maske->region =
                    QRegion(option->rect) - QRegion(option->rect.adjusted(b, b, -b, -b));
                return 1;
            }
        }
        return QProxyStyle::styleHint(hinweis, option, widget, antwort);
    }
};

// Moves the one ring to whatever control takes the focus. Lives as long as the application.
class Fokusfolger : public QObject {
public:
    explicit Fokusfolger(QApplication& app) : QObject(&app) {
        connect(&app, &QApplication::focusChanged, this,
                [this](QWidget* /*alt*/, QWidget* neu) { folgen(neu); });
        folgen(QApplication::focusWidget());
    }
    ~Fokusfolger() override {
        // The ring must not outlive the style it was given.
        delete m_rahmen.data();
    }

private:
    void folgen(QWidget* neu) {
        if (!neu || neu->isWindow() || neu->focusPolicy() == Qt::NoFocus) {
            if (m_rahmen) {
                m_rahmen->setWidget(nullptr);
            }
            return;
        }
        // The ring lives in a window and goes with it; a window closed with the ring in it
        // leaves the next focus to a new ring.
        if (!m_rahmen) {
            m_rahmen = new Fokusrahmen(neu->window());
            m_rahmen->setStyle(&m_stil);
        }
        m_rahmen->setWidget(neu);
    }

    Rahmenstil m_stil;
    QPointer<Fokusrahmen> m_rahmen;
};

} // namespace

void Fokusrahmen::einrichten() {
    // Goes with the application; a test program that makes a new application gets a new one.
    static QPointer<Fokusfolger> folger;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && !folger) {
        folger = new Fokusfolger(*app);
    }
}

Fokusrahmen::Fokusrahmen(QWidget* fenster) : QFocusFrame(fenster) {
    setObjectName(QStringLiteral("Fokusrahmen"));
}

void Fokusrahmen::paintEvent(QPaintEvent* /*event*/) {
    if (!widget()) {
        return;
    }
    // The face the ring stands on is that of the window it is drawn in (the ring's own palette
    // is the control's, which the toolkit hands it).
    const QColor grund = parentWidget()->palette().color(QPalette::Window);
    const QColor schwarz(0, 0, 0);
    const QColor weiss(255, 255, 255);
    const bool schwarz_aussen =
        farbkontrast::kontrast(grund, schwarz) >= farbkontrast::kontrast(grund, weiss);
    const QColor aussen = schwarz_aussen ? schwarz : weiss;
    const QColor innen = schwarz_aussen ? weiss : schwarz;

    QPainter painter(this);
    // The mask leaves only the ring to paint: filled whole, then the inner line over it.
    painter.fillRect(rect(), aussen);
    const QRect linie = rect().adjusted(breite - 1, breite - 1, 1 - breite, 1 - breite);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(linie.left(), linie.top(), linie.width(), 1), innen);
    painter.fillRect(QRect(linie.left(), linie.bottom(), linie.width(), 1), innen);
    painter.fillRect(QRect(linie.left(), linie.top(), 1, linie.height()), innen);
    painter.fillRect(QRect(linie.right(), linie.top(), 1, linie.height()), innen);
}

#include "moc_Fokusrahmen.cpp"
