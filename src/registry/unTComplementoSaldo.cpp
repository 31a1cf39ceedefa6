/*
 * Computes, stores and checks the balance complements of one bond, and keeps the bond's
 * termination total in step with them. The constructor reads the deposit-rate table once.
 * CarregarAtributos, or DefinirChave plus the Complemento, Ano, Mes and Remuneracao fields, load
 * one complement. CalcularDeposito prices that complement from the fields, the cached bond and the
 * loaded index edition, and Incluir or Recalcular store the result. Every complement write is
 * followed by AtualizarTotal or AtualizarTotais, and each check and unit of work reports through
 * FCodigoMensagem, which it clears first.
 */
#include "registry/unTComplementoSaldo.h"

#include "store/unTDatasVigentes.h"
#include "calc/unTCalculo.h"
#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/unTUtilitarios.h"

#include <algorithm>
#include <functional>

namespace {
QString Valor2(double v) {
    // A negative zero compares equal to 0.0, so this assignment turns it positive before
    // formatting.
    if (v == 0.0) v = 0.0;
    return QString::number(v, 'f', 2);
}
// The number the engine reads from Valor2's text ("-0.00" is a zero).
double Numero2(double v) {
    // A small negative amount formats as "-0.00" and parses back as a negative zero; the
    // comparison folds that to a plain 0.0.
    const double r = Valor2(v).toDouble();
    return r == 0.0 ? 0.0 : r;
}
} // namespace

TComplementoSaldo::TComplementoSaldo() {
    // Called directly because, inside a constructor, the call reaches this class's own DefinirSQL,
    // which sets the select and the left join used by the listings.
    DefinirSQL();
    auto ds = Sessao()->AbrirConsulta(QStringLiteral(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA "
        "FROM SVADBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TAliquotaComplemento a;
        a.categoria = ds->FieldByName("NU_CATEGORIA").AsInteger();
        a.ano = ds->FieldByName("AA_COMPETENCIA_ALIQUOTA").AsInteger();
        a.mes = ds->FieldByName("MM_COMPETENCIA_ALIQUOTA").AsInteger();
        a.aliquota = ds->FieldByName("PC_ALIQUOTA").AsFloat();
        FAliquotas.push_back(a);
    }
    // Each category's rows in ascending competence order, so that the last
    // row in force is the rate in force.
    std::stable_sort(FAliquotas.begin(), FAliquotas.end(), [](const auto& a, const auto& b) {
        if (a.categoria != b.categoria) return a.categoria < b.categoria;
        // Year and month combine as yyyymm (1989/01 gives 198901), so competences compare in
        // calendar order.
        return a.ano * 100 + a.mes < b.ano * 100 + b.mes;
    });
}

TComplementoSaldo::~TComplementoSaldo() = default;

void TComplementoSaldo::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, "
        "CMPSAL.VR_REMUNERACAO, CMPSAL.VR_DEPOSITO");
    FFrom = QStringLiteral(
        "FROM SVADBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN SVADBG07_COMPLEMENTO_SALDO CMPSAL "
        "ON VINC.NU_TIPO_INSO_EMPRA = CMPSAL.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = CMPSAL.NU_INSCRICAO "
        "AND VINC.NU_PIS = CMPSAL.NU_PIS AND VINC.NU_CATEGORIA = CMPSAL.NU_CATEGORIA "
        "AND VINC.DT_ADMISSAO_VINCULO = CMPSAL.DT_ADMISSAO_VINCULO");
}

void TComplementoSaldo::Limpar() {
    // Drops the cached bond and termination objects; the next Vinculo() or Rescisao() call creates
    // and loads them again.
    FVinculo.reset();
    FRescisao.reset();
}

void TComplementoSaldo::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    Inscricao = Campo("NU_INSCRICAO").AsInt64();
    PIS = Campo("NU_PIS").AsInt64();
    Categoria = Campo("NU_CATEGORIA").AsInteger();
    Admissao = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
    // Because of the left join, a bond without complements yields one row whose complement columns
    // are null; in that case kind, year and month stay empty.
    const bool vazio = Campo("NU_COMPLEMENTO").IsNull();
    Complemento = vazio ? QString() : Campo("NU_COMPLEMENTO").AsString();
    Ano = vazio ? QString() : Campo("AA_COMPETENCIA").AsString();
    // The month is padded to two digits, so 3 becomes "03".
    Mes = vazio ? QString() : QStringLiteral("%1").arg(Campo("MM_COMPETENCIA").AsInteger(), 2, 10, QChar('0'));
    Remuneracao = Campo("VR_REMUNERACAO").AsFloat();
    Deposito = Campo("VR_DEPOSITO").AsFloat();
}

