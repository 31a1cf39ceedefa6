// The engine's lock folder of a database and the two ways of running: every
// process that opens a database file (the test process, tolv-cli, root or a
// plain user, whatever FIREBIRD or FIREBIRD_LOCK say) uses the lock folder of
// the file's folder; a process stuck in the engine's start ends with a message;
// installed, the program works in the user's own folders.
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "store/unTAmbiente.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using ProcessoTeste::Resultado;

namespace {

const char* const USUARIO_COMUM = "tolvteste";
const QString CONSULTA = QStringLiteral("SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA");

// The environment of a program started by hand: no lock folder handed down.
QProcessEnvironment AmbienteLimpo() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("TOLV_PASTA_TRAVA");
    e.remove("FIREBIRD_LOCK");
    return e;
}

// A program folder (MIRZ.ini and a copy of the template database) of its own,
// outside the test's scratch folders.
bool CriarPastaPrograma(const QString& pasta) {
    if (!QDir().mkpath(pasta + "/BD")) return false;
    QFile ini(pasta + "/MIRZ.ini");
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write("LOGSQL=N\r\nGRAVA_ARQUIVO=N\r\nSELECIONA_ARQUIVO_TRAMVEL=S\r\n");
    ini.close();
    return QFile::copy(TAmbienteTeste::BancoModelo(), pasta + "/BD/TOLV.FDB") &&
           QFile::setPermissions(pasta + "/BD/TOLV.FDB", QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadGroup | QFile::WriteGroup);
}

QByteArray Resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString Dono(const QString& caminho) {
    struct stat st{};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0) return {};
    const passwd* p = ::getpwuid(st.st_uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(st.st_uid);
}

// A plain user for the tests that need one (created when missing); empty when
// this process cannot run programs as another user.
QString UsuarioComum() {
    if (::geteuid() != 0) return {};
    if (!::getpwnam(USUARIO_COMUM)) {
        QProcess p;
        p.start("useradd", {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USUARIO_COMUM});
        if (!p.waitForFinished(60000) || p.exitCode() != 0 || !::getpwnam(USUARIO_COMUM)) return {};
    }
    return QString::fromLatin1(USUARIO_COMUM);
}

bool DarPara(const QString& usuario, const QString& pasta) {
    QProcess p;
    p.start("chown", {"-R", usuario + ":", pasta});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A copy of tolv-cli with a private Firebird root of its own in pasta, where
// any user may run it (the build folder may be closed to other users).
bool CopiarPrograma(const QString& pasta) {
    if (!QDir().mkpath(pasta + "/firebird") || !QFile::copy(ProcessoTeste::CaminhoCli(), pasta + "/tolv-cli") ||
        !QFile::copy(TAmbienteTeste::PastaFontes() + "/cmake/firebird.conf", pasta + "/firebird/firebird.conf"))
        return false;
    for (const char* item : {"plugins", "intl", "firebird.msg", "plugins.conf", "UDF"}) {
        const QFileInfo sistema(TAmbienteTeste::PastaRuntime() + "/firebird/" + item);
        if (sistema.exists() && !QFile::link(sistema.canonicalFilePath(), pasta + "/firebird/" + item)) return false;
    }
    return QFile::setPermissions(pasta + "/firebird/firebird.conf", QFile::ReadOwner | QFile::WriteOwner |
                                                                         QFile::ReadGroup | QFile::ReadOther);
}

// tolv-cli (the copy in pasta) as the plain user, through runuser.
Resultado CliComo(const QString& usuario, const QString& pasta, const QStringList& args,
                  const QProcessEnvironment& ambiente) {
    QStringList todos{"-u", usuario, "--", pasta + "/tolv-cli"};
    todos << args;
    return ProcessoTeste::Rodar("runuser", todos, 120000, ambiente);
}

} // namespace

