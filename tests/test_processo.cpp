// The real executables: tolv-cli's output and exit codes, and two processes on
// one database file.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "calc/unDatasProcesso.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

using ProcessoTeste::Resultado;

// Runs tolv-cli through ProcessoTeste::Rodar with a 60-second limit and returns its exit code
// (codigo), standard output (saida) and standard error (erro). By default the child inherits the
// test's own environment.
Resultado Cli(const QStringList& args, const QProcessEnvironment& amb = QProcessEnvironment::systemEnvironment()) {
    return ProcessoTeste::Rodar(ProcessoTeste::CaminhoCli(), args, 60000, amb);
}

// Copies the test's environment without FIREBIRD, the engine's root-folder variable, so the child
// finds its engine without that override. janelaECliNoMesmoBanco puts the variable back on
// purpose, pointing at a folder with its own firebird.conf.
QProcessEnvironment AmbienteSemRaiz() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("FIREBIRD");
    return e;
}

// The table name is pasted straight after FROM, so callers can append a WHERE clause, as
// consultarRecusa does. The count comes from the first field of the first row, read through the
// test's own session.
int Contar(TAmbienteTeste& amb, const QString& tabela) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Reads the process's standard output until a line holds the text (or the
// process ends); everything read so far goes to *lido.
bool EsperarSaida(QProcess& p, const QString& texto, QString* lido) {
    // Each pass appends whatever stdout holds, so the text may arrive split across several reads.
    while (!lido->contains(texto)) {
        // Gives up only when the process has stopped and nothing is left to read; output still
        // buffered after exit is read first.
        if (p.state() != QProcess::Running && p.bytesAvailable() == 0) return false;
        // A 60-second wait that times out while the child still runs does not fail; the loop
        // simply tries again.
        if (!p.waitForReadyRead(60000) && p.state() != QProcess::Running && p.bytesAvailable() == 0) return false;
        *lido += QString::fromUtf8(p.readAllStandardOutput());
    }
    return true;
}

// A company, so that the main window opens instead of the first-run dialog.
void UmaEmpresa(TAmbienteTeste& amb) {
    // Exactly one row, with the name 'ACME LTDA'; consultarRecusa and consultarSomenteLeitura
    // count on both the single row and that name.
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "NU_CEP, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'ACME LTDA', NULL, 'A')");
}

} // namespace

// QTest runs each slot that has a _data companion once per row that companion adds.
class TesteProcesso : public QObject {
    Q_OBJECT
private slots:
    void ajuda();
    void consultar();
    void falhas_data();
    void falhas();
    void janelaECliNoMesmoBanco();
    void consultarRecusa_data();
    void consultarRecusa();
    void consultarSomenteLeitura();
    void sinalNaImportacao_data();
    void sinalNaImportacao();
    void janelaEncerraComSinal_data();
    void janelaEncerraComSinal();
};

void TesteProcesso::ajuda() {
    Resultado r = Cli({"--help"});
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.saida.contains("consultar"));
    // No command and an unknown command both exit with 2, the same code consultarRecusa expects
    // for a refused statement, whereas runtime failures in falhas exit with 1.
    QCOMPARE(Cli({}).codigo, 2);
    QCOMPARE(Cli({"nao-existe"}).codigo, 2);
}

void TesteProcesso::consultar() {
    TAmbienteTeste amb;
    // The accents test UTF-8 output, and the semicolon tests quoting of a field that holds the
    // separator.
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "NU_CEP, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'AÇÃO; LTDA', NULL, 'A')");
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                             "DT_PAGAMENTO) VALUES (1, 11222333000181, '2026-12-15')");
    // The window's session is still attached: the second process works beside it.
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar",
                       "SELECT E.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, E.NU_CEP, A.DT_PAGAMENTO, 2.5e0 AS V "
                       "FROM SVADBG02_EMPRESA E JOIN SVADBG01_ABERTURA_RECOLHIMENTO A ON 1 = 1"});
    // Expected layout: a header of column names, then one line per row, fields joined by ';'. A
    // NULL CEP becomes an empty field, a date prints as 15/12/2026, 2.5e0 prints as 2.5, and the
    // name is quoted because it contains ';'. ON 1 = 1 joins one row to one row, giving one line.
    QVERIFY2(r.codigo == 0, qPrintable(r.erro));
    QCOMPARE(r.saida, QString::fromUtf8("NU_INSCRICAO;NO_RAZAO_SOCIAL;NU_CEP;DT_PAGAMENTO;V\n"
                                        "11222333000181;\"AÇÃO; LTDA\";;15/12/2026;2.5\n"));
}

