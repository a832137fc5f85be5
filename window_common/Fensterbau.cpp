// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fensterbau.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace fensterbau {

bool toolkittexte_laden() {
    // Installed once and kept for the rest of the run.
    static QTranslator texte;
    if (!texte.isEmpty()) {
        return true;
    }
    if (!texte.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&texte);
}

namespace {

// Sees every event of the application before its receiver; at the first request for a context
// menu it loads the toolkit's texts, so that the menu is made in German, and goes.
class Toolkittexte_vor_dem_ersten_menue : public QObject {
protected:
    bool eventFilter(QObject* /*objekt*/, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::ContextMenu) {
            toolkittexte_laden();
            deleteLater();
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void toolkittexte_bei_bedarf() {
    // Goes with the application where no context menu is ever opened.
    auto* filter = new Toolkittexte_vor_dem_ersten_menue;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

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

// Marks the controls a window's interface leaves out.
constexpr char nicht_vorgelesen[] = "morvantis_nicht_vorlesen";

// A widget with the role given by rolle_festlegen. Its children are those of the toolkit's own
// interface, less the controls marked by nicht_vorlesen, so that a screen reader never meets
// them in the window.
class Schnittstelle : public QAccessibleWidget {
public:
    Schnittstelle(QWidget* w, QAccessible::Role rolle) : QAccessibleWidget(w, rolle) {}

    int childCount() const override { return int(kinder().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> alle = kinder();
        return index >= 0 && index < alle.size() ? alle.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* kind) const override {
        return int(kinder().indexOf(const_cast<QAccessibleInterface*>(kind)));
    }

private:
    QList<QAccessibleInterface*> kinder() const {
        QList<QAccessibleInterface*> liste;
        const int anzahl = QAccessibleWidget::childCount();
        for (int i = 0; i < anzahl; ++i) {
            QAccessibleInterface* kind = QAccessibleWidget::child(i);
            if (kind && !(kind->object() && kind->object()->property(nicht_vorgelesen).toBool())) {
                liste.append(kind);
            }
        }
        return liste;
    }
};

QAccessibleInterface* schnittstelle(const QString& klasse, QObject* objekt) {
    const auto gefunden = rollen().constFind(klasse);
    if (gefunden == rollen().constEnd() || !objekt || !objekt->isWidgetType() ||
        klasse != QLatin1String(objekt->metaObject()->className())) {
        return nullptr;
    }
    return new Schnittstelle(static_cast<QWidget*>(objekt), *gefunden);
}

} // namespace

void rolle_festlegen(const char* klasse, QAccessible::Role rolle) {
    if (rollen().isEmpty()) {
        QAccessible::installFactory(schnittstelle);
    }
    rollen().insert(QString::fromLatin1(klasse), rolle);
}

void nicht_vorlesen(QWidget& steuerelement) {
    steuerelement.setProperty(nicht_vorgelesen, true);
}

QPoint auf_den_bildschirm(QPoint wunsch, QSize groesse, const QRect& platz) {
    auto einpassen = [](int ort, int laenge, int anfang, int ende) {
        // `ende` is the first coordinate past the area.
        return std::max(std::min(ort, ende - laenge), anfang);
    };
    return {einpassen(wunsch.x(), groesse.width(), platz.left(), platz.left() + platz.width()),
            einpassen(wunsch.y(), groesse.height(), platz.top(), platz.top() + platz.height())};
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

void nach_vorn_holen(QWidget& fenster) {
    // A Wayland compositor may refuse to raise or activate a window on the program's word
    // alone; a window shown anew is put in front and gets the focus there.
    if (fenster.isVisible() && !fenster.isActiveWindow() &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        fenster.hide();
    }
    // Window managers offer to minimise a window that asks for no minimise box; such a window
    // comes back too.
    fenster.setWindowState(fenster.windowState() & ~Qt::WindowMinimized);
    fenster.show();
    fenster.raise();
    fenster.activateWindow();
}

} // namespace fensterbau
