// The delivered database: every table and column the program reads or
// writes, the column types, the generators, accented text and the keys.
#include "common/TolvTeste.h"

#include <QtTest>

namespace {

// Checks the delivered database schema through the engine's system tables and through trial
// inserts: each table's exact column set, the total table count, column types by name prefix,
// minimum text widths, accented text round trips, generator increments, and the keys that refuse
// duplicate rows. The helpers in the anonymous namespace build SQL and read single values or whole
// columns through DBUtils(). Each test slot creates a TAmbienteTeste before touching the database.
// CHAVE_VINCULO holds the five bond-identifying columns and is prepended to the expected column
// lists of the bond tables.
const QStringList CHAVE_VINCULO = {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA",
                                   "DT_ADMISSAO_VINCULO"};

// The six values of each part of a termination (the contribution fine of the
// previous month carries the shortened name).
QStringList ValoresDasParcelas() {
    // Each of the four parts contributes five names (deposit, JAM, fine, contribution,
    // contribution fine), so the list has 20 entries in part order.
    QStringList r;
    for (const QString& parte : QStringList{"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"}) {
        r << "VR_DEPOSITO_" + parte << "VR_JAM_" + parte << "VR_MULTA_" + parte << "VR_CNTRO_" + parte;
        // Only the previous-month part swaps the long suffix for RSCSO; for "RESCISAO" this yields
        // VR_MULTA_CNTRO_RESCISAO.
        r << (parte == "ANTERIOR_RESCISAO" ? QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")
                                           : "VR_MULTA_CNTRO_" + parte);
    }
    return r;
}

// Runs the query and collects one column, row by row in query order; an empty result gives an
// empty list.
QStringList Linhas(const QString& sql, const QString& coluna) {
    QStringList r;
    auto ds = DBUtils()->AbrirConsulta(sql);
    // Trimming lets blank-padded names from the system tables compare equal to the plain strings
    // in the expected lists.
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->FieldByName(coluna).AsString().trimmed();
    return r;
}

// Reads the first column of the first row as an integer, so the query must return at least one
// row; COUNT(*) always does.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Builds an insert of one fixed bond (same company, worker, category and admission date every
// call); the extras must begin with ", ". For example, (T, ", X", ", 0") ends in
// "DT_ADMISSAO_VINCULO, X) VALUES (..., 0)".
QString InsertVinculo(const QString& tabela, const QString& extraColunas = {}, const QString& extraValores = {}) {
    // The multi-argument arg() fills %1, %2 and %3 in one pass, so a "%" inside an extra value is
    // not substituted again.
    return QStringLiteral("INSERT INTO %1 (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                          "DT_ADMISSAO_VINCULO%2) VALUES (1, 11222333000181, 12345678919, 1, '2015-03-02'%3)")
        .arg(tabela, extraColunas, extraValores);
}

} // namespace

// Qt Test harness: each private slot runs as one test, and a slot named with _data supplies the
// rows its partner runs once per row.
class TestEsquema : public QObject {
    Q_OBJECT

private slots:
    void tabelasEColunas_data();
    void tabelasEColunas();
    void nenhumaTabelaAlemDasConhecidas();
    void tiposPorPrefixo();
    void larguraDosTextos_data();
    void larguraDosTextos();
    void textoAcentuadoIdaEVolta_data();
    void textoAcentuadoIdaEVolta();
    void geradoresIncrementam_data();
    void geradoresIncrementam();
    void chaveDoVinculoRecusaDuplicata();
    void variosConsignadosPorVinculo();
    void alteracaoCadastralPorConta();
    void tabelasDeUmaLinha();
};

