// tolv-cli relatorio empresas|trabalhadores|alteracoes: the registry lists
// read back from their PDFs with pdftotext.
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"

#include <QFile>
#include <QTest>

using namespace RelatorioTeste;

namespace {

// Fills the registry. The company in state 'R' is the one printed as RESPONSÁVEL in the header. It
// adds two companies in state 'E', one of each inscription type, and three workers, one of them
// with no bond. It also adds two bonds, one with movement I1 and 11222333000181 as intermediary.
void Cadastro(TAmbienteTeste& amb) {
    Sql(amb, "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NO_CONTATO, "
             "CO_ENDERECO_VIRTUAL_CONTATO, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
             "'RESPONSAVEL LTDA', 'JOSE', 'jose@x.com', 61, 33334444, 'R')");
    Sql(amb, "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
             "NO_BAIRRO, NO_LOCALIDADE, NU_CEP, SG_UF, NU_IBGE, NU_INSS, NU_SIMPLES, IC_ESTADO_EMPRESA) VALUES (1, "
             "11444777000161, 'ALFA COMERCIO', 'RUA UM 10', 'CENTRO', 'BRASILIA', 70040010, 'DF', 111301, 507, 1, 'E')");
    Sql(amb, "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
             "VALUES (2, 12345678906, 'FAZENDA BETA', 'E')");
    Sql(amb, "INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, DT_NASCIMENTO) "
             "VALUES (12345678919, 'JOAO DA SILVA', 1234, 12, '1980-05-02')");
    Sql(amb, "INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS) "
             "VALUES (10000000001, 'MARIA DOMESTICA', 555, 1)");
    Sql(amb, "INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000002, 'SEM VINCULO')");
    Sql(amb, "INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, DT_OPCAO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, NU_TIPO_INSO_TMDR, "
             "NU_INSCRICAO_TMDR, IC_AVISO_PREVIO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', "
             "'2010-01-04', 'I1', '2020-03-10', 1, 11222333000181, 1)");
    Sql(amb, "INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO) VALUES (2, 12345678906, 10000000001, 5, '2015-02-02')");
}

// Deletes any earlier PDF, so a file from a previous run is never read. On a non-zero exit it
// returns "FALHOU", the code and the output instead of PDF text, so the callers' contains checks
// fail and print it.
QString Gerar(TAmbienteTeste& amb, const QStringList& args) {
    const QString pdf = amb.Caminho("cad.pdf");
    QFile::remove(pdf);
    const Resultado r = Cli(QStringList{"--pasta", amb.Pasta(), "relatorio"} + args + QStringList{"--pdf", pdf});
    if (r.codigo != 0) return QStringLiteral("FALHOU %1: ").arg(r.codigo) + r.saida + r.erro;
    return TextoPdf(pdf);
}

} // namespace

class TesteRelatorioCadastro : public QObject {
    Q_OBJECT
private slots:
    void semDados_data();
    void semDados();
    void empresas();
    void trabalhadores();
    void trabalhadoresDeUmaEmpresa();
    void alteracoes();
};

void TesteRelatorioCadastro::semDados_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("empresas") << QStringList{"empresas"};
    QTest::newRow("trabalhadores") << QStringList{"trabalhadores"};
    QTest::newRow("alteracoes") << QStringList{"alteracoes"};
}

// An empty registry gives exit 1 with RE0086 or the no-data message, and no PDF. An unknown
// --ordem value is a usage error, exit 2.
void TesteRelatorioCadastro::semDados() {
    QFETCH(QStringList, args);
    TAmbienteTeste amb;
    const QString pdf = amb.Caminho("r.pdf");
    const Resultado r = Cli(QStringList{"--pasta", amb.Pasta(), "relatorio"} + args + QStringList{"--pdf", pdf});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erro.contains("RE0086") || r.erro.contains(QString::fromUtf8("Não há dados")), qPrintable(r.erro));
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(Cli({"--pasta", amb.Pasta(), "relatorio", "trabalhadores", "--ordem", "x", "--pdf", pdf}).codigo, 2);
}

