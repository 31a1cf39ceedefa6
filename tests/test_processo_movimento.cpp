// tolv-cli movimento on the example payroll: opening on a date of the loaded
// edition, marking every bond, simulating, the closing checks, unmarking,
// withdrawing and ending; exit codes and refusals.
#include "common/FolhaTeste.h"
#include "common/MarcacaoTeste.h"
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

// Returns the earliest date in SVADBT18_INDICE_PRORATA. Both the example file's header date and
// the date given to movimento abrir come from this query, so the import and the manual opening
// always use the same date.
QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// The example payroll dated at the first day of the loaded edition's window.
QString Exemplo(TAmbienteTeste& amb) {
    // If the example cannot be opened, an empty path is returned. Its caller then passes that
    // empty path to importar-folha.
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Only the first line, the header, is changed. linhas.first() needs the example to have at
    // least one line.
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    // FolhaTeste::Por writes the formatted date into the header at position 292, so the imported
    // payroll opens its movement on that date.
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(PrimeiroPagamento(amb)));
    // The edited lines are written as a copy in the environment's own folder, and that copy's path
    // is returned. The source example is only read.
    amb.GravarArquivo("TOLV.RE", linhas);
    return amb.Caminho("TOLV.RE");
}

// Counts the rows of whatever follows FROM, so callers pass a table name with an optional WHERE
// clause, e.g. "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1".
int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