void TestEsquema::tabelasEColunas_data() {
    // The row tag of every row is the table name itself; tabelasEColunas reads it back with
    // currentDataTag().
    QTest::addColumn<QStringList>("colunas");
    const QStringList vinc = CHAVE_VINCULO;
    const QStringList parcelas = ValoresDasParcelas();

    QTest::newRow("SVADBG01_ABERTURA_RECOLHIMENTO") << QStringList{"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "DT_PAGAMENTO"};
    QTest::newRow("SVADBG02_EMPRESA") << QStringList{
        "NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NO_RAZAO_SOCIAL", "NU_SIMPLES", "NU_IBGE", "NU_INSS",
        "DE_LOGRADOURO", "NO_BAIRRO", "NO_LOCALIDADE", "SG_UF", "NU_CEP", "NU_DDD", "NU_TELEFONE",
        "NO_CONTATO", "CO_ENDERECO_VIRTUAL_CONTATO", "IC_ESTADO_EMPRESA"};
    QTest::newRow("SVADBG03_EMPREGADO") << QStringList{
        "NU_PIS", "NO_EMPREGADO", "NU_CTPS", "NU_SERIE_CTPS", "IC_SEXO", "DT_NASCIMENTO",
        "NU_GRAU_INSTRUCAO", "NU_INSCRICAO_CPF", "NU_DDD_CELULAR", "NU_TEL_CELULAR"};
    // Bond tables list the five key columns first, followed by their own columns.
    QTest::newRow("SVADBG04_VINCULO_EMPREGATICIO") << vinc + QStringList{
        "CO_MOVIMENTACAO", "DT_MOVIMENTACAO_VINCULO", "CO_CBO", "CO_SAQUE", "DT_OPCAO",
        "NU_TIPO_INSO_TMDR", "NU_INSCRICAO_TMDR", "IC_AVISO_PREVIO", "DT_INICIO_AVISO_PRVO",
        "QT_HORAS_TRBS_SMNA", "NU_BANCO_CONTA", "NU_AGENCIA_CONTA", "NU_CONTA_BANCARIA",
        "IC_REPOSICAO_VAGAS", "IC_CONSIGNADO", "IC_VALIDACAO_VINCULO", "IC_ESTADO_MOVIMENTO"};
    QTest::newRow("SVADBG05_ALTERACAO_CADASTRAL") << vinc + QStringList{
        "NU_TIPO_ALTERACAO", "DE_CONTEUDO_ANTERIOR", "IC_CONFIRMACAO", "NU_EMPRESA_NOVRA_ALT_CADASTRAL",
        "NU_EMPREGADO_NOVRA_ALT_CDSTL"};
    // The termination table carries all 20 part values on top of its own columns.
    QTest::newRow("SVADBG06_INFORMACAO_RESCISAO") << vinc + QStringList{
        "DT_DISSIDIO", "VR_DISSIDIO", "VR_REMUNERACAO_ANTERIOR_RSCSO", "VR_REMUNERACAO_RESCISAO",
        "VR_AVISO_PREVIO", "IC_TIPO_PNSO_ALMNA", "VR_PENSAO_ALMNA", "IC_ORIGEM_SALDO_RESCISORIO",
        "VR_SALDO_RESCISORIO", "VR_JAM_SALDO_RESCISORIO", "VR_DEPOSITO_CMPLO_SALDO",
        "DT_DEVIDA_ANTERIOR_RESCISAO", "DT_DEVIDA_RESCISAO", "DT_DEVIDA_AVISO_PREVIO",
        "DT_DEVIDA_MULTA_RESCISORIA"} + parcelas;
    QTest::newRow("SVADBG07_COMPLEMENTO_SALDO") << vinc + QStringList{
        "NU_COMPLEMENTO", "AA_COMPETENCIA", "MM_COMPETENCIA", "VR_REMUNERACAO", "VR_DEPOSITO"};
    QTest::newRow("SVADBG08_GUIA_TOTALIZADORA") << QStringList{
        "CO_BARRAS", "NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_GUIA", "NU_INSCRICAO_GUIA",
        "NO_RAZAO_SOCIAL", "DE_LOGRADOURO", "NO_BAIRRO", "NO_LOCALIDADE", "SG_UF_GUIA_TOTALIZADORA",
        "NU_CEP", "NU_DDD", "NU_TELEFONE", "NU_FPAS_GUIA", "NU_SIMPLES_GUIA", "NU_CNAE_GUIA",
        "NU_BANCO", "NU_AGENCIA", "DT_RECOLHIMENTO", "DT_QUITACAO", "DT_PROCESSAMENTO",
        "VR_TOTAL_RECOLHIDO"};
    // The individual slip repeats the same 20 part values without the key prefix; its bond data
    // lives in the _GUIA columns.
    QTest::newRow("SVADBG09_GUIA_INDIVIDUAL") << QStringList{
        "CO_BARRAS", "NU_PIS_GUIA", "NU_CATEGORIA_GUIA", "DT_ADMISSAO_GUIA", "NO_EMPREGADO", "DT_OPCAO",
        "DT_MOVIMENTACAO", "CO_MOVIMENTACAO_GUIA", "IC_AVISO_PREVIO", "DT_DISSIDIO", "DT_NASCIMENTO",
        "NU_CTPS", "NU_SERIE_CTPS", "NU_TIPO_INSO_TMDR_GUIA", "NU_INSCRICAO_TMDR_GUIA",
        "VR_REMUNERACAO_ANTERIOR_RSCSO", "VR_REMUNERACAO_RESCISAO", "VR_AVISO_PREVIO",
        "VR_MULTA_RESCISORIA"} + parcelas;
    QTest::newRow("SVADBG10_CONTA_EMPREGADO_VADR") << vinc + QStringList{
        "NO_EMPREGADO", "NU_EMPREGADO_NOVRA", "NU_SITUACAO_CONTA_EMPREGADO", "NU_SITUACAO_PIS",
        "AA_MAIOR_COMPETENCIA", "MM_MAIOR_COMPETENCIA", "VR_SALDO_RESCISORIO", "DT_GRAVACAO_ARQUIVO",
        "NU_SITUACAO_CONTA_EMPRESA", "NU_EMPRESA_NOVRA", "DT_CREDITO_JUROS"};
    QTest::newRow("SVADBG13_ARQUIVO") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "CO_PROTOCOLO", "DT_ENVIO_PROTOCOLO", "NU_ARQUIVO", "NM_ARQUIVO",
        "DT_GERACAO_ARQUIVO", "IC_ARQUIVO_VALIDO", "IC_ARQUIVO_ATENDIDO"};
    QTest::newRow("SVADBG14_OCORRENCIA_GUIA") << QStringList{"NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA", "DE_LINHA_ARQUIVO"};
    QTest::newRow("SVADBG15_ENVIO_EMPRESA") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_ENVIO", "NU_INSCRICAO_ENVIO", "NU_ENVIO_EMPRESA",
        "NO_RAZAO_SOCIAL", "VR_TOTAL_RECOLHIDO", "CO_BARRAS_ENVIO_EMPRESA", "DT_RECOLHIMENTO_ENVIO_EMPRESA",
        "DT_PROCESSAMENTO"};
    QTest::newRow("SVADBG16_ENVIO_EMPREGADO") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_ENVIO", "NU_INSCRICAO_ENVIO", "NU_PIS_ENVIO",
        "NU_CATEGORIA_ENVIO", "DT_ADMISSAO_ENVIO", "NU_ENVIO_EMPRESA", "NO_EMPREGADO", "VR_TOTAL_RECOLHIDO",
        "CO_MOVIMENTACAO", "DT_MOVIMENTACAO"};
    QTest::newRow("SVADBG18_INCONSISTENCIA_ARQUIVO") << QStringList{
        "NU_INCONSISTENCIA", "NU_MENSAGEM", "NU_ARQUIVO", "CO_REGISTRO", "NU_LINHA_ERRO", "DE_CONTEUDO_CAMPO",
        "NU_TIPO_INSCRICAO_RSPNL_INCNA", "NU_INSCRICAO_RSPNL_INCNA", "NO_RAZAO_SOCIAL_RSPNL_INCNA",
        "NU_TIPO_INSCRICAO_EMPRESA", "NU_INSCRICAO_EMPRESA", "NO_RAZAO_SOCIAL", "CO_PIS_INCONSISTENCIA",
        "DT_ADMISSAO_INCONSISTENCIA", "CO_CATEGORIA_INCONSISTENCIA", "NO_EMPREGADO"};
    QTest::newRow("SVADBG19_RESPONSAVEL_HMLGO") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_RESPONSA", "NU_INSCRICAO_RESPONSAVEL", "NO_RAZAO_SOCIAL",
        "TS_RETORNO_ARQUIVO", "IC_ESTADO_HMLGO", "CO_MENSAGEM", "DE_MENSAGEM"};
    QTest::newRow("SVADBG20_EMPRESA_HMLGO") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "NU_LINHA_ARQUIVO_EMPRESA", "NU_IDENTIFICADOR_GUIA", "NU_ESTABELECIMENTO",
        "NU_TIPO_INSCRICAO_EMPRESA", "NU_INSCRICAO_EMPRESA", "NO_RAZAO_SOCIAL", "CO_MENSAGEM", "DE_MENSAGEM"};
    QTest::newRow("SVADBG21_EMPREGADO_HMLGO") << QStringList{
        "NU_IDENTIFICADOR_ARQUIVO", "NU_IDENTIFICADOR_GUIA", "NU_ESTABELECIMENTO", "NU_LINHA_ARQUIVO_EMPRESA",
        "NU_PIS", "DT_ADMISSAO", "NU_CATEGORIA", "NU_EMPREGADO", "NU_LINHA_ARQUIVO_EMPREGADO", "NO_EMPREGADO",
        "CO_SAQUE", "DT_VALIDADE_GUIA", "CO_HOMOLOGACAO_NOVRA", "SG_BASE_DADOS", "CO_MENSAGEM", "DE_MENSAGEM",
        "CO_MOVIMENTACAO", "DT_MOVIMENTACAO"};
    QTest::newRow("SVADBG22_EMPREGADO_CNSGTRA") << vinc + QStringList{
        "CO_INSTITUICAO_CNSGTRA", "NU_CONTRATO", "DT_NU_CONTRATO"};
    QTest::newRow("SVADBG30_REPOSICAO_VAGA") << vinc + QStringList{
        "NU_REPOSICAO_VAGA", "IC_VAGA_PNE", "IC_APP_EN_NOVRA", "NU_DDD_TEL_RCTDOR", "NU_TEL_RCTDOR",
        "CO_CBO_REPOSICAO", "END_EMAIL"};

    // Reference tables start here; the 20 SVADBG and 20 SVADBT rows add up to the 40 tables
    // counted in nenhumaTabelaAlemDasConhecidas.
    QTest::newRow("SVADBT01_FPAS") << QStringList{"NU_INSS"};
    QTest::newRow("SVADBT02_TIPO_OPCAO_SIMPLES") << QStringList{"NU_SIMPLES", "DE_SIMPLES"};
    QTest::newRow("SVADBT03_ATIVIDADE_CNAE_NIVEL_5") << QStringList{"NU_IBGE"};
    QTest::newRow("SVADBT04_CATEGORIA_EMPREGADO") << QStringList{"NU_CATEGORIA", "DE_CATEGORIA", "IC_CTPS"};
    QTest::newRow("SVADBT05_OCUPACAO_NIVEL_4") << QStringList{"CO_CBO"};
    QTest::newRow("SVADBT06_MOTIVO_SAQUE") << QStringList{"CO_SAQUE", "DE_SAQUE"};
    QTest::newRow("SVADBT07_TIPO_MOVIMENTACAO") << QStringList{"CO_MOVIMENTACAO", "DE_MOVIMENTACAO"};
    QTest::newRow("SVADBT08_UNIDADE_FEDERACAO") << QStringList{"SG_UF"};
    QTest::newRow("SVADBT09_TIPO_GRAU_INSTRUCAO") << QStringList{"NU_GRAU_INSTRUCAO", "DE_GRAU_INSTRUCAO"};
    QTest::newRow("SVADBT12_TIPO_ARQUIVO") << QStringList{"NU_ARQUIVO", "DE_ARQUIVO"};
    QTest::newRow("SVADBT13_MENSAGEM_SISTEMA") << QStringList{"NU_MENSAGEM", "DE_MENSAGEM"};
    QTest::newRow("SVADBT14_ALIQUOTA_CALCULO_DPSTO") << QStringList{
        "NU_CATEGORIA", "AA_COMPETENCIA_ALIQUOTA", "MM_COMPETENCIA_ALIQUOTA", "PC_ALIQUOTA",
        "VR_REMUNERACAO_MINIMA", "VR_SALDO_RESCISORIO_MINIMO"};
    QTest::newRow("SVADBT15_DIA_UTIL") << QStringList{"DT_UTIL"};
    QTest::newRow("SVADBT16_INDICE_GUIA_RESCISORIA") << QStringList{
        "DT_EDITAL_GUIA", "DT_VENCIMENTO", "DT_RCLTO_INDICE_RESCISORIA", "VR_INDICE", "VR_INDICE_MULTA_RESCISORIA"};
    QTest::newRow("SVADBT17_INDICE_SIMPLIFICADO") << QStringList{
        "DT_EDITAL_SIMPLIFICADO", "DT_COMPETENCIA_SIMPLIFICADO", "IN_JAM_OPCAO_67", "IN_JAM_OPCAO_68",
        "IN_JAM_OPCAO_69", "IN_JAM_OPCAO_70", "IN_JAM_OPCAO_ATE_0971", "IN_JAM_OPCAO_MAIOR_0971",
        "IN_SIMPLIFICADO_1_OPCAO_67", "IN_SIMPLIFICADO_1_OPCAO_68", "IN_SIMPLIFICADO_1_OPCAO_69",
        "IN_SIMPLIFICADO_1_OPCAO_70", "IN_SIMPLIFICADO_2_OPCAO_67", "IN_SIMPLIFICADO_2_OPCAO_68",
        "IN_SIMPLIFICADO_2_OPCAO_69", "IN_SIMPLIFICADO_2_OPCAO_70", "IN_SMPLO_1_OPCAO_ATE_0971",
        "IN_SMPLO_2_OPCAO_ATE_0971", "IN_SMPLO_1_OPCAO_MAIOR_0971", "IN_SMPLO_2_OPCAO_MAIOR_0971"};
    QTest::newRow("SVADBT18_INDICE_PRORATA") << QStringList{
        "DT_EDITAL_PRORATA", "DT_RECOLHIMENTO_PRORATA", "IN_ATRASO_2_MESES", "IN_ATRASO_1_MES", "IN_ATRASO_MES"};
    QTest::newRow("SVADBT19_TPO_STCO_CONTA_EMPRESA") << QStringList{
        "NU_SITUACAO_CONTA_EMPRESA", "DE_SITUACAO_CONTA_EMPRESA"};
    QTest::newRow("SVADBT22_PARAMETRO_SISTEMA") << QStringList{"CO_VERSAO_SISTEMA", "DT_VERSAO_SISTEMA"};
    QTest::newRow("SVADBT23_SAQUE_MVMNO_CATEGORIA") << QStringList{"CO_SAQUE", "CO_MOVIMENTACAO", "NU_CATEGORIA"};
    QTest::newRow("SVADBT24_INSTITUICAO_CNSGTRA") << QStringList{"CO_INSTITUICAO_CNSGTRA", "DE_INSTITUICAO_CNSGTRA"};
}

