// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_Morvantis.h"

#include "Ansage.h"
#include "Fensterbau.h"
#include "Fenstersymbole.h"
#include "Layout_frm_Morvantis.h"
#include "Meldungen.h"
#include "Spielmodell.h"
#include "Zahlentext.h"
#include "frm_Statistik.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

using fensterbau::faerben;
using fensterbau::schrift;

constexpr QColor hellgrau(192, 192, 192);
constexpr QColor gruen(0, 255, 0);
constexpr QColor rot(255, 0, 0);
constexpr QColor grau(128, 128, 128);
constexpr QColor blau(0, 0, 255);
constexpr QColor schwarz(0, 0, 0);

} // namespace

frm_Morvantis::frm_Morvantis(Spielmodell& modell, QWidget* parent)
    : QWidget(parent, fensterbau::feste_fensterart), m_modell(modell) {
    steuerelemente_anlegen();
    Form_Load();
}

frm_Morvantis::~frm_Morvantis() {
    delete m_frm_Statistik.data();
    delete m_frm_Spielregeln.data();
}

void frm_Morvantis::steuerelemente_anlegen() {
    setObjectName(QStringLiteral("frm_Morvantis"));
    setWindowTitle(QStringLiteral("Morvantis"));
    setWindowIcon(fenstersymbole::spielfenster());
    setFixedSize(fensterbau::rechteck(anordnung_frm_Morvantis, "frm_Morvantis").size());
    setFont(fensterbau::dialogschrift());
    faerben(this, QPalette::Window, hellgrau);
    setAutoFillBackground(true);

    // Labels keep the desktop's face colour on their opaque background, not the window's grey.
    const QPalette desktop = QApplication::palette();
    const QColor flaechenfarbe = desktop.color(QPalette::Window);
    // Every control stands where the layout table puts the rectangle of its name.
    auto ort = [](const QString& name) {
        return fensterbau::rechteck(anordnung_frm_Morvantis, name);
    };
    auto label = [&](const char* name, const QString& text) {
        auto* lbl = new QLabel(text, this);
        lbl->setObjectName(QString::fromLatin1(name));
        lbl->setGeometry(ort(lbl->objectName()));
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lbl->setAutoFillBackground(true);
        faerben(lbl, QPalette::Window, flaechenfarbe);
        return lbl;
    };
    // A field of fixed background has a fixed text colour too, so that a dark desktop's light
    // text never stands on it.
    auto feld = [&](const QString& name, const QColor& hintergrund, const QColor& schrift_farbe) {
        auto* txt = new QLineEdit(this);
        txt->setObjectName(name);
        txt->setGeometry(ort(name));
        faerben(txt, QPalette::Base, hintergrund);
        faerben(txt, QPalette::Text, schrift_farbe);
        return txt;
    };
    auto zahlenfeld = [&](const char* name, int index, const QColor& hintergrund) {
        auto* txt = feld(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index), hintergrund,
                         schwarz);
        txt->setFont(schrift("Arial", 36));
        txt->setAlignment(Qt::AlignCenter);
        return txt;
    };
    auto knopf = [&](const char* name, const QString& text) {
        return fensterbau::knopf(*this, name, ort(QString::fromLatin1(name)), text);
    };

    // Created in tab order, which Qt takes as the focus chain; labels never take the focus.
    m_lbl_1 = label("lbl_1", QStringLiteral("Wählen Sie drei Zahlen, deren Summe 10 ergibt:"));
    for (int k = 1; k <= 3; ++k) {
        m_txt_Zahl_Spieler[k - 1] = zahlenfeld("txt_Zahl_Spieler", k, gruen);
    }
    for (int k = 1; k <= 3; ++k) {
        m_txt_Zahl_Computer[k - 1] = zahlenfeld("txt_Zahl_Computer", k, rot);
    }
    m_lbl_Gewinn_Spieler = label("lbl_Gewinn_Spieler", {});
    m_lbl_Gewinn_Spieler->setFont(schrift("Arial", 9.75));
    faerben(m_lbl_Gewinn_Spieler, QPalette::Window, gruen);
    faerben(m_lbl_Gewinn_Spieler, QPalette::WindowText, schwarz);
    m_lbl_Gewinn_Computer = label("lbl_Gewinn_Computer", {});
    m_lbl_Gewinn_Computer->setFont(schrift("Arial", 9.75));
    faerben(m_lbl_Gewinn_Computer, QPalette::Window, rot);
    faerben(m_lbl_Gewinn_Computer, QPalette::WindowText, schwarz);
    m_cmd_Enter = knopf("cmd_Enter", QStringLiteral("Enter"));
    m_txt_Spielausgang = feld(QStringLiteral("txt_Spielausgang"), grau, blau);
    m_txt_Spielausgang->setFont(schrift("MS Sans Serif", 13.5));
    m_cmd_neu = knopf("cmd_neu", QStringLiteral("neu"));
    m_cmd_Statistik = knopf("cmd_Statistik", QStringLiteral("Statistik"));
    m_lbl_2 = label("lbl_2", QStringLiteral("Wie sind die Spielregeln?"));
    m_lbl_2->setFont(schrift("MS Sans Serif", 18, true));
    faerben(m_lbl_2, QPalette::WindowText, blau);
    // The blue question is drawn for a light face; a dark desktop's face would swallow it.
    faerben(m_lbl_2, QPalette::Window, fensterbau::grund_fuer_feste_schrift(desktop));
    // The question has its answer: a click on it opens the rules window, as F1 does. It stays
    // a label that takes no focus; keyboard users have F1, which the window's description and
    // the question's hint name.
    const QString regelhinweis =
        QStringLiteral("Ein Klick auf die Frage oder F1 zeigt die Spielregeln.");
    m_lbl_2->setToolTip(regelhinweis);
    m_lbl_2->setAccessibleDescription(regelhinweis);
    m_lbl_2->setCursor(Qt::PointingHandCursor);
    m_lbl_2->installEventFilter(this);
    setAccessibleDescription(QStringLiteral("F1 zeigt die Spielregeln."));

    // What a screen reader says of each control; nothing of it shows on the screen.
    // The point labels speak for themselves ("Spieler hat 4 Punkte").
    const std::array<QString, 3> spielerzahlen = {QStringLiteral("Ihre erste Zahl"),
                                                  QStringLiteral("Ihre zweite Zahl"),
                                                  QStringLiteral("Ihre dritte Zahl")};
    const std::array<QString, 3> computerzahlen = {QStringLiteral("Erste Zahl des Computers"),
                                                   QStringLiteral("Zweite Zahl des Computers"),
                                                   QStringLiteral("Dritte Zahl des Computers")};
    for (int k = 1; k <= 3; ++k) {
        spielerfeld(k)->setAccessibleName(spielerzahlen.at(k - 1));
        computerfeld(k)->setAccessibleName(computerzahlen.at(k - 1));
    }
    spielerfeld(1)->setAccessibleDescription(m_lbl_1->text());
    m_txt_Spielausgang->setAccessibleName(QStringLiteral("Spielausgang"));
    // What each button does, for the mouse as a tip and for a screen reader on the focus.
    const std::array<std::pair<QPushButton*, QString>, 3> knopfhinweise{{
        {m_cmd_Enter, QStringLiteral("Wertet die Partie aus")},
        {m_cmd_neu, QStringLiteral("Beginnt eine neue Partie")},
        {m_cmd_Statistik, QStringLiteral("Zeigt gewonnene, verlorene und ausgeglichene Partien")},
    }};
    for (const auto& [cmd, was] : knopfhinweise) {
        cmd->setToolTip(was);
        cmd->setAccessibleDescription(was);
    }
    m_ansage = new Ansage(*this);

    // F1 opens the rules from the statistics window too.
    auto* hilfe = new QShortcut(QKeySequence(Qt::Key_F1), this);
    hilfe->setContext(Qt::ApplicationShortcut);
    connect(hilfe, &QShortcut::activated, this, &frm_Morvantis::spielregeln_zeigen);

    for (int k = 1; k <= 3; ++k) {
        connect(spielerfeld(k), &QLineEdit::textChanged, this,
                [this, k] { txt_Zahl_Spieler_Change(k); });
    }
    connect(m_cmd_Enter, &QPushButton::clicked, this, &frm_Morvantis::cmd_Enter_Click);
    connect(m_cmd_neu, &QPushButton::clicked, this, &frm_Morvantis::cmd_neu_Click);
    connect(m_cmd_Statistik, &QPushButton::clicked, this, &frm_Morvantis::cmd_Statistik_Click);
    connect(&m_modell, &Spielmodell::speicherstand_geaendert, this,
            &frm_Morvantis::speicherstand_ansagen);
}

