// Several seats on one database of a Firebird server: the MIRZ.ini keys that
// point a seat at the server, the messages when it cannot be reached or the
// login is refused, two tolv-cli processes importing and closing at the same
// time, a conflicting update, and the server stopped in the middle of a job.
// The tests that need the server skip when the test command started none.
#include "app/unTConfiguracao.h"
#include "common/MarcacaoTeste.h"
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"
#include "maintenance/unTBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <signal.h>

namespace {

using ProcessoTeste::Resultado;

constexpr int LIMITE_MS = 300000;

Resultado Esperar(QProcess& p) { return ProcessoTeste::Esperar(p, LIMITE_MS); }

Resultado Rodar(const QStringList& args) { return ProcessoTeste::Cli(args, LIMITE_MS); }

int Contar(TIbxUtils& bd, const QString& sql) {
    auto ds = bd.AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

QDate PrimeiroPagamento(TIbxUtils& bd) {
    auto ds = bd.AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// The example payroll, dated in the loaded edition, cut into files of its own
// companies: each keeps the header (the same responsible party), the company
// blocks asked for and the trailer.
QList<QStringList> ExemploPorEmpresas(const QDate& pagamento, const QList<QList<int>>& grupos) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(pagamento));
    QList<QStringList> blocos;
    for (const QString& l : linhas.mid(1, linhas.size() - 2)) {
        if (l.startsWith("10")) blocos.append(QStringList());
        if (!blocos.isEmpty()) blocos.last() << l;
    }
    QList<QStringList> r;
    for (const QList<int>& g : grupos) {
        QStringList a{linhas.first()};
        for (int i : g) a << blocos.value(i);
        a << linhas.last();
        r << a;
    }
    return r;
}

// A second session of its own on the environment's database.
std::unique_ptr<TIbxUtils> OutraSessao(const TAmbienteTeste& amb, const QString& usuario, const QString& senha) {
    auto s = std::make_unique<TIbxUtils>();
    s->DefinirCaminho(amb.NomeBanco());
    s->DefinirUsuario(usuario);
    s->DefinirSenha(senha);
    return s;
}

void Controlar(const QString& acao) {
    QProcess p;
    p.start("bash", {qEnvironmentVariable("TOLV_TESTE_CONTROLE"), acao, qEnvironmentVariable("TOLV_TESTE_PASTA_CONTROLE")});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

#define EXIGIR_SERVIDOR()                                                                                  \
    if (TAmbienteTeste::ServidorConfigurado().isEmpty())                                                   \
        QSKIP("nenhum servidor Firebird de teste (TOLV_TESTE_SERVIDOR); scripts/testar.sh inicia um")

} // namespace

class TesteProcessoServidor : public QObject {
    Q_OBJECT
private slots:
    void chaves_data() {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("erro");
        QTest::newRow("sem chaves: arquivo local")
            << QStringList{"LOGSQL=N"} << true << "BD/TOLV.FDB" << QString(USUARIO_BANCO) << QString();
        QTest::newRow("servidor completo")
            << QStringList{"SERVIDOR_BD = srv/3051:/dados/TOLV.FDB ", "USUARIO_BD=escritorio", "SENHA_BD=a=b c"}
            << true << "srv/3051:/dados/TOLV.FDB" << "escritorio" << QString();
        QTest::newRow("apelido") << QStringList{"SERVIDOR_BD=srv:tolv", "USUARIO_BD=u", "SENHA_BD=s"} << true
                                 << "srv:tolv" << "u" << QString();
        QTest::newRow("primeira linha vale")
            << QStringList{"SERVIDOR_BD=alfa:x", "SERVIDOR_BD=beta:y", "USUARIO_BD=u", "SENHA_BD=s"} << true << "alfa:x"
            << "u" << QString();
        QTest::newRow("sem usuário") << QStringList{"SERVIDOR_BD=srv:tolv", "SENHA_BD=s"} << false << "" << ""
                                     << "USUARIO_BD";
        QTest::newRow("sem senha") << QStringList{"SERVIDOR_BD=srv:tolv", "USUARIO_BD=u"} << false << "" << ""
                                   << "SENHA_BD";
        QTest::newRow("sem caminho") << QStringList{"SERVIDOR_BD=srv", "USUARIO_BD=u", "SENHA_BD=s"} << false << ""
                                     << "" << "SERVIDOR_BD inválido";
        QTest::newRow("letra de unidade") << QStringList{"SERVIDOR_BD=C:\\dados\\TOLV.FDB", "USUARIO_BD=u", "SENHA_BD=s"}
                                          << false << "" << "" << "SERVIDOR_BD inválido";
        QTest::newRow("porta inválida") << QStringList{"SERVIDOR_BD=srv/x:/a.fdb", "USUARIO_BD=u", "SENHA_BD=s"}
                                        << false << "" << "" << "SERVIDOR_BD inválido";
        QTest::newRow("servidor vazio: arquivo local")
            << QStringList{"SERVIDOR_BD=", "USUARIO_BD=u"} << true << "BD/TOLV.FDB" << QString(USUARIO_BANCO)
            << QString();
    }
    void chaves() {
        QFETCH(QStringList, linhas);
        QFETCH(bool, aceito);
        QFETCH(QString, caminho);
        QFETCH(QString, usuario);
        QFETCH(QString, erro);
        TAmbienteTeste amb(false);
        TIbxUtils s;
        QString motivo;
        QCOMPARE(ConfigurarSessaoBanco(s, InterpretarConexaoBanco(linhas), &motivo), aceito);
        if (!aceito) {
            QVERIFY2(motivo.contains(erro), qPrintable(motivo));
            QVERIFY(s.Caminho().isEmpty());
            return;
        }
        if (caminho == "BD/TOLV.FDB") {
            QCOMPARE(s.Caminho(), amb.CaminhoBanco());
            QVERIFY(!s.EmServidor());
        } else {
            QCOMPARE(s.Caminho(), caminho);
            QVERIFY(s.EmServidor());
        }
        QCOMPARE(s.Usuario(), usuario);
    }