void TestEsquema::tabelasEColunas() {
    QFETCH(QStringList, colunas);
    // The tag must match the stored relation name exactly, because it is pasted into the SQL as
    // the table name.
    const QString tabela = QString::fromLatin1(QTest::currentDataTag());
    TAmbienteTeste amb;
    // Exactly one relation with that name must exist before its columns are compared.
    QCOMPARE(Contar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + tabela + "'"), 1);
    QStringList existentes = Linhas("SELECT RDB$FIELD_NAME AS NOME FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME = '" + tabela + "'", "NOME");
    // Both lists are sorted, so column order does not matter. Any missing, extra or repeated
    // column makes the comparison fail.
    QStringList esperadas = colunas;
    existentes.sort();
    esperadas.sort();
    QCOMPARE(existentes, esperadas);
}

void TestEsquema::nenhumaTabelaAlemDasConhecidas() {
    TAmbienteTeste amb;
    // A null system flag counts as a user relation, which is why COALESCE maps it to 0.
    const QStringList tabelas = Linhas("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1", "NOME");
    // Forty equals the rows of tabelasEColunas_data, so a table left out of that list fails here
    // even if it has the right prefix.
    QCOMPARE(tabelas.size(), 40);
    for (const QString& t : tabelas) QVERIFY2(t.startsWith("SVADBG") || t.startsWith("SVADBT"), qPrintable(t));
    // The file table is SVADBG13_ARQUIVO; this also requires that no table with the PROTOCOLO name
    // exists.
    QVERIFY(!tabelas.contains("SVADBG13_PROTOCOLO"));
}

