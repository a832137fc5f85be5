// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ergebnisdiagramm.h"

#include "Fensterbau.h"

#include <QPainter>
#include <QPen>

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The chart's own coordinates on the inner area of the frame: x from -0.5 at the left edge to
// 3.5 at the right, y from 1.1 at the top down to -0.1 at the bottom. The bars stand on y = 0,
// and a share of 1 reaches y = 1. Coordinates are single precision.
constexpr float links = -0.5F;
constexpr float rechts = 3.5F;
constexpr float oben = 1.1F;
constexpr float unten = -0.1F;

constexpr QColor hellcyan(128, 255, 255);
constexpr QColor schwarz(0, 0, 0);
constexpr QColor rot(255, 0, 0);
constexpr QColor blau(0, 0, 255);

// Maps chart coordinates to device-independent pixels of the inner area. The painter itself is
// not scaled, so that lines stay one pixel wide.
class Abbildung {
public:
    explicit Abbildung(const QRectF& innen) : m_innen(innen) {}

    QPointF operator()(float x, float y) const {
        return {m_innen.left() + (double{x} - links) * m_innen.width() / (rechts - links),
                m_innen.top() + (oben - double{y}) * m_innen.height() / (oben - unten)};
    }

private:
    QRectF m_innen;
};

float anteil(std::int64_t anzahl, std::int64_t gesamt) {
    return static_cast<float>(static_cast<double>(anzahl) / static_cast<double>(gesamt));
}

// The shares in whole per cent that add up to 100, as a listener expects: each share rounded
// down, and the points left over given to the largest remainders (the earlier one first).
std::array<int, 3> ganze_prozente(const std::array<std::int64_t, 3>& anzahlen,
                                  std::int64_t gesamt) {
    std::array<int, 3> prozente{};
    std::array<double, 3> reste{};
    int verteilt = 0;
    for (std::size_t i = 0; i < anzahlen.size(); ++i) {
        // Counts that do not add up to the total (a file edited by hand) give no share
        // outside 0 to 100.
        const double genau = std::clamp(
            100.0 * static_cast<double>(anzahlen[i]) / static_cast<double>(gesamt), 0.0, 100.0);
        prozente[i] = static_cast<int>(std::floor(genau));
        reste[i] = genau - prozente[i];
        verteilt += prozente[i];
    }
    for (; verteilt < 100; ++verteilt) {
        std::size_t groesster = 0;
        for (std::size_t i = 1; i < reste.size(); ++i) {
            if (reste[i] > reste[groesster]) {
                groesster = i;
            }
        }
        ++prozente[groesster];
        reste[groesster] = -1.0;
    }
    return prozente;
}

} // namespace

Ergebnisdiagramm::Ergebnisdiagramm(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, hellcyan);
    farben.setColor(QPalette::WindowText, schwarz);
    setPalette(farben);
    setAutoFillBackground(true);
    QFont schrift{QStringLiteral("Arial")};
    schrift.setPointSizeF(8.25);
    setFont(schrift);
    // The picture area is the first stop of the window's tab order.
    setFocusPolicy(Qt::StrongFocus);
    // A chart to a screen reader (fensterbau::anwendung_einrichten), which reads its name and its
    // shares in words on the focus.
    setAccessibleName(QStringLiteral("Ergebnisdiagramm"));
    beschreibung_setzen();
}

void Ergebnisdiagramm::stand_setzen(const Partienstand& stand) {
    m_stand = stand;
    beschreibung_setzen();
    update();
}

void Ergebnisdiagramm::hinweis_setzen(const QString& hinweis) {
    m_hinweis = hinweis;
    beschreibung_setzen();
}

void Ergebnisdiagramm::paintEvent(QPaintEvent* /*event*/) {
    // The focus shows as the ring every focused control of the game has (Fokusrahmen), outside
    // the frame; the chart itself looks the same with and without it.
    QPainter painter(this);
    rahmen_zeichnen(painter);
    diagramm_zeichnen(painter);
}

void Ergebnisdiagramm::beschreibung_setzen() {
    // The counts with their shares, so that a player who hears the chart hears how many games
    // it stands for: "5 gewonnen, 63 Prozent; 3 verloren, 37 Prozent; 0 ausgeglichen, 0 Prozent".
    QString beschreibung = QStringLiteral("Noch keine Partien gezählt.");
    const std::int64_t gesamt = m_stand.gesamte_partien;
    if (gesamt > 0) {
        const std::array<std::int64_t, 3> anzahlen{
            m_stand.gewonnene_partien, m_stand.verlorene_partien, m_stand.ausgleich_partien};
        const std::array<int, 3> prozente = ganze_prozente(anzahlen, gesamt);
        const std::array<const char*, 3> was{"gewonnen", "verloren", "ausgeglichen"};
        QStringList teile;
        for (std::size_t i = 0; i < anzahlen.size(); ++i) {
            teile << QStringLiteral("%1 %2, %3 Prozent")
                         .arg(QString::number(anzahlen[i]), QLatin1String(was[i]),
                              QString::number(prozente[i]));
        }
        beschreibung = teile.join(QStringLiteral("; "));
    }
    if (!m_hinweis.isEmpty()) {
        if (!beschreibung.endsWith(QLatin1Char('.'))) {
            beschreibung += QLatin1Char('.');
        }
        beschreibung += QLatin1Char(' ') + m_hinweis;
    }
    if (accessibleDescription() != beschreibung) {
        setAccessibleDescription(beschreibung);
    }
}

