/*
 * The test fixture's work. Each TAmbienteTeste gets a temporary folder with BD and Arquivos
 * subfolders, a MIRZ.ini, and a database copied from a template, either as a local file or on the
 * configured Firebird server. Its session is then installed as the process-wide DBUtils. The
 * destructor uninstalls the session only if it is still the installed one, and deletes the server
 * copy; the local copy goes away with the temporary folder. All fixtures in a process share one
 * lock folder through TOLV_PASTA_TRAVA, which programs started by the tests inherit.
 */
#include "common/TolvTeste.h"

#include "store/unTAmbiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
// The engine takes one lock folder per process: every database this test
// process opens (and the programs it starts on them) is tied to this one.
void PrepararTravaTeste() {
    // Being static, the folder is created on the first fixture and kept until the process exits;
    // later fixtures reuse it.
    static QTemporaryDir trava(QDir::temp().filePath(QStringLiteral("tolv-trava-XXXXXX")));
    // A TOLV_PASTA_TRAVA already set in the environment is kept. The variable is left unset if the
    // folder could not be created.
    if (trava.isValid() && qEnvironmentVariableIsEmpty("TOLV_PASTA_TRAVA"))
        qputenv("TOLV_PASTA_TRAVA", QFile::encodeName(trava.path()));
}
} // namespace

QString TAmbienteTeste::ServidorConfigurado() {
    const QString servidor = qEnvironmentVariable("TOLV_TESTE_SERVIDOR");
    const QString pasta = qEnvironmentVariable("TOLV_TESTE_PASTA_SERVIDOR");
    // Returns empty unless both variables are set and the server folder holds modelo.fdb; callers
    // treat empty as "no server".
    if (servidor.isEmpty() || pasta.isEmpty() || !QFileInfo::exists(QDir(pasta).filePath("modelo.fdb")))
        return QString();
    return servidor;
}

TAmbienteTeste::TAmbienteTeste(bool conectar, bool noServidor) {
    // The Firebird root is set before any session is created.
    ConfigurarRaizFirebird(PastaRuntime());
    PrepararTravaTeste();
    if (!FDir.isValid()) throw std::runtime_error("sem pasta temporária");
    QDir raiz(FDir.path());
    raiz.mkpath("BD");
    raiz.mkpath("Arquivos");
    QString usuario = USUARIO_BANCO, senha = SENHA_BANCO;
    QStringList ini{"LOGSQL=N", "GRAVA_ARQUIVO=N", "SELECIONA_ARQUIVO_TRAMVEL=S"};
    if (noServidor) {
        const QString servidor = ServidorConfigurado();
        if (servidor.isEmpty()) throw std::runtime_error("nenhum servidor de teste configurado");
        // A copy of the server's template (owned by the test user) in the
        // server's data folder: the server runs on this machine.
        const QDir pasta(qEnvironmentVariable("TOLV_TESTE_PASTA_SERVIDOR"));
        // The name joins the process id and the temporary folder's name; for example, pid 4321 and
        // folder abc123 give teste_4321_abc123.fdb. Test processes running side by side, and
        // fixtures within one process, therefore each get their own file.
        FArquivoServidor = pasta.filePath(QStringLiteral("teste_%1_%2.fdb")
                                              .arg(QCoreApplication::applicationPid())
                                              .arg(QFileInfo(FDir.path()).fileName()));
        if (!QFile::copy(pasta.filePath("modelo.fdb"), FArquivoServidor))
            throw std::runtime_error("não foi possível copiar o banco modelo do servidor");
        // Owner read and write are set, so the copy is writable even if the template file was
        // read-only.
        QFile::setPermissions(FArquivoServidor, QFile::ReadOwner | QFile::WriteOwner);
        FNomeBanco = servidor + ":" + FArquivoServidor;
        usuario = qEnvironmentVariable("TOLV_TESTE_USUARIO");
        senha = qEnvironmentVariable("TOLV_TESTE_SENHA");
        // The server name and credentials go into MIRZ.ini, so programs started on this folder
        // open the same database as the session.
        ini << "SERVIDOR_BD=" + FNomeBanco << "USUARIO_BD=" + usuario << "SENHA_BD=" + senha;
    } else {
        // The copy fails if BD/TOLV.FDB already exists, because QFile::copy does not overwrite.
        if (!QFile::copy(BancoModelo(), CaminhoBanco()))
            throw std::runtime_error(("não foi possível copiar o banco modelo " + BancoModelo()).toStdString());
        QFile::setPermissions(CaminhoBanco(), QFile::ReadOwner | QFile::WriteOwner);
        FNomeBanco = CaminhoBanco();
    }
    // MIRZ.ini is written before the folder is made the application folder and before the session
    // is created.
    GravarArquivo("MIRZ.ini", ini);
    DefinirPastaAplicacao(FDir.path());
    FSessao = std::make_unique<TIbxUtils>();
    FSessao->DefinirCaminho(FNomeBanco);
    FSessao->DefinirUsuario(usuario);
    FSessao->DefinirSenha(senha);
    if (conectar) FSessao->Conectar();
    // The session is installed as DBUtils even when conectar is false.
    DefinirDBUtils(FSessao.get());
}

TAmbienteTeste::~TAmbienteTeste() {
    // The global is cleared only if it still points at this session, so a session installed by
    // another fixture is left alone.
    if (DBUtils() == FSessao.get()) DefinirDBUtils(nullptr);
    // The session is destroyed before the server file is removed.
    FSessao.reset();
    if (!FArquivoServidor.isEmpty()) QFile::remove(FArquivoServidor);
}

QString TAmbienteTeste::Caminho(const QString& relativo) const { return QDir(FDir.path()).filePath(relativo); }

void TAmbienteTeste::GravarArquivo(const QString& relativo, const QStringList& linhas) const {
    QFile f(Caminho(relativo));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("não gravou arquivo");
    // Each line is written as UTF-8 followed by CR LF, including the last one.
    for (const QString& l : linhas) f.write((l + "\r\n").toUtf8());
}

QString TAmbienteTeste::LerArquivo(const QString& relativo) const {
    QFile f(Caminho(relativo));
    // A missing or unreadable file reads as an empty string, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
