/*
 * Reads and writes the worker account rows of SVADBG10_CONTA_EMPREGADO_VADR by splicing field
 * values into SQL text run through DBUtils(). IncluirConta writes one object's fields as a row and
 * can then have TTrabalhador recompute the bond's termination balance. The bond-level methods
 * filter with TChaveVinculo::Condicao. SomaSaldos, the two Tem methods and CarregarContas turn any
 * std::exception into 0, false or nullptr. The listing methods let errors propagate and skip
 * situation 3.
 */
#include "calc/unTContaSaldoTrabalhador.h"

#include "registry/unTTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTUtilitarios.h"

using U = TUtilitarios;

namespace {
// Decimal text of an integer, spliced straight into SQL.
QString N(qint64 v) { return QString::number(v); }
// A date not after 0 is written as SQL NULL; any later date becomes a date literal.
QString Ou(TDateTime d) { return d > 0 ? U::SqlData(d) : QStringLiteral("NULL"); }
} // namespace

void TContaSaldoTrabalhador::IncluirConta(bool atualizar) const {
    // The values follow the column list one by one, so a change to the columns must also change
    // this order. The admission date always goes through SqlData, never through Ou.
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
        "AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, "
        "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_NOVRA, DT_CREDITO_JUROS) VALUES (" +
        N(Chave.tipoInscricao) + ", " + N(Chave.inscricao) + ", " + N(Chave.pis) + ", " + N(Chave.categoria) + ", " +
        U::SqlData(Chave.admissao) + ", " + U::SqlTexto(NomeEmpregado) + ", " + U::SqlTexto(EmpregadoNovra) + ", " +
        N(SituacaoConta) + ", " + N(SituacaoPIS) + ", " + U::SqlInteiro(AnoCompetencia) + ", " +
        U::SqlInteiro(MesCompetencia) + ", " + U::SqlValor(Saldo) + ", " + Ou(Gravacao) + ", " + N(SituacaoEmpresa) +
        ", " + U::SqlTexto(EmpresaNovra) + ", " + Ou(CreditoJuros) + ")");
    // The recomputation runs after the insert so that it sees the new row. When it fails, the
    // insert is not undone here and EBancoDados is raised.
    if (atualizar) {
        TTrabalhador t;
        if (!t.AtualizarSaldoRescisorio(Chave.tipoInscricao, Chave.categoria, Chave.admissao, Chave.pis,
                                        Chave.inscricao))
            throw EBancoDados(QStringLiteral("Não foi possível atualizar o saldo rescisório do vínculo."));
    }
}

void TContaSaldoTrabalhador::ExcluirContas(const TChaveVinculo& chave, bool poupaFechados,
                                           const QString& empregadoNovra) {
    // The alias C keeps the outer columns apart from the subquery's V.
    QString sql = "DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR C WHERE " + chave.Condicao("C");
    // An empty empregadoNovra deletes every account of the bond.
    if (!empregadoNovra.isEmpty()) sql += " AND C.NU_EMPREGADO_NOVRA = " + U::SqlTexto(empregadoNovra);
    // If the bond's SVADBG04 row has IC_ESTADO_MOVIMENTO 2 or 3, NOT EXISTS fails for every row,
    // so nothing is deleted.
    if (poupaFechados)
        sql += " AND NOT EXISTS (SELECT 1 FROM SVADBG04_VINCULO_EMPREGATICIO V WHERE " + chave.Condicao("V") +
               " AND V.IC_ESTADO_MOVIMENTO IN (2, 3))";
    DBUtils()->ExecutarSQL(sql);
}

// The sum has no situation filter, so it includes situation 3 rows. With no rows the sum is NULL
// and the result is 0.0.
double TContaSaldoTrabalhador::SomaSaldos(const TChaveVinculo& chave) {
    try {
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT " + Dinheiro::SqlSoma("VR_SALDO_RESCISORIO") + " AS SOMA FROM SVADBG10_CONTA_EMPREGADO_VADR  WHERE " +
            chave.Condicao());
        ds->First();
        return ds->Eof() || ds->Fields(0).IsNull() ? 0.0 : ds->Fields(0).AsFloat();
    } catch (const std::exception&) {
        return 0;
    }
}

