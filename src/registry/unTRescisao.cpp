/*
 * Loads, clears and checks the termination data of one employment bond from
 * SVADBG06_INFORMACAO_RESCISAO. CarregarPorChave opens the row and CarregarAtributos copies it
 * into the public fields, including four groups of six due-date and amount columns. Most checks
 * reach the bond through Vinculo(), which returns an externally set bond or lazily builds and
 * loads an owned one. Each check clears FCodigoMensagem and answers whether it is still empty. The
 * minimum-value checks go through ConferirMinimo and AliquotaVigente, which read the rate table
 * for the bond's category.
 */
#include "registry/unTRescisao.h"

#include "registry/unTVinculo.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Four groups of six columns, in the order Anterior, Rescisao, Aviso, MultaRescisoria: due date,
// deposit, JAM, fine, contribution, contribution fine. CarregarAtributos indexes by i * 6 +
// offset, so the order here must match its field order.
const char* const COLUNAS_LINHAS[] = {
    "DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
    "VR_MULTA_ANTERIOR_RESCISAO", "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
    "DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO",
    "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO", "VR_MULTA_CNTRO_RESCISAO",
    "DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO",
    "VR_MULTA_AVISO_PREVIO", "VR_CNTRO_AVISO_PREVIO", "VR_MULTA_CNTRO_AVISO_PREVIO",
    "DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA",
    "VR_MULTA_MULTA_RESCISORIA", "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA",
};

// An invalid date is returned as it is. QDate::addMonths clamps the day, so 31 March gives the
// last day of February.
TDateTime UmMesAntes(TDateTime data) {
    const QDate d = DataParaQDate(data);
    return d.isValid() ? QDateParaData(d.addMonths(-1)) : data;
}

}  // namespace

TRescisao::TRescisao() { DefinirSQL(); }

TRescisao::~TRescisao() = default;

void TRescisao::DefinirSQL() {
    QStringList colunas{"RESC.NU_TIPO_INSO_EMPRA", "RESC.NU_INSCRICAO", "RESC.NU_PIS", "RESC.NU_CATEGORIA",
                        "RESC.DT_ADMISSAO_VINCULO", "RESC.DT_DISSIDIO", "RESC.VR_DISSIDIO",
                        "RESC.VR_REMUNERACAO_ANTERIOR_RSCSO", "RESC.VR_REMUNERACAO_RESCISAO",
                        "RESC.VR_AVISO_PREVIO", "RESC.IC_TIPO_PNSO_ALMNA", "RESC.VR_PENSAO_ALMNA",
                        "RESC.IC_ORIGEM_SALDO_RESCISORIO", "RESC.VR_SALDO_RESCISORIO",
                        "RESC.VR_JAM_SALDO_RESCISORIO", "RESC.VR_DEPOSITO_CMPLO_SALDO"};
    // Appending the grouped columns here keeps the select in step with the names CarregarAtributos
    // reads.
    for (const char* c : COLUNAS_LINHAS) colunas << QStringLiteral("RESC.") + c;
    FSelect = "SELECT " + colunas.join(", ");
    FFrom = "FROM SVADBG06_INFORMACAO_RESCISAO RESC";
}

// Dropping the owned bond makes the next Vinculo() call build and load a fresh one.
void TRescisao::Limpar() { FVinculo.reset(); }

