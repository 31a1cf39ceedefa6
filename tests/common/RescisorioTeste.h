/*
 * One fixed termination registry and the steps that turn it into the plain termination file. A
 * golden-file test and a regeneration tool share it, so both build their bytes from identical
 * rows. Preparar makes the demonstration edition and pins the global clock. LimparCadastro empties
 * the tables, and Cadastro fills the registry by raw SQL through DBUtils. GerarArquivo runs
 * TArqRescisorio into a folder, then opens the envelope with the seal library and returns the
 * extracted file. Momento feeds both the global clock and the closing's own clock, so the moment
 * written into the file does not depend on when the test runs.
 */
#pragma once
// The termination file's fixed registry: the responsible party, two companies,
// three bonds closed on a fixed date and moment. The golden-file test and the
// tool that regenerates the expected file (tools/esperados) both build it from
// here, so the expected file is always made from the same data the test uses.
#include "common/TolvTeste.h"

#include "calc/unTEdicaoDemonstracao.h"
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <tuple>

namespace rescisorio_teste {

// The seal library built next to the tests; it is used both to seal the closing and to open the
// envelope.
inline QString Biblioteca() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"); }
inline QString Golden() { return QDir(TAmbienteTeste::PastaFontes()).filePath("tests/dados/GuiaTOLV.QY"); }
// Milliseconds are included, so any part of the file derived from the moment is fixed down to 456
// ms.
inline QDateTime Momento() { return QDateTime(QDate(2018, 5, 15), QTime(10, 20, 30, 456)); }

inline void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// Each key is the five values that identify a bond — inscription type, inscription, PIS, category,
// admission — in the column order of every INSERT below. A1 and B1 share a PIS, so the same worker
// has bonds at both companies.
inline const QString CHAVE_A1 = "1, 11222333000181, 12345678919, 1, '2010-03-01'";
inline const QString CHAVE_A2 = "1, 11222333000181, 10000000007, 1, '2015-07-01'";
inline const QString CHAVE_B1 = "2, 123456789012, 12345678919, 1, '2012-02-01'";

// Only the key, the movement date, the consigned flag and the withdrawal code vary. The movement
// code is always 'I1', and the option date, notice, hours, bank account and movement state are
// fixed.
inline void Vinculo(const QString& chave, const QString& mov, const QString& consignado, const QString& saque) {
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, "
        "DT_INICIO_AVISO_PRVO, QT_HORAS_TRBS_SMNA, NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, "
        "IC_REPOSICAO_VAGAS, IC_CONSIGNADO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", 'I1', '" + mov +
        "', '010105', '" + saque + "', '2010-03-01', 1, '2018-03-10', 44, '104', '1234', '0000123456', 'N', '" +
        consignado + "', 1)");
}

// Amounts are SQL literals given as text, so passing "NULL" leaves the notice amount empty, as for
// A2 and B1. The alimony type, balance origin 'E' and balance of 10000 are fixed.
inline void Rescisao(const QString& chave, const QString& remAnt, const QString& remResc, const QString& aviso) {
    Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (" + chave + ", " + remAnt +
        ", " + remResc + ", " + aviso + ", 'N', 'E', 10000)");
}

