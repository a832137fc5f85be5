// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// How the game window reads the numbers in its fields, in the user's locale, and writes them.
class Zahlentext {
public:
    // The number test: blanks around, a sign, digits, the locale's decimal separator and an
    // exponent make a number; group separators, currency signs, hexadecimal forms, infinity and
    // "not a number" do not. Returns the number read.
    static std::optional<double> als_zahl(const QString& text, const QLocale& locale = QLocale());

    // The number test followed by the whole-number conversion: the nearest whole number, a half
    // going to the even neighbour. Nothing if the text is no number or the whole number does not
    // fit in 16 bits.
    static std::optional<std::int16_t> als_ganzzahl(const QString& text,
                                                    const QLocale& locale = QLocale());

    // The nearest whole number to a number read by als_zahl, or nothing outside 16 bits.
    static std::optional<std::int16_t> gerundet(double zahl);

    // Plain format: the ASCII digits, with a leading "-" for negative numbers only, whatever the
    // locale (reading numbers stays in the locale's conventions).
    static QString schlicht(int zahl);
};