void TRescisao::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    Chave = TChaveVinculo::Ler(DataSet());
    DataDissidio = Campo("DT_DISSIDIO").AsDateTime();
    Dissidio = Campo("VR_DISSIDIO").AsFloat();
    RemuneracaoAnterior = Campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
    RemuneracaoRescisao = Campo("VR_REMUNERACAO_RESCISAO").AsFloat();
    AvisoPrevio = Campo("VR_AVISO_PREVIO").AsFloat();
    TipoPensao = Campo("IC_TIPO_PNSO_ALMNA").AsString().trimmed();
    Pensao = Campo("VR_PENSAO_ALMNA").AsFloat();
    OrigemSaldo = Campo("IC_ORIGEM_SALDO_RESCISORIO").AsString().trimmed();
    // An empty origin is taken as "N", which ValidarDissidio treats as allowing a positive
    // dissidio value.
    if (OrigemSaldo.isEmpty()) OrigemSaldo = "N";
    SaldoRescisorio = Campo("VR_SALDO_RESCISORIO").AsFloat();
    JamSaldo = Campo("VR_JAM_SALDO_RESCISORIO").AsFloat();
    DepositoComplemento = Campo("VR_DEPOSITO_CMPLO_SALDO").AsFloat();
    TLinhaRescisao* linhas[] = {&Anterior, &Rescisao, &Aviso, &MultaRescisoria};
    for (int i = 0; i < 4; ++i) {
        TLinhaRescisao& l = *linhas[i];
        l.dataDevida = Campo(COLUNAS_LINHAS[i * 6]).AsDateTime();
        l.deposito = Campo(COLUNAS_LINHAS[i * 6 + 1]).AsFloat();
        l.jam = Campo(COLUNAS_LINHAS[i * 6 + 2]).AsFloat();
        l.multa = Campo(COLUNAS_LINHAS[i * 6 + 3]).AsFloat();
        l.contribuicao = Campo(COLUNAS_LINHAS[i * 6 + 4]).AsFloat();
        l.multaContribuicao = Campo(COLUNAS_LINHAS[i * 6 + 5]).AsFloat();
    }
}

TVinculo* TRescisao::Vinculo() {
    // An externally set bond takes precedence and is not owned. The owned one is built once and
    // loaded by the current Chave only when FCarregarRelacionados is set.
    if (FVinculoDono) return FVinculoDono;
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>();
        if (FCarregarRelacionados) FVinculo->CarregarPorChave(Chave);
    }
    return FVinculo.get();
}

bool TRescisao::CarregarPorChave(const TChaveVinculo& chave) {
    FCodigoMensagem.clear();
    try {
        // The result is true when the keyed select returns a row. Any exception leaves 0144 and
        // false.
        AtribuirDataSet(Sessao()->AbrirConsulta(FSelect + " " + FFrom + " WHERE " + chave.Condicao("RESC")));
        Primeiro();
        return !Fim();
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
}

// Rows come newest first, and the first row whose competence (year * 100 + month, e.g. 2009 and 1
// give 200901) is not after AnoMes(mes) is used. With no such row, both the returned minimum and
// *aliquota stay 0.
double TRescisao::AliquotaVigente(TMinimoAliquota tipo, int categoria, TDateTime mes, double* aliquota) {
    if (aliquota) *aliquota = 0;
    const int alvo = AnoMes(mes);
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
        "VR_SALDO_RESCISORIO_MINIMO FROM SVADBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = " +
        QString::number(categoria) + " ORDER BY AA_COMPETENCIA_ALIQUOTA desc, MM_COMPETENCIA_ALIQUOTA desc");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int competencia =
            ds->FieldByName("AA_COMPETENCIA_ALIQUOTA").AsInteger() * 100 + ds->FieldByName("MM_COMPETENCIA_ALIQUOTA").AsInteger();
        if (competencia > alvo) continue;
        if (aliquota) *aliquota = ds->FieldByName("PC_ALIQUOTA").AsFloat();
        return tipo == maRemuneracao ? ds->FieldByName("VR_REMUNERACAO_MINIMA").AsFloat()
                                     : ds->FieldByName("VR_SALDO_RESCISORIO_MINIMO").AsFloat();
    }
    return 0;
}

bool TRescisao::ConferirMinimo(double valor, TDateTime mes) {
    double aliquota = 0;
    const double minimo = AliquotaVigente(maRemuneracao, Vinculo()->Categoria, mes, &aliquota);
    if (valor > 0 && valor < minimo) {
        // The message chosen depends on the rate of the row in force: rate 2 gives 0447 and any
        // other rate gives 0448. A zero value or one at or above the minimum passes.
        FCodigoMensagem = aliquota == 2 ? "0447" : "0448";
        return false;
    }
    return true;
}