// The responsible party, two companies, three bonds: one with complements 1 and
// 2, one plain, one consigned with two loans.
inline void Cadastro() {
    // The responsible party (state 'R'), with the address and contact fields the file header can
    // draw on.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
        "VALUES (1, 99888777000161, 'Escritorio Responsavel', 'Rua das Flores 10', 'Centro', 'Brasilia', 'DF', "
        "70000000, 61, 33334444, 'Joao Contato', 'contato@escritorio.com.br', 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NU_SIMPLES, NU_INSS, NU_IBGE, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'Empresa Teste Ltda', 'Av Central 100', 'Asa Sul', 'Brasilia', 'DF', 70300000, "
        "61, 32221111, 1, 515, 4711302, 'E')");
    // The household employer has inscription type 2, which matches the first value of CHAVE_B1.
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
    // Three balance complements, all on bond A1. Each tuple is complement number, year, month and
    // deposit: complement 1 covers two months of 2001, and complement 2 covers one month of 2002.
    for (const auto& [n, a, m, v] : {std::tuple{1, 2001, 1, 12.34}, {1, 2001, 2, 5.0}, {2, 2002, 3, 7.77}})
        Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                    "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_DEPOSITO) VALUES (%1, %2, "
                    "%3, %4, %5)").arg(CHAVE_A1).arg(n).arg(a).arg(m).arg(v));
    // Two loan rows for B1, the bond inserted with consignado 'S'.
    Sql("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA VALUES (" + CHAVE_B1 + ", '00104', 'CTR-0001', '2017-01-10')");
    Sql("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA VALUES (" + CHAVE_B1 + ", '00237', 'ctr-0002', '2017-06-20')");
    // The table is emptied first, so exactly one row remains. It names the responsible party, with
    // a payment date of 2018-05-15, the day of Momento.
    Sql("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    Sql("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
        "(1, 99888777000161, '2018-05-15')");
}

// The demonstration edition of May 2018 and the fixed clock the file is
// written under.
inline void Preparar(TAmbienteTeste& amb) {
    // The May 2018 edition matches the 2018 movement dates and the moment the file is written.
    GerarEdicaoDemonstracao(amb.Sessao(), QDate(2018, 5, 1));
    // Only the time source is pinned; the second callback does nothing.
    Utilitarios()->DefinirRelogio([] { return Momento(); }, [] {});
}

// Empties the registry, the guides and the register.
inline void LimparCadastro() {
    // Loan, complement and termination rows are deleted before the bond table, and companies go
    // last; guide and register tables are cleared too.
    for (const char* t : {"SVADBG18_INCONSISTENCIA_ARQUIVO", "SVADBG14_OCORRENCIA_GUIA", "SVADBG16_ENVIO_EMPREGADO",
                          "SVADBG15_ENVIO_EMPRESA", "SVADBG13_ARQUIVO", "SVADBG09_GUIA_INDIVIDUAL",
                          "SVADBG08_GUIA_TOTALIZADORA", "SVADBG22_EMPREGADO_CNSGTRA", "SVADBG07_COMPLEMENTO_SALDO",
                          "SVADBG06_INFORMACAO_RESCISAO", "SVADBG04_VINCULO_EMPREGATICIO", "SVADBG03_EMPREGADO",
                          "SVADBG02_EMPRESA"})
        Sql(QString("DELETE FROM ") + t);
}

// Closes the fixed registry into the folder destino and returns the plain
// file taken out of the envelope; empty with the reason in *erro on failure.
// Preparar and Cadastro must have run.
inline QByteArray GerarArquivo(const QString& destino, QString* erro) {
    // The closing gets the same seal library and the same pinned moment as the rest of the
    // fixture.
    TArqRescisorio arq;
    arq.DefinirDestino(destino);
    arq.DefinirBibliotecaSelo(Biblioteca());
    arq.DefinirRelogio([] { return Momento(); });
    // On failure the closing's message code is written into *erro, so erro must point at a string.
    if (!arq.Executar()) {
        *erro = "o fechamento falhou: " + arq.CodigoMensagem();
        return {};
    }
    // The envelope GuiaTOLV.QYX in destino is opened with the identifier the closing produced. The
    // plain GuiaTOLV.QY is expected in the same folder.
    TEnvelopadorTVL env(Biblioteca());
    if (!env.Abrir(destino, "GuiaTOLV.QYX", arq.Identificador(), "GuiaTOLV.QY")) {
        *erro = "o envelope não abriu";
        return {};
    }
    QFile f(QDir(destino).filePath("GuiaTOLV.QY"));
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = "o arquivo não saiu do envelope";
        return {};
    }
    // The bytes are returned unchanged, for a byte-for-byte comparison with the file at Golden().
    return f.readAll();
}

} // namespace rescisorio_teste
