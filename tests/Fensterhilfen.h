// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers for the tests that drive the windows.

#include "Anordnung.h"
#include "Farbkontrast.h"
#include "Testhilfen.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace testhilfen {

// Shows a window, or brings it back to the front, and waits until it is the active window, so
// that typed keys reach its focused control.
inline bool nach_vorn(QWidget& fenster) {
    fenster.show();
    fenster.activateWindow();
    return QTest::qWaitForWindowActive(&fenster);
}

// The top-level window of the given object name, or nothing while there is none.
inline QWidget* fenster_namens(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name)) {
            return w;
        }
    }
    return nullptr;
}

// The controls of a window that its layout table has no row for, by name and class. The screen
// reader's announcer, which is never seen, and the focus ring, which follows the focus from
// control to control, are no controls of the layout.
inline QStringList ohne_zeile(const QWidget& fenster, fensterbau::Anordnung anordnung) {
    QStringList fehlend;
    for (QWidget* w : fenster.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->inherits("Ansage") && !w->inherits("QFocusFrame") &&
            !fensterbau::finden(anordnung, w->objectName().toStdString())) {
            fehlend << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
        }
    }
    return fehlend;
}

// Whether a layout table is sound: every control lies inside the client area of the window
// (the row named `fenster`), and no two controls overlap. Names the offending rows where not.
[[nodiscard]] inline bool anordnung_stimmig(fensterbau::Anordnung anordnung, const char* fenster) {
    const fensterbau::Rechteck* flaeche = fensterbau::finden(anordnung, fenster);
    if (!flaeche) {
        qWarning("the layout has no row %s", fenster);
        return false;
    }
    const QRect innen(QPoint(0, 0), flaeche->in_pixeln().size());
    bool stimmig = true;
    for (std::size_t i = 0; i < anordnung.size(); ++i) {
        const fensterbau::Rechteck& a = anordnung[i];
        if (&a == flaeche) {
            continue;
        }
        if (a.in_pixeln().isEmpty() || !innen.contains(a.in_pixeln())) {
            qWarning("%s lies outside the window", a.name.data());
            stimmig = false;
        }
        for (std::size_t j = i + 1; j < anordnung.size(); ++j) {
            const fensterbau::Rechteck& b = anordnung[j];
            if (&b != flaeche && a.in_pixeln().intersects(b.in_pixeln())) {
                qWarning("%s overlaps %s", a.name.data(), b.name.data());
                stimmig = false;
            }
        }
    }
    return stimmig;
}

// The contrast ratio of two colours (1 to 21), by the program's own formula.
using farbkontrast::kontrast;

// How readable the text of a control is as painted: the contrast between its background (the
// colour most of its inner area shows) and the pixel of that area that stands out most from it,
// which lies in the strokes of the text.
inline double lesbarkeit(QWidget* w) {
    const QImage bild = w->grab().toImage();
    const qreal dpr = bild.devicePixelRatio();
    const QRect innen = QRect(QPoint(0, 0), w->size()).adjusted(5, 4, -5, -4);
    QHash<QRgb, int> haeufigkeit;
    for (int y = innen.top(); y <= innen.bottom(); ++y) {
        for (int x = innen.left(); x <= innen.right(); ++x) {
            ++haeufigkeit[bild.pixel(QPoint(x, y) * dpr)];
        }
    }
    QRgb grund = 0;
    int am_haeufigsten = 0;
    for (auto it = haeufigkeit.cbegin(); it != haeufigkeit.cend(); ++it) {
        if (it.value() > am_haeufigsten) {
            grund = it.key();
            am_haeufigsten = it.value();
        }
    }
    double am_meisten = 1.0;
    for (auto it = haeufigkeit.cbegin(); it != haeufigkeit.cend(); ++it) {
        am_meisten = std::max(am_meisten, kontrast(QColor(grund), QColor(it.key())));
    }
    return am_meisten;
}

// Whether a text on a dark or high-contrast desktop reads at least as well as in the light look,
// or well enough (4.5 : 1) where the light look reads better; says the figures where not. Thin
// strokes are smoothed a little differently on every ground: 5 % leeway.
[[nodiscard]] inline bool lesbar_wie_im_hellen(double dunkel, double hell) {
    if (dunkel >= 0.95 * std::min(hell, 4.5)) {
        return true;
    }
    qWarning("%.2f : 1 on the dark desktop, %.2f : 1 in the light look", dunkel, hell);
    return false;
}