class TestProcessoTrava : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TAmbienteTeste amb(false); }

    // tolv-cli keeps the engine's lock files in the database folder's lock
    // folder, whatever FIREBIRD_LOCK says.
    void travasNaPastaDoBanco() {
        QTemporaryDir dir;
        QVERIFY(CriarPastaPrograma(dir.path()));
        QTemporaryDir outra;
        QProcessEnvironment e = AmbienteLimpo();
        e.insert("FIREBIRD_LOCK", outra.path());
        const Resultado r = ProcessoTeste::Rodar(ProcessoTeste::CaminhoCli(),
                                                 {"--pasta", dir.path(), "consultar", CONSULTA}, 120000, e);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        const QString trava = dir.path() + "/BD/.firebird-lock";
        QVERIFY(QFileInfo(trava).isDir());
        QVERIFY(QFileInfo::exists(trava + "/fb_init"));
        QVERIFY(QDir(outra.path()).isEmpty());
        QCOMPARE(PastaTravaBanco(dir.path() + "/BD/TOLV.FDB"), QFileInfo(trava).canonicalFilePath());
        QCOMPARE(PastaTravaBanco(dir.path() + "/BD/../BD/TOLV.FDB"), QFileInfo(trava).canonicalFilePath());
    }

    // The engine keeps one lock folder per process: a database whose folder
    // is tied to another lock folder is refused before the engine opens it,
    // and one without a lock folder yet is tied to the process's.
    void processoComOutraPastaRecusado() {
        TAmbienteTeste amb;
        const QString minha = PastaTravaProcesso();
        QVERIFY(!minha.isEmpty());
        QCOMPARE(PastaTravaBanco(amb.CaminhoBanco()), minha);

        QTemporaryDir dir;
        QVERIFY(CriarPastaPrograma(dir.path()));
        QVERIFY(QDir().mkpath(dir.path() + "/BD/.firebird-lock"));
        TIbxUtils outra;
        outra.DefinirCaminho(dir.path() + "/BD/TOLV.FDB");
        outra.DefinirUsuario(USUARIO_BANCO);
        outra.DefinirSenha(SENHA_BANCO);
        try {
            outra.Conectar();
            QFAIL("aberto com outra pasta de travas");
        } catch (const EBancoDados& e) {
            QVERIFY2(e.Mensagem().contains("pasta de travas"), qPrintable(e.Mensagem()));
        }
        QVERIFY(!outra.Conectado());

        QTemporaryDir nova;
        QVERIFY(CriarPastaPrograma(nova.path()));
        TIbxUtils terceira;
        terceira.DefinirCaminho(nova.path() + "/BD/TOLV.FDB");
        terceira.DefinirUsuario(USUARIO_BANCO);
        terceira.DefinirSenha(SENHA_BANCO);
        terceira.Conectar();
        QVERIFY(QFileInfo(nova.path() + "/BD/.firebird-lock").isSymLink());
        QCOMPARE(PastaTravaBanco(nova.path() + "/BD/TOLV.FDB"), minha);
        terceira.Desconectar();
    }

    // A user who is not root, with FIREBIRD pointing at the runtime's root,
    // opens the database of a folder of theirs; root on the same folder uses
    // the same lock folder and leaves it usable by the user.
    void usuarioComumComRaizFirebird() {
        const QString usuario = UsuarioComum();
        if (usuario.isEmpty()) QSKIP("precisa de root para rodar como outro usuário");
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(CriarPastaPrograma(dir.path() + "/programa"));
        QVERIFY(DarPara(usuario, dir.path() + "/programa"));
        const QString runtime = dir.path() + "/runtime";
        QVERIFY(CopiarPrograma(runtime));
        QProcessEnvironment e = AmbienteLimpo();
        e.insert("FIREBIRD", runtime + "/firebird");
        const QStringList args{"--pasta", dir.path() + "/programa", "consultar", CONSULTA};
        const QString trava = dir.path() + "/programa/BD/.firebird-lock";

        Resultado r = CliComo(usuario, runtime, args, e);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(Dono(trava), usuario);

        // Root first on a folder without a lock folder, then the user again.
        QVERIFY(QDir(trava).removeRecursively());
        r = ProcessoTeste::Rodar(runtime + "/tolv-cli", args, 120000, e);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(Dono(trava), usuario);
        for (const QFileInfo& f : QDir(trava).entryInfoList(QDir::Files | QDir::Hidden))
            QVERIFY2(Dono(f.filePath()) == usuario, qPrintable(f.filePath()));
        r = CliComo(usuario, runtime, args, e);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QVERIFY(r.saida.contains("N\n0"));
    }

    // An engine that cannot get through its start (its lock folder's init file
    // held by another process) ends the program after the bounded time, with a
    // message, instead of waiting for ever.
    void aberturaPresaTermina() {
        QTemporaryDir dir;
        QVERIFY(CriarPastaPrograma(dir.path()));
        const QString trava = dir.path() + "/BD/.firebird-lock";
        QVERIFY(QDir().mkpath(trava));
        const int fd = ::open(QFile::encodeName(trava + "/fb_init").constData(), O_RDWR | O_CREAT, 0660);
        QVERIFY(fd >= 0);
        QVERIFY(::flock(fd, LOCK_EX) == 0);
        QProcessEnvironment e = AmbienteLimpo();
        e.insert("TOLV_LIMITE_ABERTURA_BD", "2");
        QElapsedTimer relogio;
        relogio.start();
        const Resultado r = ProcessoTeste::Rodar(ProcessoTeste::CaminhoCli(),
                                                 {"--pasta", dir.path(), "consultar", CONSULTA}, 60000, e);
        const qint64 ms = relogio.elapsed();
        ::flock(fd, LOCK_UN);
        ::close(fd);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("não foi aberto em 2 segundos"), qPrintable(r.erro));
        QVERIFY2(r.erro.contains(QFileInfo(trava).canonicalFilePath()), qPrintable(r.erro));
        QVERIFY2(ms < 50000, qPrintable(QString::number(ms)));
        QFile log(dir.path() + "/LogErro.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains("não foi aberto em 2 segundos"));
        // Released, the same folder opens normally.
        const Resultado depois = ProcessoTeste::Rodar(ProcessoTeste::CaminhoCli(),
                                                      {"--pasta", dir.path(), "consultar", CONSULTA}, 120000, e);
        QVERIFY2(depois.codigo == 0, qPrintable(depois.erro));
    }

    // Installed (no MIRZ.ini beside the executable, the templates in
    // ../share/tolv), the program works in the user's XDG folders, made from
    // the templates on the first start; the user's database is never replaced
    // and the templates are not touched.
    void instaladoUsaPastasDoUsuario() {
        QTemporaryDir raiz;
        const QDir r(raiz.path());
        QVERIFY(r.mkpath("usr/bin") && r.mkpath("usr/share/tolv/BD") && r.mkpath("usr/share/tolv/firebird") &&
                r.mkpath("usr/share/tolv/Exemplos"));
        const QString cli = r.filePath("usr/bin/tolv-cli");
        QVERIFY(QFile::copy(ProcessoTeste::CaminhoCli(), cli));
        const QString modelos = r.filePath("usr/share/tolv");
        QVERIFY(QFile::copy(TAmbienteTeste::PastaRuntime() + "/MIRZ.ini", modelos + "/MIRZ.ini"));
        QVERIFY(QFile::copy(TAmbienteTeste::PastaRuntime() + "/confServer.txt", modelos + "/confServer.txt"));
        QVERIFY(QFile::copy(TAmbienteTeste::BancoModelo(), modelos + "/BD/TOLV.FDB"));
        QVERIFY(QFile::setPermissions(modelos + "/BD/TOLV.FDB", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::copy(TAmbienteTeste::PastaFontes() + "/cmake/firebird.conf", modelos + "/firebird/firebird.conf"));
        for (const char* item : {"plugins", "intl", "firebird.msg", "plugins.conf"}) {
            const QFileInfo sistema(TAmbienteTeste::PastaRuntime() + "/firebird/" + item);
            if (sistema.exists()) QVERIFY(QFile::link(sistema.canonicalFilePath(), modelos + "/firebird/" + item));
        }
        const QString exemplo = TAmbienteTeste::PastaRuntime() + "/Arquivos/Exemplos/TOLV.RE";
        QVERIFY(QFile::copy(exemplo, modelos + "/Exemplos/TOLV.RE"));
        const QByteArray modeloAntes = Resumo(modelos + "/BD/TOLV.FDB");

        QProcessEnvironment e = AmbienteLimpo();
        e.remove("FIREBIRD");
        e.insert("XDG_DATA_HOME", r.filePath("dados"));
        e.insert("XDG_CONFIG_HOME", r.filePath("config"));
        Resultado res = ProcessoTeste::Rodar(cli, {"importar-folha", modelos + "/Exemplos/TOLV.RE"}, 180000, e);
        QVERIFY2(res.codigo == 0, qPrintable(res.saida + res.erro));

        const QDir dados(r.filePath("dados/tolv"));
        for (const char* p : {"BD/TOLV.FDB", "BD/.firebird-lock/fb_init", "Arquivos/Exemplos/TOLV.RE",
                              "Arquivos/Guia Rescisoria", "TEMP", "Backup", "firebird/firebird.conf"})
            QVERIFY2(QFileInfo::exists(dados.filePath(p)), p);
        QVERIFY(QFileInfo(dados.filePath("firebird/plugins")).isSymLink());
        QVERIFY(QFileInfo::exists(r.filePath("config/tolv/MIRZ.ini")));
        QVERIFY(!QFileInfo::exists(dados.filePath("MIRZ.ini")));
        QVERIFY(!QFileInfo::exists(r.filePath("usr/bin/BD")) && !QFileInfo::exists(r.filePath("usr/bin/Arquivos")));
        QCOMPARE(Resumo(modelos + "/BD/TOLV.FDB"), modeloAntes);

        // A second start keeps the user's data and reads the user's MIRZ.ini.
        res = ProcessoTeste::Rodar(cli, {"consultar", CONSULTA}, 120000, e);
        QVERIFY2(res.codigo == 0, qPrintable(res.erro));
        QVERIFY2(!res.saida.contains("N\n0"), qPrintable(res.saida));
        QVERIFY(QFile::remove(r.filePath("config/tolv/MIRZ.ini")));
        QVERIFY(QDir().mkpath(r.filePath("config/tolv/MIRZ.ini")));
        res = ProcessoTeste::Rodar(cli, {"consultar", CONSULTA}, 120000, e);
        QCOMPARE(res.codigo, 1);
        QVERIFY2(res.erro.contains("MIRZ.ini"), qPrintable(res.erro));

        // confServer.txt: without a copy in the user's folder, the installed
        // template's address is the one asked (a server of this test).
        QVERIFY(QFile::remove(r.filePath("config/tolv/MIRZ.ini")) || QDir(r.filePath("config/tolv/MIRZ.ini")).removeRecursively());
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        {
            QFile conf(modelos + "/confServer.txt");
            QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(QStringLiteral("http://127.0.0.1:%1\r\n/instituicoes/lista.txt\r\n")
                           .arg(servidor.serverPort())
                           .toLatin1());
        }
        QVERIFY(!QFileInfo::exists(dados.filePath("confServer.txt")));
        QProcess baixar;
        baixar.setProcessEnvironment(e);
        baixar.start(cli, {"baixar-instituicoes", "--tempo-limite", "20"});
        QTcpSocket* conexao = nullptr;
        QByteArray pedido;
        QTRY_VERIFY_WITH_TIMEOUT(
            (conexao = conexao ? conexao : servidor.nextPendingConnection()) != nullptr &&
                (pedido += conexao->readAll()).contains("\r\n\r\n"),
            60000);
        conexao->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        conexao->flush();
        conexao->disconnectFromHost();
        const Resultado baixou = ProcessoTeste::Esperar(baixar, 60000);
        QVERIFY2(pedido.startsWith("GET /instituicoes/lista.txt "), pedido.constData());
        QCOMPARE(baixou.codigo, 1);

        // With a MIRZ.ini beside the executable it is a portable folder again.
        QVERIFY(QDir().mkpath(r.filePath("usr/bin/BD")));
        QVERIFY(QFile::copy(TAmbienteTeste::BancoModelo(), r.filePath("usr/bin/BD/TOLV.FDB")));
        QVERIFY(QFile::setPermissions(r.filePath("usr/bin/BD/TOLV.FDB"), QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::copy(TAmbienteTeste::PastaRuntime() + "/MIRZ.ini", r.filePath("usr/bin/MIRZ.ini")));
        res = ProcessoTeste::Rodar(cli, {"consultar", CONSULTA}, 120000, e);
        QVERIFY2(res.codigo == 0, qPrintable(res.erro));
        QVERIFY2(res.saida.contains("N\n0"), qPrintable(res.saida));
        QVERIFY(QFileInfo(r.filePath("usr/bin/BD/.firebird-lock")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestProcessoTrava)
#include "test_processo_trava.moc"
