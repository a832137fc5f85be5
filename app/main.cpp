#include "frm_Morvantis.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The interface is German, so the toolkit's own texts (the fields' context menus) are too.
    QTranslator qt_texte;
    if (qt_texte.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qt_texte);
    }

    frm_Morvantis spielfenster;
    spielfenster.show();
    return QApplication::exec();
}