void TesteProcesso::falhas_data() {
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem MIRZ.ini") << "sem-ini" << "SELECT 1 FROM RDB$DATABASE" << "MIRZ.ini não existente";
    QTest::newRow("banco ausente") << "sem-banco" << "SELECT 1 FROM RDB$DATABASE" << "Não foi possível abrir";
    QTest::newRow("banco corrompido") << "banco-lixo" << "SELECT 1 FROM RDB$DATABASE" << "Não foi possível abrir";
    // An empty preparo leaves the folder intact, so only the SQL is at fault.
    QTest::newRow("sql inválido") << "" << "SELECT 1 FRM RDB$DATABASE" << "Erro na consulta";
}

void TesteProcesso::falhas() {
    QFETCH(QString, preparo);
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    TAmbienteTeste amb(false);
    if (preparo == "sem-ini") QFile::remove(amb.Caminho("MIRZ.ini"));
    if (preparo == "sem-banco") QFile::remove(amb.CaminhoBanco());
    // The database file is truncated and overwritten with 40000 identical bytes, so it exists but
    // cannot be opened as a database.
    if (preparo == "banco-lixo") {
        QFile f(amb.CaminhoBanco());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(40000, '\x7f'));
    }
    // The size is read after preparation; in the sem-banco case the file is gone and the size is
    // 0, so the check at the end also shows that tolv-cli did not create a database.
    const qint64 tamanho = QFileInfo(amb.CaminhoBanco()).size();
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", sql});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
    QCOMPARE(QFileInfo(amb.CaminhoBanco()).size(), tamanho); // nothing written over it
}

void TesteProcesso::janelaECliNoMesmoBanco() {
    // The window program runs from a folder of its own (its database lies beside it).
    TAmbienteTeste amb(false);
    // The window program is copied next to the test database and the engine folder is linked
    // beside it, so the program finds both in its own folder. The copy is then made executable for
    // its owner.
    const QString runtime = TAmbienteTeste::PastaRuntime();
    QVERIFY(QFile::copy(QDir(runtime).filePath("tolv"), amb.Caminho("tolv")));
    QFile::setPermissions(amb.Caminho("tolv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::link(QDir(runtime).filePath("firebird"), amb.Caminho("firebird")));

    QProcess janela;
    QProcessEnvironment e = AmbienteSemRaiz();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    janela.setProcessEnvironment(e);
    janela.start(amb.Caminho("tolv"), {});
    QVERIFY(janela.waitForStarted());
    // Wait until the window's start-up has attached the database and made its folders.
    for (int i = 0; i < 200 && !QDir(amb.Caminho("Arquivos/Arquivo de Ocorrencia")).exists(); ++i) QTest::qWait(50);
    QVERIFY2(QDir(amb.Caminho("Arquivos/Arquivo de Ocorrencia")).exists(), janela.readAllStandardError().constData());
    QCOMPARE(janela.state(), QProcess::Running); // the first-run dialog is open

    // tolv-cli attaches while the window still holds the database open; the count is 0 because
    // this database has no company.
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA"},
                      AmbienteSemRaiz());
    QVERIFY2(r.codigo == 0, qPrintable(r.erro));
    QCOMPARE(r.saida, QString("N\n0\n"));

    // Under the engine's default single-process mode the second attach is refused
    // with a clear message, and the file is left as it was.
    QProcessEnvironment super = AmbienteSemRaiz();
    // Builds a super folder whose firebird.conf selects ServerMode = Super and links in the
    // engine's plugins, intl, firebird.msg and plugins.conf. FIREBIRD then points only this call
    // at that folder.
    QFile conf(amb.Caminho("super/firebird.conf"));
    QDir(amb.Pasta()).mkpath("super");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("ServerMode = Super\n");
    conf.close();
    for (const char* item : {"plugins", "intl", "firebird.msg", "plugins.conf"})
        QFile::link(QDir(runtime).filePath(QString("firebird/") + item), amb.Caminho(QString("super/") + item));
    super.insert("FIREBIRD", amb.Caminho("super"));
    Resultado recusado = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT 1 FROM RDB$DATABASE"}, super);
    QCOMPARE(recusado.codigo, 1);
    QVERIFY2(recusado.erro.contains("Não foi possível abrir o banco de dados"), qPrintable(recusado.erro));

    // After the window is killed, a normal attach works again (exit 0), so the forced end left the
    // file openable.
    janela.kill();
    janela.waitForFinished();
    Resultado depois = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA"},
                           AmbienteSemRaiz());
    QCOMPARE(depois.codigo, 0);
}

