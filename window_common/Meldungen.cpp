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
    case Hindernis::unfertig:
        return QStringLiteral("Datei wird gerade geschrieben");
    case Hindernis::ordner_fehlt:
        return QStringLiteral("Ordner fehlt");
    case Hindernis::name_zu_lang:
        return QStringLiteral("Dateiname zu lang");
    }
    return {};
}

QString meldungen::hinweis(const QString& datei, Hindernis hindernis) {
    // One line below the buttons of the statistics window: what stands in the way, and what
    // becomes of the games. "noch nicht" stays true while the games are tried again in the
    // background and at quit.
    const char* was = nullptr; // %1 is the file
    switch (hindernis) {
    case Hindernis::keins:
        return {};
    case Hindernis::belegt:
        was = "%1 ist belegt";
        break;
    case Hindernis::unlesbar:
        was = "%1 ist nicht lesbar";
        break;
    case Hindernis::schreibgeschuetzt:
        was = "%1 ist schreibgeschützt";
        break;
    case Hindernis::fremd:
        was = "%1 gehört nicht Ihnen";
        break;
    case Hindernis::keine_datei:
        was = "%1 ist keine Datei";
        break;
    case Hindernis::ordner_gesperrt:
        was = "Ordner von %1 gesperrt";
        break;
    case Hindernis::schreibfehler:
        was = "Schreibfehler bei %1";
        break;
    case Hindernis::sperrdatei_ungeeignet:
        was = "%1.lock unbrauchbar";
        break;
    case Hindernis::unfertig:
        was = "%1 wird gerade geschrieben";
        break;
    case Hindernis::ordner_fehlt:
        was = "Ordner von %1 fehlt";
        break;
    case Hindernis::name_zu_lang:
        was = "Name %1 zu lang";
        break;
    }
    return QString::fromUtf8(was).arg(datei) +
           QStringLiteral(": Partien gezählt, noch nicht gespeichert.");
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
