// The real executables: tolv-cli's output and exit codes, and two processes on
// one database file.
#include "common/TolvTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Resultado {
    int codigo = -1;
    QString saida, erro;
};

Resultado Cli(const QStringList& args, const QProcessEnvironment& amb = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(amb);
    p.start(QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli"), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    Resultado r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erro = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QProcessEnvironment AmbienteSemRaiz() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("FIREBIRD");
    return e;
}

} // namespace

class TesteProcesso : public QObject {
    Q_OBJECT
private slots:
    void ajuda();
    void consultar();
    void falhas_data();
    void falhas();
    void janelaECliNoMesmoBanco();
};

void TesteProcesso::ajuda() {
    Resultado r = Cli({"--help"});
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.saida.contains("consultar"));
    QCOMPARE(Cli({}).codigo, 2);
    QCOMPARE(Cli({"nao-existe"}).codigo, 2);
}

void TesteProcesso::consultar() {
    TAmbienteTeste amb;
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "NU_CEP, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'AÇÃO; LTDA', NULL, 'A')");
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                             "DT_PAGAMENTO) VALUES (1, 11222333000181, '2026-12-15')");
    // The window's session is still attached: the second process works beside it.
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar",
                       "SELECT E.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, E.NU_CEP, A.DT_PAGAMENTO, 2.5e0 AS V "
                       "FROM SVADBG02_EMPRESA E JOIN SVADBG01_ABERTURA_RECOLHIMENTO A ON 1 = 1"});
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
    QTest::newRow("sql inválido") << "" << "SELEC 1" << "Erro na consulta";
}

void TesteProcesso::falhas() {
    QFETCH(QString, preparo);
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    TAmbienteTeste amb(false);
    if (preparo == "sem-ini") QFile::remove(amb.Caminho("MIRZ.ini"));
    if (preparo == "sem-banco") QFile::remove(amb.CaminhoBanco());
    if (preparo == "banco-lixo") {
        QFile f(amb.CaminhoBanco());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(40000, '\x7f'));
    }
    const qint64 tamanho = QFileInfo(amb.CaminhoBanco()).size();
    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", sql});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
    QCOMPARE(QFileInfo(amb.CaminhoBanco()).size(), tamanho); // nothing written over it
}

void TesteProcesso::janelaECliNoMesmoBanco() {
    // The window program runs from a folder of its own (its database lies beside it).
    TAmbienteTeste amb(false);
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

    Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA"},
                      AmbienteSemRaiz());
    QVERIFY2(r.codigo == 0, qPrintable(r.erro));
    QCOMPARE(r.saida, QString("N\n0\n"));

    // Under the engine's default single-process mode the second attach is refused
    // with a clear message, and the file is left as it was.
    QProcessEnvironment super = AmbienteSemRaiz();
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

    janela.kill();
    janela.waitForFinished();
    Resultado depois = Cli({"--pasta", amb.Pasta(), "consultar", "SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA"},
                           AmbienteSemRaiz());
    QCOMPARE(depois.codigo, 0);
}

QTEST_GUILESS_MAIN(TesteProcesso)
#include "test_processo.moc"
