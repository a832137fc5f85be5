// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Build-time helper: turns the program's XPM pictures into the files the desktops want.
//
//   symbole_umwandeln png <picture.xpm> <out.png>
//       one PNG, for the hicolor icon theme on Linux;
//   symbole_umwandeln ico <out.ico> <picture.xpm>...
//       one Windows icon file holding every picture given, for the program file's own icon;
//   symbole_umwandeln icns <out.icns> <picture.xpm|picture.png>...
//       one macOS icon file holding every picture given (16, 32, 64, 128, 256 or 512 px), for
//       the application bundle.
//
// Only Qt's built-in image readers and writers are used (XPM and PNG need no plugin), and the
// .ico and .icns are written here directly, so the build needs no image tool of its own.

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdio>

namespace {

QImage lesen(const char* pfad) {
    const QString name = QString::fromLocal8Bit(pfad);
    QImage bild(name, name.endsWith(QStringLiteral(".png")) ? "PNG" : "XPM");
    if (bild.isNull()) {
        std::fprintf(stderr, "symbole_umwandeln: cannot read %s\n", pfad);
        return bild;
    }
    return bild.convertToFormat(QImage::Format_ARGB32);
}

// One picture in .ico form: a BITMAPINFOHEADER whose height counts the colour rows and the mask
// rows together, the 32-bit BGRA rows from the bottom up, then the 1-bit AND mask (set where
// the picture is transparent), each mask row padded to four bytes.
QByteArray ico_bild(const QImage& bild) {
    QByteArray daten;
    QDataStream aus(&daten, QIODevice::WriteOnly);
    aus.setByteOrder(QDataStream::LittleEndian);
    const int breite = bild.width();
    const int hoehe = bild.height();
    const int maskenzeile = ((breite + 31) / 32) * 4;
    aus << quint32(40) << qint32(breite) << qint32(2 * hoehe) << quint16(1) << quint16(32)
        << quint32(0) << quint32(breite * hoehe * 4 + maskenzeile * hoehe) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);
    for (int y = hoehe - 1; y >= 0; --y) {
        for (int x = 0; x < breite; ++x) {
            const QRgb p = bild.pixel(x, y);
            aus << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
        }
    }
    for (int y = hoehe - 1; y >= 0; --y) {
        QByteArray zeile(maskenzeile, '\0');
        for (int x = 0; x < breite; ++x) {
            if (qAlpha(bild.pixel(x, y)) == 0) {
                zeile[x / 8] = char(zeile[x / 8] | (0x80 >> (x % 8)));
            }
        }
        aus.writeRawData(zeile.constData(), int(zeile.size()));
    }
    return daten;
}

// ICONDIR, one ICONDIRENTRY per picture, then the pictures themselves.
bool ico_schreiben(const char* ziel, const QList<QImage>& bilder) {
    QList<QByteArray> teile;
    for (const QImage& bild : bilder) {
        teile.append(ico_bild(bild));
    }
    QByteArray daten;
    QDataStream aus(&daten, QIODevice::WriteOnly);
    aus.setByteOrder(QDataStream::LittleEndian);
    aus << quint16(0) << quint16(1) << quint16(bilder.size());
    quint32 versatz = 6 + 16 * quint32(bilder.size());
    for (qsizetype i = 0; i < bilder.size(); ++i) {
        // A size of 256 is written as 0; larger pictures do not fit the format.
        aus << quint8(bilder[i].width() & 0xff) << quint8(bilder[i].height() & 0xff) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(teile[i].size()) << versatz;
        versatz += quint32(teile[i].size());
    }
    for (const QByteArray& teil : teile) {
        daten.append(teil);
    }
    QFile datei(QString::fromLocal8Bit(ziel));
    return datei.open(QIODevice::WriteOnly) && datei.write(daten) == daten.size();
}

// The type of an .icns entry that holds a PNG picture of the given size, or 0 for a size the
// format has no PNG entry for.
quint32 icns_typ(int groesse) {
    auto typ = [](const char(&name)[5]) {
        return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 |
               quint32(quint8(name[2])) << 8 | quint32(quint8(name[3]));
    };
    switch (groesse) {
    case 16:
        return typ("icp4");
    case 32:
        return typ("icp5");
    case 64:
        return typ("icp6");
    case 128:
        return typ("ic07");
    case 256:
        return typ("ic08");
    case 512:
        return typ("ic09");
    default:
        return 0;
    }
}

// "icns", the length of the whole file, then per picture its type, its length with the eight
// bytes of this entry head, and the picture as PNG; all numbers big-endian.
bool icns_schreiben(const char* ziel, const QList<QImage>& bilder) {
    QByteArray eintraege;
    QDataStream aus(&eintraege, QIODevice::WriteOnly);
    for (const QImage& bild : bilder) {
        QByteArray png;
        QBuffer puffer(&png);
        if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG")) {
            return false;
        }
        aus << icns_typ(bild.width()) << quint32(8 + png.size());
        aus.writeRawData(png.constData(), int(png.size()));
    }
    QByteArray daten;
    QDataStream kopf(&daten, QIODevice::WriteOnly);
    kopf.writeRawData("icns", 4);
    kopf << quint32(8 + eintraege.size());
    daten.append(eintraege);
    QFile datei(QString::fromLocal8Bit(ziel));
    return datei.open(QIODevice::WriteOnly) && datei.write(daten) == daten.size();
}

int fehler_aufruf() {
    std::fprintf(stderr, "usage: symbole_umwandeln png <picture.xpm> <out.png>\n"
                         "       symbole_umwandeln ico <out.ico> <picture.xpm>...\n"
                         "       symbole_umwandeln icns <out.icns> <picture.xpm|.png>...\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        return fehler_aufruf();
    }
    const QByteArray art = argv[1];
    if (art == "png" && argc == 4) {
        const QImage bild = lesen(argv[2]);
        if (bild.isNull() || !bild.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "symbole_umwandeln: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (art == "ico") {
        QList<QImage> bilder;
        for (int i = 3; i < argc; ++i) {
            bilder.append(lesen(argv[i]));
            if (bilder.last().isNull()) {
                return 1;
            }
            if (bilder.last().width() > 256 || bilder.last().height() > 256) {
                std::fprintf(stderr, "symbole_umwandeln: %s is larger than 256 pixels\n", argv[i]);
                return 1;
            }
        }
        if (!ico_schreiben(argv[2], bilder)) {
            std::fprintf(stderr, "symbole_umwandeln: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (art == "icns") {
        QList<QImage> bilder;
        for (int i = 3; i < argc; ++i) {
            bilder.append(lesen(argv[i]));
            if (bilder.last().isNull()) {
                return 1;
            }
            if (bilder.last().width() != bilder.last().height() ||
                icns_typ(bilder.last().width()) == 0) {
                std::fprintf(stderr, "symbole_umwandeln: %s has no size an .icns file holds\n",
                             argv[i]);
                return 1;
            }
        }
        if (!icns_schreiben(argv[2], bilder)) {
            std::fprintf(stderr, "symbole_umwandeln: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    return fehler_aufruf();
}
