// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_Spielregeln.h"

#include "Fensterbau.h"
#include "Fenstersymbole.h"
#include "Version.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

QString frm_Spielregeln::regeltext() {
    // "~" stands for a non-breaking space: a number never stands at the end of a line apart from
    // the word it belongs to ("4 Punkte", "erste 3").
    QString text = QStringLiteral(
        // The first line is a whole sentence: a screen reader reads it alone when the window
        // opens.
        "Wählen Sie drei ganze Zahlen von~0 bis~10, deren Summe~10 ergibt.\n"
        "Tippen Sie die erste und die zweite Zahl in die grünen Felder; die dritte trägt das "
        "Spiel ein: so viel, dass die Summe der drei Zahlen~10 ist. Ist die Summe der ersten "
        "beiden über~10, leert es beide Felder für zwei neue Zahlen. Die Eingabetaste wertet die "
        "Partie aus; der Computer zieht dazu zufällig drei solche Zahlen.\n"
        "Das erste und das zweite Feld nehmen beim Tippen je ein Zeichen auf; danach geht die "
        "Eingabe von selbst ins nächste Feld. Für~10 tippen Sie~1, gehen mit einem Klick oder "
        "Umschalt+Tab zurück, drücken Ende und tippen~0. Strg+V fügt eine ganze Zahl ein.\n"
        "Jede Ihrer Zahlen wird mit jeder Zahl des Computers verglichen. Eine Zahl bekommt einen "
        "Punkt für jede kleinere Zahl der Gegenseite; gleiche Zahlen bekommen keinen Punkt. Für "
        "den Computer wird genauso gezählt. Wer mehr Punkte hat, gewinnt; bei gleich vielen "
        "Punkten ist die Partie unentschieden.\n"
        "Ein Beispiel: Sie wählen~3,~4 und~3, der Computer~6,~1 und~3. Ihre erste~3 ist größer "
        "als die~1, Ihre~4 größer als die~1 und die~3, Ihre zweite~3 größer als die~1: Sie haben "
        "4~Punkte. Die~3 des Computers ist so groß wie Ihre beiden Dreien; das zählt für keine "
        "Seite. Die~6 des Computers ist größer als~3,~4 und~3: Der Computer hat 3~Punkte. Sie "
        "gewinnen~4 zu~3.\n"
        "Ein zweiter Druck auf die Eingabetaste spielt dieselben Zahlen gegen eine neue "
        "Ziehung des Computers. „neu“ leert die Felder für andere Zahlen.\n"
        "„Statistik“ zeigt, wie viele Partien Sie gewonnen und verloren haben und wie viele "
        "unentschieden waren. „Löschen“ setzt diese Anzahlen dort auf~0.\n"
        "F1 öffnet dieses Fenster, Escape oder „Schließen“ schließt es.\n"
        "Morvantis, Version~" MORVANTIS_VERSION ".\n"
        // A line of its own, short enough that the licence's name is never broken at a hyphen.
        "Lizenz: GNU GPL, Version~3 oder später (GPL-3.0-or-later).");
    return text.replace(QLatin1Char('~'), QChar(0x00A0));
}

frm_Spielregeln::frm_Spielregeln(QWidget* parent) : QWidget(parent, fensterbau::feste_fensterart) {
    // Its close box, "Schließen" or Escape destroys the window; F1 makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frm_Spielregeln"));
    setWindowTitle(QStringLiteral("Spielregeln"));
    setWindowIcon(fenstersymbole::spielfenster());

    // The desktop's own font, which reads better than the narrow dialog font of the game.
    // A read-only text view: a screen reader reads it by line, word and character, since the
    // arrow keys move a text cursor through it. Qt draws that cursor in a read-only view the
    // keyboard can select in; at width 0 it is never drawn, so that nothing can blink there on
    // any desktop. A selection made with Shift and the arrow keys shows as usual.
    m_txt_Regeln = new QTextEdit(this);
    m_txt_Regeln->setObjectName(QStringLiteral("txt_Regeln"));
    m_txt_Regeln->setAccessibleName(QStringLiteral("Spielregeln"));
    m_txt_Regeln->setReadOnly(true);
    m_txt_Regeln->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_txt_Regeln->setCursorWidth(0);
    m_txt_Regeln->setTabChangesFocus(true);
    m_txt_Regeln->setUndoRedoEnabled(false);
    m_txt_Regeln->setPlainText(regeltext());
    // Paragraphs are set apart by space below them, not by empty lines, which a screen reader
    // would read as "leer".
    QTextCursor alles(m_txt_Regeln->document());
    alles.select(QTextCursor::Document);
    QTextBlockFormat absatz;
    absatz.setBottomMargin(m_txt_Regeln->fontMetrics().height() / 2.0);
    alles.mergeBlockFormat(absatz);
    m_txt_Regeln->moveCursor(QTextCursor::Start);

    // Lines of about 75 characters; the view is as tall as the text needs at that width (measured
    // on a copy of the text, since the view lays out its own only once it is shown), so no scroll
    // bar shows. Only a screen too low for the window gives it one.
    m_txt_Regeln->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Narrower on a screen too small for that, so that the whole window stays on it.
    const QScreen* bildschirm = QGuiApplication::primaryScreen();
    const int zeichen = m_txt_Regeln->fontMetrics().averageCharWidth();
    const int breite =
        bildschirm ? std::min(75 * zeichen, bildschirm->availableGeometry().width() - 8 * zeichen)
                   : 75 * zeichen;
    const std::unique_ptr<QTextDocument> probe(m_txt_Regeln->document()->clone());
    probe->setTextWidth(breite);
    const int hoehe = int(std::ceil(probe->size().height()));
    const int platz = bildschirm ? bildschirm->availableGeometry().height() : hoehe;
    // Room is left for the caption, the button and the margins.
    const int hoechstens = std::max(platz - 8 * m_txt_Regeln->fontMetrics().height(), 100);
    const int rand = 2 * m_txt_Regeln->frameWidth();
    m_txt_Regeln->setFixedSize(breite + rand, std::min(hoehe, hoechstens) + rand);

    m_cmd_Schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    m_cmd_Schliessen->setObjectName(QStringLiteral("cmd_Schliessen"));
    m_cmd_Schliessen->setAutoDefault(true);
    connect(m_cmd_Schliessen, &QPushButton::clicked, this, &QWidget::close);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_cmd_Schliessen);
    auto* anordnung = new QVBoxLayout(this);
    anordnung->addWidget(m_txt_Regeln);
    anordnung->addLayout(knoepfe);
    anordnung->setSizeConstraint(QLayout::SetFixedSize);

    // The rules have the focus when the window opens: a screen reader reads where the text
    // cursor stands, at the first line.
    m_txt_Regeln->setFocus();
}

void frm_Spielregeln::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_frm_Spielregeln.cpp"