void TComplementoSaldo::DefinirChave(const TChaveVinculo& chave) {
    // Only a change of key drops the cached bond. RecalcularTodos reads its rows ordered by key,
    // so consecutive complements of one bond reuse the same loaded bond.
    if (chave.tipoInscricao != TipoInscricao || chave.inscricao != Inscricao || chave.pis != PIS ||
        chave.categoria != Categoria || chave.admissao != Admissao)
        Limpar();
    TipoInscricao = chave.tipoInscricao;
    Inscricao = chave.inscricao;
    PIS = chave.pis;
    Categoria = chave.categoria;
    Admissao = chave.admissao;
}

TVinculo* TComplementoSaldo::Vinculo() {
    return Relacionado(FVinculo, [this](TVinculo& v) { v.CarregarPorChave(Chave()); });
}

TRescisao* TComplementoSaldo::Rescisao() {
    return Relacionado(FRescisao, [this](TRescisao& r) { r.CarregarPorChave(Chave()); });
}

// -------------------------------------------------------------------- queries

bool TComplementoSaldo::Listar(const QString& clausulas) {
    FCodigoMensagem.clear();
    try {
        return Consultar(clausulas);
    } catch (const EBancoDados&) {
        // A database failure of the listing becomes code 0144 and false instead of an exception.
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
}

bool TComplementoSaldo::ListarPorVinculo(const TChaveVinculo& chave) {
    return Listar("WHERE " + chave.Condicao("VINC") +
                  " ORDER BY CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA");
}

bool TComplementoSaldo::ListarPorComplemento(const TChaveVinculo& chave, const QString& complemento) {
    // The kind is quoted as text through SqlTexto, while the key columns are written as bare
    // numbers.
    return Listar("WHERE " + chave.Condicao("VINC") + " AND CMPSAL.NU_COMPLEMENTO = " +
                  TUtilitarios::SqlTexto(complemento) + " ORDER BY CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA");
}

bool TComplementoSaldo::ExisteComplemento(const TChaveVinculo& chave) {
    // Without an alias, the condition names the complement table's own columns. Any row of the
    // bond, whatever its kind or month, makes the answer true.
    auto ds = DBUtils()->AbrirConsulta("SELECT NU_PIS FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + chave.Condicao());
    return !ds->IsEmpty();
}

// -------------------------------------------------------------------- amounts

double TComplementoSaldo::CalcularDeposito() {
    bool okAno = false, okMes = false;
    const int ano = Ano.trimmed().toInt(&okAno);
    const int mes = Mes.trimmed().toInt(&okMes);
    // Returns -1, which Incluir and Recalcular turn into 0372, when the year or month is not a
    // number, the month is outside 1..12, or the year is below 1.
    if (!okAno || !okMes || mes < 1 || mes > 12 || ano < 1) return -1;
    const QDate competencia(ano, mes, 1);
    if (!competencia.isValid()) return -1;
    const int anoMes = ano * 100 + mes;

    // Rate in force: the last of the category's rows whose first month is on
    // or before the competence.
    double aliquota = 0;
    // If a category has rows starting 196701 and 198901, competence 198805 keeps the 196701 rate
    // and 199002 takes the 198901 rate. A competence before the category's first row, or a
    // category with no rows, leaves the rate at 0, so the deposit comes out 0 unless the
    // restatement fails.
    for (const TAliquotaComplemento& a : FAliquotas)
        if (a.categoria == Categoria && a.ano * 100 + a.mes <= anoMes) aliquota = a.aliquota;

    // For example, a remuneration of 1500 at 8 percent gives a base of 120.00.
    const double base = TUtilitarios::Arredondar(2, Remuneracao * aliquota / 100.0);
    double deposito = base;
    // The currency changes, cumulatively, compared as yyyymm.
    if (anoMes >= 196701 && anoMes <= 198602) deposito = TUtilitarios::Arredondar(2, deposito / 1000.0);
    if (anoMes <= 198812) deposito = TUtilitarios::Arredondar(2, deposito / 1000.0);
    if (anoMes <= 199307) deposito = TUtilitarios::Arredondar(2, deposito / 1000.0);
    if (anoMes <= 199406) deposito = TUtilitarios::Arredondar(2, deposito / 2750.0);

    // Due on the 7th of the following month; restated while its month is not
    // after the month following the loaded edition.
    const QDate vencimento = competencia.addMonths(1);
    if (!vencimento.isValid()) return -1;
    if (!DatasCalculo::Presente(DataEdital)) return -1; // no index edition loaded
    const QDate edital = DataParaQDate(DataEdital);
    const QDate limite = QDate(edital.year(), edital.month(), 1).addMonths(1);
    // With an edition dated 2020-03-15 the limit is 2020-04-01. Competence 202002 (due month
    // March, day 10 before the limit) is restated. Competence 202003 (April 10, after the limit)
    // is not restated and keeps the converted value.
    if (QDate(vencimento.year(), vencimento.month(), 10) <= limite) {
        // The factor multiplies the base before the currency divisions. Vinculo() loads the bond
        // on first use so that its option date can be read. A negative factor makes the whole
        // deposit uncomputable, and zero adds nothing.
        const double fator = TCalculo::CoeficienteJAM(Categoria, QDateParaData(competencia), Vinculo()->DataOpcao,
                                                      DataEdital);
        if (fator < 0) return -1;
        if (fator > 0) deposito += TUtilitarios::Arredondar(2, fator * base);
    }
    return deposito;
}

// --------------------------------------------------------------------- writes

QString TComplementoSaldo::CondicaoComplemento() const {
    // Trimmed text is converted to numbers, so Mes "03" matches stored month 3; text that is not a
    // number becomes 0.
    return Chave().Condicao() + " AND NU_COMPLEMENTO = " + QString::number(Complemento.trimmed().toInt()) +
           " AND AA_COMPETENCIA = " + QString::number(Ano.trimmed().toInt()) +
           " AND MM_COMPETENCIA = " + QString::number(Mes.trimmed().toInt());
}

bool TComplementoSaldo::Incluir() {
    FCodigoMensagem.clear();
    // The deposit is computed before anything is written, so a refusal leaves Deposito and the
    // table untouched.
    const double deposito = CalcularDeposito();
    if (deposito < 0) {
        FCodigoMensagem = QStringLiteral("0372");
        return false;
    }
    Deposito = deposito;
    const TChaveVinculo c = Chave();
    try {
        // One row per month of a payroll file: prepared once, the values bound
        // as the literal form wrote them.
        Sessao()->ExecutarPreparado(
            "INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.tipoInscricao, c.inscricao, c.pis, c.categoria, TUtilitarios::ParametroData(c.admissao),
             Complemento.trimmed().toInt(), Ano.trimmed().toInt(), Mes.trimmed().toInt(),
             Numero2(Remuneracao), Numero2(Deposito)});
    } catch (const EBancoDados&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

bool TComplementoSaldo::Recalcular() {
    FCodigoMensagem.clear();
    const double deposito = CalcularDeposito();
    if (deposito < 0) {
        FCodigoMensagem = QStringLiteral("0372");
        return false;
    }
    Deposito = deposito;
    try {
        Sessao()->ExecutarSQL("UPDATE SVADBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = " + Valor2(Remuneracao) +
                              ", VR_DEPOSITO = " + Valor2(Deposito) + " WHERE " + CondicaoComplemento());
    } catch (const EBancoDados&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

bool TComplementoSaldo::Excluir(bool todos, bool atualizarTotal) {
    // There is no catch here: database errors reach the caller, which in ExcluirCompetencia rolls
    // the transaction back.
    if (todos) {
        // Run for every bond a payroll file brings again: prepared once.
        const TChaveVinculo c = Chave();
        Sessao()->ExecutarPreparado("DELETE FROM SVADBG07_COMPLEMENTO_SALDO WHERE NU_TIPO_INSO_EMPRA = ? AND "
                                    "NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?",
                                    {c.tipoInscricao, c.inscricao, c.pis, c.categoria,
                                     TUtilitarios::ParametroData(c.admissao)});
    } else {
        Sessao()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + CondicaoComplemento());
    }
    if (atualizarTotal) return AtualizarTotal();
    return true;
}

bool TComplementoSaldo::AtualizarTotal() {
    const QString chave = Chave().Condicao();
    // The subquery and the outer update share one unaliased bond condition, so the bond's
    // termination row receives the sum over its own complements. A bond without a termination row
    // changes nothing.
    Sessao()->ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = (SELECT " +
                          Dinheiro::SqlSoma("VR_DEPOSITO") + " FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + chave + ") WHERE " + chave);
    return true;
}

bool TComplementoSaldo::AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
    QString filtro;
    // Each negative argument, and an admission date that is not present, drops its filter: (-1,
    // -1, 123, -1, empty) keeps only RESC.NU_PIS = 123. "WHERE 1 = 1" lets every filter start with
    // AND.
    if (tipo >= 0) filtro += " AND RESC.NU_TIPO_INSO_EMPRA = " + QString::number(tipo);
    if (inscricao >= 0) filtro += " AND RESC.NU_INSCRICAO = " + QString::number(inscricao);
    if (pis >= 0) filtro += " AND RESC.NU_PIS = " + QString::number(pis);
    if (categoria >= 0) filtro += " AND RESC.NU_CATEGORIA = " + QString::number(categoria);
    if (DatasCalculo::Presente(admissao)) filtro += " AND RESC.DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(admissao);
    // The inner join keeps only termination rows whose bond exists. The left join keeps
    // termination rows without complements, so their total is rewritten as well.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT RESC.NU_TIPO_INSO_EMPRA, RESC.NU_INSCRICAO, RESC.NU_PIS, RESC.NU_CATEGORIA, "
        "RESC.DT_ADMISSAO_VINCULO, " + Dinheiro::SqlSoma("CMP.VR_DEPOSITO") + " AS TOTAL "
        "FROM SVADBG06_INFORMACAO_RESCISAO RESC "
        "JOIN SVADBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA "
        "AND VINC.NU_INSCRICAO = RESC.NU_INSCRICAO AND VINC.NU_PIS = RESC.NU_PIS "
        "AND VINC.NU_CATEGORIA = RESC.NU_CATEGORIA AND VINC.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO "
        "LEFT JOIN SVADBG07_COMPLEMENTO_SALDO CMP ON CMP.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA "
        "AND CMP.NU_INSCRICAO = RESC.NU_INSCRICAO AND CMP.NU_PIS = RESC.NU_PIS "
        "AND CMP.NU_CATEGORIA = RESC.NU_CATEGORIA AND CMP.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO "
        "WHERE 1 = 1" + filtro +
        " GROUP BY RESC.NU_TIPO_INSO_EMPRA, RESC.NU_INSCRICAO, RESC.NU_PIS, RESC.NU_CATEGORIA, "
        "RESC.DT_ADMISSAO_VINCULO");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const TChaveVinculo c = TChaveVinculo::Ler(*ds);
        const double total = ds->FieldByName("TOTAL").AsFloat();
        // A total of 0 clears the column to NULL instead of storing 0.00.
        DBUtils()->ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = " +
                               (total == 0 ? QStringLiteral("NULL") : Valor2(total)) + " WHERE " + c.Condicao());
    }
    return true;
}