// The outer select returns every row of the bond as soon as any one row has PIS situation 2 and a
// positive balance, so non-empty means at least one such row exists.
bool TContaSaldoTrabalhador::TemSaldoNaoBatido(const TChaveVinculo& chave) {
    try {
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT C1.NU_PIS FROM SVADBG10_CONTA_EMPREGADO_VADR C1 WHERE " + chave.Condicao("C1") +
            " AND EXISTS (SELECT 1 FROM SVADBG10_CONTA_EMPREGADO_VADR C2 WHERE " + chave.Condicao("C2") +
            " AND C2.NU_SITUACAO_PIS = 2 AND C2.VR_SALDO_RESCISORIO > 0)");
        return !ds->IsEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

bool TContaSaldoTrabalhador::TemSaldo(const TChaveVinculo& chave) {
    try {
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_PIS FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE " +
                                           chave.Condicao() + " AND VR_SALDO_RESCISORIO > 0");
        return !ds->IsEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

// situacoes is spliced into the IN list verbatim: "0, 1" gives "IN ( 0, 1)". Callers must check
// for nullptr.
TDataSetPtr TContaSaldoTrabalhador::CarregarContas(const TChaveVinculo& chave, const QString& situacoes) {
    try {
        return DBUtils()->AbrirConsulta(
            "SELECT * FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE " + chave.Condicao() +
            (situacoes.isEmpty() ? QStringLiteral(" AND NU_SITUACAO_CONTA_EMPREGADO <> 3")
                                 : " AND NU_SITUACAO_CONTA_EMPREGADO IN ( " + situacoes + ")") +
            " ORDER BY NU_EMPREGADO_NOVRA");
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The LEFT JOIN keeps accounts whose company has no SVADBG02 row, with a null name. ordem is
// spliced into ORDER BY verbatim.
TDataSetPtr TContaSaldoTrabalhador::ListarEmpresa(int tipoInscricao, qint64 inscricao, const QString& ordem) {
    return DBUtils()->AbrirConsulta(
        "SELECT C.*, E.NO_RAZAO_SOCIAL FROM SVADBG10_CONTA_EMPREGADO_VADR C "
        "LEFT JOIN SVADBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = C.NU_INSCRICAO "
        "WHERE C.NU_TIPO_INSO_EMPRA = " + N(tipoInscricao) + " AND C.NU_INSCRICAO = " + N(inscricao) +
        " AND C.NU_SITUACAO_CONTA_EMPREGADO <> 3 ORDER BY " +
        (ordem.isEmpty() ? QStringLiteral("C.NU_PIS, C.NU_EMPREGADO_NOVRA") : ordem));
}

// MAX picks one name per company group. SOMA adds only the rows not in situation 3.
TDataSetPtr TContaSaldoTrabalhador::ListarEmpresasComSaldo() {
    return DBUtils()->AbrirConsulta(
        "SELECT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, MAX(E.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
        + Dinheiro::SqlSoma("C.VR_SALDO_RESCISORIO") + " AS SOMA FROM SVADBG10_CONTA_EMPREGADO_VADR C "
        "LEFT JOIN SVADBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = C.NU_INSCRICAO "
        "WHERE C.NU_SITUACAO_CONTA_EMPREGADO <> 3 GROUP BY C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO "
        "ORDER BY C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO");
}

TDataSetPtr TContaSaldoTrabalhador::ListarPIS(qint64 pis, const QString& ordem) {
    return DBUtils()->AbrirConsulta(
        "SELECT C.* FROM SVADBG10_CONTA_EMPREGADO_VADR C WHERE C.NU_PIS = " + N(pis) +
        " AND C.NU_SITUACAO_CONTA_EMPREGADO <> 3 ORDER BY " +
        (ordem.isEmpty() ? QStringLiteral("C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_EMPREGADO_NOVRA") : ordem));
}
