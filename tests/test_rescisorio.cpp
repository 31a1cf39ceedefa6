// The termination file: a small fixed registry closed on a fixed date gives
// byte for byte the expected GuiaTOLV.QY inside the envelope, with its guides
// and register entry; a failing bond, a cancel request and a cancelled save
// leave no file, no register entry and no stored line.
#include "common/RegistroTeste.h"
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"

#include "calc/unTEdicaoDemonstracao.h"
#include "guides/unTRelatorio.h"
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTArquivo.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace registro_teste;

namespace {

QString Biblioteca() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"); }
QString Golden() { return QDir(TAmbienteTeste::PastaFontes()).filePath("tests/dados/GuiaTOLV.QY"); }
QDateTime Momento() { return QDateTime(QDate(2018, 5, 15), QTime(10, 20, 30, 456)); }

void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

const QString CHAVE_A1 = "1, 11222333000181, 12345678919, 1, '2010-03-01'";
const QString CHAVE_A2 = "1, 11222333000181, 10000000007, 1, '2015-07-01'";
const QString CHAVE_B1 = "2, 123456789012, 12345678919, 1, '2012-02-01'";

void Vinculo(const QString& chave, const QString& mov, const QString& consignado, const QString& saque) {
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, "
        "DT_INICIO_AVISO_PRVO, QT_HORAS_TRBS_SMNA, NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, "
        "IC_REPOSICAO_VAGAS, IC_CONSIGNADO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", 'I1', '" + mov +
        "', '010105', '" + saque + "', '2010-03-01', 1, '2018-03-10', 44, '104', '1234', '0000123456', 'N', '" +
        consignado + "', 1)");
}

void Rescisao(const QString& chave, const QString& remAnt, const QString& remResc, const QString& aviso) {
    Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (" + chave + ", " + remAnt +
        ", " + remResc + ", " + aviso + ", 'N', 'E', 10000)");
}

// The responsible party, two companies, three bonds: one with complements 1 and
// 2, one plain, one consigned with two loans.
void Cadastro() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
        "VALUES (1, 99888777000161, 'Escritorio Responsavel', 'Rua das Flores 10', 'Centro', 'Brasilia', 'DF', "
        "70000000, 61, 33334444, 'Joao Contato', 'contato@escritorio.com.br', 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NU_SIMPLES, NU_INSS, NU_IBGE, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'Empresa Teste Ltda', 'Av Central 100', 'Asa Sul', 'Brasilia', 'DF', 70300000, "
        "61, 32221111, 1, 515, 4711302, 'E')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
        "IC_ESTADO_EMPRESA) VALUES (2, 123456789012, 'Domestico Teste', 1, 868, 'E')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, "
        "NU_GRAU_INSTRUCAO, NU_INSCRICAO_CPF) VALUES (12345678919, 'Maria da Silva', 1234567, 12345, 2, "
        "'1980-01-15', 7, '12345678909')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, "
        "NU_GRAU_INSTRUCAO) VALUES (10000000007, 'Jose Souza', 7654321, 54321, 1, '1975-06-30', 5)");
    Vinculo(CHAVE_A1, "2018-04-10", "N", "01");
    Vinculo(CHAVE_A2, "2018-04-20", "N", "01");
    Vinculo(CHAVE_B1, "2018-04-05", "S", "01");
    Rescisao(CHAVE_A1, "3000", "1000", "3000");
    Rescisao(CHAVE_A2, "2500.5", "800.25", "NULL");
    Rescisao(CHAVE_B1, "1200", "400", "NULL");
    for (const auto& [n, a, m, v] : {std::tuple{1, 2001, 1, 12.34}, {1, 2001, 2, 5.0}, {2, 2002, 3, 7.77}})
        Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                    "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_DEPOSITO) VALUES (%1, %2, "
                    "%3, %4, %5)").arg(CHAVE_A1).arg(n).arg(a).arg(m).arg(v));
    Sql("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA VALUES (" + CHAVE_B1 + ", '00104', 'CTR-0001', '2017-01-10')");
    Sql("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA VALUES (" + CHAVE_B1 + ", '00237', 'ctr-0002', '2017-06-20')");
    Sql("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    Sql("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
        "(1, 99888777000161, '2018-05-15')");
}

int Linhas(const QString& tabela) { return registro_teste::Contar("SELECT COUNT(*) FROM " + tabela); }

} // namespace