void Ergebnisdiagramm::rahmen_zeichnen(QPainter& painter) const {
    // The sunken frame in two rings of one device-independent pixel each: dark above and left,
    // light below and right. Drawn as filled strips, which stay whole pixels at any device
    // pixel ratio, where the toolkit's own frame lines come out shifted.
    const QPalette& farben = palette();
    const std::array<std::pair<QColor, QColor>, 2> ringe{{
        {farben.color(QPalette::Dark), farben.color(QPalette::Light)},
        {farben.color(QPalette::Shadow), farben.color(QPalette::Midlight)},
    }};
    QRect r = rect();
    for (const auto& [oben_links, unten_rechts] : ringe) {
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), oben_links);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), oben_links);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), unten_rechts);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), unten_rechts);
        r.adjust(1, 1, -1, -1);
    }
}

void Ergebnisdiagramm::balken_zeichnen(QPainter& painter, const QRectF& balken,
                                       const QColor& fuellung) {
    // A bar is its rectangle, filled and outlined with the pen, whatever its height: its base
    // runs from the outer edge of its left outline to that of its right one. The two corners
    // of the base are drawn once more as strokes one pen width long, so that a bar of no height,
    // whose sides have no length, starts and ends where any other bar's outline does. (The
    // toolkit draws a rectangle of no height as lines along its top and base only, which at a
    // pen one device pixel wide begin a pixel right of the left side.) On a bar with a height,
    // the strokes lie on its outline and add no pixel.
    painter.save();
    painter.setBrush(QBrush(fuellung, Qt::SolidPattern));
    painter.drawRect(balken);
    QPen ecke = painter.pen();
    ecke.setCapStyle(Qt::FlatCap);
    painter.setPen(ecke);
    const qreal halb = ecke.widthF() / 2;
    for (const qreal x : {balken.left(), balken.right()}) {
        painter.drawLine(QPointF(x, balken.bottom() + halb), QPointF(x, balken.bottom() - halb));
    }
    painter.restore();
}

void Ergebnisdiagramm::diagramm_zeichnen(QPainter& painter) const {
    const std::int64_t gesamt = m_stand.gesamte_partien;
    const QRectF innen = contentsRect();
    if (gesamt == 0) {
        painter.fillRect(innen, palette().color(QPalette::Window));
        return;
    }

    const Abbildung punkt(innen);
    painter.save();
    painter.setClipRect(innen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The painter is only scaled by the device pixel ratio, so a pen of width 1 draws lines one
    // device-independent pixel wide. (A cosmetic pen would be one device pixel wide instead.)
    QPen linie(schwarz, 1.0);
    linie.setCosmetic(false);
    linie.setJoinStyle(Qt::SvgMiterJoin);
    painter.setPen(linie);

    const Partienstand& stand = m_stand;
    struct Balken {
        float von;
        float hoehe;
        QColor fuellung;
    };
    const std::array<Balken, 3> balken{{
        {0.0F, anteil(stand.gewonnene_partien, gesamt), rot},
        {1.0F, anteil(stand.verlorene_partien, gesamt), blau},
        {2.0F, anteil(stand.ausgleich_partien, gesamt), schwarz},
    }};
    for (const auto& b : balken) {
        balken_zeichnen(painter, QRectF(punkt(b.von, b.hoehe), punkt(b.von + 1.0F, 0.0F)),
                        b.fuellung);
    }

    auto strich = [&](float x1, float y1, float x2, float y2) {
        painter.drawLine(punkt(x1, y1), punkt(x2, y2));
    };
    auto text = [&](float x, float y, const QString& inhalt) {
        // The point is the text's upper left corner.
        painter.drawText(QRectF(punkt(x, y), innen.bottomRight()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, inhalt);
    };

    text(-0.5F, 0.3F, QStringLiteral("1/4"));
    strich(0.0F, 0.25F, 2.0F, 0.25F);
    text(-0.5F, 0.8F, QStringLiteral("3/4"));
    strich(0.0F, 0.75F, 2.0F, 0.75F);
    strich(0.6F, 1.0F, 1.4F, 1.0F);
    strich(0.6F, 0.5F, 1.4F, 0.5F);
    for (const int achtel : {1, 3, 5, 7}) {
        const float y = static_cast<float>(achtel) / 8.0F;
        strich(0.8F, y, 1.2F, y);
    }
    for (const int sechzehntel : {1, 3, 5, 7, 9, 11, 13, 15}) {
        const float y = static_cast<float>(sechzehntel) / 16.0F;
        strich(0.9F, y, 1.1F, y);
    }
    constexpr float ein_drittel = 1.0F / 3.0F;
    constexpr float zwei_drittel = 2.0F / 3.0F;
    strich(0.0F, ein_drittel, 0.5F, ein_drittel);
    strich(1.5F, ein_drittel, 2.0F, ein_drittel);
    strich(0.0F, zwei_drittel, 0.5F, zwei_drittel);
    strich(1.5F, zwei_drittel, 2.0F, zwei_drittel);
    painter.restore();
}

#include "moc_Ergebnisdiagramm.cpp"