// Column types follow the name prefixes: no blank-padded CHAR anywhere,
// amounts and rates in double precision, dates as DATE (the generation moment
// of a file keeps its time), years, months and quantities as integers.
void TestEsquema::tiposPorPrefixo() {
    TAmbienteTeste amb;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT RF.RDB$RELATION_NAME AS TABELA, RF.RDB$FIELD_NAME AS COLUNA, F.RDB$FIELD_TYPE AS TIPO "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    // Names for the engine's field type codes as stored in RDB$FIELD_TYPE.
    enum { INTEGER = 8, DATE = 12, CHAR = 14, DOUBLE = 27, TIMESTAMP = 35, VARCHAR = 37, BIGINT = 16 };
    int vistas = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ++vistas;
        const QString col = ds->FieldByName("COLUNA").AsString().trimmed();
        const QString nome = ds->FieldByName("TABELA").AsString().trimmed() + "." + col;
        const int tipo = ds->FieldByName("TIPO").AsInteger();
        // The CHAR check applies to every column, including those whose prefix no later branch
        // handles.
        QVERIFY2(tipo != CHAR, qPrintable(nome));
        // Branch order matters. DT_GERACAO_ARQUIVO is caught by the TIMESTAMP branch before the
        // general DT_ branch, so it must not be DATE. The three excluded IC_ columns skip the
        // VARCHAR rule: IC_ESTADO_MOVIMENTO falls through to the INTEGER branch, while IC_SEXO and
        // IC_AVISO_PREVIO are only held to "not CHAR". Columns such as CO_CBO match no branch and
        // get only the CHAR check.
        if (col.startsWith("VR_") || col.startsWith("IN_") || col.startsWith("PC_"))
            QVERIFY2(tipo == DOUBLE, qPrintable(nome));
        else if (col == "DT_GERACAO_ARQUIVO" || col.startsWith("TS_"))
            QVERIFY2(tipo == TIMESTAMP, qPrintable(nome));
        else if (col.startsWith("DT_"))
            QVERIFY2(tipo == DATE, qPrintable(nome));
        else if (col.startsWith("AA_") || col.startsWith("MM_") || col.startsWith("QT_"))
            QVERIFY2(tipo == INTEGER, qPrintable(nome));
        else if (col.startsWith("NO_") || col.startsWith("NM_") || col.startsWith("DE_") || col.startsWith("SG_") ||
                 col.startsWith("END_") || (col.startsWith("IC_") && col != "IC_ESTADO_MOVIMENTO" &&
                                            col != "IC_SEXO" && col != "IC_AVISO_PREVIO"))
            QVERIFY2(tipo == VARCHAR, qPrintable(nome));
        else if (col == "NU_INSCRICAO" || col == "NU_PIS" || col == "NU_INSCRICAO_TMDR")
            QVERIFY2(tipo == BIGINT, qPrintable(nome));
        else if (col == "IC_ESTADO_MOVIMENTO" || col == "NU_CATEGORIA" || col == "NU_TIPO_INSO_EMPRA")
            QVERIFY2(tipo == INTEGER, qPrintable(nome));
    }
    // Guards against a query returning too few rows, which would let the loop pass with almost
    // nothing checked.
    QVERIFY(vistas > 300);
}

