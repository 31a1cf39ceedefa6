// The termination file: a small fixed registry closed on a fixed date gives
// byte for byte the expected GuiaTOLV.QY inside the envelope, with its guides
// and register entry; a failing bond, a cancel request and a cancelled save
// leave no file, no register entry and no stored line.
#include "common/RegistroTeste.h"
#include "common/RelatorioTeste.h"
#include "common/RescisorioTeste.h"
#include "common/TolvTeste.h"

#include "calc/unTEdicaoDemonstracao.h"
#include "guides/unTRelatorio.h"
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTArquivo.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTLayoutRescisorio.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

using namespace registro_teste;
using namespace rescisorio_teste;

namespace {

// Counts all rows of the named table.
int Linhas(const QString& tabela) { return registro_teste::Contar("SELECT COUNT(*) FROM " + tabela); }

} // namespace

// destino is the output folder. Before each test, init rebuilds the registry with LimparCadastro
// and Cadastro and recreates the folder empty.
class TesteRescisorio : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    QString destino;

    // Asserts what a failed or cancelled run must leave. No rows exist in the file,
    // guide-occurrence, company-sending or guide tables. The three bonds are still in state 1, no
    // deposit has been computed, the single open movement row remains, and the output folder holds
    // no files. onde names the case, but only in the message of the last check.
    void Nada(const char* onde) {
        QCOMPARE(Linhas("SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Linhas("SVADBG14_OCORRENCIA_GUIA"), 0);
        QCOMPARE(Linhas("SVADBG15_ENVIO_EMPRESA"), 0);
        QCOMPARE(Linhas("SVADBG08_GUIA_TOTALIZADORA"), 0);
        QCOMPARE(Linhas("SVADBG09_GUIA_INDIVIDUAL"), 0);
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
        QCOMPARE(Linhas("SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        QVERIFY2(QDir(destino).entryList(QDir::Files).isEmpty(), onde);
    }

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        Preparar(*amb);
        destino = amb->Caminho("saida");
    }
    void init() {
        LimparCadastro();
        Cadastro();
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
    }
    void cleanupTestCase() {
        // Passes empty values to DefinirRelogio before the environment is released.
        Utilitarios()->DefinirRelogio({}, {});
        amb.reset();
    }

    // The clock is fixed with Momento and a progress object is attached. After a successful run,
    // progress stands at 3, equal to the three bonds the fixture leaves in state 1, and the file
    // covers two companies.
    void arquivoIgualAoEsperado() {
        TArqRescisorio arq;
        arq.DefinirDestino(destino);
        arq.DefinirBibliotecaSelo(Biblioteca());
        arq.DefinirRelogio([] { return Momento(); });
        TProgressoSimples progresso;
        arq.DefinirProgresso(&progresso);
        QVERIFY2(arq.Executar(), qPrintable(arq.CodigoMensagem()));
        QCOMPARE(progresso.Posicao(), 3);
        QCOMPARE(arq.QuantidadeEmpresas(), 2);
        // Only the envelope is left in the folder; the file comes out of it.
        QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList{"GuiaTOLV.QYX"});
        TEnvelopadorTVL env(Biblioteca());
        // Opening the envelope with the selo library and the file's identifier writes GuiaTOLV.QY
        // into destino, where it is read.
        QVERIFY(env.Abrir(destino, "GuiaTOLV.QYX", arq.Identificador(), "GuiaTOLV.QY"));
        QFile f(QDir(destino).filePath("GuiaTOLV.QY"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray gerado = f.readAll();
        // The expected file is made by the tool tools/esperados, never here.
        QFile g(Golden());
        QVERIFY(g.open(QIODevice::ReadOnly));
        // The generated bytes must equal the expected file exactly, so any change to layout,
        // values or ordering shows up here.
        QCOMPARE(gerado, g.readAll());
        // After decoding, every line is 533 characters long, and the file ends with CRLF.
        for (const QString& l : TArquivo::DividirLinhas(TArquivo::DecodificarBytes(gerado))) QCOMPARE(l.size(), 533);
        QVERIFY(gerado.endsWith("\r\n"));

        // Register, guides, bonds and movement.
        const QString id = arq.Identificador();
        // The identifier has 30 characters, and its fixed first 17 digits hold only while the
        // clock comes from Momento.
        QCOMPARE(id.size(), 30);
        QVERIFY(id.startsWith("20180515102030456"));
        // Fifteen guide occurrences are recorded under this identifier.
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 15);
        QCOMPARE(Linhas("SVADBG15_ENVIO_EMPRESA"), 2);
        QCOMPARE(Linhas("SVADBG16_ENVIO_EMPREGADO"), 3);
        QCOMPARE(Linhas("SVADBG08_GUIA_TOTALIZADORA"), 2);
        QCOMPARE(Linhas("SVADBG09_GUIA_INDIVIDUAL"), 3);
        QVERIFY(Texto("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO").endsWith("GuiaTOLV.QYX"));
        // Each company's sending row is joined to its totalizing guide by barcode, and the totals
        // must agree within half a cent; 2 means both companies match.
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG08_GUIA_TOTALIZADORA G JOIN SVADBG15_ENVIO_EMPRESA E "
                                        "ON E.CO_BARRAS_ENVIO_EMPRESA = G.CO_BARRAS AND ABS(E.VR_TOTAL_RECOLHIDO - "
                                        "G.VR_TOTAL_RECOLHIDO) < 0.005"), 2);
        // On success, all three bonds move to state 2, the open movement row is deleted and
        // deposits are computed.
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 3);
        QCOMPARE(Linhas("SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
        QVERIFY(Valor("SELECT SUM(VR_DEPOSITO_RESCISAO) FROM SVADBG06_INFORMACAO_RESCISAO") > 0);
    }

    // A bond's complement records follow their chain: 45 only after a 44 of
    // the bond, 46 only after a 45; the trailers count what was written.
    void complementosEmCadeia_data() {
        // Each row lists the complement numbers to insert for the first bond and the record types
        // expected in the file, in order.
        QTest::addColumn<QList<int>>("numeros"); // complement numbers of the first bond
        QTest::addColumn<QStringList>("tipos");  // its complement records, in order
        QTest::newRow("1, 2 e 3") << QList<int>{1, 2, 3} << QStringList{"44", "45", "46"};
        QTest::newRow("1 e 2") << QList<int>{1, 2} << QStringList{"44", "45"};
        // Without complement 1 nothing is written. With 1 and 3 only 44 is written, because 46
        // needs a 45 before it.
        QTest::newRow("2 sem 1") << QList<int>{2} << QStringList{};
        QTest::newRow("2 e 3 sem 1") << QList<int>{2, 3} << QStringList{};
        QTest::newRow("1 e 3 sem 2") << QList<int>{1, 3} << QStringList{"44"};
        QTest::newRow("3 sozinho") << QList<int>{3} << QStringList{};
    }
    void complementosEmCadeia() {
        QFETCH(QList<int>, numeros);
        QFETCH(QStringList, tipos);
        // All complements are deleted first, so only the ones inserted here exist.
        Sql("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
        // CHAVE_A1 fills the five key columns. n is used twice, as the complement number and as
        // the competence month, with year 2003 and deposit 1.5.
        for (int n : numeros)
            Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                        "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_DEPOSITO) VALUES (%1, "
                        "%2, 2003, %2, 1.5)").arg(CHAVE_A1).arg(n));
        QString erro;
        // Returns the file's bytes, or empty bytes with the reason written to erro.
        const QByteArray gerado = GerarArquivo(destino, &erro);
        QVERIFY2(!gerado.isEmpty(), qPrintable(erro));
        namespace lr = leiaute_rescisorio;
        QStringList escritos;
        QMap<QString, int> nos80, no90;
        // Collects the 44, 45 and 46 records in file order. It also adds up the qt44, qt45 and
        // qt46 fields of every 80 line and of the 90 line, so the counts of several companies are
        // summed.
        for (const QString& l : TArquivo::DividirLinhas(TArquivo::DecodificarBytes(gerado))) {
            const QString t = l.left(2);
            if (t == "44" || t == "45" || t == "46") escritos << t;
            for (const char* q : {"qt44", "qt45", "qt46"}) {
                if (t == "80") nos80[q] += lr::TotalEmpresa().Ler(l, q).toInt();
                if (t == "90") no90[q] += lr::TotalArquivo().Ler(l, q).toInt();
            }
        }
        QCOMPARE(escritos, tipos);
        for (const QString& t : {QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46")}) {
            // For each type, both the summed 80 counts and the 90 count must equal how many
            // records of that type were written.
            QCOMPARE(nos80.value("qt" + t), int(tipos.count(t)));
            QCOMPARE(no90.value("qt" + t), int(tipos.count(t)));
        }
    }

    // The four cases are a bond with missing data, a cancel during progress, an empty destination
    // and a selo library name that does not exist.
    void falhaOuCancelamentoNaoDeixamNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("vinculo com falha") << "falha";
        QTest::newRow("cancelado no segundo vinculo") << "cancelado";
        QTest::newRow("salvar cancelado") << "semDestino";
        QTest::newRow("selo recusado") << "semBiblioteca";
    }
    void falhaOuCancelamentoNaoDeixamNada() {
        QFETCH(QString, caso);
        TArqRescisorio arq;
        arq.DefinirDestino(caso == "semDestino" ? QString() : destino);
        arq.DefinirBibliotecaSelo(caso == "semBiblioteca" ? QString("libtvlselo_que_nao_existe.so") : Biblioteca());
        arq.DefinirRelogio([] { return Momento(); });
        TProgressoSimples progresso;
        // Progress calls this on every advance, and it cancels only in the "cancelado" case, at
        // position 1.
        progresso.FAoAvancar = [&](int pos, int) {
            if (caso == "cancelado" && pos == 1) progresso.Cancelar();
        };
        arq.DefinirProgresso(&progresso);
        // Deleting the termination rows of the type-2 company makes that bond fail during the run.
        if (caso == "falha") Sql("DELETE FROM SVADBG06_INFORMACAO_RESCISAO WHERE NU_TIPO_INSO_EMPRA = 2");
        QVERIFY(!arq.Executar());
        // The failing bond is recorded as inconsistency 422 of file 3, and the code is 0422. Nada
        // cannot be used here: it expects three bonds in state 1, so the failed bonds are deleted
        // first and the other two must still be in state 1.
        if (caso == "falha") {
            QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 "
                                            "AND NU_MENSAGEM = 422"), 1);
            QCOMPARE(arq.CodigoMensagem(), QString("0422"));
            Sql("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = 2");
            QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 2);
            QCOMPARE(Linhas("SVADBG13_ARQUIVO"), 0);
            QCOMPARE(Linhas("SVADBG14_OCORRENCIA_GUIA"), 0);
            QCOMPARE(Linhas("SVADBG08_GUIA_TOTALIZADORA"), 0);
            QVERIFY(QDir(destino).entryList(QDir::Files).isEmpty());
            return;
        }
        // A cancel is reported through FoiCancelado. A library that cannot be loaded gives 1147.
        if (caso == "cancelado") QVERIFY(arq.FoiCancelado());
        if (caso == "semBiblioteca") QCOMPARE(arq.CodigoMensagem(), QString("1147"));
        Nada(qPrintable(caso));
    }
    // Skipped when the command-line tool is not built next to the runtime.
    void relacaoDosArquivosEnviados() {
        // After a real closing, the register's list shows the entry with its
        // two companies, their totals and digit lines, and the file total.
        if (!QFileInfo::exists(QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli"))) QSKIP("tolv-cli não construído");
        TArqRescisorio arq;
        arq.DefinirDestino(destino);
        arq.DefinirBibliotecaSelo(Biblioteca());
        arq.DefinirRelogio([] { return Momento(); });
        QVERIFY2(arq.Executar(), qPrintable(arq.CodigoMensagem()));
        const QString pdf = amb->Caminho("enviados.pdf");
        // Runs the command-line tool on the environment's folder to print the report of sent files
        // to a PDF. It must exit with 0 and produce one page.
        const RelatorioTeste::Resultado r =
            RelatorioTeste::Cli({"--pasta", amb->Pasta(), "relatorio", "arquivos-enviados", "--pdf", pdf});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QCOMPARE(RelatorioTeste::PaginasPdf(pdf), 1);
        const QString t = RelatorioTeste::TextoPdf(pdf);
        // The file total is read from the database, so the test holds whatever values the closing
        // computed.
        const double total = Valor("SELECT SUM(VR_TOTAL_RECOLHIDO) FROM SVADBG15_ENVIO_EMPRESA");
        QVERIFY(total > 0);
        QStringList esperados = {QString::fromUtf8("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS"),
                                 QString::fromUtf8("ARQUIVO: Arquivo Rescisório"), arq.Identificador(),
                                 "GuiaTOLV.QYX", "11.222.333/0001-81", "123456789012", "Empresa Teste Ltda",
                                 "Domestico Teste", "TOTAL DE EMPRESAS DO ARQUIVO: 2",
                                 QString::fromUtf8("VALOR TOTAL DO ARQUIVO: ") + FormatoRelatorio::Valor(total)};
        // Each company's total, in report format, and its trimmed barcode are added to the
        // expected texts.
        auto ds = DBUtils()->AbrirConsulta("SELECT VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA FROM SVADBG15_ENVIO_EMPRESA");
        for (ds->First(); !ds->Eof(); ds->Next())
            esperados << FormatoRelatorio::Valor(ds->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat())
                      << ds->FieldByName("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed();
        // When a text is missing, the message shows that text and the whole PDF text.
        for (const QString& e : esperados) QVERIFY2(t.contains(e), qPrintable(e + "\n---\n" + t));
        // Another type has nothing: the no-data message and exit 1.
        const RelatorioTeste::Resultado n = RelatorioTeste::Cli(
            {"--pasta", amb->Pasta(), "relatorio", "arquivos-enviados", "--tipo", "7", "--pdf", amb->Caminho("n.pdf")});
        // Type 7 has no sent files, so the tool exits with 1 and the no-data message.
        QCOMPARE(n.codigo, 1);
        QVERIFY(n.erro.contains(QString::fromUtf8("Não há dados para emissão do relatório.")));
    }
};

QTEST_GUILESS_MAIN(TesteRescisorio)
#include "test_rescisorio.moc"
