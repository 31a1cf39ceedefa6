// tolv-cli importar-folha on the example files: output and exit codes.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace ProcessoTeste;

namespace {

// The example with its payment date moved to the first day of the loaded
// edition's window, written into the scratch folder.
QString Exemplo(TAmbienteTeste& amb, const QString& relativo) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/" + relativo);
    // If the example cannot be opened, the empty path that comes back is what the test then passes
    // to the command line.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    // The earliest payment date in the loaded index table; `First()` moves to the single row that
    // `MIN` returns.
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    // Only the first line of the example is changed, from column 292 on; every other line is
    // written back as it was read.
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(ds->Fields(0).AsDate()));
    // A slash becomes an underscore, so "com-erros/TOLV.RE" is written flat in the scratch folder
    // as "com-erros_TOLV.RE" and cannot clash with "TOLV.RE".
    const QString nome = QString(relativo).replace('/', '_');
    amb.GravarArquivo(nome, linhas);
    return amb.Caminho(nome);
}

// The table name is appended to the query as it is, so callers may pass a `WHERE` clause after it,
// as `exemploLimpo` does.
int Contar(TAmbienteTeste& amb, const QString& tabela) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteProcessoFolha : public QObject {
    Q_OBJECT
private slots:
    void ajudaCitaOComando() {
        const Resultado r = Cli({"--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("importar-folha ARQUIVO"));
        // A command without its file argument exits with 2, while a refused or failed run exits
        // with 1.
        QCOMPARE(Cli({"importar-folha"}).codigo, 2);
    }

    void exemploLimpo() {
        TAmbienteTeste amb;
        const QString arquivo = Exemplo(amb, "TOLV.RE");
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", arquivo});
        // On failure, both standard output and standard error are printed to show why.
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("etapa: Validando arquivo"));
        QVERIFY(r.saida.contains("concluído: Incluindo informações na base"));
        QVERIFY(r.saida.contains("990074"));
        QVERIFY(r.saida.contains("7 trabalhador(es) importado(s)."));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 7);
        // The step after the import cleared the replacement mark.
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);
        // Again: the same registry, updated.
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "importar-folha", arquivo}).codigo, 0);
        // A second import of the same file still leaves seven bonds, so rows are updated rather
        // than added again.
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 7);
    }

    void exemploComErros() {
        TAmbienteTeste amb;
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", Exemplo(amb, "com-erros/TOLV.RE")});
        QCOMPARE(r.codigo, 1);
        // Each inconsistency is one semicolon-separated line of standard output, carrying a
        // four-digit code between semicolons; only fragments of those lines are checked.
        QVERIFY(r.saida.contains("1;00;0131;1;Tipo de remessa inválido."));
        QVERIFY(r.saida.contains(";40;0122;3;"));
        QVERIFY(r.saida.contains(";43;0292;202602;"));
        // The refusal with its count goes to standard error, and nothing of the refused file is
        // stored, as the company count of zero shows.
        QVERIFY(r.erro.contains("Arquivo recusado: 5 inconsistência(s)"));
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 0);
    }

    // A failure of the database while storing is told with the engine's text,
    // never as a file refused for its content.
    void falhaDoBanco_data() {
        // Whether the table of file inconsistencies also rejects inserts.
        QTest::addColumn<bool>("inconsistenciasFalham");
        QTest::newRow("gravação da empresa") << false;
        QTest::newRow("gravação e registro da inconsistência") << true;
    }
    void falhaDoBanco() {
        QFETCH(bool, inconsistenciasFalham);
        TAmbienteTeste amb;
        const QString arquivo = Exemplo(amb, "TOLV.RE");
        // A `BEFORE INSERT` trigger raising this exception makes every insert into
        // `SVADBG02_EMPRESA` fail with the engine's text.
        amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA_SIMULADA 'falha simulada do banco'");
        amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA_EMPRESA FOR SVADBG02_EMPRESA BEFORE INSERT AS "
                                 "BEGIN EXCEPTION E_FALHA_SIMULADA; END");
        // In the second row, recording an inconsistency fails too, so there is no fallback left to
        // the tool.
        if (inconsistenciasFalham)
            amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA_INCONSISTENCIA FOR SVADBG18_INCONSISTENCIA_ARQUIVO "
                                     "BEFORE INSERT AS BEGIN EXCEPTION E_FALHA_SIMULADA; END");
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", arquivo});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("Erro do banco de dados: ") && r.erro.contains("falha simulada do banco"),
                 qPrintable(r.erro));
        QVERIFY2(r.erro.contains("Importação interrompida por falha do banco de dados; nada foi gravado."),
                 qPrintable(r.erro));
        QVERIFY2(!r.erro.contains("Arquivo recusado"), qPrintable(r.erro));
        // The catalogue message stays where it could be recorded.
        if (!inconsistenciasFalham) QVERIFY2(r.saida.contains(";00;0250;"), qPrintable(r.saida));
        // Both counts stay at zero, because the whole import is undone after the failure.
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 0);
    }

    // A message with a parameter shows it: 0201 names the payment window.
    void parametroDaMensagem() {
        TAmbienteTeste amb;
        const QString arquivo = Exemplo(amb, "TOLV.RE");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        f.close();
        // A fixed date outside the loaded window, placed where `Exemplo` put the valid one, so
        // that the check reporting 0201 fires.
        FolhaTeste::Por(linhas.first(), 292, QStringLiteral("02012001"));
        amb.GravarArquivo("fora.RE", linhas);
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("fora.RE")});
        QCOMPARE(r.codigo, 1);
        // Standard output is split into lines, keeping those with code 0201; exactly one is
        // expected.
        const QStringList achadas = r.saida.split('\n').filter(";0201;");
        QCOMPARE(achadas.size(), 1);
        // No '&' may remain in the line, and it must end with two dd/mm/yyyy dates joined by "à".
        QVERIFY2(!achadas.first().contains('&'), qPrintable(achadas.first()));
        QVERIFY2(achadas.first().contains(QRegularExpression(": \\d\\d/\\d\\d/\\d{4} à \\d\\d/\\d\\d/\\d{4}$")),
                 qPrintable(achadas.first()));
    }

    void arquivoInexistente() {
        TAmbienteTeste amb;
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("nao-existe.RE")});
        QCOMPARE(r.codigo, 1);
        // A missing file is still reported as inconsistency 0151 on standard output, with exit
        // code 1.
        QVERIFY(r.saida.contains("0;;0151;"));
    }
};

// Runs every private slot as a test under a non-GUI application.
QTEST_GUILESS_MAIN(TesteProcessoFolha)
#include "test_processo_folha.moc"
