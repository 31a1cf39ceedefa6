// SIGINT and SIGTERM in the long jobs of tolv-cli, sent at chosen moments: in
// the middle of the work, right before the commit and right after it. What the
// program says must be what the database holds afterwards: before the commit
// the unit of work is rolled back ("nada foi gravado", 130/143), once committed
// the job is reported as done (exit 0). The envelopes follow their commit: an
// earlier envelope stays until the new one's unit of work is committed, and no
// plain file is ever left in the user's folder.
#include "common/FolhaTeste.h"
#include "common/OcorrenciaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

namespace {

using ProcessoTeste::Resultado;

constexpr int LIMITE_MS = 300000;

int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

QString Valor(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString();
}

QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// The example payroll dated in the loaded edition, imported, every bond marked.
bool MovimentoMarcado(TAmbienteTeste& amb) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return false;
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(PrimeiroPagamento(amb)));
    amb.GravarArquivo("TOLV.RE", linhas);
    Resultado r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")}, LIMITE_MS);
    if (r.codigo != 0) return false;
    r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "movimento", "participar", "--todos"}, LIMITE_MS);
    return r.codigo == 0;
}

// Every file of a folder, hidden ones too.
QStringList Arquivos(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs tolv-cli; when `pausa` is given the process holds at that moment
// (TOLV_PAUSA); when `marca` is given, the signal goes when that text appears on
// standard output or standard error (the pause's own line is "pausa: ...").
// Without a signal (0) it simply runs. SIGKILL kills it.
Resultado RodarComSinal(const QStringList& args, const QString& pausa, const QString& marca, int sinal) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    if (!pausa.isEmpty()) e.insert("TOLV_PAUSA", pausa);
    p.setProcessEnvironment(e);
    p.start(ProcessoTeste::CaminhoCli(), args);
    Resultado r;
    if (!p.waitForStarted()) return r;
    QString saida, erro;
    bool achou = marca.isEmpty();
    while (!achou && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        saida += QString::fromUtf8(p.readAllStandardOutput());
        erro += QString::fromUtf8(p.readAllStandardError());
        achou = saida.contains(marca) || erro.contains(marca);
    }
    if (achou && sinal != 0 && p.state() == QProcess::Running) ::kill(static_cast<pid_t>(p.processId()), sinal);
    r = ProcessoTeste::Esperar(p, LIMITE_MS);
    r.saida = saida + r.saida;
    r.erro = erro + r.erro;
    if (!achou) r.codigo = -2; // the moment never came
    return r;
}

// The pause lines are the test's own; what the program said is the rest.
QString SemPausa(const QString& erro) {
    QStringList l = erro.split('\n');
    l.removeIf([](const QString& s) { return s.startsWith("pausa: "); });
    return l.join('\n');
}

QString NomeSinal(int sinal) { return sinal == SIGINT ? "SIGINT" : "SIGTERM"; }

// The one line a job stopped before its commit ends with.
QString LinhaDesfeito(int sinal) {
    return "Interrompido por " + NomeSinal(sinal) + ": o trabalho em andamento foi desfeito; nada foi gravado.\n";
}
QString LinhaConcluido(int sinal) {
    return NomeSinal(sinal) + " recebido durante a gravação: o trabalho foi concluído e gravado.\n";
}

// A local server of the lending institutions list (the only address the window
// program downloads from by itself, when its main window is shown).
class TServidorLista : public QObject {
public:
    QTcpServer servidor;
    TServidorLista() {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    const QByteArray lista = "98765Cooperativa do Sinal\r\n";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                             QByteArray::number(lista.size()) + "\r\nConnection: close\r\n\r\n" + lista);
                    s->disconnectFromHost();
                });
        });
    }
    int Porta() const { return servidor.serverPort(); }
};

} // namespace

class TesteProcessoSinais : public QObject {
    Q_OBJECT
private slots:
    void fechar_data();
    void fechar();
    void fecharMortoAntesDeGravar();
    void fecharFalhaDepoisDeSelar();
    void importarIndices_data();
    void importarIndices();
    void restaurar_data();
    void restaurar();
    void solicitarSaldo_data();
    void solicitarSaldo();
    void salvarArquivo_data();
    void salvarArquivo();
    void importarFolha_data();
    void importarFolha();
    void backup_data();
    void backup();
    void janela_data();
    void janela();
    void carregarOcorrencias_data();
    void carregarOcorrencias();
};