void TesteRelatorioCadastro::empresas() {
    TAmbienteTeste amb;
    Cadastro(amb);
    const QString t = Gerar(amb, {"empresas"});
    // Formats checked: CEP 70040010 as 70.040-010, NU_IBGE 111301 as 0111301, and the type 2
    // inscription 12345678906 unmasked, padded to 012345678906.
    for (const QString& s :
         {QString::fromUtf8("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE"), QString::fromUtf8("RELATÓRIO PARA CONFERÊNCIA"),
          QString::fromUtf8("RESPONSÁVEL:"), QString("11.222.333/0001-81 - RESPONSAVEL LTDA"), QString("jose@x.com"),
          QString("ALFA COMERCIO"), QString("11.444.777/0001-61"), QString("70.040-010"), QString("0111301"),
          QString("507"), QString("FAZENDA BETA"), QString("012345678906"), QString("CNAE FISCAL")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n" + t));
    // Only companies: the responsible party alone is in the header only.
    QCOMPARE(t.count("RESPONSAVEL LTDA"), 1);
}

// Ordered by PIS. CTPS 1234 series 12 prints as 0001234/00012, and the movement as date plus code,
// 10/03/2020 - I1.
void TesteRelatorioCadastro::trabalhadores() {
    TAmbienteTeste amb;
    Cadastro(amb);
    const QString t = Gerar(amb, {"trabalhadores", "--ordem", "pis"});
    for (const QString& s :
         {QString::fromUtf8("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE"),
          QString("EMPRESA: 11.444.777/0001-61 - ALFA COMERCIO"), QString("EMPRESA: 012345678906 - FAZENDA BETA"),
          QString("JOAO DA SILVA"), QString("123.45678.91-9"), QString("0001234/00012"), QString("02/05/1980"),
          QString("04/01/2010"), QString("10/03/2020 - I1"), QString("11.222.333/0001-81"), QString("MARIA DOMESTICA"),
          QString("SEM VINCULO")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n" + t));
    // Category 5: no work card.
    QVERIFY2(!t.contains("0000555/00001"), qPrintable(t));
}

void TesteRelatorioCadastro::trabalhadoresDeUmaEmpresa() {
    TAmbienteTeste amb;
    Cadastro(amb);
    // --empresa takes the inscription in its formatted form. Only JOAO DA SILVA has a bond with
    // that company.
    const QString t = Gerar(amb, {"trabalhadores", "--empresa", "11.444.777/0001-61"});
    QVERIFY2(t.contains("JOAO DA SILVA"), qPrintable(t));
    QVERIFY2(!t.contains("MARIA DOMESTICA"), qPrintable(t));
    QVERIFY2(!t.contains("SEM VINCULO"), qPrintable(t)); // a worker without bonds matches no ticked company
    QVERIFY2(!t.contains("FAZENDA BETA"), qPrintable(t));
}

void TesteRelatorioCadastro::alteracoes() {
    TAmbienteTeste amb;
    Cadastro(amb);
    // Two type 406 changes on JOAO's bond. Only the one with IC_CONFIRMACAO 'S' is printed, with
    // the earlier content JOAO DA SYLVA beside the current name.
    Sql(amb, "INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
             "NU_EMPRESA_NOVRA_ALT_CADASTRAL, NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (1, 11444777000161, 12345678919, "
             "1, '2010-01-04', 406, 'JOAO DA SYLVA', 'S', '998877', '4455')");
    Sql(amb, "INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
             "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
             "NU_EMPRESA_NOVRA_ALT_CADASTRAL, NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (1, 11444777000161, 12345678919, "
             "1, '2010-01-04', 406, 'PENDENTE NAO SAI', 'N', '998877', '4456')");
    // The worker's code 4455 is printed padded to eleven digits, as 00000004455.
    const QString t = Gerar(amb, {"alteracoes"});
    for (const QString& s :
         {QString::fromUtf8("RELATÓRIO DE ALTERAÇÕES CADASTRAIS DO TRABALHADOR"),
          QString("EMPRESA: 11.444.777/0001-61 - ALFA COMERCIO"), QString::fromUtf8("CÓDIGO DA EMPRESA NA NOVRA: 998877"),
          QString("JOAO DA SYLVA"), QString("JOAO DA SILVA"), QString("123.45678.91-9"), QString("00000004455")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n" + t));
    QVERIFY2(!t.contains("PENDENTE NAO SAI"), qPrintable(t));
}

// Builds main around a QCoreApplication, with no GUI, and runs every slot, with one pass per data
// row for the data-driven ones.
QTEST_GUILESS_MAIN(TesteRelatorioCadastro)
#include "test_processo_relatorio_cadastro.moc"
