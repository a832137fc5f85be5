// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

// The layouts of the windows, given in twips as they were drawn. Each window has one table of
// rectangles in a header of its own; the window places its controls from it, the widget tests
// compare the controls with it, and the end-to-end tests read a copy of it exported at build
// time. This header needs Qt Core only, so that a small tool can print the tables.
namespace fensterbau {

// 15 twips make one device-independent pixel.
constexpr int pixel(int twips) {
    return twips / 15;
}

constexpr QRect twips(int links, int oben, int breite, int hoehe) {
    return {pixel(links), pixel(oben), pixel(breite), pixel(hoehe)};
}

// One rectangle of a layout, in twips, named by the control's object name. The row named after
// the window itself gives its client area: its size, and its place relative to the game
// window's outer top left corner.
struct Rechteck {
    std::string_view name;
    int links;
    int oben;
    int breite;
    int hoehe;

    constexpr QRect in_pixeln() const { return twips(links, oben, breite, hoehe); }
};

using Anordnung = std::span<const Rechteck>;

// The row of the given name, or nothing (a null pointer) when the layout has none.
constexpr const Rechteck* finden(Anordnung anordnung, std::string_view name) {
    for (const Rechteck& r : anordnung) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

// The rectangle of the given name in pixels, or an empty one when the layout has none (the
// widget tests find every control of a window in its layout).
constexpr QRect rechteck(Anordnung anordnung, std::string_view name) {
    const Rechteck* r = finden(anordnung, name);
    return r ? r->in_pixeln() : QRect();
}

constexpr QRect rechteck(Anordnung anordnung, const char* name) {
    return rechteck(anordnung, std::string_view(name));
}

inline QRect rechteck(Anordnung anordnung, const QString& name) {
    const QByteArray latin1 = name.toLatin1();
    return rechteck(anordnung, std::string_view(latin1.constData(), std::size_t(latin1.size())));
}

// Whether every name stands in the layout once; checked at compile time for each table.
constexpr bool namen_eindeutig(Anordnung anordnung) {
    for (std::size_t i = 0; i < anordnung.size(); ++i) {
        for (std::size_t j = i + 1; j < anordnung.size(); ++j) {
            if (anordnung[i].name == anordnung[j].name) {
                return false;
            }
        }
    }
    return true;
}

} // namespace fensterbau