// Text columns hold the widest value the exchanged files and screens give.
void TestEsquema::larguraDosTextos_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<int>("largura");
    // Each width is a minimum; a wider column still passes.
    QTest::newRow("razao social") << "SVADBG02_EMPRESA" << "NO_RAZAO_SOCIAL" << 40;
    QTest::newRow("logradouro") << "SVADBG02_EMPRESA" << "DE_LOGRADOURO" << 50;
    QTest::newRow("email contato") << "SVADBG02_EMPRESA" << "CO_ENDERECO_VIRTUAL_CONTATO" << 60;
    QTest::newRow("nome empregado") << "SVADBG03_EMPREGADO" << "NO_EMPREGADO" << 70;
    QTest::newRow("conta bancaria") << "SVADBG04_VINCULO_EMPREGATICIO" << "NU_CONTA_BANCARIA" << 13;
    QTest::newRow("linha digitavel") << "SVADBG08_GUIA_TOTALIZADORA" << "CO_BARRAS" << 48;
    QTest::newRow("protocolo") << "SVADBG13_ARQUIVO" << "CO_PROTOCOLO" << 32;
    QTest::newRow("identificador") << "SVADBG13_ARQUIVO" << "NU_IDENTIFICADOR_ARQUIVO" << 30;
    QTest::newRow("linha do arquivo") << "SVADBG14_OCORRENCIA_GUIA" << "DE_LINHA_ARQUIVO" << 533;
    QTest::newRow("conteudo do campo") << "SVADBG18_INCONSISTENCIA_ARQUIVO" << "DE_CONTEUDO_CAMPO" << 70;
    QTest::newRow("mensagem de ocorrencia") << "SVADBG21_EMPREGADO_HMLGO" << "DE_MENSAGEM" << 339;
    QTest::newRow("contrato") << "SVADBG22_EMPREGADO_CNSGTRA" << "NU_CONTRATO" << 40;
    QTest::newRow("email recrutador") << "SVADBG30_REPOSICAO_VAGA" << "END_EMAIL" << 60;
}