    void nomesRemotos_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("remoto");
        QTest::newRow("arquivo") << "/var/x/TOLV.FDB" << false;
        QTest::newRow("arquivo com dois-pontos") << "/tmp/a:b/TOLV.FDB" << false;
        QTest::newRow("unidade windows") << "C:\\dados\\TOLV.FDB" << false;
        QTest::newRow("servidor") << "srv:/x/TOLV.FDB" << true;
        QTest::newRow("servidor e porta") << "127.0.0.1/3051:/x/TOLV.FDB" << true;
        QTest::newRow("apelido") << "srv:tolv" << true;
    }
    void nomesRemotos() {
        QFETCH(QString, nome);
        QFETCH(bool, remoto);
        QCOMPARE(TIbxUtils::EhRemoto(nome), remoto);
    }

    // Nothing listens on the port: the message names the server and says it
    // did not answer; tolv-cli ends with 1 and the same text.
    void servidorInalcancavel() {
        TAmbienteTeste amb(false);
        TIbxUtils s;
        s.DefinirCaminho("127.0.0.1/1:/nada/TOLV.FDB");
        s.DefinirUsuario("u");
        s.DefinirSenha("s");
        try {
            s.Conectar();
            QFAIL("conectou a um servidor inexistente");
        } catch (const EBancoDados& e) {
            QVERIFY2(e.Mensagem().contains(QString::fromUtf8("o servidor não respondeu")), qPrintable(e.Mensagem()));
            QVERIFY(e.Mensagem().contains("127.0.0.1/1"));
        }
        QVERIFY(!s.Conectado());
        amb.GravarArquivo("MIRZ.ini", {"SERVIDOR_BD=127.0.0.1/1:/nada/TOLV.FDB", "USUARIO_BD=u", "SENHA_BD=s"});
        Resultado r = Rodar({"--pasta", amb.Pasta(), "consultar", "SELECT 1 FROM RDB$DATABASE"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains(QString::fromUtf8("não respondeu")), qPrintable(r.erro));
        // Keys missing: refused before any connection.
        amb.GravarArquivo("MIRZ.ini", {"SERVIDOR_BD=127.0.0.1/1:/nada/TOLV.FDB"});
        r = Rodar({"--pasta", amb.Pasta(), "consultar", "SELECT 1 FROM RDB$DATABASE"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("USUARIO_BD"), qPrintable(r.erro));
    }

    void loginRecusado() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        auto s = OutraSessao(amb, qEnvironmentVariable("TOLV_TESTE_USUARIO"), "senha-errada");
        try {
            s->Conectar();
            QFAIL("conectou com a senha errada");
        } catch (const EBancoDados& e) {
            QVERIFY2(e.Mensagem().contains(QString::fromUtf8("recusou o usuário")), qPrintable(e.Mensagem()));
        }
        // The seat itself works through MIRZ.ini, and the exchange folders stay local.
        Resultado r = Rodar({"--pasta", amb.Pasta(), "consultar", "SELECT CURRENT_USER FROM RDB$DATABASE"});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QVERIFY(r.saida.contains(qEnvironmentVariable("TOLV_TESTE_USUARIO"), Qt::CaseInsensitive));
        QVERIFY(amb.Sessao().EmServidor());
    }

    // Two seats import different companies of one responsible party at the same
    // time: both succeed and every bond is there. Then each marks its own
    // companies and both close at once: the movement is one per database, so one
    // closing takes every marked bond and the other finds nothing or conflicts;
    // nothing is closed twice or half.
    void duasEstacoesAoMesmoTempo() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        const QDate pagamento = PrimeiroPagamento(amb.Sessao());
        const QList<QStringList> arquivos = ExemploPorEmpresas(pagamento, {{0}, {1, 2}});
        QCOMPARE(arquivos.size(), 2);
        int vinculos = 0;
        QStringList empresas;
        for (int i = 0; i < 2; ++i) {
            QDir(amb.Pasta()).mkpath(QString("F%1").arg(i));
            amb.GravarArquivo(QString("F%1/TOLV.RE").arg(i), arquivos[i]);
            for (const QString& l : arquivos[i]) {
                if (l.startsWith("40")) ++vinculos;
                if (l.startsWith("10")) empresas << l.mid(2, 1) + ":" + QString::number(l.mid(3, 14).toLongLong());
            }
        }
        QProcess p[2];
        for (int i = 0; i < 2; ++i)
            p[i].start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "importar-folha", amb.Caminho(QString("F%1/TOLV.RE").arg(i))});
        Resultado r[2];
        for (int i = 0; i < 2; ++i) r[i] = Esperar(p[i]);
        for (int i = 0; i < 2; ++i) QVERIFY2(r[i].codigo == 0, qPrintable(r[i].saida + r[i].erro));
        QCOMPARE(Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO"), vinculos);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"), empresas.size());
        QCOMPARE(Contar(amb.Sessao(), "SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);

        // Each seat marks its own companies, at the same time.
        QProcess m[2];
        m[0].start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "movimento", "participar", "--empresa", empresas.value(0)});
        m[1].start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "movimento", "participar", "--todos"});
        for (int i = 0; i < 2; ++i) r[i] = Esperar(m[i]);
        const int marcados = Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1");
        QVERIFY2(marcados > 0, qPrintable(r[0].saida + r[0].erro + r[1].saida + r[1].erro));

        const QString destino[2] = {amb.Caminho("envio0"), amb.Caminho("envio1")};
        QProcess f[2];
        for (int i = 0; i < 2; ++i) {
            QDir().mkpath(destino[i]);
            f[i].start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "fechar", "--destino", destino[i], "--declaro-anotacao-ctps"});
        }
        for (int i = 0; i < 2; ++i) r[i] = Esperar(f[i]);
        const QString ambas = r[0].saida + r[0].erro + "\n----\n" + r[1].saida + r[1].erro;
        QVERIFY2((r[0].codigo == 0) != (r[1].codigo == 0), qPrintable(ambas));
        const int perdeu = r[0].codigo == 0 ? 1 : 0;
        QCOMPARE(r[perdeu].codigo, 1);
        QVERIFY2(r[perdeu].erro.contains("FE0108") || r[perdeu].erro.contains("Conflito de acesso") ||
                     r[perdeu].erro.contains("movimento", Qt::CaseInsensitive),
                 qPrintable(ambas));
        QVERIFY(QDir(destino[perdeu]).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(QDir(destino[1 - perdeu]).filePath("GuiaTOLV.QYX")));
        QCOMPARE(Contar(amb.Sessao(), "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), marcados);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG16_ENVIO_EMPREGADO"), marcados);
    }

    // A closing on one seat while another marks other companies.
    void fecharEnquantoOutraEstacaoMarca() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        MarcacaoTeste::FecharEnquantoOutroMarca(amb, LIMITE_MS);
    }

    // One seat holds a bond's row; another marks the whole company: after the
    // lock wait it ends with the conflict message and nothing of its marking stays.
    void atualizacaoEmConflito() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        const QList<QStringList> arquivos = ExemploPorEmpresas(PrimeiroPagamento(amb.Sessao()), {{0, 1, 2}});
        amb.GravarArquivo("TOLV.RE", arquivos.value(0));
        Resultado r = Rodar({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        const QString empresa = arquivos.value(0).value(1).mid(3, 14);
        const QString chave = "1:" + QString::number(empresa.toLongLong());
        const QString dela = "SVADBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = " + QString::number(empresa.toLongLong());
        const int daEmpresa = Contar(amb.Sessao(), dela);
        QVERIFY(daEmpresa >= 1);

        auto outra = OutraSessao(amb, qEnvironmentVariable("TOLV_TESTE_USUARIO"), qEnvironmentVariable("TOLV_TESTE_SENHA"));
        outra->Conectar();
        outra->IniciarTransacao();
        QCOMPARE(outra->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE "
                                    "NU_INSCRICAO = " + QString::number(empresa.toLongLong()) +
                                    " ROWS 1"),
                 1);
        r = Rodar({"--pasta", amb.Pasta(), "movimento", "participar", "--empresa", chave});
        outra->Rollback();
        QVERIFY2(r.codigo == 1, qPrintable(r.saida + r.erro));
        QVERIFY2((r.saida + r.erro).contains("Conflito de acesso"), qPrintable(r.saida + r.erro));
        QCOMPARE(Contar(amb.Sessao(), dela + " AND IC_ESTADO_MOVIMENTO = 1"), 0);

        // Once the other seat let go, the same command goes through.
        r = Rodar({"--pasta", amb.Pasta(), "movimento", "participar", "--empresa", chave});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(Contar(amb.Sessao(), dela + " AND IC_ESTADO_MOVIMENTO = 1") > 0);
    }

    // A restore replaces everything: refused while another seat is connected.
    void restauracaoComOutraEstacao() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        const TResultadoBackup b = ExecutarBackup(amb.Caminho("copia.zip"));
        QVERIFY2(b.sucesso, qPrintable(b.codigo + " " + b.detalhe));
        auto outra = OutraSessao(amb, qEnvironmentVariable("TOLV_TESTE_USUARIO"), qEnvironmentVariable("TOLV_TESTE_SENHA"));
        outra->Conectar();
        Resultado r = Rodar({"--pasta", amb.Pasta(), "restaurar", amb.Caminho("copia.zip")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2((r.saida + r.erro).contains(QString::fromUtf8("outra(s) conexão(ões)")), qPrintable(r.saida + r.erro));
        outra->Desconectar();
        amb.Sessao().Desconectar();
        r = Rodar({"--pasta", amb.Pasta(), "restaurar", amb.Caminho("copia.zip")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    }

    // The server stops while an import stores its rows: the job fails with the
    // lost-connection message, nothing of it is stored, and once the server is
    // back the same import goes through.
    void servidorParadoNoMeioDoTrabalho() {
        EXIGIR_SERVIDOR();
        if (qEnvironmentVariable("TOLV_TESTE_CONTROLE").isEmpty()) QSKIP("sem controle do servidor de teste");
        TAmbienteTeste amb(true, true);
        const QDate pagamento = PrimeiroPagamento(amb.Sessao());
        amb.Sessao().Desconectar();
        // Big enough that storing takes a while on any machine.
        amb.GravarArquivo("TOLV.RE", FolhaTeste::Arquivo(pagamento, 12, 250, false));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")});
        QString saida;
        while (!saida.contains(QString::fromUtf8("etapa: Incluindo")) && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            saida += QString::fromUtf8(p.readAll());
        }
        QVERIFY2(saida.contains(QString::fromUtf8("etapa: Incluindo")), qPrintable(saida));
        // The import is held still while the server stops (stopping takes a
        // while): it cannot reach its commit in between, whatever the speed of
        // the machine; it meets the stopped server when it goes on.
        QVERIFY(::kill(static_cast<pid_t>(p.processId()), SIGSTOP) == 0);
        p.waitForReadyRead(200);
        saida += QString::fromUtf8(p.readAll());
        QVERIFY2(!saida.contains(QString::fromUtf8("concluído: Incluindo")),
                 qPrintable("o armazenamento terminou antes da parada: " + saida));
        Controlar("parar");
        // Whatever fails from here, the later cases find the server running.
        auto religar = qScopeGuard([] { Controlar("reiniciar"); });
        QVERIFY(::kill(static_cast<pid_t>(p.processId()), SIGCONT) == 0);
        QVERIFY(p.waitForFinished(300000));
        saida += QString::fromUtf8(p.readAll());
        religar.dismiss();
        Controlar("reiniciar");
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(saida.contains(QString::fromUtf8("conexão com o servidor de banco de dados foi perdida")) ||
                     saida.contains("Unable to complete network request") || saida.contains("Error reading data"),
                 qPrintable(saida));

        auto nova = OutraSessao(amb, qEnvironmentVariable("TOLV_TESTE_USUARIO"), qEnvironmentVariable("TOLV_TESTE_SENHA"));
        nova->Conectar();
        QCOMPARE(Contar(*nova, "SVADBG04_VINCULO_EMPREGATICIO"), 0);
        QCOMPARE(Contar(*nova, "SVADBG02_EMPRESA"), 0);
        nova->Desconectar();
        Resultado r = Rodar({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        nova->Conectar();
        QCOMPARE(Contar(*nova, "SVADBG04_VINCULO_EMPREGATICIO"), 12 * 250);
    }

    // tolv-criabd was given the server, user and password on its command line:
    // its connection messages say so and never send the user to MIRZ.ini.
    void criabdMensagensDeConexao_data() {
        QTest::addColumn<bool>("precisaServidor");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("opcao");
        QTest::newRow("servidor que não responde") << false << "s" << QString::fromUtf8("não respondeu") << "--saida";
        QTest::newRow("senha errada") << true << "senha-errada" << QString::fromUtf8("recusou o usuário") << "--usuario";
    }
    void criabdMensagensDeConexao() {
        QFETCH(bool, precisaServidor);
        QFETCH(QString, senha);
        QFETCH(QString, esperado);
        QFETCH(QString, opcao);
        if (precisaServidor) EXIGIR_SERVIDOR();
        TAmbienteTeste amb(false);
        const QString banco = precisaServidor ? BancoCriabd("recusado") : "127.0.0.1/1:/nada/TOLV.FDB";
        const Resultado r = CriaBd({"--saida", banco, "--usuario", UsuarioServidor(), FontesSql("schema")}, senha);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains(esperado), qPrintable(r.erro));
        QVERIFY2(r.erro.contains(opcao), qPrintable(r.erro));
        QVERIFY2(!r.erro.contains("MIRZ.ini"), qPrintable(r.erro));
        if (precisaServidor) QVERIFY(!QFile::exists(ArquivoCriabd("recusado")));
    }

    // A user name that could not stand in a GRANT as it is: refused before
    // anything is created on the server.
    void criabdConcederNomeInvalido_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("comando a mais") << "X; DROP DATABASE";
        QTest::newRow("aspas") << "\"ESCRITORIO\"";
        QTest::newRow("começa com número") << "1USUARIO";
        QTest::newRow("vazio") << "";
    }
    void criabdConcederNomeInvalido() {
        QFETCH(QString, nome);
        TAmbienteTeste amb(false);
        const bool servidor = !TAmbienteTeste::ServidorConfigurado().isEmpty();
        const QString banco = servidor ? BancoCriabd("invalido") : "127.0.0.1/1:/nada/TOLV.FDB";
        const Resultado r = CriaBd({"--saida", banco, "--usuario", UsuarioServidor(), "--conceder", "ESCRITORIO",
                                    "--conceder", nome, FontesSql("schema"), FontesSql("dados")},
                                   servidor ? qEnvironmentVariable("TOLV_TESTE_SENHA") : "s");
        QCOMPARE(r.codigo, 2);
        QVERIFY2(r.erro.contains(QString::fromUtf8("nome de usuário inválido")), qPrintable(r.erro));
        if (servidor) QVERIFY(!QFile::exists(ArquivoCriabd("invalido")));
    }

    // The database is created by one server user and granted to another: the
    // second reads and writes every table (a payroll import through tolv-cli
    // as that user), where the template database, created without the grant,
    // refuses the same user.
    void criabdConcede() {
        EXIGIR_SERVIDOR();
        const QString usuario2 = qEnvironmentVariable("TOLV_TESTE_USUARIO2");
        const QString senha2 = qEnvironmentVariable("TOLV_TESTE_SENHA2");
        if (usuario2.isEmpty() || senha2.isEmpty()) QSKIP("o servidor de teste não tem o segundo usuário");
        TAmbienteTeste amb(false);
        const QString banco = BancoCriabd("concedido");
        Resultado r = CriaBd({"--substituir", "--saida", banco, "--usuario", UsuarioServidor(), "--conceder",
                              usuario2, FontesSql("schema"), FontesSql("dados")},
                             qEnvironmentVariable("TOLV_TESTE_SENHA"));
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));

        TIbxUtils outro;
        outro.DefinirCaminho(banco);
        outro.DefinirUsuario(usuario2);
        outro.DefinirSenha(senha2);
        outro.Conectar();
        // Every table: read, insert, change, delete; every generator: usage.
        const QString semDireito = QString(
            "RDB$RELATIONS R WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND (SELECT COUNT(DISTINCT P.RDB$PRIVILEGE) "
            "FROM RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND P.RDB$USER = '%1' "
            "AND P.RDB$PRIVILEGE IN ('S', 'I', 'U', 'D')) < 4").arg(usuario2);
        QCOMPARE(Contar(outro, semDireito), 0);
        QVERIFY(Contar(outro, "RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0") > 10);
        QCOMPARE(Contar(outro, QString("RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = "
                                       "G.RDB$GENERATOR_NAME AND P.RDB$USER = '%1' AND P.RDB$PRIVILEGE = 'G')")
                                   .arg(usuario2)),
                 0);
        const QDate pagamento = PrimeiroPagamento(outro);
        outro.Desconectar();

        // A seat working as the granted user.
        const QStringList arquivo = ExemploPorEmpresas(pagamento, {{0, 1}}).value(0);
        amb.GravarArquivo("TOLV.RE", arquivo);
        amb.GravarArquivo("MIRZ.ini", {"SERVIDOR_BD=" + banco, "USUARIO_BD=" + usuario2, "SENHA_BD=" + senha2});
        r = Rodar({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        outro.Conectar();
        QCOMPARE(Contar(outro, "SVADBG04_VINCULO_EMPREGATICIO"),
                 static_cast<int>(std::count_if(arquivo.begin(), arquivo.end(),
                                                [](const QString& l) { return l.startsWith("40"); })));
        outro.Desconectar();

        // Without the grant the same user reads nothing.
        TIbxUtils semConcessao;
        semConcessao.DefinirCaminho(TAmbienteTeste::ServidorConfigurado() + ":" +
                                    QDir(qEnvironmentVariable("TOLV_TESTE_PASTA_SERVIDOR")).filePath("modelo.fdb"));
        semConcessao.DefinirUsuario(usuario2);
        semConcessao.DefinirSenha(senha2);
        semConcessao.Conectar();
        QVERIFY_THROWS_EXCEPTION(EBancoDados, Contar(semConcessao, "SVADBG04_VINCULO_EMPREGATICIO"));
        semConcessao.Desconectar();
        TIbxUtils::ExcluirBanco(banco, UsuarioServidor(), qEnvironmentVariable("TOLV_TESTE_SENHA"));
    }

    // A script that fails part way: the run ends with 1, naming the script and
    // the statement, and the database it had begun on the server is dropped.
    void criabdFalhaExcluiBanco_data() {
        QTest::addColumn<bool>("comEsquema");
        QTest::newRow("no primeiro script") << false;
        QTest::newRow("depois do esquema inteiro") << true;
    }
    void criabdFalhaExcluiBanco() {
        QFETCH(bool, comEsquema);
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(false);
        QDir(amb.Pasta()).mkpath("falha");
        amb.GravarArquivo("falha/01_falha.sql", {"CREATE TABLE T_PARCIAL (A INTEGER);",
                                                 "INSERT INTO T_PARCIAL VALUES (1);",
                                                 "INSERT INTO TABELA_INEXISTENTE VALUES (1);", "COMMIT;"});
        QStringList args{"--saida", BancoCriabd("falha"), "--usuario", UsuarioServidor()};
        if (comEsquema) args << FontesSql("schema");
        args << amb.Caminho("falha");
        const Resultado r = CriaBd(args, qEnvironmentVariable("TOLV_TESTE_SENHA"));
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("01_falha.sql"), qPrintable(r.erro));
        QVERIFY2(r.erro.contains("TABELA_INEXISTENTE"), qPrintable(r.erro));
        QVERIFY2(!r.erro.contains(QString::fromUtf8("não foi possível excluir")), qPrintable(r.erro));
        QVERIFY(!QFile::exists(ArquivoCriabd("falha")));
        TIbxUtils s;
        s.DefinirCaminho(BancoCriabd("falha"));
        s.DefinirUsuario(UsuarioServidor());
        s.DefinirSenha(qEnvironmentVariable("TOLV_TESTE_SENHA"));
        QVERIFY_THROWS_EXCEPTION(EBancoDados, s.Conectar());
    }

private:
    static QString UsuarioServidor() {
        const QString u = qEnvironmentVariable("TOLV_TESTE_USUARIO");
        return u.isEmpty() ? QStringLiteral("ESCRITORIO") : u;
    }
    static QString FontesSql(const QString& pasta) { return TAmbienteTeste::PastaFontes() + "/sql/" + pasta; }
    // A database of this test process in the test server's data folder.
    static QString ArquivoCriabd(const QString& nome) {
        return QDir(qEnvironmentVariable("TOLV_TESTE_PASTA_SERVIDOR"))
            .filePath(QString("criabd_%1_%2.fdb").arg(nome).arg(QCoreApplication::applicationPid()));
    }
    static QString BancoCriabd(const QString& nome) {
        return TAmbienteTeste::ServidorConfigurado() + ":" + ArquivoCriabd(nome);
    }
    // tolv-criabd with the password in the environment (never on the command line).
    static Resultado CriaBd(const QStringList& args, const QString& senha) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TOLV_SENHA_BD", senha);
        p.setProcessEnvironment(ambiente);
        p.start(QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-criabd"), args);
        return Esperar(p);
    }
};

QTEST_GUILESS_MAIN(TesteProcessoServidor)
#include "test_processo_servidor.moc"