void frm_Morvantis::Form_Load() {
    m_modell.spiel_starten();
    // The counters file is read, or made, once the window has shown: the game window shows no
    // count, and a disk that is slow to write does not hold up the first picture.
    fensterbau::nach_erstem_bild(*this, [this] { m_modell.zaehlerdatei_anlegen(); });
    // The first control that can take the focus has it once the window is shown.
    spielerfeld(1)->setFocus();
}

QLineEdit* frm_Morvantis::spielerfeld(int index) const {
    return m_txt_Zahl_Spieler.at(index - 1);
}

QLineEdit* frm_Morvantis::computerfeld(int index) const {
    return m_txt_Zahl_Computer.at(index - 1);
}

void frm_Morvantis::txt_Zahl_Spieler_Change(int index) {
    // Emptying a field or filling field 3 below runs this rule again for that field before
    // the outer run goes on; those inner runs change nothing. Where the focus moves, it moves
    // before fields are emptied, so that a screen reader follows it rather than the emptying.
    if (index == 3) {
        return;
    }
    if (index == 1) {
        if (!Zahlentext::als_ganzzahl(spielerfeld(1)->text())) {
            keine_zahl_entfernen(1);
            return;
        }
        spielerfeld(2)->setFocus();
        spielerfeld(2)->clear();
        spielerfeld(3)->clear();
        return;
    }

    if (spielerfeld(1)->text().isEmpty() || spielerfeld(2)->text().isEmpty()) {
        return;
    }
    const auto zweite = Zahlentext::als_ganzzahl(spielerfeld(2)->text());
    if (!zweite) {
        keine_zahl_entfernen(2);
        return;
    }
    // Field 1 passed the test when it changed. Should it no longer read as a number (the
    // locale changed meanwhile), the pair is refused rather than read wrongly.
    const auto erste = Zahlentext::als_ganzzahl(spielerfeld(1)->text());
    const auto dritte = erste ? m_modell.dritte_zahl(*erste, *zweite) : std::nullopt;
    if (!dritte) {
        spielerfeld(1)->setFocus();
        spielerfeld(1)->clear();
        spielerfeld(2)->clear();
        m_ansage->ansagen(QStringLiteral("Summe über 10, bitte zwei neue Zahlen."));
        return;
    }
    spielerfeld(3)->setText(Zahlentext::schlicht(*dritte));
    m_cmd_Enter->setFocus();
    m_ansage->ansagen(QStringLiteral("Dritte Zahl: ") + Zahlentext::schlicht(*dritte));
}

