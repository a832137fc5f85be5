// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Spiel.h"

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

// Set in builds with AddressSanitizer, whose memory and time figures differ from a plain build.
#if defined(__SANITIZE_ADDRESS__)
#define MIT_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIT_SANITIZER 1
#endif
#endif

namespace testhilfen {

// A draw that yields the given numbers from 0 to 9 in turn, over and over: each becomes the
// middle of its tenth of [0, 1), so that r * 10 truncates to it.
inline Spiel::Zufallsquelle feste_ziehung(std::vector<int> zahlen) {
    auto liste = std::make_shared<std::vector<int>>(std::move(zahlen));
    auto naechste = std::make_shared<std::size_t>(0);
    return [liste, naechste] {
        const int zahl = (*liste)[(*naechste)++ % liste->size()];
        return (zahl + 0.5) / 10.0;
    };
}

// Helpers never check with QVERIFY or QCOMPARE themselves: those end only the helper, and the
// test would go on after a failed step. A helper that can fail returns whether it succeeded
// ([[nodiscard]], so the compiler insists on a look), says why not on the test's output, and
// the test checks the result with QVERIFY, which ends the test there.

// Makes a fresh empty folder the working directory for as long as it lives. Made only by
// anlegen(), which gives nothing where no such folder can be made, so that no test runs on in
// the folder it was started from.
class Arbeitsverzeichnis {
public:
    [[nodiscard]] static std::unique_ptr<Arbeitsverzeichnis> anlegen() {
        std::unique_ptr<Arbeitsverzeichnis> ordner(new Arbeitsverzeichnis);
        if (!ordner->m_ordner.isValid() || !QDir::setCurrent(ordner->m_ordner.path())) {
            qWarning("no temporary working folder: %s", qPrintable(ordner->m_ordner.errorString()));
            return nullptr;
        }
        return ordner;
    }
    ~Arbeitsverzeichnis() { QDir::setCurrent(m_vorher); }
    Arbeitsverzeichnis(const Arbeitsverzeichnis&) = delete;
    Arbeitsverzeichnis& operator=(const Arbeitsverzeichnis&) = delete;

    QString pfad(const QString& name = QString()) const { return m_ordner.filePath(name); }

private:
    Arbeitsverzeichnis() : m_vorher(QDir::currentPath()) {}

    QString m_vorher;
    QTemporaryDir m_ordner;
};

inline QByteArray dateiinhalt(const QString& name) {
    QFile datei(name);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<nicht lesbar>");
}

// Writes a file in full; whether it did.
[[nodiscard]] inline bool datei_schreiben(const QString& name, const QByteArray& inhalt) {
    QFile datei(name);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        datei.write(inhalt) != inhalt.size() || !datei.flush()) {
        qWarning("cannot write %s: %s", qPrintable(name), qPrintable(datei.errorString()));
        return false;
    }
    return true;
}

inline const QByteArray drei_nullen = QByteArrayLiteral("0\r\n0\r\n0\r\n");

// Numbers that win against the draw 0, 0, 10 (which feste_ziehung({0, 0}) makes).
inline Zahlentripel gewinnzahlen() {
    return Zahlentripel{{3, 3, 4}};
}

// Texts of a mebibyte or so for a player field, each named: digits only, letters (with German
// ones), a number with a decimal comma, and zeros in front of a digit (whatever part of it the
// field keeps is a small number).
inline std::vector<std::pair<const char*, QString>> riesige_eingaben() {
    QString buchstaben;
    buchstaben.reserve(1 << 20);
    while (buchstaben.size() < (1 << 20)) {
        buchstaben += QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    }
    buchstaben.truncate(1 << 20);
    QString neunen_mit_komma(1'000'000, QLatin1Char('9'));
    neunen_mit_komma[500'000] = QLatin1Char(',');
    QString nullen_vor_sieben(1 << 20, QLatin1Char('0'));
    nullen_vor_sieben.back() = QLatin1Char('7');
    return {{"Einsen", QString(1 << 20, QLatin1Char('1'))},
            {"Buchstaben", buchstaben},
            {"Neunen mit Komma", neunen_mit_komma},
            {"Nullen vor Sieben", nullen_vor_sieben}};
}

// Counts the paint events the widgets it filters receive; with a name, only those of the
// objects of that name (so that it can watch the whole application for a window not made yet).
class Malzaehler : public QObject {
public:
    Malzaehler() = default;
    explicit Malzaehler(const QString& name) : m_name(name) {}

    int anzahl = 0;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint &&
            (m_name.isEmpty() || objekt->objectName() == m_name)) {
            ++anzahl;
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace testhilfen
