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

// Makes a fresh empty folder the working directory for as long as it lives.
class Arbeitsverzeichnis {
public:
    Arbeitsverzeichnis() : m_vorher(QDir::currentPath()) {
        QVERIFY2(m_ordner.isValid(), "no temporary folder");
        QDir::setCurrent(m_ordner.path());
    }
    ~Arbeitsverzeichnis() { QDir::setCurrent(m_vorher); }
    Arbeitsverzeichnis(const Arbeitsverzeichnis&) = delete;
    Arbeitsverzeichnis& operator=(const Arbeitsverzeichnis&) = delete;

    QString pfad(const QString& name = QString()) const { return m_ordner.filePath(name); }

private:
    QString m_vorher;
    QTemporaryDir m_ordner;
};

inline QByteArray dateiinhalt(const QString& name) {
    QFile datei(name);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<nicht lesbar>");
}

inline void datei_schreiben(const QString& name, const QByteArray& inhalt) {
    QFile datei(name);
    QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(datei.write(inhalt), inhalt.size());
}

inline const QByteArray drei_nullen = QByteArrayLiteral("0\r\n0\r\n0\r\n");

// Numbers that win against the draw 0, 0, 10 (which feste_ziehung({0, 0}) makes).
inline Zahlentripel gewinnzahlen() {
    return Zahlentripel{{3, 3, 4}};
}

// Counts the paint events a widget receives.
class Malzaehler : public QObject {
public:
    int anzahl = 0;

protected:
    bool eventFilter(QObject* /*objekt*/, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) {
            ++anzahl;
        }
        return false;
    }
};

} // namespace testhilfen