// The closing: its checks commit first (they hold the movement's row and clear
// the earlier checks' inconsistencies), then the generation's one commit, after
// which the envelope takes its name: "depois-de-gravar@2" is the moment just
// after the generation's commit.
void TesteProcessoSinais::fechar_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGINT antes do commit") << "antes-de-gravar" << int(SIGINT) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar@2" << int(SIGTERM) << true;
    QTest::newRow("SIGINT depois do commit") << "depois-de-gravar@2" << int(SIGINT) << true;
}

void TesteProcessoSinais::fechar() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const int marcados = Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1");
    QVERIFY(marcados > 0);
    const QString destino = amb.Caminho("envio");
    QVERIFY(QDir().mkpath(destino));
    // An envelope of an earlier closing, already in the folder.
    const QByteArray anterior("envelope de um fechamento anterior");
    {
        QFile f(QDir(destino).filePath("GuiaTOLV.QYX"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "fechar", "--destino", destino,
                                       "--declaro-anotacao-ctps"},
                                      pausa, "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY2(r.saida.contains(QRegularExpression("\\n\\d{30};\\d+;\\d+;")), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), marcados);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
        // The new envelope replaced the earlier one; nothing else is left.
        QCOMPARE(Arquivos(destino), QStringList{"GuiaTOLV.QYX"});
        QVERIFY(Conteudo(QDir(destino).filePath("GuiaTOLV.QYX")) != anterior);
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QVERIFY2(!r.saida.contains(QRegularExpression("\\d{30};")), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), marcados);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        // The earlier envelope is untouched; no envelope, provisional or plain
        // file of the undone closing.
        QCOMPARE(Arquivos(destino), QStringList{"GuiaTOLV.QYX"});
        QCOMPARE(Conteudo(QDir(destino).filePath("GuiaTOLV.QYX")), anterior);
    }
}

// Killed outright between the sealing and the commit: the database has no
// closing, so no envelope of it may stand under the final name, and the earlier
// envelope is still there; no plain file lies in the folder.
void TesteProcessoSinais::fecharMortoAntesDeGravar() {
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const int marcados = Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1");
    const QString destino = amb.Caminho("envio");
    QVERIFY(QDir().mkpath(destino));
    const QByteArray anterior("envelope de um fechamento anterior");
    {
        QFile f(QDir(destino).filePath("GuiaTOLV.QYX"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "fechar", "--destino", destino,
                                       "--declaro-anotacao-ctps"},
                                      "antes-de-gravar", "pausa: ", SIGKILL);
    QVERIFY2(r.codigo == -1, qPrintable(r.saida + r.erro));
    QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO"), 0);
    QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), marcados);
    QCOMPARE(Conteudo(QDir(destino).filePath("GuiaTOLV.QYX")), anterior);
    QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList{"GuiaTOLV.QYX"});
    for (const QString& n : Arquivos(destino)) QVERIFY2(!n.endsWith(".QY") && !n.endsWith(".txt"), qPrintable(n));
}

// A failure of the database after the sealing (the register refuses the
// envelope's path): the closing is undone, the earlier envelope stays.
void TesteProcessoSinais::fecharFalhaDepoisDeSelar() {
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const QString destino = amb.Caminho("envio");
    QVERIFY(QDir().mkpath(destino));
    const QByteArray anterior("envelope de um fechamento anterior");
    {
        QFile f(QDir(destino).filePath("GuiaTOLV.QYX"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA_SIMULADA 'falha simulada do banco'");
    amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA_ENVELOPE FOR SVADBG13_ARQUIVO BEFORE UPDATE AS "
                             "BEGIN IF (NEW.NM_ARQUIVO IS DISTINCT FROM OLD.NM_ARQUIVO) THEN "
                             "EXCEPTION E_FALHA_SIMULADA; END");
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "fechar", "--destino", destino,
                                       "--declaro-anotacao-ctps"},
                                      QString(), QString(), 0);
    QVERIFY2(r.codigo == 1, qPrintable(r.saida + r.erro));
    QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO"), 0);
    QCOMPARE(Arquivos(destino), QStringList{"GuiaTOLV.QYX"});
    QCOMPARE(Conteudo(QDir(destino).filePath("GuiaTOLV.QYX")), anterior);
}