// consultar runs queries only: anything else is refused before it runs, and
// nothing of the database changes.
void TesteProcesso::consultarRecusa_data() {
    // Each row is a statement other than a plain query. Some look like one: a selectable EXECUTE
    // BLOCK, SELECT words inside comments ahead of a DELETE, and SELECT ... FOR UPDATE.
    QTest::addColumn<QString>("sql");
    QTest::newRow("bloco selecionável que apaga")
        << "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN DELETE FROM SVADBG02_EMPRESA; N = 1; SUSPEND; END";
    QTest::newRow("bloco que derruba tabela")
        << "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'DROP TABLE SVADBG05_ALTERACAO_CADASTRAL'; END";
    QTest::newRow("delete") << "DELETE FROM SVADBG02_EMPRESA";
    QTest::newRow("delete returning") << "DELETE FROM SVADBG02_EMPRESA RETURNING NU_INSCRICAO";
    QTest::newRow("update") << "UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'";
    QTest::newRow("insert") << "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (1, 1)";
    QTest::newRow("drop") << "DROP TABLE SVADBG05_ALTERACAO_CADASTRAL";
    QTest::newRow("create") << "CREATE TABLE NOVA (A INTEGER)";
    QTest::newRow("comentário antes") << "/* SELECT */ -- SELECT\n DELETE FROM SVADBG02_EMPRESA";
    QTest::newRow("select para atualizar") << "SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA FOR UPDATE";
    QTest::newRow("commit") << "COMMIT";
    QTest::newRow("set generator") << "SET GENERATOR GEN_SVADBG18_ARQUIVO_ID TO 1000";
}

void TesteProcesso::consultarRecusa() {
    QFETCH(QString, sql);
    TAmbienteTeste amb;
    UmaEmpresa(amb);
    // The count of RDB$RELATIONS before the call reveals any table created or dropped by it.
    const int tabelas = Contar(amb, "RDB$RELATIONS");
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", sql});
    // A refusal exits with 2, not the 1 of runtime failures, and writes nothing to stdout.
    QVERIFY2(r.codigo == 2, qPrintable(QString::number(r.codigo) + r.erro));
    QVERIFY2(r.erro.startsWith("Comando recusado: Somente consultas"), qPrintable(r.erro));
    QVERIFY(r.saida.isEmpty());
    // The name is unchanged, no row was added or removed, and the table targeted by the DROP rows
    // is still there to count, and empty.
    QCOMPARE(Contar(amb, "SVADBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'ACME LTDA'"), 1);
    QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 1);
    QCOMPARE(Contar(amb, "RDB$RELATIONS"), tabelas);
    QCOMPARE(Contar(amb, "SVADBG05_ALTERACAO_CADASTRAL"), 0);
    // A query still runs, WITH ... SELECT included.
    r = Cli({"--pasta", amb.Pasta(), "consultar",
             "  with t as (select NU_INSCRICAO from SVADBG02_EMPRESA) select count(*) as n from t"});
    QVERIFY2(r.codigo == 0, qPrintable(r.erro));
    QCOMPARE(r.saida, QString("N\n1\n"));
}

// A query that reaches a procedure: refused before it runs (a procedure may
// step a generator, which no rollback undoes), and nothing changes.
void TesteProcesso::consultarSomenteLeitura() {
    TAmbienteTeste amb;
    UmaEmpresa(amb);
    // The procedure deletes every company and then returns a row, so selecting from it would
    // change data.
    amb.Sessao().ExecutarSQL("CREATE PROCEDURE P_APAGA RETURNS (N INTEGER) AS BEGIN "
                             "DELETE FROM SVADBG02_EMPRESA; N = 1; SUSPEND; END");
    const Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT N FROM P_APAGA"});
    QCOMPARE(r.codigo, 2);
    // The refusal message names the procedure it found.
    QVERIFY2(r.erro.startsWith("Comando recusado:") && r.erro.contains("P_APAGA"), qPrintable(r.erro));
    QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 1);
}

// SIGINT and SIGTERM in the middle of a payroll import: the import rolls back,
// tolv-cli says so in one line and ends with 128 + the signal.
void TesteProcesso::sinalNaImportacao_data() {
    QTest::addColumn<int>("sinal");
    QTest::addColumn<QString>("etapa");
    QTest::newRow("SIGINT nas verificações") << int(SIGINT) << "etapa: Validando informações";
    QTest::newRow("SIGTERM nas verificações") << int(SIGTERM) << "etapa: Validando informações";
    QTest::newRow("SIGINT na gravação") << int(SIGINT) << "etapa: Incluindo informações na base";
    QTest::newRow("SIGTERM na gravação") << int(SIGTERM) << "etapa: Incluindo informações na base";
}

