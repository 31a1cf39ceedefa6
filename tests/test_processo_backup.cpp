// tolv-cli backup and restaurar as real processes: a round trip into a fresh
// database, usage errors, another version, and a restore killed half-way.
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "maintenance/unTBackup.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ProcessoTeste::Resultado;

// Every call here allows 300000 ms, room enough for a whole backup or restore on a slow machine.
Resultado Executar(const QStringList& args) { return ProcessoTeste::Cli(args, 300000); }

// Each row as its fields joined by '|', untrimmed and in the query's order, so two snapshots
// compare as plain lists.
QStringList Linhas(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList c;
        for (int i = 0; i < ds->FieldCount(); ++i) c << ds->Fields(i).AsString();
        r << c.join('|');
    }
    return r;
}

// The name goes through TUtilitarios::SqlTexto; idaEVolta passes one with an apostrophe, double
// quotes and accents and expects it back unchanged after the round trip.
void InserirEmpresa(const QString& nome, qint64 inscricao) {
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                           "IC_ESTADO_EMPRESA) VALUES (1, " + TUtilitarios::SqlInteiro64(inscricao) + ", " +
                           TUtilitarios::SqlTexto(nome) + ", 'A')");
}

// A backup holds every table: those the test leaves out go in empty.
int CompletarTabelas(const QString& pasta) {
    // Creates an empty file for each table the folder lacks; an existing file is left as it is,
    // and a file that cannot be opened is skipped.
    for (const QString& t : TBackup::Tabelas()) {
        QFile f(QDir(pasta).filePath(t + ".txt"));
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
    }
    // The number of files the archive should hold: one per table plus the VERSAO.txt the callers
    // write, so with N tables Compactar must report N + 1.
    return static_cast<int>(TBackup::Tabelas().size()) + 1;
}

// An INSERT of a whole row as a backup writes it: every column of the table
// named, NULL where the test gives no value.
QString InsercaoCompleta(const QString& tabela, const QMap<QString, QString>& valores) {
    // Column lists are kept per table for the rest of the process, so restauracaoInterrompida's
    // 200000 calls ask TBackup only once.
    static QMap<QString, QStringList> colunas;
    if (!colunas.contains(tabela)) colunas[tabela] = TBackup::ColunasTabela(tabela);
    QStringList v;
    // A column without a value becomes the literal NULL; values go in verbatim, so texts carry
    // their own quotes, as 'EMPRESA ANTIGA' does.
    for (const QString& c : colunas[tabela]) v << valores.value(c, "NULL");
    return "INSERT INTO " + tabela + " (" + colunas[tabela].join(", ") + ") VALUES (" + v.join(", ") + ")";
}

// Ordered by registration, so snapshots taken before and after line up whatever the insertion
// order.
const char* const EMPRESAS = "SELECT NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA ORDER BY 1";

} // namespace

class TesteProcessoBackup : public QObject {
    Q_OBJECT
private slots:
    // Wrong argument counts and the two restore options given together exit 2; a missing archive
    // is a refusal instead, exit 1, with its message code in standard error.
    void ajudaEUso() {
        const Resultado r = Executar({"--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("backup [ARQUIVO]"));
        QVERIFY(r.saida.contains("restaurar ARQUIVO [--validar-vinculos | --sem-validar]"));
        TAmbienteTeste amb;
        QCOMPARE(Executar({"--pasta", amb.Pasta(), "restaurar"}).codigo, 2);
        QCOMPARE(Executar({"--pasta", amb.Pasta(), "restaurar", "a.zip", "--validar-vinculos", "--sem-validar"}).codigo, 2);
        QCOMPARE(Executar({"--pasta", amb.Pasta(), "backup", "a.zip", "b.zip"}).codigo, 2);
        const Resultado falta = Executar({"--pasta", amb.Pasta(), "restaurar", amb.Caminho("nao-existe.zip")});
        QCOMPARE(falta.codigo, 1);
        QVERIFY(falta.erro.contains("990251"));
    }

    // Backup, a fresh database, restore: the same content; the default archive
    // name lands in "Backup".
    void idaEVolta() {
        // The archive lives outside both environments, so it outlives the first one, which is
        // destroyed at the end of the block.
        QTemporaryDir fora;
        const QString arquivo = QDir(fora.path()).filePath("copia.zip");
        QStringList antes;
        {
            TAmbienteTeste amb;
            InserirEmpresa(QString::fromUtf8("CONFEITARIA D'OURO AÇÚCAR \"FINO\""), 11222333000181);
            antes = Linhas(EMPRESAS);
            const Resultado r = Executar({"--pasta", amb.Pasta(), "backup", arquivo});
            QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
            QVERIFY(r.saida.contains("990252"));
            QVERIFY(QFile::exists(arquivo));
            // Without a file name the backup goes to the Backup subfolder; the name is compared
            // with a sample only in length, so the stamp's value does not matter.
            const Resultado padrao = Executar({"--pasta", amb.Pasta(), "backup"});
            QCOMPARE(padrao.codigo, 0);
            const QStringList nomes = QDir(amb.Caminho("Backup")).entryList({"TOLV_db_*.zip"}, QDir::Files);
            QCOMPARE(nomes.size(), 1);
            QCOMPARE(nomes.first().size(), QString("TOLV_db_201003031405.zip").size());
        }
        // A fresh environment starts with no companies, so equal snapshots afterwards can come
        // only from the restore.
        TAmbienteTeste novo;
        QVERIFY(Linhas(EMPRESAS).isEmpty());
        const Resultado r = Executar({"--pasta", novo.Pasta(), "restaurar", arquivo});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("990255"));
        QCOMPARE(Linhas(EMPRESAS), antes);
    }

    // A backup of another version needs the choice; without it nothing changes.
    void outraVersaoPedeEscolha() {
        TAmbienteTeste amb;
        InserirEmpresa("EMPRESA ATUAL", 11222333000181);
        // The folder is built by hand as an unpacked backup: VERSAO.txt with another version's
        // text and one company row.
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta);
        amb.GravarArquivo("montagem/VERSAO.txt", {"3.3.14  - 04/03/2024"});
        amb.GravarArquivo("montagem/SVADBG02_EMPRESA.txt",
                          {InsercaoCompleta("SVADBG02_EMPRESA", {{"NU_TIPO_INSO_EMPRA", "1"},
                                                                 {"NU_INSCRICAO", "99888777000166"},
                                                                 {"NO_RAZAO_SOCIAL", "'EMPRESA ANTIGA'"},
                                                                 {"IC_ESTADO_EMPRESA", "'A'"}})});
        const QString arquivo = amb.Caminho("antiga.zip");
        const int arquivos = CompletarTabelas(pasta);
        QVERIFY(TBackup::Compactar(pasta, arquivo) == arquivos);
        const QStringList antes = Linhas(EMPRESAS);
        // Without an option the restore refuses with exit 1, points to --validar-vinculos and
        // leaves the current company in place.
        const Resultado sem = Executar({"--pasta", amb.Pasta(), "restaurar", arquivo});
        QCOMPARE(sem.codigo, 1);
        QVERIFY(sem.erro.contains("--validar-vinculos"));
        QCOMPARE(Linhas(EMPRESAS), antes);
        // With --sem-validar it goes through, and the table is replaced rather than merged: only
        // the archive's company remains.
        const Resultado com = Executar({"--pasta", amb.Pasta(), "restaurar", arquivo, "--sem-validar"});
        QVERIFY2(com.codigo == 0, qPrintable(com.saida + com.erro));
        QCOMPARE(Linhas(EMPRESAS), QStringList{"99888777000166|EMPRESA ANTIGA|A"});
    }

