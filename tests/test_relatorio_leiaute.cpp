// Every report of the catalogue, over the example payroll imported, marked and
// closed, and over inconsistencies of each file kind: no text of a page leaves
// its box and no two texts of a page cross.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"
#include "guides/unTCatalogoRelatorios.h"
#include "guides/unTPintorRelatorio.h"
#include "calc/unDatasProcesso.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Returns the first column of the first row, trimmed, or an empty string when the query returns no
// rows.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

} // namespace

class TesteRelatorioLeiaute : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    // Set by initTestCase after the payroll is closed. semSobreposicao substitutes them for
    // @VINCULO, @DATA, @ID and @GUIA.
    QString vinculo, dataPagamento, identificador, guia;

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        // The library is copied into the environment's folder before any command runs there.
        QVERIFY(QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"),
                            amb->Caminho("libtvlselo.so")));
        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList folha = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
        ds->First();
        const QDate pagamento = ds->Fields(0).AsDate();
        // The payment date put into the first line is the earliest pro-rata date, which the loaded
        // index covers.
        FolhaTeste::Por(folha.first(), 292, FolhaTeste::Data(pagamento));
        amb->GravarArquivo("TOLV.RE", folha);
        // Returns an empty string on exit code 0. Otherwise it returns stdout followed by stderr,
        // which QVERIFY2 prints.
        const auto cli = [this](const QStringList& a) {
            const ProcessoTeste::Resultado r = ProcessoTeste::Cli(QStringList{"--pasta", amb->Pasta()} + a);
            return r.codigo == 0 ? QString() : r.saida + r.erro;
        };
        QString erro = cli({"importar-folha", amb->Caminho("TOLV.RE")});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        // The steps run in order: import, mark every bond, choose a bond, then close.
        QVERIFY(cli({"movimento", "participar", "--todos"}).isEmpty());
        // A bond of the longest name, for its calculation record.
        auto v = DBUtils()->AbrirConsulta(
            "SELECT FIRST 1 V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO "
            "FROM SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG03_EMPREGADO E ON E.NU_PIS = V.NU_PIS "
            "ORDER BY CHAR_LENGTH(E.NO_EMPREGADO) DESC");
        v->First();
        QVERIFY(!v->Eof());
        // Built as "type:inscription:pis:category:dd/MM/yyyy", the form the memoria-calculo row
        // passes to --vinculo.
        vinculo = QString("%1:%2:%3:%4:%5")
                      .arg(v->Fields(0).AsString(), v->Fields(1).AsString(), v->Fields(2).AsString(),
                           v->Fields(3).AsString(), v->Fields(4).AsDate().toString("dd/MM/yyyy"));
        dataPagamento = pagamento.toString("dd/MM/yyyy");
        QVERIFY(QDir().mkpath(amb->Caminho("envio")));
        erro = cli({"fechar", "--destino", amb->Caminho("envio"), "--declaro-anotacao-ctps"});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        // Both values are read after closing and are empty if no row exists. The guia and
        // comprovante rows then receive empty arguments.
        identificador = Valor("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO");
        guia = Valor("SELECT FIRST 1 CO_BARRAS FROM SVADBG08_GUIA_TOTALIZADORA");
        // Inconsistencies of every kind, with long names and the message that
        // names the index edition.
        for (int tipo : {1, 2, 3, 5})
            for (int mensagem : {109, 201})
                RelatorioTeste::Inconsistencia(*amb, tipo, mensagem, "MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA",
                                               "12345678919", "11444777000161",
                                               "COMERCIO DE MATERIAIS DE CONSTRUCAO E ACABAMENTOS BOA VISTA LTDA", 12345);
    }
    void cleanupTestCase() { amb.reset(); }

    // The message that names the loaded index edition is printed filled, as
    // its message box shows it.
    void mensagemComParametroPreenchida() {
        // The loaded edition supplies the text that fills message 0201.
        CarregarDataEdital();
        TCriacaoRelatorio c = CriarRelatorio("inconsistencias", {"--tipo", "1"});
        QVERIFY(c.relatorio);
        QVERIFY(c.relatorio->Preparar() > 0);
        QStringList textos;
        for (const TPaginaRelatorio& p : c.relatorio->PaginasPreparadas()) textos << p.Textos();
        const QStringList m201 = textos.filter("0201 - ");
        QVERIFY(!m201.isEmpty());
        const QString janela = Utilitarios()->TextoJanelaPagamento(true);
        QVERIFY(!janela.isEmpty());
        for (const QString& t : m201) {
            // Every 0201 line must keep no '&' and must contain the payment-window text.
            QVERIFY2(!t.contains('&'), qPrintable(t));
            QVERIFY2(t.contains(janela), qPrintable(t + " / " + janela));
        }
    }

    void semSobreposicao_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("inconsistencias folha") << "inconsistencias" << QStringList{"--tipo", "1"};
        QTest::newRow("inconsistencias saldo") << "inconsistencias" << QStringList{"--tipo", "2"};
        QTest::newRow("inconsistencias guias") << "inconsistencias" << QStringList{"--tipo", "5"};
        QTest::newRow("fechamento") << "fechamento" << QStringList{};
        QTest::newRow("guia") << "guia" << QStringList{"--arquivo", "@ID"};
        QTest::newRow("comprovante") << "comprovante" << QStringList{"@GUIA"};
        QTest::newRow("memoria-calculo") << "memoria-calculo" << QStringList{"--vinculo", "@VINCULO", "--data", "@DATA"};
        QTest::newRow("arquivos-enviados") << "arquivos-enviados" << QStringList{"--tipo", "3"};
        QTest::newRow("empresas") << "empresas" << QStringList{};
        QTest::newRow("trabalhadores") << "trabalhadores" << QStringList{};
        QTest::newRow("alteracoes") << "alteracoes" << QStringList{};
    }
    void semSobreposicao() {
        QFETCH(QString, nome);
        QFETCH(QStringList, argumentos);
        argumentos.replaceInStrings("@ID", identificador);
        argumentos.replaceInStrings("@GUIA", guia);
        argumentos.replaceInStrings("@VINCULO", vinculo);
        argumentos.replaceInStrings("@DATA", dataPagamento);
        TCriacaoRelatorio c = CriarRelatorio(nome, argumentos);
        // A report with no data is skipped rather than failed, and its message is shown.
        if (!c.relatorio) QSKIP(qPrintable("sem dados: " + c.mensagem));
        QVERIFY(c.relatorio->Preparar() > 0);
        const QStringList falhas = TPintorRelatorio::FalhasLeiaute(*c.relatorio);
        // Reports the total number of failures and lists at most the first 40.
        QVERIFY2(falhas.isEmpty(), qPrintable(QString::number(falhas.size()) + " falhas:\n" + falhas.mid(0, 40).join('\n')));
    }
};

QTEST_MAIN(TesteRelatorioLeiaute)
#include "test_relatorio_leiaute.moc"
