// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the number test and the whole-number conversion of the number fields, in German and in
// the C locale. Every text is also read a second way, by a plain reading of the allowed form
// (blanks, sign, digits, one decimal separator, exponent) handed to strtod, and the rounding is
// redone on its own: the test must accept exactly the texts of that form whose number a double
// holds, read the same value, and convert it to the nearest whole number, a half to the even one.

#include "Zahlentext.h"

#include <QLocale>
#include <QString>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void abweichung(const char* was, const QString& text, const QLocale& locale) {
    std::fprintf(stderr, "number text: %s for \"%s\" in %s\n", was, text.toUtf8().constData(),
                 locale.name().toUtf8().constData());
    std::abort();
}

bool ist_vorzeichen(QChar c) {
    return c == u'+' || c == u'-' || c == QChar(0x2212); // U+2212 is the typographic minus
}

bool ist_ziffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The text in the plain form for strtod ("-12.5e3"), or nothing if it is not of the allowed form.
std::optional<std::string> schlichte_form(const QString& text, QChar dezimalzeichen) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text[anfang].isSpace()) {
        ++anfang;
    }
    while (ende > anfang && text[ende - 1].isSpace()) {
        --ende;
    }
    std::string form;
    qsizetype i = anfang;
    auto vorzeichen = [&] {
        if (i < ende && ist_vorzeichen(text[i])) {
            form += text[i] == u'+' ? '+' : '-';
            ++i;
        }
    };
    auto ziffern = [&] {
        int anzahl = 0;
        while (i < ende && ist_ziffer(text[i])) {
            form += static_cast<char>(text[i].unicode());
            ++i;
            ++anzahl;
        }
        return anzahl;
    };

    vorzeichen();
    int mantisse = ziffern();
    if (i < ende && text[i] == dezimalzeichen) {
        form += '.';
        ++i;
        mantisse += ziffern();
    }
    if (mantisse == 0) {
        return std::nullopt;
    }
    if (i < ende && (text[i] == u'e' || text[i] == u'E')) {
        form += 'e';
        ++i;
        vorzeichen();
        if (ziffern() == 0) {
            return std::nullopt;
        }
    }
    if (i != ende) {
        return std::nullopt;
    }
    return form;
}

// Nearest whole number, a half to the even one, from the exact fraction above the floor.
double gerundet_nachgerechnet(double x) {
    const double unten = std::floor(x);
    const double rest = x - unten; // exact for every finite double
    if (rest > 0.5) {
        return unten + 1;
    }
    if (rest < 0.5) {
        return unten;
    }
    return std::fmod(unten, 2.0) == 0 ? unten : unten + 1;
}

std::optional<std::int16_t> erwartete_ganzzahl(double x) {
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double ganz = gerundet_nachgerechnet(x);
    if (ganz < -32768 || ganz > 32767) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(ganz);
}

void pruefen(const QString& text, const QLocale& locale) {
    const auto zahl = Zahlentext::als_zahl(text, locale);
    const auto ganz = Zahlentext::als_ganzzahl(text, locale);

    if (zahl) {
        if (!std::isfinite(*zahl)) {
            abweichung("the test read a number that is not finite", text, locale);
        }
        if (ganz != Zahlentext::gerundet(*zahl)) {
            abweichung("conversion differs from rounding the number the test read", text, locale);
        }
        if (ganz != erwartete_ganzzahl(*zahl)) {
            abweichung("not rounded to the nearest, half to even, within 16 bits", text, locale);
        }
    } else if (ganz) {
        abweichung("converted a text that fails the test", text, locale);
    }

    const QString dezimal = locale.decimalPoint();
    const auto form = schlichte_form(text, dezimal.size() == 1 ? dezimal[0] : QChar(u'.'));
    if (!form) {
        if (zahl) {
            abweichung("accepted a text that is not of the plain number form", text, locale);
        }
        return;
    }
    errno = 0;
    const double erwartet = std::strtod(form->c_str(), nullptr);
    const bool ausser_bereich = errno == ERANGE; // too large for a double, or below its precision
    if (zahl) {
        if (*zahl != erwartet) {
            abweichung("read a different value than strtod", text, locale);
        }
    } else if (!ausser_bereich && std::isfinite(erwartet)) {
        abweichung("refused a plain number", text, locale);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    static const QLocale deutsch(QLocale::German, QLocale::Germany);
    static const QLocale c_locale = QLocale::c();

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(laenge));
    pruefen(text, deutsch);
    pruefen(text, c_locale);

    // The same bytes as a double of any bit pattern, infinities and NaNs included.
    if (laenge >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, daten, sizeof x);
        if (Zahlentext::gerundet(x) != erwartete_ganzzahl(x)) {
            std::fprintf(stderr, "gerundet(%a) is wrong\n", x);
            std::abort();
        }
    }
    return 0;
}