    // A restore killed while it runs leaves the previous content intact.
    void restauracaoInterrompida() {
        TAmbienteTeste amb;
        InserirEmpresa("EMPRESA ANTERIOR", 11222333000181);
        // This one row of table 18 marks the content before the restore; after the kill it must be
        // the only one.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_ARQUIVO) VALUES (1, 1)");
        const QStringList antes = Linhas(EMPRESAS);
        // The archive carries the running system's own version, so the restore goes ahead without
        // asking for the choice.
        const QStringList versao = {Utilitarios()->VersaoSistema(true)};
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta);
        amb.GravarArquivo("montagem/VERSAO.txt", versao);
        amb.GravarArquivo("montagem/SVADBG02_EMPRESA.txt",
                          {InsercaoCompleta("SVADBG02_EMPRESA", {{"NU_TIPO_INSO_EMPRA", "1"},
                                                                 {"NU_INSCRICAO", "99888777000166"},
                                                                 {"NO_RAZAO_SOCIAL", "'EMPRESA DO BACKUP'"},
                                                                 {"IC_ESTADO_EMPRESA", "'A'"}})});
        QStringList grandes;
        // 200000 rows make table 18 long enough for the process to be killed while it loads it.
        for (int i = 1; i <= 200000; ++i)
            grandes << InsercaoCompleta("SVADBG18_INCONSISTENCIA_ARQUIVO", {{"NU_INCONSISTENCIA", QString::number(i)},
                                                                           {"NU_ARQUIVO", "1"},
                                                                           {"NU_MENSAGEM", "144"}});
        amb.GravarArquivo("montagem/SVADBG18_INCONSISTENCIA_ARQUIVO.txt", grandes);
        const QString arquivo = amb.Caminho("grande.zip");
        const int arquivos = CompletarTabelas(pasta);
        QCOMPARE(TBackup::Compactar(pasta, arquivo), arquivos);

        QProcess p;
        p.start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "restaurar", arquivo});
        QVERIFY(p.waitForStarted());
        // Killed once the big table is well under way: the deletions and the
        // company of the backup are written, not committed.
        QString saida;
        // Standard output is read until the progress line for 2000 rows of table 18 appears.
        while (!saida.contains("SVADBG18_INCONSISTENCIA_ARQUIVO: 2000 linhas")) {
            // Reading goes on while the process runs or output is still buffered; if it ends
            // without the line, the check fails and shows what was read.
            QVERIFY2(p.state() == QProcess::Running || p.bytesAvailable() > 0, qPrintable(saida));
            p.waitForReadyRead(1000);
            saida += QString::fromUtf8(p.readAllStandardOutput());
        }
        // SIGKILL gives the process no chance to run any handler, so the exit status must be a
        // crash.
        p.kill(); // SIGKILL
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // The success message never appeared, so the restore did not get to its end.
        QVERIFY(!saida.contains("990255"));

        // Both tables hold exactly what they held before: the deletions and the archive's company
        // written before the kill were not kept.
        QCOMPARE(Linhas(EMPRESAS), antes);
        QCOMPARE(Linhas("SELECT NU_INCONSISTENCIA FROM SVADBG18_INCONSISTENCIA_ARQUIVO"), QStringList{"1"});
        // The next restore runs normally.
        const Resultado r = Executar({"--pasta", amb.Pasta(), "restaurar", arquivo});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(Linhas(EMPRESAS), QStringList{"99888777000166|EMPRESA DO BACKUP|A"});
    }
};

QTEST_GUILESS_MAIN(TesteProcessoBackup)
#include "test_processo_backup.moc"