bool TRescisao::LimparCalculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
    FCodigoMensagem.clear();
    QStringList sets;
    for (const char* c : COLUNAS_LINHAS) sets << QString(c) + " = NULL";
    sets << "VR_JAM_SALDO_RESCISORIO = NULL";
    // Only rescission rows whose bond has IC_ESTADO_MOVIMENTO 2 or 3 are cleared. Each negative
    // numeric argument and any admission date that is not valid adds no filter, so all -1 clears
    // every such row.
    QString sql = "UPDATE SVADBG06_INFORMACAO_RESCISAO RESC SET " + sets.join(", ") +
                  " WHERE EXISTS (SELECT 1 FROM SVADBG04_VINCULO_EMPREGATICIO VINC WHERE "
                  "VINC.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = RESC.NU_INSCRICAO AND "
                  "VINC.NU_PIS = RESC.NU_PIS AND VINC.NU_CATEGORIA = RESC.NU_CATEGORIA AND "
                  "VINC.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))";
    if (tipoInscricao >= 0) sql += " AND RESC.NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao);
    if (inscricao >= 0) sql += " AND RESC.NU_INSCRICAO = " + QString::number(inscricao);
    if (pis >= 0) sql += " AND RESC.NU_PIS = " + QString::number(pis);
    if (categoria >= 0) sql += " AND RESC.NU_CATEGORIA = " + QString::number(categoria);
    if (ClasseData(admissao) == cdValida) sql += " AND RESC.DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(admissao);
    try {
        Sessao()->ExecutarSQL(sql);
    } catch (...) {
        FCodigoMensagem = "0144";
        // The code is set before rethrowing, so callers that catch the exception still find 0144;
        // the method otherwise always answers true.
        throw;
    }
    return true;
}

// ------------------------------------------------------------------ checks

