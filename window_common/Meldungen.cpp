// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Meldungen.h"

using Hindernis = Zaehlerdatei::Hindernis;

namespace {

// Before every line on standard error, which may mix with other programs' lines there.
const QString programm = QStringLiteral("Morvantis: ");

} // namespace

QString meldungen::ursache(const QString& datei, Hindernis hindernis) {
    // Short enough that the note stays one line of the statistics window.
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
        was = "%1 unvollständig";
        break;
    case Hindernis::ordner_fehlt:
        was = "Ordner von %1 fehlt";
        break;
    case Hindernis::name_zu_lang:
        was = "Name %1 zu lang";
        break;
    }
    return QString::fromUtf8(was).arg(datei);
}

QString meldungen::hinweis(const QString& datei, Hindernis hindernis) {
    // "noch nicht" stays true while the games are tried again in the background and at quit.
    if (hindernis == Hindernis::keins) {
        return {};
    }
    return ursache(datei, hindernis) + QStringLiteral(": Partien gezählt, noch nicht gespeichert.");
}

QString meldungen::wieder_gespeichert(const QString& datei) {
    return QStringLiteral("Partien wieder in %1 gespeichert.").arg(datei);
}

QString meldungen::speichern_gescheitert(const QString& datei, Hindernis hindernis) {
    return programm + hinweis(datei, hindernis);
}

QString meldungen::beim_beenden_ungespeichert(std::int64_t partien, const QString& datei,
                                              Hindernis hindernis) {
    const QString anzahl =
        QStringLiteral("%1 %2 nicht gespeichert")
            .arg(QString::number(partien),
                 partien == 1 ? QStringLiteral("Partie") : QStringLiteral("Partien"));
    const QString warum = ursache(datei, hindernis);
    return programm + anzahl + (warum.isEmpty() ? QString() : QStringLiteral(", ") + warum) +
           QLatin1Char('.');
}
