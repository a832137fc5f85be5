// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace fensterbau {

QFont schrift(const char* familie, double punkte, bool kursiv) {
    QFont font{QString::fromLatin1(familie)};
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
