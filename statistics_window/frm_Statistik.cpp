// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frm_Statistik.h"

#include "Ergebnisdiagramm.h"
#include "Fenstersymbole.h"
#include "Spiel.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cstdint>

namespace {

// The layout is given in twips; 15 twips make one device-independent pixel.
constexpr int pixel(int twips) {
    return twips / 15;
}

constexpr QRect twips(int links, int oben, int breite, int hoehe) {
    return {pixel(links), pixel(oben), pixel(breite), pixel(hoehe)};
}

constexpr QColor rot(255, 0, 0);
constexpr QColor blau(0, 0, 255);

// The same narrow dialog font as the game window, so that every caption fits its label.
QFont dialogschrift() {
    QFont schrift{QStringLiteral("Arial")};
    schrift.setPointSizeF(7.5);
    return schrift;
}

// A count with a blank where a negative number has its minus sign: " 0", " 12", "-3".
QString mit_vorzeichenstelle(std::int64_t zahl) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const QString ziffern = locale.toString(static_cast<qlonglong>(zahl));
    return zahl < 0 ? ziffern : QLatin1Char(' ') + ziffern;
}

// Sets a caption only when it changes, so that setting it while painting starts no new paint.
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

frm_Statistik::frm_Statistik(Spiel& spiel, QWidget& spielfenster)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_spiel(spiel) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The window reads the game the game window owns, so it must not outlive that window.
    connect(&spielfenster, &QObject::destroyed, this, [this] { delete this; });
    steuerelemente_anlegen();
    Form_Load(spielfenster);
}

frm_Statistik::~frm_Statistik() = default;

void frm_Statistik::steuerelemente_anlegen() {
    setObjectName(QStringLiteral("frm_Statistik"));
    setWindowTitle(QStringLiteral("Statistik"));
    setWindowIcon(fenstersymbole::statistikfenster());
    setFixedSize(pixel(5730), pixel(2220));
    setFont(dialogschrift());

    auto label = [&](const QString& name, QRect rechteck, const QString& text) {
        auto* lbl = new QLabel(text, this);
        lbl->setObjectName(name);
        lbl->setGeometry(rechteck);
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The labels show the window's own face colour through, so that uncovering any part of
        // them paints the window as well, and with it sets the counts.
        return lbl;
    };
    auto knopf = [&](const char* name, QRect rechteck, const QString& text) {
        auto* cmd = new QPushButton(text, this);
        cmd->setObjectName(QString::fromLatin1(name));
        cmd->setGeometry(rechteck);
        // The Enter key presses the button that has the focus, as the Space key does; neither
        // button is pressed by Enter or Escape from elsewhere.
        cmd->setAutoDefault(true);
        return cmd;
    };

    // Created in tab order, which Qt takes as the focus chain; labels never take the focus.
    m_Bild = new Ergebnisdiagramm(m_spiel, this);
    m_Bild->setObjectName(QStringLiteral("Bild"));
    m_Bild->setGeometry(twips(3600, 240, 1935, 1695));

    const std::array<const char*, 3> texte{"gewonnen", "verloren", "ausgleich"};
    for (int i = 0; i < 3; ++i) {
        m_lbl_Anzahl[i] =
            label(QStringLiteral("lbl_Anzahl(%1)").arg(i), twips(2160, 360 + i * 360, 1095, 255),
                  QString::fromLatin1(texte[i]));
    }
    for (auto [i, farbe] : {std::pair{0, rot}, std::pair{1, blau}}) {
        QPalette farben = m_lbl_Anzahl[i]->palette();
        farben.setColor(QPalette::WindowText, farbe);
        m_lbl_Anzahl[i]->setPalette(farben);
    }

    m_cmd_Loeschen = knopf("cmd_Loeschen", twips(240, 1440, 1575, 495), QStringLiteral("Löschen"));
    m_cmd_OK = knopf("cmd_OK", twips(2160, 1440, 1215, 495), QStringLiteral("OK"));
    m_Label1 = label(QStringLiteral("Label1"), twips(240, 360, 1695, 255),
                     QStringLiteral("gewonnene Partien:"));
    m_Label2 = label(QStringLiteral("Label2"), twips(240, 720, 1695, 255),
                     QStringLiteral("verlorene Partien:"));
    m_Label3 = label(QStringLiteral("Label3"), twips(240, 1080, 1695, 255),
                     QStringLiteral("ausgeglichene Partien:"));

    connect(m_cmd_Loeschen, &QPushButton::clicked, this, &frm_Statistik::cmd_Loeschen_Click);
    connect(m_cmd_OK, &QPushButton::clicked, this, &frm_Statistik::cmd_OK_Click);
}

void frm_Statistik::Form_Load(const QWidget& spielfenster) {
    // Outer edges in screen coordinates: 2000 twips right of and 3000 twips below the game
    // window's outer top left corner.
    move(spielfenster.frameGeometry().topLeft() + QPoint(pixel(2000), pixel(3000)));
    m_Bild->setFocus();
}

void frm_Statistik::paintEvent(QPaintEvent* event) {
    Form_Paint();
    QWidget::paintEvent(event);
}

void frm_Statistik::Form_Paint() {
    const Partienstand& stand = m_spiel.partienstand();
    const std::array<std::pair<std::int64_t, QString>, 3> anzahlen{{
        {stand.gewonnene_partien, QStringLiteral("gewonnene Partien")},
        {stand.verlorene_partien, QStringLiteral("verlorene Partien")},
        {stand.ausgleich_partien, QStringLiteral("ausgeglichene Partien")},
    }};
    for (std::size_t i = 0; i < anzahlen.size(); ++i) {
        const auto& [anzahl, was] = anzahlen[i];
        beschriften(m_lbl_Anzahl[i], mit_vorzeichenstelle(anzahl),
                    was + QStringLiteral(": ") + QLocale().toString(qlonglong{anzahl}));
    }
}

void frm_Statistik::cmd_Loeschen_Click() {
    m_spiel.partien_loeschen();
    Form_Paint();
    // The chart step runs at once; with no games left it leaves only the background.
    m_Bild->repaint();
}

void frm_Statistik::cmd_OK_Click() {
    hide();
}