void TestEsquema::larguraDosTextos() {
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(int, largura);
    TAmbienteTeste amb;
    // RDB$CHARACTER_LENGTH counts characters rather than bytes, so multibyte accents do not shrink
    // the apparent width.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT F.RDB$CHARACTER_LENGTH AS LARGURA FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = '" + tabela + "' AND RF.RDB$FIELD_NAME = '" + coluna + "'");
    // An empty result means the column does not exist, and the test fails here instead of reading
    // a missing row.
    QVERIFY(!ds->IsEmpty());
    ds->First();
    // The failure message prints the actual width, so a too-narrow column shows how short it is.
    QVERIFY2(ds->FieldByName("LARGURA").AsInteger() >= largura,
             qPrintable(QString::number(ds->FieldByName("LARGURA").AsInteger())));
}

void TestEsquema::textoAcentuadoIdaEVolta_data() {
    QTest::addColumn<QString>("texto");
    QTest::newRow("cedilha e til") << QStringLiteral("AÇÃO");
    QTest::newRow("apostrofo e agudo") << QStringLiteral("João D'Ávila");
    // Forty accented capitals fill the 40-character minimum of NO_RAZAO_SOCIAL, which only fits if
    // the width is counted in characters.
    QTest::newRow("largura total") << QString(40, QChar(u'É'));
}

