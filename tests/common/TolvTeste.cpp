#include "common/TolvTeste.h"

#include "store/unTAmbiente.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TAmbienteTeste::TAmbienteTeste(bool conectar) {
    ConfigurarRaizFirebird(PastaRuntime());
    if (!FDir.isValid()) throw std::runtime_error("sem pasta temporária");
    QDir raiz(FDir.path());
    raiz.mkpath("BD");
    raiz.mkpath("Arquivos");
    if (!QFile::copy(BancoModelo(), CaminhoBanco()))
        throw std::runtime_error(("não foi possível copiar o banco modelo " + BancoModelo()).toStdString());
    QFile::setPermissions(CaminhoBanco(), QFile::ReadOwner | QFile::WriteOwner);
    GravarArquivo("MIRZ.ini", {"LOGSQL=N", "GRAVA_ARQUIVO=N", "SELECIONA_ARQUIVO_TRAMVEL=S"});
    DefinirPastaAplicacao(FDir.path());
    FSessao = std::make_unique<TIbxUtils>();
    FSessao->DefinirCaminho(CaminhoBanco());
    FSessao->DefinirUsuario(USUARIO_BANCO);
    FSessao->DefinirSenha(SENHA_BANCO);
    if (conectar) FSessao->Conectar();
    DefinirDBUtils(FSessao.get());
}

TAmbienteTeste::~TAmbienteTeste() {
    if (DBUtils() == FSessao.get()) DefinirDBUtils(nullptr);
    FSessao.reset();
}

QString TAmbienteTeste::Caminho(const QString& relativo) const { return QDir(FDir.path()).filePath(relativo); }

void TAmbienteTeste::GravarArquivo(const QString& relativo, const QStringList& linhas) const {
    QFile f(Caminho(relativo));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("não gravou arquivo");
    for (const QString& l : linhas) f.write((l + "\r\n").toUtf8());
}

QString TAmbienteTeste::LerArquivo(const QString& relativo) const {
    QFile f(Caminho(relativo));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
