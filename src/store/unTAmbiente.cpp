#include "store/unTAmbiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {
QMutex gMutex;
QString gPasta;
} // namespace

QString PastaAplicacao() {
    QMutexLocker l(&gMutex);
    if (gPasta.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return gPasta;
}

void DefinirPastaAplicacao(const QString& pasta) {
    QMutexLocker l(&gMutex);
    gPasta = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
}

QString CaminhoAplicacao(const QString& relativo) { return QDir(PastaAplicacao()).filePath(relativo); }

void ConfigurarRaizFirebird(const QString& pastaExecutavel) {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;
    QString raiz = QDir(pastaExecutavel).filePath("firebird");
    if (QFileInfo::exists(QDir(raiz).filePath("firebird.conf")))
        qputenv("FIREBIRD", QFile::encodeName(QDir::cleanPath(QFileInfo(raiz).absoluteFilePath())));
}