bool TRescisao::ValidarDataDissidio() {
    FCodigoMensagem.clear();
    TVinculo* v = Vinculo();
    const TClasseData c = ClasseData(DataDissidio);
    // Before 1900 gives 0472 and invalid gives 0048. A valid date before the admission day gives
    // 0047, and a movement date on or after it gives 0409. An empty date passes.
    if (c == cdAntes1900) FCodigoMensagem = "0472";
    else if (c == cdInvalida) FCodigoMensagem = "0048";
    else if (c == cdValida) {
        if (ClasseData(v->Admissao) == cdValida && DiaDe(DataDissidio) < DiaDe(v->Admissao))
            FCodigoMensagem = "0047";
        else if (ClasseData(v->DataMovimentacao) == cdValida && DiaDe(v->DataMovimentacao) >= DiaDe(DataDissidio))
            FCodigoMensagem = "0409";
    }
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarDissidio() {
    FCodigoMensagem.clear();
    const bool comData = ClasseData(DataDissidio) != cdVazia;
    // A nonzero value needs a date (0191). A positive value is refused for movement I3 (0444) and
    // when the balance origin is not "N" (0482). A date without a value gives 0136.
    if (Dissidio != 0) {
        if (!comData) FCodigoMensagem = "0191";
        else if (Dissidio > 0 && Vinculo()->Movimentacao.trimmed() == "I3") FCodigoMensagem = "0444";
        else if (Dissidio > 0 && OrigemSaldo.trimmed().toUpper() != "N") FCodigoMensagem = "0482";
    } else if (comData) {
        FCodigoMensagem = "0136";
    }
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarTipoPensao() {
    FCodigoMensagem.clear();
    const QString t = TipoPensao.trimmed().toUpper();
    if (t.isEmpty()) FCodigoMensagem = "0081";
    else if (t != "N" && t != "P" && t != "V") FCodigoMensagem = "82";
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarPensaoPercentual(bool comTeto) {
    FCodigoMensagem.clear();
    const QString t = TipoPensao.trimmed().toUpper();
    if (t == "P") {
        if (!(Pensao > 0)) FCodigoMensagem = "0183";
        else if (comTeto && Pensao > 100) FCodigoMensagem = "0378";
    } else if (t == "N") {
        // As a side effect, type N resets the pension amount to 0 even when the check passes.
        Pensao = 0;
    }
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarPensaoValor() {
    FCodigoMensagem.clear();
    const QString t = TipoPensao.trimmed().toUpper();
    if (t == "V") {
        if (!(Pensao > 0)) FCodigoMensagem = "0210";
    } else if (t == "N") {
        Pensao = 0;
    }
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarValorAviso() {
    FCodigoMensagem.clear();
    TVinculo* v = Vinculo();
    const bool i3 = v->Movimentacao.trimmed() == "I3";
    // The rules are checked in order and the first match decides. Only a positive notice value
    // that passes every earlier rule is checked against the minimum for the movement date's month.
    if (AvisoPrevio > 0 && v->Categoria == 5) FCodigoMensagem = "0513";
    else if (v->Categoria != 5 && v->TipoAviso == 2 && !(AvisoPrevio > 0)) FCodigoMensagem = "0391";
    else if ((v->TipoAviso == 1 || v->TipoAviso == 3) && AvisoPrevio > 0 && !i3) FCodigoMensagem = "0392";
    else if (AvisoPrevio > 0 && i3) FCodigoMensagem = "0428";
    else if (AvisoPrevio > 0) ConferirMinimo(AvisoPrevio, v->DataMovimentacao);
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracaoAnterior() {
    FCodigoMensagem.clear();
    if (!(RemuneracaoAnterior > 0)) return true;
    TVinculo* v = Vinculo();
    // Every rule runs; a later failure overwrites an earlier one.
    if (ClasseData(DataDissidio) != cdVazia) FCodigoMensagem = "0186";
    if (ClasseData(v->DataMovimentacao) == cdValida && AnoMes(v->DataMovimentacao) == AnoMes(v->Admissao))
        FCodigoMensagem = "0425";
    // The minimum check runs last. If it fails, its code replaces any earlier one; if it passes,
    // it leaves the code as it was.
    const QString anterior = FCodigoMensagem;
    // The previous remuneration is compared with the minimum in force one month before the
    // movement date.
    if (ConferirMinimo(RemuneracaoAnterior, UmMesAntes(v->DataMovimentacao))) FCodigoMensagem = anterior;
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracaoRescisao() {
    FCodigoMensagem.clear();
    if (!(RemuneracaoRescisao > 0)) return true;
    if (ClasseData(DataDissidio) != cdVazia) {
        FCodigoMensagem = "0187";
        return false;
    }
    return ConferirMinimo(RemuneracaoRescisao, Vinculo()->DataMovimentacao);
}

bool TRescisao::ValidarValoresInformados() {
    FCodigoMensagem.clear();
    // Outside movement I3, all six amounts summing to exactly 0 gives 0225. ValidarValoresI3
    // covers I3 with only three of the amounts.
    if (Vinculo()->Movimentacao.trimmed() != "I3" &&
        RemuneracaoAnterior + RemuneracaoRescisao + AvisoPrevio + SaldoRescisorio + Dissidio + DepositoComplemento == 0)
        FCodigoMensagem = "0225";
    return FCodigoMensagem.isEmpty();
}

bool TRescisao::ValidarValoresI3(bool doArquivo) {
    FCodigoMensagem.clear();
    if (Vinculo()->Movimentacao.trimmed() == "I3" && RemuneracaoAnterior + RemuneracaoRescisao + AvisoPrevio == 0)
        FCodigoMensagem = doArquivo ? "0455" : "0225";
    return FCodigoMensagem.isEmpty();
}
