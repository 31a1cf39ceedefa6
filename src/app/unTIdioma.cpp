#include "app/unTIdioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ConfigurarIdioma() {
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the whole process, owned by the application.
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(app);
    if (!t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}