bool TComplementoSaldo::RecalcularTodos(int tipo, qint64 inscricao, qint64 pis) {
    QString filtro;
    if (tipo >= 0) filtro += " AND CMP.NU_TIPO_INSO_EMPRA = " + QString::number(tipo);
    if (inscricao >= 0) filtro += " AND CMP.NU_INSCRICAO = " + QString::number(inscricao);
    if (pis >= 0) filtro += " AND CMP.NU_PIS = " + QString::number(pis);
    // Only bonds in movement state 0 or 1 are included, ordered by key so that DefinirChave
    // reloads the bond only when the key changes.
    auto ds = Sessao()->AbrirConsulta(
        "SELECT CMP.NU_TIPO_INSO_EMPRA, CMP.NU_INSCRICAO, CMP.NU_PIS, CMP.NU_CATEGORIA, CMP.DT_ADMISSAO_VINCULO, "
        "CMP.NU_COMPLEMENTO, CMP.AA_COMPETENCIA, CMP.MM_COMPETENCIA, CMP.VR_REMUNERACAO, CMP.VR_DEPOSITO "
        "FROM SVADBG07_COMPLEMENTO_SALDO CMP JOIN SVADBG04_VINCULO_EMPREGATICIO VINC "
        "ON VINC.NU_TIPO_INSO_EMPRA = CMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = CMP.NU_INSCRICAO "
        "AND VINC.NU_PIS = CMP.NU_PIS AND VINC.NU_CATEGORIA = CMP.NU_CATEGORIA "
        "AND VINC.DT_ADMISSAO_VINCULO = CMP.DT_ADMISSAO_VINCULO "
        "WHERE VINC.IC_ESTADO_MOVIMENTO IN (0, 1)" + filtro +
        " ORDER BY CMP.NU_TIPO_INSO_EMPRA, CMP.NU_INSCRICAO, CMP.NU_PIS, CMP.NU_CATEGORIA, CMP.DT_ADMISSAO_VINCULO");
    bool todosOk = true;
    bool erroBanco = false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Each row is loaded into this object's fields and recomputed in place; afterwards the
        // object holds the last row read.
        DefinirChave(TChaveVinculo::Ler(*ds));
        Complemento = ds->FieldByName("NU_COMPLEMENTO").AsString();
        Ano = ds->FieldByName("AA_COMPETENCIA").AsString();
        Mes = QStringLiteral("%1").arg(ds->FieldByName("MM_COMPETENCIA").AsInteger(), 2, 10, QChar('0'));
        Remuneracao = ds->FieldByName("VR_REMUNERACAO").AsFloat();
        Deposito = ds->FieldByName("VR_DEPOSITO").AsFloat();
        // A failure does not stop the loop: the remaining complements are still recomputed, and
        // the result is false if any one of them failed.
        if (!Recalcular()) {
            todosOk = false;
            erroBanco = erroBanco || FCodigoMensagem == QLatin1String("0144");
        }
    }
    // A refusal of the database outweighs a deposit that could not be computed.
    if (erroBanco) FCodigoMensagem = QStringLiteral("0144");
    return todosOk;
}

