// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zahlentext.h"

#include <cmath>
#include <limits>

std::optional<double> Zahlentext::als_zahl(const QString& text, const QLocale& locale) {
    QLocale ohne_gruppen = locale;
    ohne_gruppen.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double zahl = ohne_gruppen.toDouble(text, &ok);
    if (!ok || !std::isfinite(zahl)) {
        return std::nullopt;
    }
    return zahl;
}

std::optional<std::int16_t> Zahlentext::gerundet(double zahl) {
    if (!std::isfinite(zahl)) {
        return std::nullopt;
    }
    // nearbyint rounds to the nearest whole number and a half to the even one.
    const double ganz = std::nearbyint(zahl);
    if (ganz < std::numeric_limits<std::int16_t>::min() ||
        ganz > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(ganz);
}

std::optional<std::int16_t> Zahlentext::als_ganzzahl(const QString& text, const QLocale& locale) {
    const auto zahl = als_zahl(text, locale);
    if (!zahl) {
        return std::nullopt;
    }
    return gerundet(*zahl);
}

QString Zahlentext::schlicht(int zahl) {
    // ASCII digits and "-" in every locale: the numbers stand in German sentences, and what the
    // window writes it reads back under any locale.
    return QString::number(zahl);
}