void TestEsquema::textoAcentuadoIdaEVolta() {
    QFETCH(QString, texto);
    TAmbienteTeste amb;
    QString literal = texto;
    // Single quotes are doubled for the SQL literal, so D'Ávila is sent as D''Ávila; the unescaped
    // text is what must come back.
    literal.replace("'", "''");
    QCOMPARE(DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                    "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, '" +
                                    literal + "', 'E')"),
             1);
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_RAZAO_SOCIAL, CHAR_LENGTH(NO_RAZAO_SOCIAL) AS TAMANHO "
                                       "FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181");
    // Exactly one row must exist for the inserted inscription, so no other company with that
    // number may be present.
    QCOMPARE(ds->RecordCount(), 1);
    ds->First();
    QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString(), texto);
    // CHAR_LENGTH must equal the QString length; each accented letter here is one UTF-16 unit, so
    // 40 É must read back as 40, not as a byte count.
    QCOMPARE(ds->FieldByName("TAMANHO").AsInteger(), static_cast<int>(texto.size()));
    // The stored text is found again by equality.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = '" + literal + "'"), 1);
}

void TestEsquema::geradoresIncrementam_data() {
    QTest::addColumn<QString>("gerador");
    QTest::newRow("inconsistencias") << "GEN_SVADBG18_ARQUIVO_ID";
    QTest::newRow("responsavel chave") << "S_SVADBG19_RESPONSAVEL_HMLGO";
}

void TestEsquema::geradoresIncrementam() {
    QFETCH(QString, gerador);
    TAmbienteTeste amb;
    // The generator must exist under that exact name before it is advanced.
    QCOMPARE(Contar("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '" + gerador + "'"), 1);
    // GEN_ID with step 1 advances the generator and returns the new value; RDB$DATABASE has a
    // single row, so each call yields exactly one number.
    auto proximo = [&] {
        auto ds = DBUtils()->AbrirConsulta("SELECT GEN_ID(" + gerador + ", 1) AS N FROM RDB$DATABASE");
        ds->First();
        return ds->FieldByName("N").AsInt64();
    };
    const qint64 a = proximo();
    const qint64 b = proximo();
    // Two consecutive calls must differ by exactly one, and the first must already be positive.
    QVERIFY(a >= 1);
    QCOMPARE(b, a + 1);
}

void TestEsquema::chaveDoVinculoRecusaDuplicata() {
    TAmbienteTeste amb;
    const QString sql = InsertVinculo("SVADBG04_VINCULO_EMPREGATICIO", ", IC_ESTADO_MOVIMENTO", ", 0");
    QCOMPARE(DBUtils()->ExecutarSQL(sql), 1);
    // The identical second insert must raise EBancoDados, and the count check after it shows that
    // the rejected insert left no row behind.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL(sql));
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), 1);
    // Another admission date is another bond of the same worker.
    QCOMPARE(DBUtils()->ExecutarSQL(QString(sql).replace("2015-03-02", "2016-04-01")), 1);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12345678919"), 2);
}

