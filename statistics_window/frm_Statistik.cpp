// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_Statistik.h"

#include "Ansage.h"
#include "Ergebnisdiagramm.h"
#include "Fensterbau.h"
#include "Fenstersymbole.h"
#include "Layout_frm_Statistik.h"
#include "Meldungen.h"
#include "Spielmodell.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cstdint>

namespace {

constexpr QColor rot(255, 0, 0);
constexpr QColor blau(0, 0, 255);
constexpr QColor schwarz(0, 0, 0);

// A count with a blank where a negative number has its minus sign: " 0", " 12", "-3". ASCII
// digits in every locale, as everywhere in the game's German texts.
QString mit_vorzeichenstelle(std::int64_t zahl) {
    const QString ziffern = QString::number(zahl);
    return zahl < 0 ? ziffern : QLatin1Char(' ') + ziffern;
}

// Sets a caption only when it changes, so that nothing is drawn again for nothing.
// A screen reader hears the count together with what it counts.
void beschriften(QLabel* label, const QString& text, const QString& vorgelesen) {
    if (label->text() != text) {
        label->setText(text);
    }
    if (label->accessibleName() != vorgelesen) {
        label->setAccessibleName(vorgelesen);
    }
}

} // namespace

frm_Statistik::frm_Statistik(Spielmodell& modell, const QWidget& spielfenster)
    : QWidget(nullptr, fensterbau::feste_fensterart), m_modell(modell) {
    // Its close box destroys the window; the game window makes a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);
    steuerelemente_anlegen();
    Form_Load(spielfenster);
    connect(&m_modell, &Spielmodell::zaehler_geaendert, this, &frm_Statistik::zaehler_zeigen);
    connect(&m_modell, &Spielmodell::speicherstand_geaendert, this, &frm_Statistik::hinweis_setzen);
    // From now until the window is gone, the model follows the file for it.
    m_modell.zuschauer_anmelden();
    m_modell.auffrischen();
    zaehler_zeigen();
    hinweis_setzen();
}

frm_Statistik::~frm_Statistik() {
    m_modell.zuschauer_abmelden();
}

void frm_Statistik::steuerelemente_anlegen() {
    setObjectName(QStringLiteral("frm_Statistik"));
    setWindowTitle(QStringLiteral("Statistik"));
    setWindowIcon(fenstersymbole::statistikfenster());
    setFixedSize(fensterbau::rechteck(anordnung_frm_Statistik, "frm_Statistik").size());
    setFont(fensterbau::dialogschrift());

    // Every control stands where the layout table puts the rectangle of its name.
    auto ort = [](const QString& name) {
        return fensterbau::rechteck(anordnung_frm_Statistik, name);
    };
    auto label = [&](const QString& name, const QString& text) {
        auto* lbl = new QLabel(text, this);
        lbl->setObjectName(name);
        lbl->setGeometry(ort(name));
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The labels show the window's own face colour through.
        return lbl;
    };
    auto knopf = [&](const char* name, const QString& text) {
        return fensterbau::knopf(*this, name, ort(QString::fromLatin1(name)), text);
    };

    // Created in tab order, which Qt takes as the focus chain; labels never take the focus.
    m_Bild = new Ergebnisdiagramm(this);
    m_Bild->setObjectName(QStringLiteral("Bild"));
    m_Bild->setGeometry(ort(m_Bild->objectName()));

    const std::array<const char*, 3> texte{"gewonnen", "verloren", "ausgleich"};
    for (int i = 0; i < 3; ++i) {
        m_lbl_Anzahl[i] =
            label(QStringLiteral("lbl_Anzahl(%1)").arg(i), QString::fromLatin1(texte[i]));
    }
    // The red and the blue count are drawn for a light face. On a dark desktop all three counts
    // stand on the light face, in their colours and black, so that they read as well as there.
    const QPalette desktop = QApplication::palette();
    const bool dunkel = fensterbau::dunkle_oberflaeche(desktop);
    for (auto [i, farbe] : {std::pair{0, rot}, std::pair{1, blau}, std::pair{2, schwarz}}) {
        if (i < 2 || dunkel) {
            fensterbau::faerben(m_lbl_Anzahl[i], QPalette::WindowText, farbe);
        }
        if (dunkel) {
            fensterbau::faerben(m_lbl_Anzahl[i], QPalette::Window,
                                fensterbau::grund_fuer_feste_schrift(desktop));
            m_lbl_Anzahl[i]->setAutoFillBackground(true);
        }
    }

    m_cmd_Loeschen = knopf("cmd_Loeschen", QStringLiteral("Löschen"));
    m_cmd_OK = knopf("cmd_OK", QStringLiteral("OK"));
    m_Label1 = label(QStringLiteral("Label1"), QStringLiteral("gewonnene Partien:"));
    m_Label2 = label(QStringLiteral("Label2"), QStringLiteral("verlorene Partien:"));
    m_Label3 = label(QStringLiteral("Label3"), QStringLiteral("ausgeglichene Partien:"));
    // A screen reader hears each count together with its caption, in the count's name
    // ("gewonnene Partien: 1"); the captions on their own would only say it a second time.
    for (QLabel* beschriftung : {m_Label1, m_Label2, m_Label3}) {
        fensterbau::nicht_vorlesen(*beschriftung);
    }
    m_cmd_Loeschen->setAccessibleDescription(
        QStringLiteral("Setzt alle Anzahlen ohne Rückfrage auf 0"));
    m_ansage = new Ansage(*this);

    // In the free strip below the buttons; hidden while saving works.
    m_lbl_Hinweis = label(QStringLiteral("lbl_Hinweis"), {});
    m_lbl_Hinweis->hide();

    connect(m_cmd_Loeschen, &QPushButton::clicked, this, &frm_Statistik::cmd_Loeschen_Click);
    connect(m_cmd_OK, &QPushButton::clicked, this, &frm_Statistik::cmd_OK_Click);
}