// --------------------------------------------------------------------- checks

bool TComplementoSaldo::ValidarPermitido() {
    FCodigoMensagem.clear();
    TRescisao* r = Rescisao();
    // A null Rescisao(), meaning no termination data, counts as having no agreement date.
    const bool dissidio = r && r->DataDissidio > 0;
    // The movement is trimmed and upper-cased before comparison, so " i3" is refused too.
    const bool i3 = Vinculo()->Movimentacao.trimmed().toUpper() == "I3";
    if (dissidio || i3) {
        FCodigoMensagem = QStringLiteral("0489");
        return false;
    }
    return true;
}

bool TComplementoSaldo::ValidarCompetencia(bool permitirVazio) {
    FCodigoMensagem.clear();
    const QString mesTxt = Mes.trimmed();
    const QString anoTxt = Ano.trimmed();
    // If the month or year is left empty, nothing is checked here and the check passes.
    if (mesTxt.isEmpty() || anoTxt.isEmpty()) return true;
    bool okMes = false;
    const int mes = mesTxt.toInt(&okMes);
    // With permitirVazio, an all-zero competence such as month "00" and year "0000" passes, but
    // the year must still contain digits only.
    if (permitirVazio && okMes && mes == 0 && anoTxt.toInt() == 0 && TUtilitarios::SoDigitos(anoTxt)) return true;
    if (!okMes || mes < 1 || mes > 12) {
        FCodigoMensagem = QStringLiteral("0034");
        return false;
    }
    // A year such as "99" fails as malformed, for having fewer than four digits, before the 1966
    // bound is tested.
    if (!TUtilitarios::SoDigitos(anoTxt) || anoTxt.size() < 4) {
        FCodigoMensagem = QStringLiteral("0034");
        return false;
    }
    const int ano = anoTxt.toInt();
    if (ano <= 1966) {
        FCodigoMensagem = QStringLiteral("0102");
        return false;
    }
    // The competence as yyyymm (the month always with two digits).
    const int competencia = ano * 100 + mes;
    TVinculo* v = Vinculo();
    // AnoMes gives 0 for an option date that is not valid, and then no competence is refused here.
    // With option date 1990-05-10 (199005), competence 1990/04 gives 0395 and 1990/05 passes.
    if (competencia < AnoMes(v->DataOpcao)) {
        FCodigoMensagem = QStringLiteral("0395");
        return false;
    }
    // Only a valid movement date bounds the competence from above, and a competence in the
    // movement month itself passes.
    if (DataInformada(v->DataMovimentacao) && competencia > AnoMes(v->DataMovimentacao)) {
        FCodigoMensagem = QStringLiteral("0411");
        return false;
    }
    return true;
}