class TesteRescisorio : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    QString destino;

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
        GerarEdicaoDemonstracao(amb->Sessao(), QDate(2018, 5, 1));
        Utilitarios()->DefinirRelogio([] { return Momento(); }, [] {});
        destino = amb->Caminho("saida");
    }
    void init() {
        for (const char* t : {"SVADBG18_INCONSISTENCIA_ARQUIVO", "SVADBG14_OCORRENCIA_GUIA", "SVADBG16_ENVIO_EMPREGADO",
                              "SVADBG15_ENVIO_EMPRESA", "SVADBG13_ARQUIVO", "SVADBG09_GUIA_INDIVIDUAL",
                              "SVADBG08_GUIA_TOTALIZADORA", "SVADBG22_EMPREGADO_CNSGTRA", "SVADBG07_COMPLEMENTO_SALDO",
                              "SVADBG06_INFORMACAO_RESCISAO", "SVADBG04_VINCULO_EMPREGATICIO", "SVADBG03_EMPREGADO",
                              "SVADBG02_EMPRESA"})
            Sql(QString("DELETE FROM ") + t);
        Cadastro();
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
    }
    void cleanupTestCase() {
        Utilitarios()->DefinirRelogio({}, {});
        amb.reset();
    }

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
        QVERIFY(env.Abrir(destino, "GuiaTOLV.QYX", arq.Identificador(), "GuiaTOLV.QY"));
        QFile f(QDir(destino).filePath("GuiaTOLV.QY"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray gerado = f.readAll();
        if (qEnvironmentVariableIsSet("TOLV_GRAVAR_ESPERADO")) {
            QFile g(Golden());
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(gerado);
        }
        QFile g(Golden());
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(gerado, g.readAll());
        for (const QString& l : TArquivo::DividirLinhas(TArquivo::DecodificarBytes(gerado))) QCOMPARE(l.size(), 533);
        QVERIFY(gerado.endsWith("\r\n"));

        // Register, guides, bonds and movement.
        const QString id = arq.Identificador();
        QCOMPARE(id.size(), 30);
        QVERIFY(id.startsWith("20180515102030456"));
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 15);
        QCOMPARE(Linhas("SVADBG15_ENVIO_EMPRESA"), 2);
        QCOMPARE(Linhas("SVADBG16_ENVIO_EMPREGADO"), 3);
        QCOMPARE(Linhas("SVADBG08_GUIA_TOTALIZADORA"), 2);
        QCOMPARE(Linhas("SVADBG09_GUIA_INDIVIDUAL"), 3);
        QVERIFY(Texto("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO").endsWith("GuiaTOLV.QYX"));
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG08_GUIA_TOTALIZADORA G JOIN SVADBG15_ENVIO_EMPRESA E "
                                        "ON E.CO_BARRAS_ENVIO_EMPRESA = G.CO_BARRAS AND ABS(E.VR_TOTAL_RECOLHIDO - "
                                        "G.VR_TOTAL_RECOLHIDO) < 0.005"), 2);
        QCOMPARE(registro_teste::Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 3);
        QCOMPARE(Linhas("SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
        QVERIFY(Valor("SELECT SUM(VR_DEPOSITO_RESCISAO) FROM SVADBG06_INFORMACAO_RESCISAO") > 0);
    }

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
        progresso.FAoAvancar = [&](int pos, int) {
            if (caso == "cancelado" && pos == 1) progresso.Cancelar();
        };
        arq.DefinirProgresso(&progresso);
        if (caso == "falha") Sql("DELETE FROM SVADBG06_INFORMACAO_RESCISAO WHERE NU_TIPO_INSO_EMPRA = 2");
        QVERIFY(!arq.Executar());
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
        if (caso == "cancelado") QVERIFY(arq.FoiCancelado());
        if (caso == "semBiblioteca") QCOMPARE(arq.CodigoMensagem(), QString("1147"));
        Nada(qPrintable(caso));
    }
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
        const RelatorioTeste::Resultado r =
            RelatorioTeste::Cli({"--pasta", amb->Pasta(), "relatorio", "arquivos-enviados", "--pdf", pdf});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QCOMPARE(RelatorioTeste::PaginasPdf(pdf), 1);
        const QString t = RelatorioTeste::TextoPdf(pdf);
        const double total = Valor("SELECT SUM(VR_TOTAL_RECOLHIDO) FROM SVADBG15_ENVIO_EMPRESA");
        QVERIFY(total > 0);
        QStringList esperados = {QString::fromUtf8("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS"),
                                 QString::fromUtf8("ARQUIVO: Arquivo Rescisório"), arq.Identificador(),
                                 "GuiaTOLV.QYX", "11.222.333/0001-81", "123456789012", "Empresa Teste Ltda",
                                 "Domestico Teste", "TOTAL DE EMPRESAS DO ARQUIVO: 2",
                                 QString::fromUtf8("VALOR TOTAL DO ARQUIVO: ") + FormatoRelatorio::Valor(total)};
        auto ds = DBUtils()->AbrirConsulta("SELECT VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA FROM SVADBG15_ENVIO_EMPRESA");
        for (ds->First(); !ds->Eof(); ds->Next())
            esperados << FormatoRelatorio::Valor(ds->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat())
                      << ds->FieldByName("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed();
        for (const QString& e : esperados) QVERIFY2(t.contains(e), qPrintable(e + "\n---\n" + t));
        // Another type has nothing: the no-data message and exit 1.
        const RelatorioTeste::Resultado n = RelatorioTeste::Cli(
            {"--pasta", amb->Pasta(), "relatorio", "arquivos-enviados", "--tipo", "7", "--pdf", amb->Caminho("n.pdf")});
        QCOMPARE(n.codigo, 1);
        QVERIFY(n.erro.contains(QString::fromUtf8("Não há dados para emissão do relatório.")));
    }
};

QTEST_GUILESS_MAIN(TesteRescisorio)
#include "test_rescisorio.moc"
