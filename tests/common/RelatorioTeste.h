/*
 * Report fixtures written with SQL straight into the tables through the fixture's session, not
 * through the program's registry classes. Generated PDFs are read back with the pdftotext and
 * pdfinfo tools, run as processes via ProcessoTeste. Codigo44 composes a bar code under a pinned
 * clock. Guia stores a company guide keyed by that code's digitable line and returns the line.
 * GuiaIndividual attaches worker rows to that line, so these three are used in that order.
 */
#pragma once
// Fixture rows of the report tests, written with SQL straight into the tables
// the reports read (inconsistencies, stored guides, register of sent files).
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "store/unTUtilitarios.h"

#include <QDateTime>

namespace RelatorioTeste {

// Runs the statement on the session of the given fixture rather than on DBUtils().
inline void Sql(TAmbienteTeste& amb, const QString& sql) { amb.Sessao().ExecutarSQL(sql); }

// One inconsistency of the kind.
inline void Inconsistencia(TAmbienteTeste& amb, int arquivo, int mensagem, const QString& empregado,
                           const QString& pis, const QString& empresa = QStringLiteral("11222333000181"),
                           const QString& nomeEmpresa = QStringLiteral("EMPRESA MODELO LTDA"), int linha = 3) {
    // The key comes from the generator GEN_SVADBG18_ARQUIVO_ID, so repeated calls make distinct
    // rows. The record code, content, responsible party, admission date and category are fixed
    // literals. mensagem, arquivo and linha are pasted in as numbers; empresa, nomeEmpresa, pis
    // and empregado are pasted in quoted.
    Sql(amb, QStringLiteral("INSERT INTO SVADBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
                            "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
                            "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
                            "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, NO_EMPREGADO, "
                            "DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA) VALUES "
                            "(GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1), %1, %2, '40', %3, 'CONTEUDO', '1', "
                            "'11222333000181', 'RESPONSAVEL MODELO', '1', '%4', '%5', '%6', '%7', '2010-03-01', '01')")
                 .arg(mensagem)
                 .arg(arquivo)
                 .arg(linha)
                 .arg(empresa, nomeEmpresa, pis, empregado));
}

// A 44-digit bar code of the amount (fixed clock: the same code every run).
inline QString Codigo44(double total, int segundo = 0) {
    // The first callback pins the moment to 10:20 plus segundo seconds; the second does nothing.
    // Both stay in place only while the code is composed.
    Utilitarios()->DefinirRelogio([segundo] { return QDateTime(QDate(2024, 5, 10), QTime(10, 20, segundo)); }, [] {});
    const QString c = Utilitarios()->ComporCodigoBarras(11222333000181LL, QDateParaData(QDate(2024, 5, 20)), total);
    // Empty callbacks are set right after composing, so only this call sees the pinned moment.
    Utilitarios()->DefinirRelogio({}, {});
    return c;
}

// A company guide stored under the digitable line of the code; paid or not.
inline QString Guia(TAmbienteTeste& amb, const QString& codigo44, double total, bool paga,
                    const QString& arquivo = QStringLiteral("202405101020000000000000001234")) {
    // The stored key is the digitable line, not the 44-digit code. It is returned so
    // GuiaIndividual can point its rows at the same guide.
    const QString linha = TUtilitarios::LinhaDigitavel(codigo44);
    // When paga is false, the bank, agency, settlement date and processing date go in as SQL NULL;
    // when it is true they get fixed literals. The total is written through ValorComPonto.
    Sql(amb, QStringLiteral("INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
                            "NO_LOCALIDADE, SG_UF_GUIA_TOTALIZADORA, NU_CEP, NU_DDD, NU_TELEFONE, NU_FPAS_GUIA, "
                            "NU_SIMPLES_GUIA, NU_CNAE_GUIA, NU_BANCO, NU_AGENCIA, DT_RECOLHIMENTO, DT_QUITACAO, "
                            "DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) VALUES ('%1', '%2', 1, 11222333000181, "
                            "'EMPRESA MODELO LTDA', 'RUA DAS FLORES 100', 'CENTRO', 'BRASILIA', 'DF', 70040010, 61, "
                            "32221234, 515, 1, 4711302, %3, %4, '2024-05-20', %5, %6, %7)")
                 .arg(linha, arquivo)
                 .arg(paga ? "'1'" : "NULL", paga ? "'12345'" : "NULL", paga ? "'2024-05-21'" : "NULL",
                      paga ? "'2024-05-22'" : "NULL", TUtilitarios::ValorComPonto(total)));
    return linha;
}

// An individual guide of the company guide.
inline void GuiaIndividual(TAmbienteTeste& amb, const QString& linha, const QString& pis, const QString& nome) {
    // Only the line, the PIS and the name vary. Every amount and date is a fixed literal, so
    // several individual guides in one report repeat the same values.
    Sql(amb, QStringLiteral("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, "
                            "DT_ADMISSAO_GUIA, NO_EMPREGADO, DT_OPCAO, DT_MOVIMENTACAO, CO_MOVIMENTACAO_GUIA, "
                            "IC_AVISO_PREVIO, DT_NASCIMENTO, NU_CTPS, NU_SERIE_CTPS, "
                            "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                            "VR_MULTA_RESCISORIA, VR_DEPOSITO_ANTERIOR_RESCISAO, VR_JAM_ANTERIOR_RESCISAO, "
                            "VR_DEPOSITO_RESCISAO, VR_JAM_RESCISAO, VR_DEPOSITO_AVISO_PREVIO, "
                            "VR_DEPOSITO_MULTA_RESCISORIA, VR_MULTA_RESCISAO, VR_CNTRO_RESCISAO, "
                            "VR_MULTA_CNTRO_ANTERIOR_RSCSO) VALUES ('%1', %2, 1, '2010-03-01', '%3', "
                            "'2010-03-01', '2024-04-30', 'I1', 1, '1980-01-15', 1234, 56, 3000, 2500, 3000, "
                            "10000, 240, 1.11, 200, 0.55, 240, 4000, 2.22, 12.5, 0.75)")
                 .arg(linha, pis, nome));
}

using ProcessoTeste::Cli;
using ProcessoTeste::Resultado;
using ProcessoTeste::Rodar;

// Text of a PDF (pdftotext -layout).
inline QString TextoPdf(const QString& arquivo) { return Rodar("pdftotext", {"-layout", arquivo, "-"}).saida; }

// Returns the number after pdfinfo's "Pages:" line, skipping its six characters; for example,
// "Pages:          3" gives 3. Returns -1 when no such line is printed.
inline int PaginasPdf(const QString& arquivo) {
    const QString info = Rodar("pdfinfo", {arquivo}).saida;
    for (const QString& l : info.split('\n'))
        if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
    return -1;
}

} // namespace RelatorioTeste