void frm_Morvantis::keine_zahl_entfernen(int index) {
    // The rule runs again on the emptied field and finds nothing to remove there.
    if (spielerfeld(index)->text().isEmpty()) {
        return;
    }
    spielerfeld(index)->clear();
    m_ansage->ansagen(QStringLiteral("Keine Zahl, entfernt."));
}

void frm_Morvantis::cmd_Enter_Click() {
    for (int k = 1; k <= 3; ++k) {
        if (spielerfeld(k)->text().isEmpty()) {
            spielerfeld(1)->setFocus();
            return;
        }
    }

    Zahlentripel spieler;
    for (int k = 1; k <= 3; ++k) {
        const auto zahl = Zahlentext::als_ganzzahl(spielerfeld(k)->text());
        if (!zahl) {
            // No game is counted with a number the field does not hold; the player mends it.
            spielerfeld(k)->setFocus();
            spielerfeld(k)->selectAll();
            return;
        }
        spieler(k) = *zahl;
    }

    const auto ergebnis = m_modell.partie_werten(spieler);

    for (int k = 1; k <= 3; ++k) {
        computerfeld(k)->setText(Zahlentext::schlicht(ergebnis.zahl_computer(k)));
    }
    switch (ergebnis.ausgang) {
    case Spielausgang::gewonnen:
        m_txt_Spielausgang->setText(QStringLiteral("Sie haben gewonnen!"));
        break;
    case Spielausgang::verloren:
        m_txt_Spielausgang->setText(QStringLiteral("Sie haben verloren!"));
        break;
    case Spielausgang::unentschieden:
        m_txt_Spielausgang->setText(QStringLiteral("Es ist unendschieden!"));
        break;
    }
    m_lbl_Gewinn_Spieler->setText(QStringLiteral("Spieler hat ") +
                                  Zahlentext::schlicht(ergebnis.punkte_spieler) +
                                  QStringLiteral(" Punkte"));
    m_lbl_Gewinn_Computer->setText(QStringLiteral("Computer hat ") +
                                   Zahlentext::schlicht(ergebnis.punkte_computer) +
                                   QStringLiteral(" Punkte"));
    // The focus stays on cmd_Enter, so a screen reader is told the result.
    m_ansage->ansagen(QStringLiteral("%1 Zahlen des Computers: %2, %3, %4. %5, %6.")
                          .arg(m_txt_Spielausgang->text(), computerfeld(1)->text(),
                               computerfeld(2)->text(), computerfeld(3)->text(),
                               m_lbl_Gewinn_Spieler->text(), m_lbl_Gewinn_Computer->text()));
}

