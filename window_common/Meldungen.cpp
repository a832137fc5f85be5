// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Meldungen.h"

using Hindernis = Zaehlerdatei::Hindernis;

QString meldungen::grund(Hindernis hindernis) {
    switch (hindernis) {
    case Hindernis::keins:
        break;
    case Hindernis::belegt:
        return QStringLiteral("Datei gerade belegt");
    case Hindernis::unlesbar:
        return QStringLiteral("Datei nicht lesbar");
    case Hindernis::schreibgeschuetzt:
        return QStringLiteral("Datei schreibgeschützt");
    case Hindernis::fremd:
        return QStringLiteral("Datei gehört anderem Benutzer");
    case Hindernis::keine_datei:
        return QStringLiteral("keine gewöhnliche Datei");
    case Hindernis::ordner_gesperrt:
        return QStringLiteral("Ordner schreibgeschützt");
    case Hindernis::schreibfehler:
        return QStringLiteral("Schreiben fehlgeschlagen");
    case Hindernis::sperrdatei_ungeeignet:
        return QStringLiteral("Sperrdatei gehört anderem Benutzer oder ist keine Datei");
    }
    return {};
}

QString meldungen::hinweis(Hindernis hindernis) {
    return QStringLiteral("Partien werden nicht gespeichert: %1.").arg(grund(hindernis));
}

QString meldungen::speichern_gescheitert(const QString& datei, Hindernis hindernis) {
    return QStringLiteral("Morvantis: Partien werden nicht gespeichert, %1: %2.")
        .arg(datei, grund(hindernis));
}

QString meldungen::beim_beenden_ungespeichert(std::int64_t partien, const QString& datei,
                                              Hindernis hindernis) {
    return QStringLiteral("Morvantis: %1 %2 nicht gespeichert, %3: %4.")
        .arg(QString::number(partien),
             partien == 1 ? QStringLiteral("Partie") : QStringLiteral("Partien"), datei,
             grund(hindernis));
}
