// Companies and addresses: the field checks, loading and listing, inclusion,
// alteration and deletion through the delivered database.
#include "common/TolvTeste.h"
#include "registry/unTEmpresa.h"
#include "registry/unTEndereco.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTDBUtils.h"

#include <QtTest>
#include <memory>

namespace {

// CNPJ_A and CEI_A pass the registration checks (see the inscricao rows); CNPJ_B serves as a
// second company.
const qint64 CNPJ_A = 11222333000181LL;
const qint64 CNPJ_B = 12345678000195LL;
const qint64 CEI_A = 123456789010LL;

// Reads the first column of the first row as an integer, which is meant for COUNT queries.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Returns "<nenhuma>" when there is no row, so a missing company reads differently from a row with
// an empty value.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->IsEmpty() ? QStringLiteral("<nenhuma>") : ds->Fields(0).AsString();
}

void Executar(const QString& sql) { DBUtils()->ExecutarSQL(sql); }

// A company filled with valid data.
void Preencher(TEmpresa& e, int tipo, qint64 numero, const QString& nome) {
    e.DefinirTipoInscricao(tipo);
    e.DefinirInscricao(QString::number(numero));
    e.DefinirRazaoSocial(nome);
    e.DefinirSimples(1);
    e.DefinirCNAE(QStringLiteral("0111301"));
    e.DefinirFPAS(QStringLiteral("507"));
    e.DefinirDDD(QStringLiteral("0061"));
    e.DefinirTelefone(QStringLiteral("32345678"));
    e.DefinirEmail(QStringLiteral("contato@empresa.com.br"));
    e.Endereco()->DefinirLogradouro(QStringLiteral("RUA DAS FLORES 100"));
    e.Endereco()->DefinirBairro(QStringLiteral("CENTRO"));
    e.Endereco()->DefinirCidade(QStringLiteral("BRASILIA"));
    e.Endereco()->DefinirCEP(QStringLiteral("70040010"));
    e.Endereco()->DefinirUF(QStringLiteral("DF"));
}

void InserirEmpresa(int tipo, qint64 numero, const QString& nome, const QString& estado) {
    // The company row is written directly, without TEmpresa; quotes in the name are doubled so
    // names with apostrophes can be stored.
    Executar(QStringLiteral("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "NU_SIMPLES, NU_IBGE, NU_INSS, NO_CONTATO, IC_ESTADO_EMPRESA) VALUES (%1, %2, '%3', %4, %5, %6, "
                            "'FULANO', '%7')")
                 .arg(tipo)
                 .arg(numero)
                 .arg(QString(nome).replace("'", "''"))
                 .arg(estado == "R" ? "NULL" : "1")
                 .arg(estado == "R" ? "NULL" : "111301")
                 .arg(estado == "R" ? "NULL" : "507")
                 .arg(estado));
}

void InserirTrabalhador(qint64 pis) {
    // The worker's name is built from its PIS, so each worker row is distinct.
    Executar(QStringLiteral("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR %1')")
                 .arg(pis));
}

// A bond with a row in every table that hangs on it.
void InserirVinculo(int tipo, qint64 numero, qint64 pis, int categoria, int situacaoConta = 1,
                    double saldo = 100.0) {
    // Example: InserirVinculo(1, CNPJ_A, 10000000001, 1) gives "1, 11222333000181, 10000000001, 1,
    // '2010-03-01'", the same key in all seven tables.
    const QString chave = QStringLiteral("%1, %2, %3, %4, '2010-03-01'").arg(tipo).arg(numero).arg(pis).arg(categoria);
    const QString colunas = QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
    Executar(QStringLiteral("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (%1, IC_ESTADO_MOVIMENTO) VALUES (%2, 0)")
                 .arg(colunas, chave));
    Executar(QStringLiteral("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (%1, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                            "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (%2, 406, 'N', '77')")
                 .arg(colunas, chave));
    Executar(QStringLiteral("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (%1, VR_SALDO_RESCISORIO) VALUES (%2, 10.5)")
                 .arg(colunas, chave));
    Executar(QStringLiteral("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, "
                            "MM_COMPETENCIA, VR_DEPOSITO) VALUES (%2, 1, 2020, 1, 5)")
                 .arg(colunas, chave));
    // Only this table gets the account situation and balance, which listaComSaldo varies.
    Executar(QStringLiteral("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (%1, NU_EMPREGADO_NOVRA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO) VALUES (%2, '77', %3, %4)")
                 .arg(colunas, chave)
                 .arg(situacaoConta)
                 .arg(saldo));
    Executar(QStringLiteral("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA (%1, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO) "
                            "VALUES (%2, '001', 'C1')")
                 .arg(colunas, chave));
    Executar(QStringLiteral("INSERT INTO SVADBG30_REPOSICAO_VAGA (%1, NU_REPOSICAO_VAGA) VALUES (%2, 1)")
                 .arg(colunas, chave));
}

// These are the seven tables that InserirVinculo fills, one row each per bond.
const QStringList TABELAS_VINCULO = {"SVADBG04_VINCULO_EMPREGATICIO", "SVADBG05_ALTERACAO_CADASTRAL",
                                     "SVADBG06_INFORMACAO_RESCISAO",  "SVADBG07_COMPLEMENTO_SALDO",
                                     "SVADBG10_CONTA_EMPREGADO_VADR", "SVADBG22_EMPREGADO_CNSGTRA",
                                     "SVADBG30_REPOSICAO_VAGA"};

// Rows are matched by NU_INSCRICAO alone, so the registration type is ignored; the tests that use
// this avoid numbers shared between types.
int LinhasDaEmpresa(qint64 numero) {
    int total = 0;
    for (const QString& t : TABELAS_VINCULO)
        total += Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NU_INSCRICAO = %2").arg(t).arg(numero));
    return total;
}

} // namespace