// The index import: a signal between its files, right before and right after
// its one commit. The archive is another month's demonstration edition, so that
// loading it changes the tables and ends the open movement.
void TesteProcessoSinais::importarIndices_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM entre os arquivos") << "" << "arquivo: " << int(SIGTERM) << false;
    QTest::newRow("SIGINT antes do commit") << "antes-de-gravar" << "pausa: " << int(SIGINT) << false;
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << "pausa: " << int(SIGTERM) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << "pausa: " << int(SIGTERM) << true;
}

void TesteProcessoSinais::importarIndices() {
    QFETCH(QString, pausa);
    QFETCH(QString, marca);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    const QString maximo = "SELECT MAX(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA";
    const QString antes = Valor(amb, maximo);
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                             "DT_PAGAMENTO) VALUES (1, 11222333000181, '" +
                             PrimeiroPagamento(amb).toString("yyyy-MM-dd") + "')");
    const QDate outroMes = PrimeiroPagamento(amb).addYears(-3);
    const QString arquivo = amb.Caminho("IndicesTOLV.zip");
    Resultado g = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "gerar-arquivo-indices", outroMes.toString("yyyy-MM"),
                                      arquivo},
                                     LIMITE_MS);
    QVERIFY2(g.codigo == 0, qPrintable(g.saida + g.erro));
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "importar-indices", arquivo}, pausa, marca, sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY(Valor(amb, maximo) != antes);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QVERIFY2(!r.saida.contains("Janela de pagamento"), qPrintable(tudo));
        QCOMPARE(Valor(amb, maximo), antes);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
    }
}

// The restore: a signal between its tables, right before and after its commit.
void TesteProcessoSinais::restaurar_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM entre as tabelas") << "" << "tabela: SVADBG04" << int(SIGTERM) << false;
    QTest::newRow("SIGINT antes do commit") << "antes-de-gravar" << "pausa: " << int(SIGINT) << false;
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << "pausa: " << int(SIGTERM) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << "pausa: " << int(SIGTERM) << true;
}

void TesteProcessoSinais::restaurar() {
    QFETCH(QString, pausa);
    QFETCH(QString, marca);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const int empresas = Contar(amb, "SVADBG02_EMPRESA");
    const QString arquivo = amb.Caminho("copia.zip");
    const Resultado b = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "backup", arquivo}, LIMITE_MS);
    QVERIFY2(b.codigo == 0, qPrintable(b.saida + b.erro));
    // After the backup: a company more, which the restore takes away.
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "IC_ESTADO_EMPRESA) VALUES (1, 99888777000166, 'DEPOIS DO BACKUP', 'E')");
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "restaurar", arquivo}, pausa, marca, sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), empresas);
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), empresas + 1);
    }
    QVERIFY(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO") > 0);
}

// The balance request: sealed, registered, then put in place.
void TesteProcessoSinais::solicitarSaldo_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("morto antes do commit") << "antes-de-gravar" << int(SIGKILL) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << int(SIGTERM) << true;
}

void TesteProcessoSinais::solicitarSaldo() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const QString destino = amb.Caminho("saldo");
    QVERIFY(QDir().mkpath(destino));
    const QByteArray anterior("solicitação anterior");
    {
        QFile f(QDir(destino).filePath("SolicitacaoIS.QYX"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    const int registradas = Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7");
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "solicitar-saldo", "--destino", destino}, pausa,
                                      "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), registradas + 1);
        QCOMPARE(Arquivos(destino), QStringList{"SolicitacaoIS.QYX"});
        QVERIFY(Conteudo(QDir(destino).filePath("SolicitacaoIS.QYX")) != anterior);
    } else {
        if (sinal == SIGKILL) {
            QCOMPARE(r.codigo, -1);
        } else {
            QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
            QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
            QCOMPARE(Arquivos(destino), QStringList{"SolicitacaoIS.QYX"});
        }
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), registradas);
        QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList{"SolicitacaoIS.QYX"});
        QCOMPARE(Conteudo(QDir(destino).filePath("SolicitacaoIS.QYX")), anterior);
    }
}