bool TComplementoSaldo::ValidarRemuneracao() {
    FCodigoMensagem.clear();
    // An empty or non-numeric month or year reads as 0, so it counts as no competence.
    const int mes = Mes.trimmed().toInt();
    const int ano = Ano.trimmed().toInt();
    if (mes == 0 && ano == 0 && Remuneracao > 0) {
        FCodigoMensagem = QStringLiteral("0355");
        return false;
    }
    if (Remuneracao == 0 && (mes != 0 || ano != 0)) {
        FCodigoMensagem = QStringLiteral("0356");
        return false;
    }
    return true;
}

// ------------------------------------------- the complement screen's units of work

bool TComplementoSaldo::ValidarNovoComplemento() {
    FCodigoMensagem.clear();
    // A payment date not above zero gives 0062 before the bond checks run.
    if (!(DataPagamento > 0)) {
        FCodigoMensagem = QStringLiteral("0062");
        return false;
    }
    return ValidarPermitido();
}

bool TComplementoSaldo::ValidarNovaCompetencia() {
    FCodigoMensagem.clear();
    // Only the first missing item is reported, and the database is queried only after the month,
    // year, remuneration and competence checks pass.
    if (Mes.trimmed().isEmpty()) FCodigoMensagem = QStringLiteral("0278");
    else if (Ano.trimmed().isEmpty()) FCodigoMensagem = QStringLiteral("0279");
    else if (!(Remuneracao > 0)) FCodigoMensagem = QStringLiteral("0274");
    if (!FCodigoMensagem.isEmpty()) return false;
    if (!ValidarCompetencia(true)) return false;
    // The same bond, kind, year and month already stored gives 0292.
    if (Existe("SELECT NU_INSCRICAO FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + CondicaoComplemento())) {
        FCodigoMensagem = QStringLiteral("0292");
        return false;
    }
    return true;
}

namespace {
// Runs one unit of work in its own transaction: committed when it answers
// true, rolled back when it answers false or fails. A transaction someone
// else opened is neither used nor ended: the work does not run.
bool EmUmaTransacao(TDBUtils* bd, const std::function<bool()>& trabalho) {
    try {
        // If the transaction cannot be started, false is returned before the work runs.
        bd->IniciarTransacao();
    } catch (const std::exception&) {
        return false;
    }
    try {
        if (trabalho()) {
            bd->Commit();
            return true;
        }
        bd->Rollback();
    } catch (const std::exception&) {
        try {
            // After an exception, the rollback runs only while a transaction is still open. A
            // failing rollback is swallowed, so the caller receives false instead of an exception.
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
    }
    return false;
}
} // namespace

bool TComplementoSaldo::IncluirCompetencia() {
    FCodigoMensagem.clear();
    // Incluir runs before AtualizarTotal in one transaction, so a failure while updating the total
    // also removes the inserted row.
    const bool ok = EmUmaTransacao(Sessao(), [this] { return Incluir() && AtualizarTotal(); });
    // Incluir's 0372 is kept; every other failure, including one to start the transaction, is
    // reported as 0144.
    if (!ok && FCodigoMensagem != QLatin1String("0372")) FCodigoMensagem = QStringLiteral("0144");
    return ok;
}

bool TComplementoSaldo::ExcluirCompetencia() {
    FCodigoMensagem.clear();
    // Excluir(false, true) deletes the loaded competence and recomputes the total; its database
    // errors end in EmUmaTransacao's rollback.
    const bool ok = EmUmaTransacao(Sessao(), [this] { return Excluir(false, true); });
    if (!ok) FCodigoMensagem = QStringLiteral("0144");
    return ok;
}