// Whether the focused control `w` shows a focus ring as WCAG 2.2 asks of a focus indicator, as
// painted: in the middle of each side, walking outwards from the control's edge, a band at least
// 2 pixels wide whose pixels contrast by at least 3 : 1 with the same pixels while the control
// has no focus (`ohne_fokus`, a grab of the window then) and whose colour contrasts by at least
// 3 : 1 with the pixels on either side of it. Says what it found where not.
[[nodiscard]] inline bool fokusring_deutlich(QWidget* w, const QImage& ohne_fokus) {
    QWidget* fenster = w->window();
    const QImage mit_fokus = fenster->grab().toImage();
    const qreal dpr = mit_fokus.devicePixelRatio();
    const QRect r(w->mapTo(fenster, QPoint(0, 0)), w->size());
    // Start (the first pixel outside the control) and step of each side's walk.
    const std::pair<QPoint, QPoint> seiten[] = {
        {QPoint(r.center().x(), r.top() - 1), QPoint(0, -1)},
        {QPoint(r.center().x(), r.bottom() + 1), QPoint(0, 1)},
        {QPoint(r.left() - 1, r.center().y()), QPoint(-1, 0)},
        {QPoint(r.right() + 1, r.center().y()), QPoint(1, 0)},
    };
    const QRect innen(QPoint(0, 0), fenster->size());
    for (const auto& seite : seiten) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const QPoint start = seite.first;
        const QPoint schritt = seite.second;
        auto farbe = [&](const QImage& bild, int i) {
            return bild.pixelColor((start + i * schritt) * dpr);
        };
        constexpr int weite = 8;
        int bester_streifen = 0;
        for (int von = 0; von < weite; ++von) {
            if (!innen.contains(start + (von + 1) * schritt)) {
                break;
            }
            int bis = von;
            while (bis < weite && innen.contains(start + (bis + 1) * schritt) &&
                   farbe(mit_fokus, bis) == farbe(mit_fokus, von) &&
                   kontrast(farbe(mit_fokus, bis), farbe(ohne_fokus, bis)) >= 3.0) {
                ++bis;
            }
            const QColor streifen = farbe(mit_fokus, von);
            // Next to the first pixel outside lies the control's own edge.
            const QColor davor = farbe(mit_fokus, von - 1);
            const QColor dahinter = farbe(mit_fokus, bis);
            if (bis - von >= 2 && kontrast(streifen, davor) >= 3.0 &&
                kontrast(streifen, dahinter) >= 3.0) {
                bester_streifen = std::max(bester_streifen, bis - von);
            }
        }
        if (bester_streifen < 2) {
            QStringList gesehen;
            for (int i = 0; i < weite && innen.contains(start + i * schritt); ++i) {
                gesehen << farbe(mit_fokus, i).name() + QLatin1Char('/') +
                               farbe(ohne_fokus, i).name();
            }
            qWarning("%s: no ring at (%d, %d) outwards: %s (focused/unfocused)",
                     qPrintable(w->objectName()), start.x(), start.y(),
                     qPrintable(gesehen.join(QLatin1Char(' '))));
            return false;
        }
    }
    return true;
}

// What a screen reader is told by announcements while it lives: the name of every object of the
// notification role, in order, each time it shows (a screen reader speaks such an object when it
// appears). Seen at the objects themselves: without a screen reader's bridge, which the offscreen
// platform has none of, the toolkit sends no accessibility events.
class Ansagen : public QObject {
public:
    Ansagen() { qApp->installEventFilter(this); }
    ~Ansagen() override { qApp->removeEventFilter(this); }
    Ansagen(const Ansagen&) = delete;
    Ansagen& operator=(const Ansagen&) = delete;

    const QStringList& gehoert() const { return m_gehoert; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Show && objekt->isWidgetType()) {
            QAccessibleInterface* schnittstelle = QAccessible::queryAccessibleInterface(objekt);
            if (schnittstelle && schnittstelle->role() == QAccessible::Notification) {
                m_gehoert << schnittstelle->text(QAccessible::Name);
            }
        }
        return false;
    }

private:
    QStringList m_gehoert;
};

// Desktop colours for the tests of dark and high-contrast looks.
inline QPalette dunkle_palette() {
    QPalette p;
    const QColor flaeche(53, 53, 53);
    p.setColor(QPalette::Window, flaeche);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, flaeche);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::ToolTipBase, flaeche);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

inline QPalette hoher_kontrast_dunkel() {
    QPalette p = dunkle_palette();
    for (auto rolle : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase,
                       QPalette::Shadow}) {
        p.setColor(rolle, Qt::black);
    }
    for (auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                       QPalette::ToolTipText, QPalette::Light}) {
        p.setColor(rolle, Qt::white);
    }
    p.setColor(QPalette::Highlight, Qt::cyan);
    return p;
}

// The rows of a readability table: each named control on a dark and on a dark high-contrast
// desktop, in the columns "name" and "desktop".
inline void dunkle_desktops(std::initializer_list<const char*> namen) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPalette>("desktop");
    const std::pair<const char*, QPalette> desktops[] = {
        {"dunkel", dunkle_palette()}, {"hoher Kontrast", hoher_kontrast_dunkel()}};
    for (const auto& [art, farben] : desktops) {
        for (const char* name : namen) {
            QTest::addRow("%s, %s", art, name) << QString::fromLatin1(name) << farben;
        }
    }
}

// Sets the desktop's colours for as long as it lives; windows made meanwhile take them.
class Desktopfarben {
public:
    explicit Desktopfarben(const QPalette& farben) : m_vorher(QApplication::palette()) {
        QApplication::setPalette(farben);
    }
    ~Desktopfarben() { QApplication::setPalette(m_vorher); }
    Desktopfarben(const Desktopfarben&) = delete;
    Desktopfarben& operator=(const Desktopfarben&) = delete;

private:
    QPalette m_vorher;
};

} // namespace testhilfen