// "Salvar Arquivo": a registered file sealed again over the registered
// envelope; before the commit the registered one stays as it was.
void TesteProcessoSinais::salvarArquivo_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << int(SIGTERM) << true;
}

void TesteProcessoSinais::salvarArquivo() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    QVERIFY(MovimentoMarcado(amb));
    const QString destino = amb.Caminho("envio");
    QVERIFY(QDir().mkpath(destino));
    Resultado f = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "fechar", "--destino", destino, "--declaro-anotacao-ctps"},
                                     LIMITE_MS);
    QVERIFY2(f.codigo == 0, qPrintable(f.saida + f.erro));
    const QString id = Valor(amb, "SELECT NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3");
    const QString nomeAntes = Valor(amb, "SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3");
    const QByteArray registrado = Conteudo(QDir(destino).filePath("GuiaTOLV.QYX"));
    QVERIFY(!registrado.isEmpty());
    const QString alvo = QDir(destino).filePath("NOVO.QYX");
    {
        QFile a(alvo);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("envelope anterior com o mesmo nome");
    }
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "salvar-arquivo", id, alvo}, pausa, "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY(Valor(amb, "SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3").endsWith("NOVO.QYX"));
        QVERIFY(Conteudo(alvo) != QByteArray("envelope anterior com o mesmo nome"));
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QCOMPARE(Valor(amb, "SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), nomeAntes);
        QCOMPARE(Conteudo(alvo), QByteArray("envelope anterior com o mesmo nome"));
    }
    QCOMPARE(Arquivos(destino), (QStringList{"GuiaTOLV.QYX", "NOVO.QYX"}));
    QCOMPARE(Conteudo(QDir(destino).filePath("GuiaTOLV.QYX")), registrado);
}

// The payroll import: right before and right after its one commit.
void TesteProcessoSinais::importarFolha_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGINT antes do commit") << "antes-de-gravar" << int(SIGINT) << false;
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << int(SIGTERM) << true;
}

void TesteProcessoSinais::importarFolha() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(PrimeiroPagamento(amb)));
    amb.GravarArquivo("TOLV.RE", linhas);
    const Resultado r =
        RodarComSinal({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")}, pausa, "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY2(r.saida.contains("trabalhador(es) importado(s)"), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 7);
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QVERIFY2(!r.saida.contains("importado(s)"), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 0);
        QCOMPARE(Contar(amb, "SVADBG18_INCONSISTENCIA_ARQUIVO"), 0);
    }
}

// The backup: its "commit" is the archive taking its name.
void TesteProcessoSinais::backup_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do arquivo") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGINT antes do arquivo") << "antes-de-gravar" << int(SIGINT) << false;
    QTest::newRow("SIGTERM depois do arquivo") << "depois-de-gravar" << int(SIGTERM) << true;
}

void TesteProcessoSinais::backup() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    const QString pasta = amb.Caminho("copias");
    QVERIFY(QDir().mkpath(pasta));
    const QString arquivo = QDir(pasta).filePath("copia.zip");
    const Resultado r = RodarComSinal({"--pasta", amb.Pasta(), "backup", arquivo}, pausa, "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY2(r.saida.contains("990252"), qPrintable(tudo));
        QCOMPARE(Arquivos(pasta), QStringList{"copia.zip"});
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QVERIFY2(!r.saida.contains("990252"), qPrintable(tudo));
        QCOMPARE(Arquivos(pasta), QStringList());
    }
}

// The window program: its main window brings the lending institutions list up
// to date by itself (one commit). A signal before that commit closes the window
// as "Sair" does with the list as it was and says nothing was stored; a signal
// after it closes the window with the list stored and never says otherwise.
void TesteProcessoSinais::janela_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGINT antes do commit") << "antes-de-gravar" << int(SIGINT) << false;
    QTest::newRow("SIGTERM depois do commit") << "depois-de-gravar" << int(SIGTERM) << true;
}

