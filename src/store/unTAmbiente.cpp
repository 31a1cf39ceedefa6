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
    if (!QFileInfo::exists(QDir(raiz).filePath("firebird.conf"))) return;
    qputenv("FIREBIRD", QFile::encodeName(QDir::cleanPath(QFileInfo(raiz).absoluteFilePath())));
    // Debian's firebird3.0-server gives the engine's shared lock folder
    // /tmp/firebird to its own user (mode 0770): a desk user outside that
    // group could then open no embedded database at all. Such a user keeps the
    // lock files in the private root instead (the same folder for the window
    // and tolv-cli of this installation, which share it).
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
    const QFileInfo padrao(QStringLiteral("/tmp/firebird"));
    if (padrao.exists() && !(padrao.isDir() && padrao.isWritable() && padrao.isExecutable())) {
        const QString trava = QDir(raiz).filePath("lock");
        QDir().mkpath(trava);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(QDir::cleanPath(QFileInfo(trava).absoluteFilePath())));
    }
}

namespace {
std::function<bool()>& ConsultaCopia() {
    static std::function<bool()> f;
    return f;
}
} // namespace

bool CopiarArquivosLidos() { return ConsultaCopia() && ConsultaCopia()(); }

void DefinirCopiarArquivosLidos(std::function<bool()> consulta) { ConsultaCopia() = std::move(consulta); }