class TesteEmpresa : public QObject {
    Q_OBJECT

private:
    // A new environment for each test, unlike TesteDiaUtil's one per class; the whole-table counts
    // below expect only the rows each test inserts.
    std::unique_ptr<TAmbienteTeste> FAmb;

private slots:
    void init() { FAmb = std::make_unique<TAmbienteTeste>(); }
    void cleanup() { FAmb.reset(); }

    // ------------------------------------------------------------ address
    void textoEndereco_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("simples") << "RUA DAS FLORES" << true;
        QTest::newRow("minusculas") << "rua das flores" << true;
        QTest::newRow("digitos repetidos") << "QUADRA 1111 BLOCO 000" << true;
        QTest::newRow("duas letras iguais") << "RUA DOO LL" << true;
        QTest::newRow("brancos ao fim") << "CENTRO   " << true;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("so brancos") << "   " << false;
        QTest::newRow("branco no inicio") << " CENTRO" << false;
        QTest::newRow("dois brancos") << "RUA  A" << false;
        QTest::newRow("acento") << "AVENIDA SÃO JOÃO" << false;
        QTest::newRow("pontuacao") << "RUA A, 10" << false;
        QTest::newRow("tres letras iguais") << "RUA AAA" << false;
        QTest::newRow("tres iguais ignorando caixa") << "RUA aAA" << false;
    }
    void textoEndereco() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        TEndereco e;
        // The same text goes into all three fields so that each validator can be checked in turn.
        e.DefinirLogradouro(texto);
        e.DefinirBairro(texto);
        e.DefinirCidade(texto);
        QCOMPARE(e.ValidarLogradouro(), valido);
        // CodigoMensagem reflects the most recent check, so it is read right after each one: 96
        // for the street, 95 for the district, 94 for the city.
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("96"));
        QCOMPARE(e.ValidarBairro(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("95"));
        QCOMPARE(e.ValidarCidade(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("94"));
        // Trailing blanks are stored trimmed.
        QCOMPARE(e.Logradouro(), texto.trimmed());
    }

    // Only exactly eight digits at or above 01000000 can pass, and some of those are still
    // rejected, as the rows 70000000 and 11111111 show.
    void cep_data() {
        QTest::addColumn<QString>("cep");
        QTest::addColumn<bool>("valido");
        QTest::newRow("70040010") << "70040010" << true;
        QTest::newRow("limite 01000000") << "01000000" << true;
        QTest::newRow("abaixo do limite 00999999") << "00999999" << false;
        QTest::newRow("00999000") << "00999000" << false;
        QTest::newRow("70000000") << "70000000" << false;
        QTest::newRow("20000000") << "20000000" << false;
        QTest::newRow("30000000") << "30000000" << false;
        QTest::newRow("80000000") << "80000000" << false;
        QTest::newRow("11111111") << "11111111" << false;
        QTest::newRow("sete digitos") << "7004001" << false;
        QTest::newRow("letra") << "7004001A" << false;
        QTest::newRow("com traco") << "70040-010" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void cep() {
        QFETCH(QString, cep);
        QFETCH(bool, valido);
        TEndereco e;
        e.DefinirCEP(cep);
        QCOMPARE(e.ValidarCEP(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("101"));
        // The establishment shows the same code with four digits.
        TEmpresa emp;
        emp.Endereco()->DefinirCEP(cep);
        QCOMPARE(emp.ValidarCEP(), valido);
        QCOMPARE(emp.CodigoMensagem(), valido ? QString() : QStringLiteral("0101"));
    }

    // The state is matched in either case; an empty value gives 132 and an unknown one 133, and a
    // lone quote also gives 133.
    void uf_data() {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("DF") << "DF" << "";
        QTest::newRow("sp minusculo") << "sp" << "";
        QTest::newRow("vazio") << "" << "132";
        QTest::newRow("inexistente") << "XX" << "133";
        QTest::newRow("aspas") << "'" << "133";
    }
    void uf() {
        QFETCH(QString, uf);
        QFETCH(QString, codigo);
        TEndereco e;
        e.DefinirUF(uf);
        QCOMPARE(e.ValidarUF(), codigo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigo);
    }

    // ------------------------------------------------------ establishment
    void inscricao_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("codigoTipo");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("cnpj valido") << 1 << "11222333000181" << "" << "";
        QTest::newRow("cnpj com pontos") << 1 << "11.222.333000181" << "" << "";
        QTest::newRow("cnpj digito errado") << 1 << "11222333000182" << "" << "0021";
        QTest::newRow("cnpj zeros") << 1 << "00000000000000" << "" << "0021";
        QTest::newRow("cnpj vazio") << 1 << "" << "" << "0021";
        QTest::newRow("cnpj letras") << 1 << "1122233300018A" << "" << "0021";
        QTest::newRow("cei valido") << 2 << "123456789010" << "" << "";
        QTest::newRow("cei digito errado") << 2 << "123456789011" << "" << "0018";
        QTest::newRow("cei com catorze digitos") << 2 << "11222333000181" << "" << "0018";
        QTest::newRow("tipo 0") << 0 << "11222333000181" << "0129" << "0129";
        QTest::newRow("tipo 3") << 3 << "11222333000181" << "0129" << "0129";
    }
    void inscricao() {
        QFETCH(int, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, codigoTipo);
        QFETCH(QString, codigo);
        TEmpresa e;
        e.DefinirTipoInscricao(tipo);
        e.DefinirInscricao(numero);
        // The type check runs first and the registration check right after it, so each code is
        // read before the next check runs.
        QCOMPARE(e.ValidarTipoInscricao(), codigoTipo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigoTipo);
        QCOMPARE(e.ValidarInscricao(), codigo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigo);
    }

    // Type 1 pads to 14 digits and type 2 to 12, dropping leading zeros ("00123456789010" gives
    // "123456789010"); any other type gives "0".
    void inscricaoFormatada_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cnpj") << 1 << "1000136" << "00000001000136";
        QTest::newRow("cei") << 2 << "00123456789010" << "123456789010";
        QTest::newRow("cei curto") << 2 << "456" << "000000000456";
        QTest::newRow("outro tipo") << 0 << "123" << "0";
    }
    void inscricaoFormatada() {
        QFETCH(int, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, esperado);
        TEmpresa e;
        e.DefinirTipoInscricao(tipo);
        e.DefinirInscricao(numero);
        QCOMPARE(e.InscricaoFormatada(), esperado);
    }

    // brancosDuplos decides whether a double blank is rejected; three blanks, accents,
    // apostrophes, three equal letters and a leading blank always fail, with 0177.
    void razaoSocial_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("brancosDuplos");
        QTest::addColumn<bool>("valido");
        QTest::newRow("CASA DA AGUA") << "CASA DA AGUA" << true << true;
        QTest::newRow("com digitos") << "LOJA 2000 LTDA" << true << true;
        QTest::newRow("tres letras iguais") << "CASSSA DA AGUA" << false << false;
        QTest::newRow("acento") << "CASA DA ÁGUA" << false << false;
        QTest::newRow("apostrofo") << "CASA D'AGUA" << false << false;
        QTest::newRow("dois brancos sem verificar") << "CASA  DA AGUA" << false << true;
        QTest::newRow("dois brancos verificando") << "CASA  DA AGUA" << true << false;
        QTest::newRow("tres brancos") << "CASA   DA AGUA" << false << false;
        QTest::newRow("branco no inicio") << " CASA" << false << false;
        QTest::newRow("vazio") << "" << false << false;
    }
    void razaoSocial() {
        QFETCH(QString, nome);
        QFETCH(bool, brancosDuplos);
        QFETCH(bool, valido);
        TEmpresa e;
        // Two trailing blanks are added to every name, so trimming must happen before the blank
        // rules apply, or every name would show a double blank.
        e.DefinirRazaoSocial(nome + QStringLiteral("  "));
        QCOMPARE(e.ValidarRazaoSocial(brancosDuplos), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("0177"));
        QCOMPARE(e.RazaoSocial(), nome.trimmed());
    }

    // The DDD is stored padded to four digits, and text that is not a plain number is stored as
    // 0000; 11 and 61 pass, while 10, 100 and 1000 fail.
    void ddd_data() {
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("61") << "61" << true << "0061";
        QTest::newRow("061") << "061" << true << "0061";
        QTest::newRow("11") << "11" << true << "0011";
        QTest::newRow("100") << "100" << false << "0100";
        QTest::newRow("10") << "10" << false << "0010";
        QTest::newRow("1000") << "1000" << false << "1000";
        QTest::newRow("vazio") << "" << false << "0000";
        QTest::newRow("letras") << "AB" << false << "0000";
        QTest::newRow("negativo") << "-61" << false << "0000";
    }
    void ddd() {
        QFETCH(QString, ddd);
        QFETCH(bool, valido);
        QFETCH(QString, guardado);
        TEmpresa e;
        e.DefinirDDD(ddd);
        QCOMPARE(e.ValidarDDD(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("0024"));
        QCOMPARE(e.DDD(), guardado);
    }

    // The length counts once leading zeros are gone: "00123456" becomes 123456, six digits, and
    // fails, while "01234567" becomes 1234567, seven digits, and passes; blanks around the number
    // are ignored.
    void telefone_data() {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<bool>("valido");
        QTest::newRow("32345678") << "32345678" << true;
        QTest::newRow("sete digitos") << "3234567" << true;
        QTest::newRow("nove digitos") << "932345678" << true;
        QTest::newRow("com brancos") << " 32345678 " << true;
        QTest::newRow("sete comecando com 0") << "0234567" << false;
        QTest::newRow("seis digitos") << "323456" << false;
        QTest::newRow("00000000") << "00000000" << false;
        QTest::newRow("12000000") << "12000000" << false;
        QTest::newRow("oito com zeros que somem") << "00123456" << false;
        QTest::newRow("oito com um zero") << "01234567" << true;
        QTest::newRow("traco") << "3234-5678" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void telefone() {
        QFETCH(QString, telefone);
        QFETCH(bool, valido);
        TEmpresa e;
        e.DefinirTelefone(telefone);
        QCOMPARE(e.ValidarTelefone(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("0128"));
    }

    // An empty e-mail passes; otherwise it needs exactly one @ and a dot after it, with no blanks,
    // accents or quotes.
    void email_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("vazio") << "" << true;
        QTest::newRow("simples") << "contato@empresa.com.br" << true;
        QTest::newRow("traco e sublinhado") << "joao_silva-1@x-y.com" << true;
        QTest::newRow("sem arroba") << "contato.empresa.com" << false;
        QTest::newRow("duas arrobas") << "a@b@c.com" << false;
        QTest::newRow("sem ponto") << "contato@empresa" << false;
        QTest::newRow("branco") << "con tato@empresa.com" << false;
        QTest::newRow("acento") << "joão@empresa.com" << false;
        QTest::newRow("aspas") << "o'neil@empresa.com" << false;
    }
    void email() {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        TEmpresa e;
        e.DefinirEmail(email);
        QCOMPARE(e.ValidarEmail(), valido);
        QCOMPARE(e.CodigoMensagem(), valido ? QString() : QStringLiteral("0065"));
    }

    // ------------------------------------------------------------ company
    void cnae_data() {
        QTest::addColumn<QString>("cnae");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("existente") << "0111301" << "";
        QTest::newRow("sem zero") << "111301" << "";
        QTest::newRow("vazio") << "  " << "0019";
        QTest::newRow("letras") << "01113A1" << "0140";
        QTest::newRow("inexistente") << "9999999" << "0140";
        QTest::newRow("zero") << "0000000" << "0140";
    }
    void cnae() {
        QFETCH(QString, cnae);
        QFETCH(QString, codigo);
        TEmpresa e;
        e.DefinirCNAE(cnae);
        QCOMPARE(e.ValidarCNAE(), codigo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigo);
    }

    // The FPAS check also reads the company's bonds, so each listed category becomes a bond
    // inserted before the check runs.
    void fpas_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("fpas");
        QTest::addColumn<QString>("categorias"); // bonds of the company
        QTest::addColumn<QString>("codigo");
        QTest::newRow("507 cnpj") << 1 << "507" << "1" << "";
        QTest::newRow("vazio") << 1 << "" << "" << "0070";
        QTest::newRow("letras") << 1 << "5A7" << "" << "0244";
        QTest::newRow("inexistente") << 1 << "999" << "" << "0244";
        QTest::newRow("868 cnpj") << 1 << "868" << "" << "0226";
        QTest::newRow("868 cei categoria 6") << 2 << "868" << "6" << "";
        QTest::newRow("868 cei categoria 1") << 2 << "868" << "6,1" << "0432";
        QTest::newRow("507 com categoria 6") << 1 << "507" << "1,6" << "0429";
        QTest::newRow("inexistente com categoria 6") << 1 << "999" << "6" << "0429";
        QTest::newRow("868 cnpj com categoria 1") << 1 << "868" << "1" << "0432";
    }
    void fpas() {
        QFETCH(int, tipo);
        QFETCH(QString, fpas);
        QFETCH(QString, categorias);
        QFETCH(QString, codigo);
        const qint64 numero = tipo == 1 ? CNPJ_A : CEI_A;
        // Each bond gets the next PIS, so the bonds do not collide on the key.
        qint64 pis = 10000000001LL;
        for (const QString& c : categorias.split(',', Qt::SkipEmptyParts))
            InserirVinculo(tipo, numero, pis++, c.toInt());
        TEmpresa e;
        e.DefinirTipoInscricao(tipo);
        e.DefinirInscricao(QString::number(numero));
        e.DefinirFPAS(fpas);
        QCOMPARE(e.ValidarFPAS(), codigo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigo);
    }

    // The last two rows show that the check goes on after a failure and keeps the code of the last
    // failing rule: 868 with option 4 gives 0126, not 0123.
    void simples_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("fpas");
        QTest::addColumn<int>("simples");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("507 opcao 2") << 1 << "507" << 2 << "";
        QTest::newRow("868 opcao 1") << 2 << "868" << 1 << "";
        QTest::newRow("868 opcao 2") << 2 << "868" << 2 << "0123";
        QTest::newRow("582 opcao 5") << 1 << "582" << 5 << "";
        QTest::newRow("582 opcao 2") << 1 << "582" << 2 << "0124";
        QTest::newRow("639 opcao 3") << 1 << "639" << 3 << "0124";
        QTest::newRow("opcao inexistente") << 1 << "507" << 9 << "0213";
        QTest::newRow("opcao 0") << 1 << "507" << 0 << "0213";
        QTest::newRow("604 opcao 4 cei") << 2 << "604" << 4 << "";
        QTest::newRow("604 opcao 4 cnpj") << 1 << "604" << 4 << "0126";
        QTest::newRow("507 opcao 4 cei") << 2 << "507" << 4 << "0126";
        QTest::newRow("868 opcao 4: a ultima falha fica") << 2 << "868" << 4 << "0126";
        QTest::newRow("582 opcao 9: a ultima falha fica") << 1 << "582" << 9 << "0213";
    }
    void simples() {
        QFETCH(int, tipo);
        QFETCH(QString, fpas);
        QFETCH(int, simples);
        QFETCH(QString, codigo);
        TEmpresa e;
        e.DefinirTipoInscricao(tipo);
        e.DefinirInscricao(QString::number(tipo == 1 ? CNPJ_A : CEI_A));
        e.DefinirFPAS(fpas);
        e.DefinirSimples(simples);
        QCOMPARE(e.ValidarSimples(), codigo.isEmpty());
        QCOMPARE(e.CodigoMensagem(), codigo);
    }

    // ------------------------------------------------------------ storage
    void incluirECarregar_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("simples") << "CASA DA AGUA";
        QTest::newRow("acentos") << "AÇÚCAR & CIA CONSTRUÇÕES";
        QTest::newRow("apostrofo") << "D'ÁVILA E O'NEIL LTDA";
    }
    void incluirECarregar() {
        QFETCH(QString, nome);
        TEmpresa e;
        Preencher(e, 1, CNPJ_A, nome);
        // Incluir stores this street as given, even though its comma and "Nº" fail the
        // textoEndereco rules.
        e.Endereco()->DefinirLogradouro(QStringLiteral("RUA D'AJUDA, Nº 5"));
        QVERIFY(e.Incluir());
        QCOMPARE(e.CodigoMensagem(), QString());

        TEmpresa lida;
        QVERIFY(lida.CarregarPorChave(1, CNPJ_A));
        QCOMPARE(lida.TipoInscricao(), 1);
        QCOMPARE(lida.Inscricao(), QStringLiteral("11222333000181"));
        QCOMPARE(lida.RazaoSocial(), nome);
        QCOMPARE(lida.Simples(), 1);
        QCOMPARE(lida.CNAE(), QStringLiteral("0111301"));
        QCOMPARE(lida.FPAS(), QStringLiteral("507"));
        QCOMPARE(lida.DDD(), QStringLiteral("0061"));
        QCOMPARE(lida.Telefone(), QStringLiteral("32345678"));
        QCOMPARE(lida.Email(), QStringLiteral("contato@empresa.com.br"));
        QCOMPARE(lida.Contato(), QString());
        // A newly included company reads back in state "E".
        QCOMPARE(lida.Estado(), QStringLiteral("E"));
        QCOMPARE(lida.Endereco()->Logradouro(), QStringLiteral("RUA D'AJUDA, Nº 5"));
        QCOMPARE(lida.Endereco()->Bairro(), QStringLiteral("CENTRO"));
        QCOMPARE(lida.Endereco()->Cidade(), QStringLiteral("BRASILIA"));
        QCOMPARE(lida.Endereco()->CEP(), QStringLiteral("70040010"));
        QCOMPARE(lida.Endereco()->UF(), QStringLiteral("DF"));
        QCOMPARE(lida.SaldoEmpresa(), 0.0);
        // The contact is never set, so its column is NULL and reads back as an empty string.
        QCOMPARE(Valor("SELECT NO_CONTATO FROM SVADBG02_EMPRESA"), QString());
        QVERIFY(DBUtils()->AbrirConsulta("SELECT NO_CONTATO FROM SVADBG02_EMPRESA")->FieldByName("NO_CONTATO").IsNull());

        // The loaded values pass the checks again.
        QVERIFY(lida.ValidarCEP());
        QVERIFY(lida.ValidarDDD());
        QVERIFY(lida.ValidarCNAE());
    }

    // A blank e-mail and an empty phone are stored as NULL; the CEP is stored as the integer
    // 1001000 and reads back with its leading zero restored.
    void incluirCamposVaziosComoNulos() {
        TEmpresa e;
        Preencher(e, 2, CEI_A, QStringLiteral("SITIO BOA VISTA"));
        e.DefinirEmail(QStringLiteral("   "));
        e.DefinirTelefone(QString());
        e.Endereco()->DefinirCEP(QStringLiteral("01001000"));
        QVERIFY(e.Incluir());
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT CO_ENDERECO_VIRTUAL_CONTATO, NU_TELEFONE, NU_CEP FROM SVADBG02_EMPRESA");
        ds->First();
        QVERIFY(ds->FieldByName("CO_ENDERECO_VIRTUAL_CONTATO").IsNull());
        QVERIFY(ds->FieldByName("NU_TELEFONE").IsNull());
        QCOMPARE(ds->FieldByName("NU_CEP").AsInteger(), 1001000);
        TEmpresa lida;
        QVERIFY(lida.CarregarPorChave(2, QStringLiteral("123456789010")));
        QCOMPARE(lida.Endereco()->CEP(), QStringLiteral("01001000"));
        QCOMPARE(lida.InscricaoFormatada(), QStringLiteral("123456789010"));
    }

    // Including over an existing company in state "E" or "A" fails with 0207 and leaves the stored
    // row as it was.
    void incluirExistenteDeixa0207() {
        InserirEmpresa(1, CNPJ_A, "ORIGINAL", "E");
        TEmpresa e;
        Preencher(e, 1, CNPJ_A, QStringLiteral("OUTRO NOME"));
        QVERIFY(!e.Incluir());
        QCOMPARE(e.CodigoMensagem(), QStringLiteral("0207"));
        QCOMPARE(Valor("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA"), QStringLiteral("ORIGINAL"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 1);

        InserirEmpresa(1, CNPJ_B, "RESPONSAVEL", "A");
        Preencher(e, 1, CNPJ_B, QStringLiteral("OUTRO NOME"));
        QVERIFY(!e.Incluir());
        QCOMPARE(e.CodigoMensagem(), QStringLiteral("0207"));
    }

    // Including over a row in state "R" turns that same row into "A" instead of adding a new one,
    // and the static notice callback receives "A".
    void incluirNoResponsavelViraA() {
        InserirEmpresa(1, CNPJ_A, "ESCRITORIO CONTABIL", "R");
        QString avisado;
        TEmpresa::DefinirAvisoEstadoResponsavel([&](const QString& estado) { avisado = estado; });
        TEmpresa e;
        Preencher(e, 1, CNPJ_A, QStringLiteral("ESCRITORIO CONTABIL LTDA"));
        QVERIFY(e.Incluir());
        // The callback is static and captures a local, so it is cleared right after use.
        TEmpresa::DefinirAvisoEstadoResponsavel({});
        QCOMPARE(avisado, QStringLiteral("A"));
        QCOMPARE(e.Estado(), QStringLiteral("A"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 1);
        auto ds = DBUtils()->AbrirConsulta("SELECT * FROM SVADBG02_EMPRESA");
        ds->First();
        QCOMPARE(ds->FieldByName("IC_ESTADO_EMPRESA").AsString(), QStringLiteral("A"));
        QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString(), QStringLiteral("ESCRITORIO CONTABIL LTDA"));
        QCOMPARE(ds->FieldByName("NU_INSS").AsInteger(), 507);
        // The contact of the responsible party is not touched.
        QCOMPARE(ds->FieldByName("NO_CONTATO").AsString(), QStringLiteral("FULANO"));

        // Deleting that company turns the row back into the responsible party only.
        TEmpresa x;
        x.DefinirTipoInscricao(1);
        x.DefinirInscricao(QString::number(CNPJ_A));
        // Deleting works with just the type and number, and it only strips the company data: state
        // back to "R" and the three company columns set to NULL.
        QVERIFY(x.Excluir());
        ds = DBUtils()->AbrirConsulta("SELECT * FROM SVADBG02_EMPRESA");
        ds->First();
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 1);
        QCOMPARE(ds->FieldByName("IC_ESTADO_EMPRESA").AsString(), QStringLiteral("R"));
        QVERIFY(ds->FieldByName("NU_INSS").IsNull());
        QVERIFY(ds->FieldByName("NU_IBGE").IsNull());
        QVERIFY(ds->FieldByName("NU_SIMPLES").IsNull());
        QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString(), QStringLiteral("ESCRITORIO CONTABIL LTDA"));
        TEmpresa y;
        // A row in state "R" does not load as a company, and no message code is left.
        QVERIFY(!y.CarregarPorChave(1, CNPJ_A)); // no longer a company
        QCOMPARE(y.CodigoMensagem(), QString());
    }

    // Alterar writes the name, FPAS, CNAE and CEP; state and contact are left out, so the stored
    // "A" and FULANO remain.
    void alterar() {
        InserirEmpresa(1, CNPJ_A, "ANTIGA", "A");
        TEmpresa e;
        QVERIFY(e.CarregarPorChave(1, CNPJ_A));
        e.DefinirRazaoSocial(QStringLiteral("NOVA D'OESTE ÇÃO"));
        e.DefinirFPAS(QStringLiteral("604"));
        e.DefinirCNAE(QString());
        e.Endereco()->DefinirCEP(QStringLiteral("70040010"));
        e.DefinirEstado(QStringLiteral("E"));
        e.DefinirContato(QStringLiteral("OUTRO"));
        QVERIFY(e.Alterar());
        TEmpresa lida;
        QVERIFY(lida.CarregarPorChave(1, CNPJ_A));
        QCOMPARE(lida.RazaoSocial(), QStringLiteral("NOVA D'OESTE ÇÃO"));
        QCOMPARE(lida.FPAS(), QStringLiteral("604"));
        QCOMPARE(lida.CNAE(), QString());
        QCOMPARE(lida.Endereco()->CEP(), QStringLiteral("70040010"));
        // Contact and state stay.
        QCOMPARE(lida.Estado(), QStringLiteral("A"));
        QCOMPARE(lida.Contato(), QStringLiteral("FULANO"));
    }

    // Alterar returns false with 0144; Incluir sets the same code and then throws.
    void alterarComFalhaDeixa0144() {
        TEmpresa e;
        Preencher(e, 1, CNPJ_A, QStringLiteral("X"));
        // The name is set before the row exists; only the over-long name makes the alteration
        // fail.
        e.DefinirRazaoSocial(QString(200, QLatin1Char('X'))); // longer than the column
        InserirEmpresa(1, CNPJ_A, "ANTIGA", "E");
        QVERIFY(!e.Alterar());
        QCOMPARE(e.CodigoMensagem(), QStringLiteral("0144"));
        // Incluir passes the failure on after leaving the code.
        TEmpresa n;
        Preencher(n, 1, CNPJ_B, QString(200, QLatin1Char('X')));
        QVERIFY_THROWS_EXCEPTION(std::exception, n.Incluir());
        QCOMPARE(n.CodigoMensagem(), QStringLiteral("0144"));
    }

    // The company delete and the worker object's company-wide delete are one
    // code path with one rule: the company's bonds go with everything hanging
    // on them, and so does every worker left without a bond.
    void excluirApagaTudoQuePendeDaEmpresa_data() {
        QTest::addColumn<bool>("pelaEmpresa");
        QTest::newRow("TEmpresa::Excluir") << true;
        QTest::newRow("TTrabalhador::Excluir da empresa inteira") << false;
    }
    void excluirApagaTudoQuePendeDaEmpresa() {
        QFETCH(bool, pelaEmpresa);
        InserirEmpresa(1, CNPJ_A, "EMPRESA A", "E");
        InserirEmpresa(1, CNPJ_B, "EMPRESA B", "E");
        const qint64 soA = 10000000001LL, ambas = 10000000002LL, soB = 10000000003LL, semVinculo = 10000000004LL;
        for (qint64 p : {soA, ambas, soB, semVinculo}) InserirTrabalhador(p);
        InserirVinculo(1, CNPJ_A, soA, 1);
        InserirVinculo(1, CNPJ_A, soA, 2);
        InserirVinculo(1, CNPJ_A, ambas, 1);
        InserirVinculo(1, CNPJ_B, ambas, 1);
        InserirVinculo(1, CNPJ_B, soB, 1);
        const int linhasB = LinhasDaEmpresa(CNPJ_B);
        // Company B has two bonds in seven tables each, so it has 14 rows.
        QCOMPARE(linhasB, 2 * TABELAS_VINCULO.size());

        TEmpresa e;
        QVERIFY(e.CarregarPorChave(1, CNPJ_A));
        TTrabalhador t;
        // The worker's delete is given only the company key on its bond.
        t.Vinculo()->TipoInscricao = 1;
        t.Vinculo()->Inscricao = CNPJ_A;
        // Both delete paths run through the same steps, with the caller owning the transaction.
        auto excluir = [&] { return pelaEmpresa ? e.Excluir() : t.Excluir(true); };
        // First a deletion that the caller rolls back: nothing changes.
        DBUtils()->IniciarTransacao();
        QVERIFY(excluir());
        QCOMPARE(LinhasDaEmpresa(CNPJ_A), 0);
        DBUtils()->Rollback();
        // After the rollback, company A's three bonds are back in all seven tables (21 rows) and
        // all four workers remain.
        QCOMPARE(LinhasDaEmpresa(CNPJ_A), 3 * TABELAS_VINCULO.size());
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 4);

        DBUtils()->IniciarTransacao();
        QVERIFY(excluir());
        DBUtils()->Commit();
        QCOMPARE(LinhasDaEmpresa(CNPJ_A), 0);
        QCOMPARE(LinhasDaEmpresa(CNPJ_B), linhasB);
        // Only TEmpresa::Excluir removes the company row itself; both paths keep company B.
        if (pelaEmpresa) {
            QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_A)), 0);
            QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_B)), 1);
        }
        // The worker of company A only is gone and so is the one without any
        // bond; the worker with a bond at company B keeps it.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = %1").arg(soA)), 0);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = %1").arg(ambas)), 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(ambas)), 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = %1").arg(soB)), 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = %1").arg(semVinculo)), 0);
    }

    // Only the bonds with registration type 2 go; the worker stays because a type-1 bond still
    // holds it.
    void excluirMesmoNumeroOutroTipo() {
        // A CEI with the same number as a CNPJ is another company.
        InserirEmpresa(1, 123456789010LL, "CNPJ", "E");
        InserirEmpresa(2, 123456789010LL, "CEI", "E");
        InserirTrabalhador(10000000001LL);
        InserirVinculo(1, 123456789010LL, 10000000001LL, 1);
        InserirVinculo(2, 123456789010LL, 10000000001LL, 1);
        TEmpresa e;
        e.DefinirTipoInscricao(2);
        e.DefinirInscricao(QStringLiteral("123456789010"));
        QVERIFY(e.Excluir());
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = 1"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = 2"), 0);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 1);
    }

    void promoverERebaixar() {
        InserirEmpresa(1, CNPJ_A, "RESP", "R");
        InserirEmpresa(1, CNPJ_B, "EMPRESA", "E");
        TEmpresa e;
        // The "R" row becomes "A", and the company in state "E" is left alone.
        QVERIFY(e.PromoverResponsavel());
        QCOMPARE(Valor(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_A)),
                 QStringLiteral("A"));
        // The company columns are filled on every row, so the demotion below must clear them
        // itself.
        Executar(QStringLiteral("UPDATE SVADBG02_EMPRESA SET NU_SIMPLES = 2, NU_IBGE = 111301, NU_INSS = 507"));
        QVERIFY(e.RebaixarResponsavel());
        auto ds = DBUtils()->AbrirConsulta(
            QStringLiteral("SELECT * FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_A));
        ds->First();
        QCOMPARE(ds->FieldByName("IC_ESTADO_EMPRESA").AsString(), QStringLiteral("R"));
        QVERIFY(ds->FieldByName("NU_SIMPLES").IsNull());
        QVERIFY(ds->FieldByName("NU_IBGE").IsNull());
        QVERIFY(ds->FieldByName("NU_INSS").IsNull());
        // The plain company is not touched.
        ds = DBUtils()->AbrirConsulta(
            QStringLiteral("SELECT * FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_B));
        ds->First();
        QCOMPARE(ds->FieldByName("IC_ESTADO_EMPRESA").AsString(), QStringLiteral("E"));
        QCOMPARE(ds->FieldByName("NU_INSS").AsInteger(), 507);
    }

    // ------------------------------------------------------------ lists
    void listas() {
        // The responsible party is one row: here a responsible-only one ('R');
        // the end of the test makes a company of it instead ('A').
        InserirEmpresa(1, CNPJ_A, "ZETA", "E");
        InserirEmpresa(1, CNPJ_B, "ALFA D'ÁGUA", "E");
        InserirEmpresa(2, CEI_A, "MEIO", "E");
        InserirEmpresa(1, 1000136LL, "SO RESPONSAVEL", "R");
        InserirVinculo(2, CEI_A, 10000000001LL, 1);

        TEmpresa e;
        QVERIFY(e.ListarEmpresas());
        QCOMPARE(e.Quantidade(), 3);
        QCOMPARE(e.RazaoSocial(), QStringLiteral("ALFA D'ÁGUA"));
        QStringList nomes;
        for (e.Primeiro(); !e.Fim(); e.Proximo()) nomes << e.RazaoSocial();
        QCOMPARE(nomes, (QStringList{"ALFA D'ÁGUA", "MEIO", "ZETA"}));

        QVERIFY(e.LocalizarPorInscricao(QString::number(CNPJ_A)));
        QCOMPARE(e.RazaoSocial(), QStringLiteral("ZETA"));
        // Lookup by registration ignores leading zeros; it does not find "R" rows or an empty
        // number.
        QVERIFY(e.LocalizarPorInscricao(QStringLiteral("000123456789010")));
        QCOMPARE(e.RazaoSocial(), QStringLiteral("MEIO"));
        QVERIFY(!e.LocalizarPorInscricao(QStringLiteral("1000136")));
        QVERIFY(!e.LocalizarPorInscricao(QString()));

        // Only the CEI company has a bond, so only it is listed.
        QVERIFY(e.ListarEmpresasComVinculos());
        QCOMPARE(e.Quantidade(), 1);
        QCOMPARE(e.RazaoSocial(), QStringLiteral("MEIO"));

        // The search matches part of the name, accents and apostrophe included, and skips "R"
        // rows.
        QVERIFY(e.PesquisarPorRazaoSocial(QStringLiteral("D'Á")));
        QCOMPARE(e.Quantidade(), 1);
        QCOMPARE(e.Inscricao(), QStringLiteral("12345678000195"));
        QVERIFY(e.PesquisarPorRazaoSocial(QStringLiteral("RESPONSAVEL")));
        QCOMPARE(e.Quantidade(), 0);

        // With one category-1 bond at CEI_A: true with category 1 counts it, false with 1 does
        // not, and false with 6 does.
        QCOMPARE(TEmpresa::ContarVinculosCategoria(2, 1, true, CEI_A), 1);
        QCOMPARE(TEmpresa::ContarVinculosCategoria(2, 1, false, CEI_A), 0);
        QCOMPARE(TEmpresa::ContarVinculosCategoria(2, 6, false, CEI_A), 1);

        // Loading by key reads companies only; the establishment reads any state.
        QVERIFY(!e.CarregarPorChave(1, 1000136LL));
        TEstabelecimento est;
        // TEstabelecimento loads a row in any state and gives the CNPJ padded to 14 digits.
        QVERIFY(est.CarregarPorChave(1, 1000136LL));
        QCOMPARE(est.Estado(), QStringLiteral("R"));
        QCOMPARE(est.Inscricao(), QStringLiteral("00000001000136"));

        // A responsible party that is also a company ('A') is listed.
        Executar(QStringLiteral("DELETE FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"));
        Executar(QStringLiteral("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE NU_INSCRICAO = %1").arg(CNPJ_B));
        QVERIFY(e.ListarEmpresas());
        QCOMPARE(e.Quantidade(), 3);
        QCOMPARE(e.RazaoSocial(), QStringLiteral("ALFA D'ÁGUA"));
        QCOMPARE(e.Estado(), QStringLiteral("A"));
    }

    // Accounts in situations 1 and 2 add to the balance and situation 3 does not: A gives 100.25 +
    // 50.5 = 150.75; B has only situation 3 and the CEI company has no accounts, so neither is
    // listed.
    void listaComSaldo() {
        InserirEmpresa(1, CNPJ_A, "COM SALDO", "E");
        InserirEmpresa(1, CNPJ_B, "SO SITUACAO 3", "E");
        InserirEmpresa(2, CEI_A, "SEM CONTAS", "E");
        InserirVinculo(1, CNPJ_A, 10000000001LL, 1, 1, 100.25);
        InserirVinculo(1, CNPJ_A, 10000000002LL, 1, 2, 50.5);
        InserirVinculo(1, CNPJ_A, 10000000003LL, 1, 3, 1000.0);
        InserirVinculo(1, CNPJ_B, 10000000004LL, 1, 3, 10.0);

        TEmpresa e;
        QVERIFY(e.ListarEmpresasComSaldo(0, true, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), 0, 0));
        QCOMPARE(e.Quantidade(), 1);
        QCOMPARE(e.RazaoSocial(), QStringLiteral("COM SALDO"));
        QCOMPARE(e.SaldoEmpresa(), 150.75);

        // With first argument 1, PIS 10000000002 and CNPJ_A, only that worker's account counts,
        // giving 50.5.
        QVERIFY(e.ListarEmpresasComSaldo(1, false, QString(), 10000000002LL, CNPJ_A));
        QCOMPARE(e.Quantidade(), 1);
        QCOMPARE(e.SaldoEmpresa(), 50.5);
        // With first argument 2 there are no companies.
        QVERIFY(e.ListarEmpresasComSaldo(2, false, QString(), 0, 0));
        QCOMPARE(e.Quantidade(), 0);

        // A later plain listing has no balance column: the balance reads 0.
        QVERIFY(e.ListarEmpresas());
        // The plain listing has no balance column, so the balance reads 0.
        QCOMPARE(e.SaldoEmpresa(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TesteEmpresa)
#include "test_empresa.moc"