// A bond may hold several payroll loans (one record 40 of the termination
// file each); the same institution and contract twice is refused.
void TestEsquema::variosConsignadosPorVinculo() {
    TAmbienteTeste amb;
    const QString cols = ", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO";
    // The first three rows differ in institution or contract: the same institution with two
    // contracts, and the same contract number at another institution.
    QCOMPARE(DBUtils()->ExecutarSQL(InsertVinculo("SVADBG22_EMPREGADO_CNSGTRA", cols, ", '00104', 'A1', '2017-01-05'")), 1);
    QCOMPARE(DBUtils()->ExecutarSQL(InsertVinculo("SVADBG22_EMPREGADO_CNSGTRA", cols, ", '00104', 'B2', '2017-02-05'")), 1);
    QCOMPARE(DBUtils()->ExecutarSQL(InsertVinculo("SVADBG22_EMPREGADO_CNSGTRA", cols, ", '00237', 'A1', '2017-03-05'")), 1);
    // The fourth row repeats institution and contract with a null date and is still refused, so
    // the contract date is not part of what must be unique.
    QVERIFY_THROWS_EXCEPTION(
        EBancoDados, DBUtils()->ExecutarSQL(InsertVinculo("SVADBG22_EMPREGADO_CNSGTRA", cols, ", '00104', 'A1', NULL")));
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG22_EMPREGADO_CNSGTRA"), 3);
}

// A pending name change is kept per operator account of the bond; a second
// change for the same account is refused (the balance load updates it).
void TestEsquema::alteracaoCadastralPorConta() {
    TAmbienteTeste amb;
    const QString cols = ", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                         "NU_EMPRESA_NOVRA_ALT_CADASTRAL, NU_EMPREGADO_NOVRA_ALT_CDSTL";
    // Both rows share bond and change type, and differ only in the operator account number, so
    // both are accepted.
    QCOMPARE(DBUtils()->ExecutarSQL(InsertVinculo("SVADBG05_ALTERACAO_CADASTRAL", cols,
                                                  ", 406, 'JOSE DA SILVA', 'N', 123, 45678901234")), 1);
    QCOMPARE(DBUtils()->ExecutarSQL(InsertVinculo("SVADBG05_ALTERACAO_CADASTRAL", cols,
                                                  ", 406, 'JOSE SILVA', 'N', 123, 45678901235")), 1);
    // This repeats the first account with other old content and is refused, so uniqueness holds
    // per bond account regardless of the content.
    QVERIFY_THROWS_EXCEPTION(EBancoDados,
                             DBUtils()->ExecutarSQL(InsertVinculo("SVADBG05_ALTERACAO_CADASTRAL", cols,
                                                                  ", 406, 'J SILVA', 'N', 123, 45678901234")));
    // The second account's row is the one left intact.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG05_ALTERACAO_CADASTRAL WHERE NU_EMPREGADO_NOVRA_ALT_CDSTL = "
                    "'45678901235'"), 1);
}

// The open movement and the responsible party are one row each, whatever two
// writers see in their snapshots: the keys refuse the second row.
void TestEsquema::tabelasDeUmaLinha() {
    TAmbienteTeste amb;
    const QString abertura = "INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                             "DT_PAGAMENTO) VALUES (1, %1, '2026-12-10')";
    // After one row, a second with a different inscription is still refused, so the limit does not
    // depend on the key value.
    QCOMPARE(DBUtils()->ExecutarSQL(abertura.arg("11222333000181")), 1);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL(abertura.arg("44555666000181")));
    // An insert that gives no identifying columns is refused as well.
    QVERIFY_THROWS_EXCEPTION(EBancoDados,
                             DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) "
                                                    "VALUES (NULL)"));
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO"), 1);

    const QString empresa = "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, %1, 'X', '%2')";
    // States 'R' and 'A' share one slot. After one 'R' row, another row in either state is
    // refused, while 'E' rows are unlimited.
    QCOMPARE(DBUtils()->ExecutarSQL(empresa.arg("11222333000181", "R")), 1);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL(empresa.arg("44555666000181", "R")));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL(empresa.arg("44555666000181", "A")));
    // Plain companies are many.
    QCOMPARE(DBUtils()->ExecutarSQL(empresa.arg("44555666000181", "E")), 1);
    QCOMPARE(DBUtils()->ExecutarSQL(empresa.arg("77888999000181", "E")), 1);
    // The responsible row may become the company too ('R' -> 'A') and back.
    QCOMPARE(DBUtils()->ExecutarSQL("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'"), 1);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL(
        "UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R' WHERE NU_INSCRICAO = 44555666000181"));
    // One row holds the R/A slot, among three companies in total.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 3);
}

// Builds a main that runs every slot without a GUI application; the moc include supplies the
// meta-object code that Q_OBJECT needs when a class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEsquema)
#include "test_esquema.moc"