void frm_Morvantis::cmd_neu_Click() {
    for (int k = 1; k <= 3; ++k) {
        spielerfeld(k)->clear();
        computerfeld(k)->clear();
    }
    m_modell.zahlen_loeschen();
    m_lbl_Gewinn_Spieler->clear();
    m_lbl_Gewinn_Computer->clear();
    m_txt_Spielausgang->clear();
    spielerfeld(1)->setFocus();
    // A screen reader that took field 1 as focused before says nothing of the focus coming
    // back to it; the player hears where the new game starts.
    m_ansage->ansagen(QStringLiteral("Neue Partie. Ihre erste Zahl."));
}

void frm_Morvantis::speicherstand_ansagen() {
    // Said once for each change, in the words of the statistics window's note, never for each
    // game; after a game's result when the game brought the change.
    const auto hindernis = m_modell.speicherhindernis();
    if (hindernis == m_angesagtes_hindernis) {
        return;
    }
    m_angesagtes_hindernis = hindernis;
    m_ansage->nachtragen(hindernis == Zaehlerdatei::Hindernis::keins
                             ? meldungen::wieder_gespeichert(m_modell.dateiname())
                             : meldungen::hinweis(m_modell.dateiname(), hindernis));
}

void frm_Morvantis::cmd_Statistik_Click() {
    // Created on first use and after its close box; a hidden window shows again where it was.
    if (!m_frm_Statistik) {
        m_frm_Statistik = new frm_Statistik(m_modell, *this);
    }
    m_frm_Statistik->bild_fokussieren();
    fensterbau::nach_vorn_holen(*m_frm_Statistik);
}

void frm_Morvantis::spielregeln_zeigen() {
    if (!m_frm_Spielregeln) {
        m_frm_Spielregeln = new frm_Spielregeln;
    }
    fensterbau::nach_vorn_holen(*m_frm_Spielregeln);
}

bool frm_Morvantis::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A click is a press and a release of the left button over the question.
    if (objekt == m_lbl_2 && ereignis->type() == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        if (maus->button() == Qt::LeftButton &&
            m_lbl_2->rect().contains(maus->position().toPoint())) {
            spielregeln_zeigen();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void frm_Morvantis::closeEvent(QCloseEvent* event) {
    delete m_frm_Statistik.data();
    delete m_frm_Spielregeln.data();
    QWidget::closeEvent(event);
}

#include "moc_frm_Morvantis.cpp"
