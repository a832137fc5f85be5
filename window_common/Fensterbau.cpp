// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace fensterbau {

void schriftersatz_einrichten() {
    const QString ms_sans_serif = QStringLiteral("MS Sans Serif");
    if (QFont::substitutes(ms_sans_serif).isEmpty()) {
        QFont::insertSubstitutions(ms_sans_serif,
                                   {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    }
}

namespace {

// The family a font of `familie` ends up with: the family itself where it is installed or has no
// substitutions, else its first installed substitute. A family without substitutions is left to
// the toolkit as written, so no font database lookup is made for it.
QString vorhandene_familie(const QString& familie) {
    const QStringList ersatz = QFont::substitutes(familie);
    if (ersatz.isEmpty() || QFontDatabase::hasFamily(familie)) {
        return familie;
    }
    for (const QString& name : ersatz) {
        if (QFontDatabase::hasFamily(name)) {
            return name;
        }
    }
    return familie;
}

} // namespace

QFont schrift(const char* familie, double punkte, bool kursiv) {
    QFont font{vorhandene_familie(QString::fromLatin1(familie))};
    font.setPointSizeF(punkte);
    font.setItalic(kursiv);
    return font;
}

QFont dialogschrift() {
    return schrift("Arial", 7.5);
}

QPushButton* knopf(QWidget& fenster, const char* name, QRect rechteck, const QString& text) {
    auto* cmd = new QPushButton(text, &fenster);
    cmd->setObjectName(QString::fromLatin1(name));
    cmd->setGeometry(rechteck);
    cmd->setAutoDefault(true);
    return cmd;
}

void faerben(QWidget* widget, QPalette::ColorRole rolle, const QColor& farbe) {
    QPalette palette = widget->palette();
    palette.setColor(rolle, farbe);
    widget->setPalette(palette);
}

bool dunkle_oberflaeche(const QPalette& farben) {
    return farben.color(QPalette::WindowText).lightness() >
           farben.color(QPalette::Window).lightness();
}

QColor grund_fuer_feste_schrift(const QPalette& desktop) {
    return dunkle_oberflaeche(desktop) ? helle_flaeche : desktop.color(QPalette::Window);
}

namespace {

QHash<QString, QAccessible::Role>& rollen() {
    static QHash<QString, QAccessible::Role> tabelle;
    return tabelle;
}

QAccessibleInterface* schnittstelle(const QString& klasse, QObject* objekt) {
    const auto gefunden = rollen().constFind(klasse);
    if (gefunden == rollen().constEnd() || !objekt || !objekt->isWidgetType() ||
        klasse != QLatin1String(objekt->metaObject()->className())) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(objekt), *gefunden);
}

} // namespace

void rolle_festlegen(const char* klasse, QAccessible::Role rolle) {
    if (rollen().isEmpty()) {
        QAccessible::installFactory(schnittstelle);
    }
    rollen().insert(QString::fromLatin1(klasse), rolle);
}

namespace {

// Waits for the first paint of its window, then runs its task right after that paint and goes.
class Erstes_bild_abwarten : public QObject {
public:
    Erstes_bild_abwarten(QWidget& fenster, std::function<void()> danach)
        : QObject(&fenster), m_danach(std::move(danach)) {
        fenster.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) {
            objekt->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_danach();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_danach;
};

} // namespace

void nach_erstem_bild(QWidget& fenster, std::function<void()> danach) {
    new Erstes_bild_abwarten(fenster, std::move(danach));
}

} // namespace fensterbau