void frm_Statistik::Form_Load(const QWidget& spielfenster) {
    // Outer edges in screen coordinates, where the layout places the window relative to the
    // game window's outer top left corner; moved by the least needed where that would put a part
    // of it off the screen. The window manager frames it as it framed the game window.
    const QPoint wunsch = spielfenster.frameGeometry().topLeft() +
                          fensterbau::rechteck(anordnung_frm_Statistik, "frm_Statistik").topLeft();
    const QSize aussen = size() + spielfenster.frameGeometry().size() - spielfenster.size();
    const QScreen* bildschirm = QGuiApplication::screenAt(QRect(wunsch, aussen).center());
    if (!bildschirm) {
        bildschirm = spielfenster.screen();
    }
    move(bildschirm
             ? fensterbau::auf_den_bildschirm(wunsch, aussen, bildschirm->availableGeometry())
             : wunsch);
    bild_fokussieren();
}

void frm_Statistik::bild_fokussieren() {
    m_Bild->setFocus();
}

void frm_Statistik::showEvent(QShowEvent* event) {
    // Tells of a change the model has not looked at yet before the first frame shows.
    m_modell.auffrischen();
    QWidget::showEvent(event);
}

void frm_Statistik::zaehler_zeigen() {
    const Partienstand& stand = m_modell.partienstand();
    const std::array<std::pair<std::int64_t, QString>, 3> anzahlen{{
        {stand.gewonnene_partien, QStringLiteral("gewonnene Partien")},
        {stand.verlorene_partien, QStringLiteral("verlorene Partien")},
        {stand.ausgleich_partien, QStringLiteral("ausgeglichene Partien")},
    }};
    for (std::size_t i = 0; i < anzahlen.size(); ++i) {
        const auto& [anzahl, was] = anzahlen[i];
        beschriften(m_lbl_Anzahl[i], mit_vorzeichenstelle(anzahl),
                    was + QStringLiteral(": ") + QString::number(anzahl));
    }
    m_Bild->stand_setzen(stand);
}

void frm_Statistik::hinweis_setzen() {
    const auto hindernis = m_modell.speicherhindernis();
    // A screen reader hears the note with the chart, which has the focus when the window shows.
    if (hindernis == Zaehlerdatei::Hindernis::keins) {
        m_lbl_Hinweis->hide();
        m_Bild->hinweis_setzen({});
        return;
    }
    const QString text = meldungen::hinweis(m_modell.dateiname(), hindernis);
    if (m_lbl_Hinweis->text() != text) {
        m_lbl_Hinweis->setText(text);
    }
    m_lbl_Hinweis->show();
    m_Bild->hinweis_setzen(text);
}

void frm_Statistik::cmd_Loeschen_Click() {
    // The model tells this window, as every other, of the cleared counters.
    m_modell.partien_loeschen();
    m_ansage->ansagen(QStringLiteral("Alle Anzahlen auf 0 gesetzt."));
}

void frm_Statistik::cmd_OK_Click() {
    hide();
}

#include "moc_frm_Statistik.cpp"