// Each slot drives tolv-cli through Cli, then checks the exit code, the output and error text and,
// through Contar, the rows left in the tables.
class TesteProcessoMovimento : public QObject {
    Q_OBJECT
private slots:
    // Help needs no --pasta. Both the movement's help and the general help exit 0 and list the
    // subcommand syntax.
    void ajuda() {
        const Resultado r = Cli({"movimento", "--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("abrir dd/mm/aaaa"));
        QVERIFY(r.saida.contains("participar [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]"));
        QVERIFY(Cli({"--help"}).saida.contains("movimento SUBCOMANDO"));
    }

    void movimentoDoExemplo() {
        TAmbienteTeste amb;
        const QString pasta = amb.Pasta();
        // Importing the example loads the seven bonds counted below and, through its header, opens
        // one movement.
        QCOMPARE(Cli({"--pasta", pasta, "importar-folha", Exemplo(amb)}).codigo, 0);
        // The same date as in the header, in the dd/MM/yyyy form that abrir takes and that abrir
        // and simular echo back.
        const QString data = PrimeiroPagamento(amb).toString("dd/MM/yyyy");

        // The payroll's header opened the movement on its date; it is ended first.
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        // abrir is tried again below on an empty SVADBG01_ABERTURA_RECOLHIMENTO, so the movement
        // opened by the import is ended here first.
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "encerrar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);

        // Usage and refusals.
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "abrir"}).codigo, 2);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "participar", "--empresa", "x"}).codigo, 2);
        // A well-formed command refused by the rules exits 1 and names a message code on standard
        // error. participar with no movement open gives FE0062.
        Resultado r = Cli({"--pasta", pasta, "movimento", "participar"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0062"), qPrintable(r.erro));
        // Another date is refused with FE0201, and the count after it shows that no opening was
        // stored.
        r = Cli({"--pasta", pasta, "movimento", "abrir", "01/01/2001"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0201"), qPrintable(r.erro));
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);

        // With the edition's date, abrir exits 0, echoes the date and stores exactly one opening.
        r = Cli({"--pasta", pasta, "movimento", "abrir", data});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains(data));
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);

        // conferir with nothing marked is refused with FE0108. The closing test below gets the
        // same code when nothing is marked.
        r = Cli({"--pasta", pasta, "movimento", "conferir"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0108"), qPrintable(r.erro));

        r = Cli({"--pasta", pasta, "movimento", "participar", "--todos"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("MARCADOS;7"));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);

        // simular prints one VINCULO; line per marked bond and at least one EMPRESA; line, each
        // with the movement date between semicolons. It stores no DT_DEVIDA_RESCISAO.
        r = Cli({"--pasta", pasta, "movimento", "simular"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.filter(QRegularExpression("^VINCULO;\\d")).size(), 7);
        QVERIFY(linhas.filter(QRegularExpression("^EMPRESA;\\d")).size() >= 1);
        QVERIFY(r.saida.contains(";" + data + ";"));
        QCOMPARE(Contar(amb, "SVADBG06_INFORMACAO_RESCISAO WHERE DT_DEVIDA_RESCISAO IS NOT NULL"), 0);

        // Once bonds are marked, conferir passes and reports all seven.
        r = Cli({"--pasta", pasta, "movimento", "conferir"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("7 vínculo(s)"));

        // One company unmarked, then everything.
        auto ds = amb.Sessao().AbrirConsulta("SELECT FIRST 1 NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM "
                                             "SVADBG04_VINCULO_EMPREGATICIO ORDER BY NU_INSCRICAO");
        // The first company by NU_INSCRICAO is formatted as TIPO:INSCRICAO, e.g. type 1 and
        // 11222333000181 give "1:11222333000181". AsInt64 is needed because such inscriptions
        // exceed 32 bits.
        ds->First();
        const QString empresa = QString("%1:%2").arg(ds->Fields(0).AsInteger()).arg(ds->Fields(1).AsInt64());
        r = Cli({"--pasta", pasta, "movimento", "desmarcar", "--empresa", empresa});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        // Only "fewer than seven" is asserted, since how many bonds that company holds depends on
        // the example data.
        QVERIFY(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1") < 7);
        // An --empresa value naming a company not in the payroll is refused with exit 1. desmarcar
        // with no filter unmarks every bond and exits 0.
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "desmarcar", "--empresa", "1:1"}).codigo, 1);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "desmarcar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);

        // A closed bond comes back with its stored lines cleared.
        amb.Sessao().ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
        amb.Sessao().ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 10");
        // retirar brings the closed bonds back to state 0 and nulls their stored values:
        // RETIRADOS;7, seven rows in state 0 and no VR_DEPOSITO_RESCISAO left.
        r = Cli({"--pasta", pasta, "movimento", "retirar"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("RETIRADOS;7"));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), 7);
        QCOMPARE(Contar(amb, "SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);

        // Ending the movement removes the opening row again.
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "encerrar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
    }

    // tolv-cli fechar end to end: the closing's checks, the file, its register
    // entry and the envelope in the folder, the bonds closed and the movement ended.
    void fecharDoExemplo() {
        TAmbienteTeste amb;
        const QString pasta = amb.Pasta();
        QCOMPARE(Cli({"--pasta", pasta, "importar-folha", Exemplo(amb)}).codigo, 0);
        const QString destino = amb.Caminho("envio");
        // The destination folder has to exist before fechar runs. At the end it must hold only the
        // envelope.
        QVERIFY(QDir().mkpath(destino));

        // Nothing marked: the closing's own refusal, nothing generated.
        Resultado r = Cli({"--pasta", pasta, "fechar", "--destino", destino, "--declaro-anotacao-ctps"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0108"), qPrintable(r.erro));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO"), 0);

        r = Cli({"--pasta", pasta, "movimento", "participar", "--todos"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        // Without --declaro-anotacao-ctps the closing exits 1, and all seven marks stay in place.
        QCOMPARE(Cli({"--pasta", pasta, "fechar", "--destino", destino}).codigo, 1);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);

        // A bond that no longer passes the checks is taken out and the closing stops.
        auto ds = amb.Sessao().AbrirConsulta("SELECT FIRST 1 NU_PIS FROM SVADBG04_VINCULO_EMPREGATICIO "
                                             "ORDER BY NU_PIS");
        ds->First();
        const qint64 pis = ds->Fields(0).AsInt64();
        // The bond with the lowest NU_PIS gets a movement date 31 days after the opening's
        // DT_PAGAMENTO. The subquery needs exactly one row in SVADBG01_ABERTURA_RECOLHIMENTO,
        // which the import created.
        amb.Sessao().ExecutarSQL(QString("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = "
                                         "DATEADD(31 DAY TO (SELECT DT_PAGAMENTO FROM "
                                         "SVADBG01_ABERTURA_RECOLHIMENTO)) WHERE NU_PIS = %1")
                                     .arg(pis));
        // The closing refuses with FE0368. It unmarks that bond, so seven marked become six,
        // registers no file and leaves the destination folder empty.
        r = Cli({"--pasta", pasta, "fechar", "--destino", destino, "--declaro-anotacao-ctps"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0368"), qPrintable(r.erro));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 6);
        QVERIFY(QDir(destino).entryList(QDir::Files).isEmpty());

        // Run again with the six remaining bonds, the closing exits 0.
        r = Cli({"--pasta", pasta, "fechar", "--destino", destino, "--declaro-anotacao-ctps"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(QFile::exists(QDir(destino).filePath("GuiaTOLV.QYX")));
        // Only the envelope stays: its inputs are deleted after the sealing.
        QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList{"GuiaTOLV.QYX"});
        // The envelope is registered with NU_ARQUIVO = 3, under a name ending in GuiaTOLV.QYX.
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3 AND NM_ARQUIVO LIKE '%GuiaTOLV.QYX'"), 1);
        const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
        // The result line starts with a 30-digit identifier and a semicolon. Field 0 is that
        // identifier, and field 2 must be 6, matching the bonds that stayed marked.
        const QStringList dados = linhas.filter(QRegularExpression("^\\d{30};")).value(0).split(';');
        QCOMPARE(dados.value(2), QString("6"));
        // The identifier links the six SVADBG16_ENVIO_EMPREGADO rows and at least one
        // SVADBG08_GUIA_TOTALIZADORA row. The six bonds end in state 2, none stay marked and the
        // opening row is gone.
        QCOMPARE(Contar(amb, "SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + dados.value(0) + "'"), 6);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 6);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
        QVERIFY(Contar(amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + dados.value(0) + "'") >= 1);
    }

    // A closing in one process while another marks other companies.
    void fecharEnquantoOutroMarca() {
        TAmbienteTeste amb;
        // The whole scenario runs in MarcacaoTeste::FecharEnquantoOutroMarca on this fresh
        // environment.
        MarcacaoTeste::FecharEnquantoOutroMarca(amb, 300000);
    }
};

// Builds main around a QCoreApplication, with no GUI, and runs every private slot in declaration
// order.
QTEST_GUILESS_MAIN(TesteProcessoMovimento)
#include "test_processo_movimento.moc"