void TesteProcessoSinais::janela() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    TAmbienteTeste amb;
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "NU_CEP, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'ACME LTDA', NULL, 'A')");
    amb.Sessao().Desconectar();
    TServidorLista lista;
    amb.GravarArquivo("confServer.txt", {QStringLiteral("http://127.0.0.1:%1").arg(lista.Porta()), "/lista.txt"});
    const QString runtime = TAmbienteTeste::PastaRuntime();
    QVERIFY(QFile::copy(QDir(runtime).filePath("tolv"), amb.Caminho("tolv")));
    QFile::setPermissions(amb.Caminho("tolv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::link(QDir(runtime).filePath("firebird"), amb.Caminho("firebird")));

    QProcess janela;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("FIREBIRD");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("TOLV_PAUSA", pausa);
    janela.setProcessEnvironment(e);
    janela.start(amb.Caminho("tolv"), {});
    QVERIFY(janela.waitForStarted());
    // The test's own server answers while the window runs: wait with events.
    QString erro;
    for (int i = 0; i < 1200 && !erro.contains("pausa: ") && janela.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        erro += QString::fromUtf8(janela.readAllStandardError());
    }
    QVERIFY2(erro.contains("pausa: "), qPrintable(erro));
    QCOMPARE(::kill(static_cast<pid_t>(janela.processId()), sinal), 0);
    for (int i = 0; i < 1200 && janela.state() == QProcess::Running; ++i) QTest::qWait(50);
    if (janela.state() == QProcess::Running) {
        janela.kill();
        janela.waitForFinished();
        QFAIL("a janela continuou aberta depois do sinal");
    }
    erro += QString::fromUtf8(janela.readAllStandardError());
    QCOMPARE(janela.exitStatus(), QProcess::NormalExit);
    QCOMPARE(janela.exitCode(), 128 + sinal);
    amb.Sessao().Conectar();
    const int guardada = Contar(amb, "SVADBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '98765'");
    if (gravado) {
        QCOMPARE(guardada, 1);
        QVERIFY2(!erro.contains("nada foi gravado"), qPrintable(erro));
    } else {
        QCOMPARE(guardada, 0);
        QVERIFY2(SemPausa(erro).endsWith(LinhaDesfeito(sinal)), qPrintable(erro));
    }
}

// The identification-key occurrences load: right before and after its commit.
void TesteProcessoSinais::carregarOcorrencias_data() {
    QTest::addColumn<QString>("pausa");
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("SIGTERM antes do commit") << "antes-de-gravar" << int(SIGTERM) << false;
    QTest::newRow("SIGINT depois do commit") << "depois-de-gravar" << int(SIGINT) << true;
}

void TesteProcessoSinais::carregarOcorrencias() {
    QFETCH(QString, pausa);
    QFETCH(int, sinal);
    QFETCH(bool, gravado);
    using namespace OcorrenciaTeste;
    TAmbienteTeste amb;
    amb.GravarArquivo("OC.QY", {Responsavel("ARQ0001"), Empresa(2), Trabalhador(3), Trabalhador(4, "1305641254")});
    const Resultado r =
        RodarComSinal({"--pasta", amb.Pasta(), "carregar-ocorrencias", amb.Caminho("OC.QY")}, pausa, "pausa: ", sinal);
    const QString tudo = r.saida + r.erro;
    QVERIFY2(r.codigo != -2, qPrintable(tudo));
    if (gravado) {
        QVERIFY2(r.codigo == 0, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaConcluido(sinal));
        QVERIFY2(r.saida.contains("ARQ0001;1;2\n"), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG21_EMPREGADO_HMLGO"), 2);
    } else {
        QVERIFY2(r.codigo == 128 + sinal, qPrintable(tudo));
        QCOMPARE(SemPausa(r.erro), LinhaDesfeito(sinal));
        QVERIFY2(!r.saida.contains("ARQ0001;"), qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG19_RESPONSAVEL_HMLGO"), 0);
        QCOMPARE(Contar(amb, "SVADBG21_EMPREGADO_HMLGO"), 0);
    }
}

QTEST_GUILESS_MAIN(TesteProcessoSinais)
#include "test_processo_sinais.moc"