void TesteProcesso::sinalNaImportacao() {
    QFETCH(int, sinal);
    QFETCH(QString, etapa);
    TAmbienteTeste amb;
    // The file's date comes from the earliest row of SVADBT18_INDICE_PRORATA.
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    // Large enough that every stage lasts well beyond the signal's delivery.
    amb.GravarArquivo("TOLV.RE", FolhaTeste::Arquivo(ds->Fields(0).AsDate(), 40, 100));

    QProcess p;
    // Started directly with QProcess rather than through Cli, because the test must signal the
    // process while it is still running.
    p.start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("TOLV.RE")});
    QVERIFY(p.waitForStarted());
    QString saida;
    // The signal is sent only after tolv-cli reports the stage chosen by the row.
    QVERIFY2(EsperarSaida(p, etapa, &saida), qPrintable(saida + p.readAllStandardError()));
    // ::kill sends the signal to the child's process id; 0 means it was delivered.
    QCOMPARE(::kill(static_cast<pid_t>(p.processId()), sinal), 0);
    QVERIFY(p.waitForFinished(120000));
    saida += QString::fromUtf8(p.readAllStandardOutput());
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // A handled signal gives an ordinary exit, not a crash, with 128 added to the signal number:
    // SIGINT (2) gives 130, SIGTERM (15) gives 143.
    QCOMPARE(p.exitCode(), 128 + sinal);
    const QString nome = sinal == SIGINT ? "SIGINT" : "SIGTERM";
    QCOMPARE(erro, "Interrompido por " + nome + ": o trabalho em andamento foi desfeito; nada foi gravado.\n");
    QVERIFY2(!saida.contains("990074"), qPrintable(saida));
    // All four tables are still empty, so nothing from the partial import survived.
    for (const char* tabela : {"SVADBG02_EMPRESA", "SVADBG03_EMPREGADO", "SVADBG04_VINCULO_EMPREGATICIO",
                               "SVADBG01_ABERTURA_RECOLHIMENTO"})
        QCOMPARE(Contar(amb, tabela), 0);
}

// The window program closes on SIGTERM and SIGINT as its exit command does,
// from the first-run dialog and from the main window.
void TesteProcesso::janelaEncerraComSinal_data() {
    // comEmpresa chooses which screen is open when the signal arrives: the first-run dialog
    // (false) or the main window (true).
    QTest::addColumn<bool>("comEmpresa");
    QTest::addColumn<int>("sinal");
    QTest::newRow("primeiro uso, SIGTERM") << false << int(SIGTERM);
    QTest::newRow("janela principal, SIGTERM") << true << int(SIGTERM);
    QTest::newRow("janela principal, SIGINT") << true << int(SIGINT);
}

void TesteProcesso::janelaEncerraComSinal() {
    QFETCH(bool, comEmpresa);
    QFETCH(int, sinal);
    TAmbienteTeste amb;
    if (comEmpresa) UmaEmpresa(amb);
    // The test session releases the database before the window starts and attaches again only at
    // the end, to count rows.
    amb.Sessao().Desconectar();
    const QString runtime = TAmbienteTeste::PastaRuntime();
    QVERIFY(QFile::copy(QDir(runtime).filePath("tolv"), amb.Caminho("tolv")));
    QFile::setPermissions(amb.Caminho("tolv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFile::link(QDir(runtime).filePath("firebird"), amb.Caminho("firebird")));

    QProcess janela;
    QProcessEnvironment e = AmbienteSemRaiz();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    janela.setProcessEnvironment(e);
    janela.start(amb.Caminho("tolv"), {});
    QVERIFY(janela.waitForStarted());
    // Start-up has attached the database and made its folders.
    for (int i = 0; i < 400 && !QDir(amb.Caminho("Arquivos/Arquivo de Ocorrencia")).exists(); ++i) QTest::qWait(50);
    QVERIFY(QDir(amb.Caminho("Arquivos/Arquivo de Ocorrencia")).exists());
    QCOMPARE(janela.state(), QProcess::Running);
    QCOMPARE(::kill(static_cast<pid_t>(janela.processId()), sinal), 0);
    const bool terminou = janela.waitForFinished(60000);
    // A window that ignored the signal is killed, so no process outlives the test, and the check
    // below then fails with a message.
    if (!terminou) {
        janela.kill();
        janela.waitForFinished();
    }
    QVERIFY2(terminou, "a janela continuou aberta depois do sinal");
    QCOMPARE(janela.exitStatus(), QProcess::NormalExit);
    // The same 128 + signal exit code that tolv-cli uses.
    QCOMPARE(janela.exitCode(), 128 + sinal);
    // The database is whole and free again.
    amb.Sessao().Conectar();
    // The company count, 1 or 0, shows the window's exit left the data as it was.
    QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), comEmpresa ? 1 : 0);
}

// The test binary runs without a GUI; the window program runs in its own process on the offscreen
// platform.
QTEST_GUILESS_MAIN(TesteProcesso)
#include "test_processo.moc"
