/*
 * Computes, for one employment bond with termination data, four result lines (previous month,
 * termination month, prior notice and termination fine), each holding a deposit, JAM, fine,
 * contribution and contribution fine, and writes them back to the bond's termination row. Bond
 * data arrives as TDadosCalculo from CarregarDados, ListarDados or DadosDoVinculo. CalcularVinculo
 * then fixes the payment date, edition, fine base, due dates, competences and indicators, and
 * calls CalcularLinha for each line in order; the fine line comes last because its base adds the
 * deposits and JAM of the other three. Index rows come through LinhaIndice and are kept in FCache
 * for the whole run. FLinhas, FRastro, FJamSaldo and FBaseMultaRescisoria are reset by
 * LimparResultados at the start of each calculation, and CalcularEGravar runs the calculation and
 * then the parameterised UPDATE.
 */
#include "calc/unTCalculo.h"

#include <QHash>

#include "registry/unTEmpresa.h"
#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <cmath>

using namespace DatasCalculo;

namespace {

// Labour-reform date: terminations from it on follow the later due-date rules.
TDateTime DataReforma() { return Data(2017, 11, 11); }
// From 2020 on the termination fine carries no social contribution.
TDateTime Data2020() { return Data(2020, 1, 1); }

// A difference of amounts already cut to cents is a whole number of cents:
// drop the floating-point noise of the subtraction (it could turn 0 into a
// tiny negative). Not a rounding of any computed amount.
double Centavos(double valor) {
    // Example: 0.1 + 0.2 - 0.3 leaves about 5.6e-17; times 100 that rounds to 0, so the result is
    // exactly 0 and later sign tests see no spurious negative.
    const double r = std::round(valor * 100.0) / 100.0;
    // std::round of a value such as -0.004 gives -0.0. The comparison treats -0.0 as equal to 0.0
    // and returns a positive zero instead.
    return r == 0.0 ? 0.0 : r;
}

// Fixed two-decimal text, for example 12.5 becomes "12.50". The same text is used in the literal
// UPDATE and as the parameter value, so both statements store the same thing.
QString Valor2(double v) {
    if (v == 0.0) v = 0.0; // no "-0.00"
    return QString::number(v, 'f', 2);
}

// Maps a line code to its position in FLinhas and FRastro.linhas. Any code other than the first
// three, LINHA_MULTA included, falls to position 3, so an unknown code reads and writes the fine
// line.
int IndiceLinha(int codigo) {
    switch (codigo) {
    case TCalculo::LINHA_MES_ANTERIOR: return 0;
    case TCalculo::LINHA_MES_RESCISAO: return 1;
    case TCalculo::LINHA_AVISO_PREVIO: return 2;
    default: return 3;
    }
}

// Records a missing row of the simplified table (message 0372, kind 3).
void GravarInconsistenciaIndice() {
    // The row number comes from the generator inside the statement; nothing here checks whether
    // the insert succeeded.
    DBUtils()->ExecutarSQL(QStringLiteral(
        "INSERT INTO SVADBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
        "VALUES (GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1), 372, 3)"));
}

// The first row of an index statement, its columns in order; none when empty.
std::optional<QVector<double>> LinhaIndice(const QString& sql, TCacheIndices* cache) {
    // This cache is keyed by the full statement text, so two lookups share a row only when their
    // SQL is identical character for character. A missing row is cached as well, as an empty
    // optional.
    if (cache) {
        auto it = cache->linhas.constFind(sql);
        if (it != cache->linhas.constEnd()) return it.value();
    }
    // Reached only on a cache miss or when no cache is given; the engine is queried once per
    // distinct statement.
    auto ds = DBUtils()->AbrirConsulta(sql);
    std::optional<QVector<double>> linha;
    if (!ds->IsEmpty()) {
        ds->First();
        // Every column is read with AsFloat in SELECT order. Callers pick values by position, so a
        // statement's column order decides which value each position holds.
        QVector<double> v(ds->FieldCount());
        for (int i = 0; i < ds->FieldCount(); ++i) v[i] = ds->Fields(i).AsFloat();
        linha = v;
    }
    // The empty result is stored too, so a missing row is not queried again during the run.
    if (cache) cache->linhas.insert(sql, linha);
    return linha;
}

// Lookup kinds: 1 JAM coefficients and 5 simplified factors (edital,
// competence), 2 fine index and 3 index of the termination guide (edital, due
// date, payment), 4 pro-rata (edital, payment).
enum { INDICE_JAM = 1, INDICE_GUIA_MULTA = 2, INDICE_GUIA = 3, INDICE_PRORATA = 4, INDICE_SIMPLIFICADO = 5 };

// Six JAM columns in option-class order; position i is the class that ClasseOpcao returns, so
// position 5 is the column for options after the 1971 cut-off.
const char* const COLUNAS_JAM =
    "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
    "IN_JAM_OPCAO_MAIOR_0971";
// Twelve columns in pairs, one pair per option class: class c sits at 2c for interest class 1 and
// at 2c + 1 for interest class 2, which is how IndiceProRata indexes them.
const char* const COLUNAS_SIMPLIFICADO =
    "IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
    "IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_69, "
    "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
    "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971";

// Reads `quantas` consecutive fields starting at field `de`; the dataset must have at least de +
// quantas fields.
QVector<double> Colunas(const TDataSet& ds, int de, int quantas) {
    QVector<double> v(quantas);
    for (int i = 0; i < quantas; ++i) v[i] = ds.Fields(de + i).AsFloat();
    return v;
}

// The index rows of an edition do not change during a run: the first lookup in
// the simplified table reads all rows of the edition, the first in the
// termination-guide table all rows of the edition and payment date, in one
// query each. A block read is marked in the same table by a key of kind 100 +
// the lookup's table. False when the lookup is not one read by block.
bool CarregarBloco(TCacheIndices* cache, int tipo, TDateTime edital, TDateTime pagamento) {
    // JAM and simplified factors share one table keyed by edition; the two guide kinds share one
    // keyed by edition and payment date. Pro-rata falls through to false.
    const bool simplificado = tipo == INDICE_JAM || tipo == INDICE_SIMPLIFICADO;
    const bool guia = tipo == INDICE_GUIA || tipo == INDICE_GUIA_MULTA;
    if (!simplificado && !guia) return false;
    // Block marker keys use kinds 101 and 102, which never equal a lookup kind from 1 to 5.
    // Example: a guide block for edition E and payment P is {102, days(E), days(P), 0}; a
    // simplified block ignores the payment date and stores 0.
    const TCacheIndices::TChave bloco{simplificado ? 101 : 102, DiasDaData(edital), guia ? DiasDaData(pagamento) : 0, 0};
    // Already read: the caller looks its key up again and, if absent, treats the row as missing.
    if (cache->porChave.contains(bloco)) return true;
    if (simplificado) {
        // Field 0 is the competence, fields 1 to 6 are the JAM columns and fields 7 to 18 the
        // simplified columns, so the offsets passed to Colunas below depend on this column order.
        auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT DT_COMPETENCIA_SIMPLIFICADO, ") +
                                           QLatin1String(COLUNAS_JAM) + ", " + QLatin1String(COLUNAS_SIMPLIFICADO) +
                                           " FROM SVADBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = " +
                                           Literal(edital));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const qint64 competencia = DiasDaData(ds->Fields(0).AsDateTime());
            // The key layout {kind, edition, competence, empty date} must match the key the
            // templated LinhaIndice builds for a JAM or simplified lookup, or block rows would
            // never be found.
            cache->porChave.insert({INDICE_JAM, DiasDaData(edital), competencia, DiasDaData(DataVazia)},
                                   Colunas(*ds, 1, 6));
            cache->porChave.insert({INDICE_SIMPLIFICADO, DiasDaData(edital), competencia, DiasDaData(DataVazia)},
                                   Colunas(*ds, 7, 12));
        }
    } else {
        // Field 1 is the plain index and field 2 the fine index. Each due date of the edition and
        // payment yields one key per kind.
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT DT_VENCIMENTO, VR_INDICE, VR_INDICE_MULTA_RESCISORIA FROM SVADBT16_INDICE_GUIA_RESCISORIA "
            "WHERE DT_EDITAL_GUIA = " + Literal(edital) + " AND DT_RCLTO_INDICE_RESCISORIA = " + Literal(pagamento));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const qint64 vencimento = DiasDaData(ds->Fields(0).AsDateTime());
            // Guide keys are {kind, edition, due date, payment}, the order in which
            // IndiceGuiaRescisoria passes them as a, b and c.
            cache->porChave.insert({INDICE_GUIA, DiasDaData(edital), vencimento, DiasDaData(pagamento)},
                                   Colunas(*ds, 1, 1));
            cache->porChave.insert({INDICE_GUIA_MULTA, DiasDaData(edital), vencimento, DiasDaData(pagamento)},
                                   Colunas(*ds, 2, 1));
        }
    }
    // The marker goes in only after all rows are stored; its value is never read, only its
    // presence.
    cache->porChave.insert(bloco, std::nullopt);
    return true;
}

// The same by lookup: the statement text is composed only when the row was
// not read yet; rows of the tables read by block come from the block.
template <typename FTexto>
std::optional<QVector<double>> LinhaIndice(TCacheIndices* cache, int tipo, TDateTime a, TDateTime b, TDateTime c,
                                           FTexto texto) {
    // Without a cache the statement is run directly and nothing is remembered.
    if (!cache) return LinhaIndice(texto(), nullptr);
    const TCacheIndices::TChave chave{tipo, DiasDaData(a), DiasDaData(b), DiasDaData(c)};
    auto it = cache->porChave.constFind(chave);
    // A hit returns a row or a cached miss; the statement text is not built.
    if (it != cache->porChave.constEnd()) return it.value();
    // A date not after day 0 is written NULL and matches no row: such a
    // lookup goes to the engine as it is.
    const bool guia = tipo == INDICE_GUIA || tipo == INDICE_GUIA_MULTA;
    // The payment date (c) matters only for the guide kinds. Pro-rata, or any lookup with an
    // absent date, skips the block read.
    if (Presente(a) && Presente(b) && (!guia || Presente(c)) && CarregarBloco(cache, tipo, a, c)) {
        // After a block read the row is either in the map or absent from the table. An absent row
        // is stored as missing, so a block table never gets a per-row query.
        it = cache->porChave.constFind(chave);
        if (it != cache->porChave.constEnd()) return it.value();
        cache->porChave.insert(chave, std::nullopt);
        return std::nullopt;
    }
    // Goes through the text-keyed cache and then stores the result under the lookup key, so the
    // next call stops at the key lookup.
    auto linha = LinhaIndice(texto(), cache);
    cache->porChave.insert(chave, linha);
    return linha;
}

// Dates for trace messages: day/month/year, or "(vazia)" for an absent date.
QString TextoData(TDateTime d) {
    return Presente(d) ? DataParaQDate(d).toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(vazia)");
}

// Notes an index row read (or missing) for the trace of the calculation.
void Anotar(QVector<TIndiceLido>* lidos, const QString& tabela, const QString& coluna, const QString& chave,
            bool encontrado, double valor) {
    // Tracing is off when no list is given; this is the only place the trace list is filled.
    if (!lidos) return;
    TIndiceLido i;
    i.tabela = tabela;
    i.coluna = coluna;
    i.chave = chave;
    i.encontrado = encontrado;
    // A row not found is recorded with value 0 whatever value was passed.
    i.valor = encontrado ? valor : 0;
    lidos->push_back(i);
}

// Position of the option class among the columns _67, _68, _69, _70,
// _ATE_0971, _MAIOR_0971; -1 for an option year before 1967.
int ClasseOpcao(TDateTime opcao) {
    // Example: "_69" gives "69" after dropping the underscore, so class 69 - 67 = 2. "_67" to
    // "_70" map to 0 to 3.
    const QString s = TCalculo::SufixoOpcao(opcao);
    if (s.isEmpty()) return -1;
    if (s == "_ATE_0971") return 4;
    if (s == "_MAIOR_0971") return 5;
    return s.mid(1).toInt() - 67;
}

// The LEFT JOINs keep a bond with no termination or employer row; the termination columns then
// read as null, and PIS_RESCISAO being null is what marks "no termination". The text ends in a
// space so callers can append WHERE or ORDER BY.
const char* const SELECT_DADOS =
    "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
    "VINC.DT_ADMISSAO_VINCULO, VINC.IC_ESTADO_MOVIMENTO, VINC.IC_AVISO_PREVIO, VINC.CO_MOVIMENTACAO, "
    "VINC.DT_OPCAO, VINC.DT_MOVIMENTACAO_VINCULO, EMP.NU_INSS AS FPAS, EMP.NU_SIMPLES AS SIMPLES, "
    "RESC.NU_PIS AS PIS_RESCISAO, RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, "
    "RESC.VR_REMUNERACAO_RESCISAO, RESC.VR_AVISO_PREVIO, RESC.VR_SALDO_RESCISORIO, "
    "RESC.IC_ORIGEM_SALDO_RESCISORIO, RESC.VR_DEPOSITO_CMPLO_SALDO "
    "FROM SVADBG04_VINCULO_EMPREGATICIO VINC "
    "LEFT JOIN SVADBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
    "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
    "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
    "LEFT JOIN SVADBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
    "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO ";

// Turns the current row of a SELECT_DADOS query into calculation input. creditoJuros is left unset
// here, so the calculation queries it later unless ListarDados fills it.
TDadosCalculo LerDados(const TDataSet& ds) {
    TDadosCalculo d;
    const TChaveVinculo chave = TChaveVinculo::Ler(ds);
    d.tipoInscricao = chave.tipoInscricao;
    d.inscricao = chave.inscricao;
    d.pis = chave.pis;
    d.categoria = chave.categoria;
    d.admissao = chave.admissao;
    d.estadoMovimento = ds.FieldByName("IC_ESTADO_MOVIMENTO").AsInteger();
    d.avisoPrevio = ds.FieldByName("IC_AVISO_PREVIO").AsInteger();
    d.movimentacao = ds.FieldByName("CO_MOVIMENTACAO").AsString();
    d.opcao = ds.FieldByName("DT_OPCAO").AsDateTime();
    d.movimentacaoData = ds.FieldByName("DT_MOVIMENTACAO_VINCULO").AsDateTime();
    // FPAS is held as a code; a text that is not a number reads as 0.
    d.fpas = ds.FieldByName("FPAS").AsString().trimmed().toInt();
    d.simples = ds.FieldByName("SIMPLES").AsInteger();
    // Any non-null PIS from the joined termination row marks that the bond has termination data.
    d.temRescisao = !ds.FieldByName("PIS_RESCISAO").IsNull();
    d.dissidio = ds.FieldByName("DT_DISSIDIO").AsDateTime();
    d.valorDissidio = ds.FieldByName("VR_DISSIDIO").AsFloat();
    d.remuneracaoAnterior = ds.FieldByName("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat();
    d.remuneracaoRescisao = ds.FieldByName("VR_REMUNERACAO_RESCISAO").AsFloat();
    d.valorAvisoPrevio = ds.FieldByName("VR_AVISO_PREVIO").AsFloat();
    d.saldoRescisorio = ds.FieldByName("VR_SALDO_RESCISORIO").AsFloat();
    d.origemSaldo = ds.FieldByName("IC_ORIGEM_SALDO_RESCISORIO").AsString();
    d.depositoComplemento = ds.FieldByName("VR_DEPOSITO_CMPLO_SALDO").AsFloat();
    return d;
}

// Five-field bond key as SQL. An empty alias gives bare column names; the numbers are written as
// integers and the admission date through Literal.
QString CondicaoChave(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                      const QString& alias) {
    const QString a = alias.isEmpty() ? QString() : alias + '.';
    return a + "NU_TIPO_INSO_EMPRA = " + QString::number(tipo) + " AND " + a + "NU_INSCRICAO = " +
           QString::number(inscricao) + " AND " + a + "NU_PIS = " + QString::number(pis) + " AND " + a +
           "NU_CATEGORIA = " + QString::number(categoria) + " AND " + a +
           "DT_ADMISSAO_VINCULO = " + Literal(admissao);
}

// The amounts of one formula.
struct TFormula {
    // The formula kinds as CalcularLinha uses them: A on time with contribution, B late with
    // contribution, B0 late with no contribution amount, C deposit only, D late without
    // contribution, Nenhuma nothing to pay. CalcularLinha fills the fields below by aggregate
    // initialisation in declaration order, so reordering them changes every formula.
    enum Tipo { Nenhuma, A, B, B0, C, D } tipo = Nenhuma;
    double r = 0;          // deposit rate
    double t = 0;          // total rate (A)
    int n = 1;             // divisor of the contribution fine (B)
    bool modoTotal = true; // contribution = t2(B x) - deposit (total) or t2(B x) (rate)
    double x = 0;          // contribution rate (B)
    double z = 0;          // scale of the updated total (0: none)
};

} // namespace

// The same condition for this bond's own key, with the alias prefix.
QString TDadosCalculo::CondicaoChave(const QString& alias) const {
    return ::CondicaoChave(tipoInscricao, inscricao, pis, categoria, admissao, alias);
}

// ====================================================================== engine

TCalculo::TCalculo() { LimparResultados(); }

TCalculo::~TCalculo() = default;

// Two-decimal amounts. Every stored amount goes through this or through Centavos, so line totals
// are whole cents.
double TCalculo::T2(double valor) { return TUtilitarios::Arredondar(2, valor); }

// The codes are stored in the same order IndiceLinha uses, so position i and code always agree.
// Payment date, edition and the index cache are not reset and carry over between bonds.
void TCalculo::LimparResultados() {
    static const int codigos[4] = {LINHA_MES_ANTERIOR, LINHA_MES_RESCISAO, LINHA_AVISO_PREVIO, LINHA_MULTA};
    for (int i = 0; i < 4; ++i) {
        FLinhas[i] = TLinhaCalculo();
        FLinhas[i].codigo = codigos[i];
    }
    FCodigoErro = 0;
    FJamSaldo = 0;
    FBaseMultaRescisoria = 0;
    FRastro = TRastroCalculo();
}

// All three accessors go through IndiceLinha; an unknown code reaches the fine line.
const TLinhaCalculo& TCalculo::Linha(int codigo) const { return FLinhas[IndiceLinha(codigo)]; }
const TRastroLinha& TCalculo::RastroLinha(int codigo) const { return FRastro.linhas[IndiceLinha(codigo)]; }
TLinhaCalculo& TCalculo::LinhaMut(int codigo) { return FLinhas[IndiceLinha(codigo)]; }

// Only the five amounts of each line are added. Base and parcelaMulta are not part of the total.
double TCalculo::TotalRecolhimento() const {
    // The twenty amounts added as whole cents.
    qint64 total = 0;
    for (const TLinhaCalculo& l : FLinhas)
        for (double v : {l.deposito, l.jam, l.multa, l.contribuicao, l.multaContribuicao})
            total += Dinheiro::ParaCentavos(v);
    return Dinheiro::ParaReais(total);
}

// -------------------------------------------------------------------- inputs

bool TCalculo::CarregarDados(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                             TDadosCalculo& dados) {
    // Only the first row is used. The key filters on the VINC alias because the joined tables have
    // the same column names.
    auto ds = DBUtils()->AbrirConsulta(QString::fromLatin1(SELECT_DADOS) + "WHERE " +
                                       ::CondicaoChave(tipo, inscricao, pis, categoria, admissao, "VINC"));
    // No bond: returns false and leaves `dados` unchanged.
    if (ds->IsEmpty()) return false;
    ds->First();
    dados = LerDados(*ds);
    return true;
}

// `condicao` is appended to the SQL as written, so it must use the aliases of SELECT_DADOS (VINC,
// RESC, EMP).
std::vector<TDadosCalculo> TCalculo::ListarDados(const QString& condicao) {
    QString sql = QString::fromLatin1(SELECT_DADOS);
    // A blank or whitespace-only condition lists every bond.
    if (!condicao.trimmed().isEmpty()) sql += "WHERE " + condicao + " ";
    sql += "ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
           "VINC.NU_CATEGORIA";
    auto ds = DBUtils()->AbrirConsulta(sql);
    std::vector<TDadosCalculo> lista;
    lista.reserve(ds->RecordCount());
    for (ds->First(); !ds->Eof(); ds->Next()) lista.push_back(LerDados(*ds));
    // The first dataset is released before the second query is opened.
    ds.reset();
    // A long run reads the interest-credit dates of every account once, as
    // CreditoJurosConta picks them (the first account by number whose
    // situation is not 3), instead of one lookup per bond that needs it.
    if (lista.size() >= 64) {
        // Keyed by "type/registration/PIS/category/admission days", built the same way for the
        // accounts and for the bonds so the two sides match.
        QHash<QString, TDateTime> credito;
        auto dc = DBUtils()->AbrirConsulta(QStringLiteral(
            "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_CREDITO_JUROS "
            "FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE NU_SITUACAO_CONTA_EMPREGADO IS NULL OR "
            "NU_SITUACAO_CONTA_EMPREGADO <> 3 ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA"));
        for (dc->First(); !dc->Eof(); dc->Next()) {
            const QString chave = QStringLiteral("%1/%2/%3/%4/%5")
                                      .arg(dc->Fields(0).AsInteger())
                                      .arg(dc->Fields(1).AsInt64())
                                      .arg(dc->Fields(2).AsInt64())
                                      .arg(dc->Fields(3).AsInteger())
                                      .arg(DiasDaData(dc->Fields(4).AsDateTime()));
            // Rows come ordered by NU_EMPREGADO_NOVRA within each key, so keeping the first row
            // per key gives the same account that CreditoJurosConta's ORDER BY picks.
            if (!credito.contains(chave)) credito.insert(chave, dc->Fields(5).AsDateTime());
        }
        // A bond with no account gets DataVazia stored, not an empty optional, so CalcularVinculo
        // does not query it again. Below the threshold creditoJuros stays unset and is queried per
        // bond.
        for (TDadosCalculo& d : lista)
            d.creditoJuros = credito.value(QStringLiteral("%1/%2/%3/%4/%5")
                                               .arg(d.tipoInscricao)
                                               .arg(d.inscricao)
                                               .arg(d.pis)
                                               .arg(d.categoria)
                                               .arg(DiasDaData(d.admissao)),
                                           DataVazia);
    }
    return lista;
}

TDateTime TCalculo::CreditoJurosConta(const TDadosCalculo& dados) {
    // The key is bound as parameters. The first row by NU_EMPREGADO_NOVRA wins, and accounts in
    // situation 3 are excluded.
    auto ds = DBUtils()->AbrirConsultaPreparada(
        QStringLiteral("SELECT DT_CREDITO_JUROS FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE NU_TIPO_INSO_EMPRA = ? "
                       "AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ? "
                       "AND (NU_SITUACAO_CONTA_EMPREGADO IS NULL OR NU_SITUACAO_CONTA_EMPREGADO <> 3) "
                       "ORDER BY NU_EMPREGADO_NOVRA"),
        {dados.tipoInscricao, dados.inscricao, dados.pis, dados.categoria, Parametro(dados.admissao)});
    // No account: an absent date, which CalcularVinculo treats as nothing to restate.
    if (ds->IsEmpty()) return DataVazia;
    ds->First();
    return ds->FieldByName("DT_CREDITO_JUROS").AsDateTime();
}

// ------------------------------------------------------------- index lookups

QString TCalculo::SufixoOpcao(TDateTime opcao) {
    // An absent date counts as year 0 and so gets no suffix. Examples: 1966 gives "", 1968 gives
    // "_68", and 1971 splits at the cut-off date into "_ATE_0971" and "_MAIOR_0971".
    const int ano = Presente(opcao) ? Ano(opcao) : 0;
    if (ano < 1967) return QString();
    if (ano <= 1970) return "_" + QString::number(ano - 1900);
    return DiasDaData(opcao) < DiasDaData(Data(1971, 9, 23)) ? QStringLiteral("_ATE_0971")
                                                              : QStringLiteral("_MAIOR_0971");
}

// Returns -1 on failure: a missing row, or an option year before 1967 outside category 2. Only the
// missing row is recorded as an inconsistency. Category 2 always takes the last column, whatever
// the option date.
double TCalculo::CoeficienteJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital,
                               TCacheIndices* cache, QVector<TIndiceLido>* lidos) {
    // A date not after day 0 is written NULL: it matches no row and is
    // recorded like any other missing row.
    const auto linha = LinhaIndice(cache, INDICE_JAM, edital, competencia, DataVazia, [&] {
        return " SELECT IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69,         IN_JAM_OPCAO_70, "
               "IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971  FROM SVADBT17_INDICE_SIMPLIFICADO  "
               "WHERE DT_EDITAL_SIMPLIFICADO      = " +
               Literal(edital) + " AND   DT_COMPETENCIA_SIMPLIFICADO = " + Literal(competencia);
    });
    if (lidos) {
        // The traced column and value mirror the selection made at the end of this method.
        const int classe = categoria == 2 ? 5 : ClasseOpcao(opcao);
        const QString coluna = classe < 0 ? QStringLiteral("(opção anterior a 1967: sem coluna)")
                                          : categoria == 2 ? QStringLiteral("IN_JAM_OPCAO_MAIOR_0971")
                                                           : "IN_JAM_OPCAO" + SufixoOpcao(opcao);
        Anotar(lidos, QStringLiteral("SVADBT17_INDICE_SIMPLIFICADO"), coluna,
               "edital " + TextoData(edital) + ", competência " + TextoData(competencia), linha && classe >= 0,
               linha && classe >= 0 ? linha->at(classe) : 0);
    }
    if (!linha) {
        GravarInconsistenciaIndice();
        return -1;
    }
    // Position 5 is IN_JAM_OPCAO_MAIOR_0971.
    if (categoria == 2) return linha->at(5);
    const int classe = ClasseOpcao(opcao);
    return classe < 0 ? -1 : linha->at(classe);
}

// `vencimento` is in/out: for a termination on the first or second day of 2020 the caller's due
// date is overwritten with the fixed date below, and a payment on that same date is looked up one
// day later. Missing rows return 0 and set *encontrado to false when it is given.
double TCalculo::IndiceGuiaRescisoria(bool multa, TDateTime edital, TDateTime& vencimento, TDateTime pagamento,
                                      TDateTime rescisao, bool* encontrado, TCacheIndices* cache,
                                      QVector<TIndiceLido>* lidos) {
    TDateTime pagamentoBusca = pagamento;
    const qint64 t = DiasDaData(rescisao);
    if (Presente(rescisao) && (t == DiasDaData(Data(2020, 1, 1)) || t == DiasDaData(Data(2020, 1, 2)))) {
        vencimento = Data(2020, 1, 13);
        if (Presente(pagamento) && DiasDaData(pagamento) == DiasDaData(Data(2020, 1, 13)))
            pagamentoBusca = Data(2020, 1, 14);
    }
    // The lookup uses the due date moved back to the previous business day (false is the "back"
    // direction, as in CalcularVinculo); the caller's date keeps its unadjusted value.
    const TDateTime vencimentoBusca = AjustarDiaUtil(false, vencimento);
    // Key order is edition, due date and payment, matching the guide block keys in CarregarBloco.
    const auto linha = LinhaIndice(cache, multa ? INDICE_GUIA_MULTA : INDICE_GUIA, edital, vencimentoBusca, pagamentoBusca, [&] {
        const QString resto = Literal(edital) + " " + "AND   DT_VENCIMENTO                     = " +
                              Literal(vencimentoBusca) + " " + "AND   DT_RCLTO_INDICE_RESCISORIA = " +
                              Literal(pagamentoBusca);
        const QString cabeca =
            multa ? QStringLiteral("SELECT VR_INDICE_MULTA_RESCISORIA FROM SVADBT16_INDICE_GUIA_RESCISORIA "
                                   "WHERE DT_EDITAL_GUIA                    = ")
                  : QStringLiteral("SELECT VR_INDICE FROM SVADBT16_INDICE_GUIA_RESCISORIA "
                                   "WHERE DT_EDITAL_GUIA                    = ");
        return cabeca + resto;
    });
    if (lidos)
        Anotar(lidos, QStringLiteral("SVADBT16_INDICE_GUIA_RESCISORIA"),
           multa ? QStringLiteral("VR_INDICE_MULTA_RESCISORIA") : QStringLiteral("VR_INDICE"),
           "edital " + TextoData(edital) + ", vencimento " + TextoData(vencimentoBusca) + ", recolhimento " +
               TextoData(pagamentoBusca),
           linha.has_value(), linha ? linha->at(0) : 0);
    // CalcularLinha rejects a returned 0 as a non-positive index, whether or not it asked for
    // `encontrado`.
    if (encontrado) *encontrado = linha.has_value();
    return linha ? linha->at(0) : 0;
}

// Delay index = pro-rata column chosen by months from competence to edition, times a
// simplified-table factor when the delay is two months or more, cut to nine decimals. A missing
// pro-rata row, or a competence after the edition, gives 0.
double TCalculo::IndiceProRata(TDateTime competenciaIndice, TDateTime pagamento, TDateTime competencia,
                               TDateTime opcao, TDateTime edital, TCacheIndices* cache,
                               QVector<TIndiceLido>* lidos) {
    const auto linha = LinhaIndice(cache, INDICE_PRORATA, edital, pagamento, DataVazia, [&] {
        return "SELECT IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES FROM SVADBT18_INDICE_PRORATA "
               "WHERE DT_EDITAL_PRORATA       = " +
               Literal(edital) + " " + "AND   DT_RECOLHIMENTO_PRORATA = " + Literal(pagamento);
    });
    // Whole calendar months between competence and edition. Example: edition in month 5 and
    // competence in month 2 of the same year give 3, which takes IN_ATRASO_2_MESES and needs the
    // factor; month 4 gives 1, which takes IN_ATRASO_1_MES with factor 1.
    const int meses = (Ano(edital) - Ano(competencia)) * 12 + Mes(edital) - Mes(competencia);
    double proRata = 0;
    bool precisaFator = false;
    if (lidos) {
        static const char* const colunas[3] = {"IN_ATRASO_2_MESES", "IN_ATRASO_1_MES", "IN_ATRASO_MES"};
        const int c = meses >= 2 ? 0 : meses == 1 ? 1 : meses == 0 ? 2 : -1;
        Anotar(lidos, QStringLiteral("SVADBT18_INDICE_PRORATA"),
               c < 0 ? QStringLiteral("(competência posterior ao edital: sem coluna)") : QString::fromLatin1(colunas[c]),
               "edital " + TextoData(edital) + ", recolhimento " + TextoData(pagamento), linha && c >= 0,
               linha && c >= 0 ? linha->at(c) : 0);
    }
    if (linha) {
        if (meses >= 2) {
            proRata = linha->at(0);
            precisaFator = true;
        } else if (meses == 1) {
            proRata = linha->at(1);
        } else if (meses == 0) {
            proRata = linha->at(2);
        }
    }
    // The factor stays 1 for a delay of zero or one month.
    double fator = 1;
    if (precisaFator) {
        // The factor uses the index competence K from CalcularLinha, not the line's own
        // competence.
        const auto s = LinhaIndice(cache, INDICE_SIMPLIFICADO, edital, competenciaIndice, DataVazia, [&] {
            return "SELECT IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
                   "IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_69, "
                   "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
                   "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971"
                   " FROM SVADBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO      = " +
                   Literal(edital) + " " + "AND   DT_COMPETENCIA_SIMPLIFICADO = " + Literal(competenciaIndice);
        });
        // Interest class by the payment day.
        const int dia = Dia(pagamento);
        // Interest class: payment days 1 to 7 give class 2 for competences before the cut-off and
        // class 1 after it; days 8 and 9 give class 2; every other day gives class 1.
        int classe = 1;
        if (dia >= 1 && dia <= 7)
            classe = DiasDaData(competencia) < DiasDaData(Data(1989, 9, 1)) ? 2 : 1;
        else if (dia == 8 || dia == 9)
            classe = 2;
        static const char* const colunas[12] = {
            "IN_SIMPLIFICADO_1_OPCAO_67", "IN_SIMPLIFICADO_2_OPCAO_67", "IN_SIMPLIFICADO_1_OPCAO_68",
            "IN_SIMPLIFICADO_2_OPCAO_68", "IN_SIMPLIFICADO_1_OPCAO_69", "IN_SIMPLIFICADO_2_OPCAO_69",
            "IN_SIMPLIFICADO_1_OPCAO_70", "IN_SIMPLIFICADO_2_OPCAO_70", "IN_SMPLO_1_OPCAO_ATE_0971",
            "IN_SMPLO_2_OPCAO_ATE_0971", "IN_SMPLO_1_OPCAO_MAIOR_0971", "IN_SMPLO_2_OPCAO_MAIOR_0971"};
        const int opcaoClasse = ClasseOpcao(opcao);
        // A missing simplified row zeroes the factor, so the result is 0 and CalcularLinha fails
        // the line with ERRO_INDICE.
        if (!s) {
            fator = 0;
        } else {
            // Example: option class 3 (_70) with interest class 2 reads position 3 × 2 + 1 = 7,
            // IN_SIMPLIFICADO_2_OPCAO_70. An option before 1967 leaves the factor at 1.
            if (opcaoClasse >= 0) fator = s->at(opcaoClasse * 2 + (classe - 1));
        }
        if (lidos)
            Anotar(lidos, QStringLiteral("SVADBT17_INDICE_SIMPLIFICADO"),
               opcaoClasse < 0 ? QStringLiteral("(opção anterior a 1967: fator 1)")
                               : QString::fromLatin1(colunas[opcaoClasse * 2 + (classe - 1)]),
               "edital " + TextoData(edital) + ", competência " + TextoData(competenciaIndice), s.has_value(),
               s ? fator : 0);
    }
    // Nine decimals, as the trace text for this rule says ("truncado em 9 casas").
    return TUtilitarios::Arredondar(9, proRata * fator);
}

// -------------------------------------------------------------- calculation

bool TCalculo::CalcularVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
    TDadosCalculo dados;
    // Loading failed: results are cleared so the accessors show no stale bond.
    if (!CarregarDados(tipo, inscricao, pis, categoria, admissao, dados)) {
        LimparResultados();
        return false;
    }
    return CalcularVinculo(dados);
}

bool TCalculo::CalcularVinculo(const TDadosCalculo& dados) {
    // Cleared first, so a bond without termination data returns false with empty lines.
    LimparResultados();
    if (!dados.temRescisao) return false;

    // 1. Preparation.
    if (FDataPagamentoFixa) {
        // A fixed payment date, when set, replaces the one read from the opening table.
        FPagamento = *FDataPagamentoFixa;
    } else {
        FPagamento = DataVazia;
        // The payment date is read on every bond; no row leaves it absent.
        auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
        if (!ds->IsEmpty()) {
            ds->First();
            FPagamento = ds->FieldByName("DT_PAGAMENTO").AsDateTime();
        }
    }
    // The edition is derived from the payment date and drives every index lookup and the JAM
    // cut-off.
    FEdital = EditalDoPagamento(FPagamento);
    const TDateTime P = FPagamento;
    const TDateTime E = FEdital;
    const TDateTime T = dados.movimentacaoData;
    const TDateTime D = dados.dissidio;
    const TDateTime O = dados.opcao;
    // Movement codes are compared trimmed and upper-cased from here on.
    const QString mov = dados.movimentacao.trimmed().toUpper();

    // Deposit-line bases come straight from the termination data; the fine line's base is set in
    // step 2.
    LinhaMut(LINHA_MES_ANTERIOR).base = dados.remuneracaoAnterior;
    LinhaMut(LINHA_MES_RESCISAO).base = dados.remuneracaoRescisao;
    LinhaMut(LINHA_AVISO_PREVIO).base = dados.valorAvisoPrevio;

    // 2. Base of the fine.
    double base = 0;
    // With an agreement date the base is the agreement value alone: no balance, no restatement and
    // no complement are added.
    if (Presente(D)) {
        base = dados.valorDissidio;
        FRastro.regraBaseMulta = "Dissídio coletivo de " + TextoData(D) + ": base = valor do dissídio";
    } else {
        base = dados.saldoRescisorio;
        FRastro.regraBaseMulta = "Saldo rescisório (origem " + dados.origemSaldo.trimmed().toUpper() + ")";
        // Only a positive balance of origin "C" is restated by JAM.
        if (dados.saldoRescisorio > 0 && dados.origemSaldo.trimmed().toUpper() == "C") {
            // A date filled by ListarDados is used as it is, including DataVazia; otherwise the
            // account is queried now.
            const TDateTime credito = dados.creditoJuros ? *dados.creditoJuros : CreditoJurosConta(dados);
            FRastro.creditoJuros = credito;
            // An account without an interest-credit date has no period to restate.
            if (Presente(credito) && Presente(E) &&
                Ano(credito) * 100 + Mes(credito) < Ano(E) * 100 + Mes(E)) {
                // The competence is the first day of the month before the credit month; for
                // example, a credit in month 6 looks up month 5. The trace list is passed only
                // when tracing is on.
                const double coef = CoeficienteJAM(dados.categoria, PrimeiroDiaMesesDepois(credito, -1), O, E, &FCache,
                                                   FRastrear ? &FRastro.indicesSaldo : nullptr);
                FRastro.coeficienteSaldo = coef;
                FRastro.regraBaseMulta += ", corrigido pelo JAM desde o crédito de juros de " + TextoData(credito) +
                                          ": JAM do saldo = T2(saldo × coeficiente)";
                // A balance that cannot be restated fails the bond as a line
                // whose JAM coefficient is negative does (error code 0).
                if (coef < 0) return false;
                // JAM of the balance, also stored separately as VR_JAM_SALDO_RESCISORIO.
                FJamSaldo = T2(dados.saldoRescisorio * coef);
                base += FJamSaldo;
            }
        }
        // The complement is added whether or not the balance was restated.
        base += dados.depositoComplemento;
    }
    // This value is provisional: the fine line later adds the deposits and JAM of the other three
    // lines, and step 6 replaces it with that sum.
    FBaseMultaRescisoria = base;
    LinhaMut(LINHA_MULTA).base = base;

    // 3. Due dates.
    TDateTime venc[4] = {DataVazia, DataVazia, DataVazia, DataVazia}; // 406, 407, 408, 400
    QString regra[4];
    const bool antesReforma = DiasDaData(T) < DiasDaData(DataReforma());
    // AjustarDiaUtil(false, d) moves d back to a business day, and true moves it forward.
    auto back = [](TDateTime d) { return AjustarDiaUtil(false, d); };
    auto fwd = [](TDateTime d) { return AjustarDiaUtil(true, d); };
    const QString epoca = antesReforma ? QStringLiteral("rescisão antes de 11/11/2017")
                                       : QStringLiteral("rescisão a partir de 11/11/2017");
    const QString dia7Anterior = QStringLiteral("dia 7 do mês da rescisão, antecipado ao dia útil anterior");
    // An agreement after the termination puts all four lines on day 7 of the month after the
    // agreement, moved back to a business day.
    if (Presente(D) && DiasDaData(D) > DiasDaData(T)) {
        const TDateTime v = back(DiaDoMes(PrimeiroDiaMesesDepois(D, 1), 7));
        for (TDateTime& x : venc) x = v;
        for (QString& r : regra)
            r = "Dissídio posterior à rescisão: dia 7 do mês seguinte ao dissídio, antecipado ao dia útil anterior";
    } else if (Presente(T) && (dados.avisoPrevio == 0 || dados.avisoPrevio == 1)) {
        const QString h1 = antesReforma ? QStringLiteral("dia útil seguinte ao dia após a rescisão")
                                        : QStringLiteral("rescisão + 10 dias");
        // Example before the reform: termination on day 5 gives the next business day from day 6.
        // If day 6 falls on a weekend and that lands on day 8, past day 7, the date is instead the
        // business day before day 6. From the reform on it is termination + 10 days even past day
        // 7, since both branches assign the same value.
        if (Dia(T) <= 6) {
            TDateTime h = antesReforma ? fwd(T + 1) : T + 10;
            regra[0] = "Rescisão até o dia 6, " + epoca + ": " + h1;
            if (Dia(h) > 7) {
                h = antesReforma ? back(T + 1) : T + 10;
                if (antesReforma) regra[0] += "; passando do dia 7, dia útil anterior ao dia após a rescisão";
            }
            venc[0] = h;
        } else {
            // Termination after day 6: day 7 of the termination month, moved back to a business
            // day.
            venc[0] = back(DiaDoMes(T, 7));
            regra[0] = "Rescisão após o dia 6: " + dia7Anterior;
        }
        // The notice and fine lines share this date for notice types 0 and 1.
        const TDateTime h = antesReforma ? fwd(T + 1) : T + 10;
        venc[3] = h;
        venc[2] = h;
        regra[2] = regra[3] = "Aviso prévio tipo " + QString::number(dados.avisoPrevio) + ", " + epoca + ": " + h1;
        // Only from the reform on: if termination + 10 days lands past day 7 of the next month,
        // the termination-month line is due on day 7 of that month instead. Example: a termination
        // on day 28 of a 30-day month gives day 8 of the next month, so day 7 is used.
        venc[1] = (!antesReforma && Dia(h) > 7 && !MesmoMes(h, T)) ? DiaDoMes(h, 7) : h;
        regra[1] = regra[2];
        if (venc[1] != h) regra[1] += "; caindo no mês seguinte após o dia 7, dia 7 desse mês";
    } else if (Presente(T) && (dados.avisoPrevio == 2 || dados.avisoPrevio == 3)) {
        // Types 2 and 3: the previous-month line is always due on day 7 of the termination month.
        venc[0] = back(DiaDoMes(T, 7));
        regra[0] = "Aviso prévio tipo " + QString::number(dados.avisoPrevio) + ": " + dia7Anterior;
        // Before the reform, termination + 10 days is moved back to a business day; from the
        // reform on it is kept as it is.
        TDateTime h = antesReforma ? back(T + 10) : T + 10;
        venc[3] = h;
        regra[3] = "Aviso prévio tipo " + QString::number(dados.avisoPrevio) + ", " + epoca + ": rescisão + 10 dias" +
                   (antesReforma ? QStringLiteral(", antecipado ao dia útil anterior") : QString());
        regra[1] = regra[3];
        // As above, a date past day 7 of the next month is pulled to day 7, here for both the
        // termination-month and notice lines; the fine line keeps the unadjusted date.
        if (Dia(h) > 7 && !MesmoMes(h, T)) {
            h = antesReforma ? back(DiaDoMes(h, 7)) : DiaDoMes(h, 7);
            regra[1] += QStringLiteral("; caindo no mês seguinte após o dia 7, dia 7 desse mês") +
                        (antesReforma ? QStringLiteral(" (dia útil anterior)") : QString());
        }
        venc[1] = h;
        venc[2] = h;
        regra[2] = regra[1];
    } else {
        // Without a termination date, or with another notice type, all four due dates stay absent.
        for (QString& r : regra) r = QStringLiteral("Sem data de rescisão ou tipo de aviso prévio válido: sem vencimento");
    }
    for (int i = 0; i < 4; ++i) FRastro.linhas[i].regraVencimento = regra[i];

    // 4. Competences.
    const TDateTime X = Presente(D) ? D : T;
    LinhaMut(LINHA_MES_ANTERIOR).competencia = PrimeiroDiaMesesDepois(X, -1);
    // The termination-month, notice and fine lines share the month of X; the previous-month line
    // takes the month before.
    for (int c : {LINHA_MES_RESCISAO, LINHA_AVISO_PREVIO, LINHA_MULTA}) LinhaMut(c).competencia = PrimeiroDiaDoMes(X);

    // 5. Indicators.
    const int fpas = dados.fpas;
    const int simples = dados.simples;
    // The general contribution indicator is "N" for the FPAS, category and simples values tested
    // here, otherwise "S".
    const QString contribuicaoGeral =
        (fpas == 868 || dados.categoria == 6 || simples == 5 || simples == 6) ? "N" : "S";
    // When this holds, the three deposit lines have no contribution; the fine line ignores it.
    const bool semContribuicaoDepositos =
        (fpas == 604 && ((dados.tipoInscricao == 2 && (simples == 1 || simples == 2)) ||
                         (dados.tipoInscricao == 1 && simples != 1 && simples != 3))) ||
        (fpas != 604 && simples == 2);
    for (int i = 0; i < 4; ++i) {
        TLinhaCalculo& l = FLinhas[i];
        l.indicadorContribuicao = contribuicaoGeral;
        // Deposit lines carry contribution only for competences inside the window tested here
        // (from the start of 2002, before the start of 2007) and only when the rule above does not
        // exclude them.
        if (l.codigo != LINHA_MULTA) {
            const qint64 c = DiasDaData(l.competencia);
            if (c < DiasDaData(Data(2002, 1, 1)) || c >= DiasDaData(Data(2007, 1, 1))) l.indicadorContribuicao = "N";
            if (semContribuicaoDepositos) l.indicadorContribuicao = "N";
        } else if (mov != "I1" || DiasDaData(T) < DiasDaData(Data(2002, 1, 1))) {
            l.indicadorContribuicao = "N";
        }
        // Movements I5 and I6 never carry contribution, on any line.
        if (mov == "I5" || mov == "I6") l.indicadorContribuicao = "N";
        l.vencimento = venc[i];
        // "S" (on time) when payment is not after the line's due date; CalcularLinha reads "N" as
        // late.
        l.indicadorPontual = P > l.vencimento ? "N" : "S";
        // The regular monthly due date of the competence; CalcularLinha compares the due date with
        // it to choose between the pro-rata and guide indexes.
        l.vencimentoRegular = VencimentoMensal(l.competencia);
    }

    // 6. Lines.
    for (int i = 0; i < 4; ++i) {
        TLinhaCalculo& l = FLinhas[i];
        const bool ok = CalcularLinha(l, dados, venc[i]);
        // A line with nothing to pay (base, or fine parcel, not positive) gets its stored due date
        // cleared. This happens before the failure check, so a failed line is blanked too.
        const double medida = l.codigo == LINHA_MULTA ? l.parcelaMulta : l.base;
        if (!(medida > 0)) l.vencimento = DataVazia;
        // Stops at the first failing line; later lines keep the zeros set by LimparResultados.
        if (!ok) return false;
    }
    // Reaching here means every line succeeded, so the base becomes the fine parcel whenever that
    // parcel is positive.
    FBaseMultaRescisoria = Linha(LINHA_MULTA).sucesso && Linha(LINHA_MULTA).parcelaMulta > 0
                               ? Linha(LINHA_MULTA).parcelaMulta
                               : FBaseMultaRescisoria;
    return Linha(LINHA_MULTA).sucesso;
}

// Fills one line's amounts and trace from its precomputed competence, due date V, regular due date
// and indicators. Returns false on a missing or non-positive index, a negative JAM or a negative
// amount; FCodigoErro tells these apart only for ERRO_INDICE and ERRO_VALOR_NEGATIVO.
bool TCalculo::CalcularLinha(TLinhaCalculo& l, const TDadosCalculo& dados, TDateTime V) {
    FCodigoErro = 0;
    l.sucesso = true;
    l.vencimento = V;
    // Amounts are zeroed first, so a line that fails early keeps zeros for whatever it did not
    // reach.
    l.deposito = l.jam = l.contribuicao = l.multaContribuicao = l.multa = 0;
    l.parcelaMulta = 0;

    const TDateTime P = FPagamento;
    const TDateTime E = FEdital;
    const TDateTime T = dados.movimentacaoData;
    const TDateTime O = dados.opcao;
    const TDateTime C = l.competencia;
    const TDateTime R = l.vencimentoRegular;
    const QString mov = dados.movimentacao.trimmed().toUpper();
    const bool multaLinha = l.codigo == LINHA_MULTA;
    const bool atrasada = l.indicadorPontual == "N";
    // The trace line is rebuilt; only the due-date rule written by CalcularVinculo is carried
    // over.
    TRastroLinha& rt = FRastro.linhas[IndiceLinha(l.codigo)];
    const QString regraVencimento = rt.regraVencimento;
    rt = TRastroLinha();
    rt.regraVencimento = regraVencimento;
    rt.baseCalculo = l.base;

    // 2. Index competence.
    TDateTime K = C;
    // Except for the previous-month line, a due date on or before day 10 of the competence month
    // looks up the month before. Example: competence month 3, due day 7 of month 3, gives K =
    // month 2.
    if (l.codigo != LINHA_MES_ANTERIOR && Dia(V) <= 10 && MesmoMes(V, C)) K = PrimeiroDiaMesesDepois(C, -1);
    rt.competenciaIndice = K;
    rt.calculada = true;
    QVector<TIndiceLido>* lidos = FRastrear ? &rt.indices : nullptr;

    // 3. Late coefficient.
    double I = 0;
    if (!atrasada) rt.regraAtraso = QStringLiteral("Pago até o vencimento: sem atualização");
    if (atrasada) {
        if (multaLinha) {
            rt.regraAtraso = QStringLiteral("Multa rescisória em atraso: índice da guia rescisória (multa)");
            // The guide lookup may rewrite V (see IndiceGuiaRescisoria), and the JAM step below
            // then reads the rewritten date.
            I = IndiceGuiaRescisoria(true, E, V, P, T, nullptr, &FCache, lidos);
        } else if (V >= R) {
            if (FRastrear) rt.regraAtraso = "Vencimento a partir do vencimento mensal da competência (" + TextoData(R) +
                             "): índice pró-rata × fator simplificado da competência " + TextoData(K) +
                             ", truncado em 9 casas";
            I = IndiceProRata(K, P, C, O, E, &FCache, lidos);
        } else {
            if (FRastrear) rt.regraAtraso = "Vencimento antes do vencimento mensal da competência (" + TextoData(R) +
                             "): índice da guia rescisória";
            bool encontrado = false;
            I = IndiceGuiaRescisoria(false, E, V, P, T, &encontrado, &FCache, lidos);
            // A missing guide row fails the line with FCodigoErro still 0.
            if (!encontrado) {
                l.sucesso = false;
                return false;
            }
        }
        rt.coeficienteAtraso = I;
        // The negated test also rejects NaN; a missing pro-rata or fine-index row arrives here as
        // 0.
        if (!(I > 0)) {
            FCodigoErro = ERRO_INDICE;
            l.sucesso = false;
            return false;
        }
    }

    // 4. JAM coefficient.
    double J = 0;
    if (atrasada) {
        // Example: an edition in month 5 gives a cut-off of day 1 of month 3. A reference
        // competence in month 3 or earlier gets JAM; month 4 gets none and J stays 0.
        const TDateTime limite = PrimeiroDiaMesesDepois(E, -2);
        const qint64 lim = DiasDaData(limite);
        TDateTime referencia = C;
        // The same month-before rule as K, applied here to decide whether JAM applies at all.
        if (l.codigo != LINHA_MES_ANTERIOR && MesmoMes(V, C) && Dia(V) <= 10) referencia = PrimeiroDiaMesesDepois(C, -1);
        if (lim >= DiasDaData(referencia)) {
            if (FRastrear) rt.regraJAM = "Competência " + TextoData(referencia) + " até dois meses antes do edital (" +
                          TextoData(limite) + "): coeficiente JAM da competência " + TextoData(K);
            J = CoeficienteJAM(dados.categoria, K, O, E, &FCache, lidos);
        } else {
            if (FRastrear) rt.regraJAM = "Competência " + TextoData(referencia) + " posterior a " + TextoData(limite) +
                          " (dois meses antes do edital): sem JAM";
        }
        rt.coeficienteJAM = J;
        // A negative coefficient fails the line without setting an error code.
        if (J < 0) {
            l.sucesso = false;
            return false;
        }
    }

    if (!atrasada) rt.regraJAM = QStringLiteral("Pago até o vencimento: sem JAM");

    // 5. Amounts.
    const bool contribui = l.indicadorContribuicao == "S";
    // The 2020 split matters only for the fine line's formulas.
    const bool antes2020 = DiasDaData(T) < DiasDaData(Data2020());
    TFormula f;
    if (multaLinha) {
        if (contribui) {
            if (antes2020) {
                // Before 2020 a late fine with contribution uses rate mode: the contribution is
                // T2(B × 0.1), not a difference from the deposit.
                f = atrasada ? TFormula{TFormula::B, 0.4, 0, 5, false, 0.1, 0} : TFormula{TFormula::A, 0.4, 0.5};
            } else {
                f = atrasada ? TFormula{TFormula::B0, 0.4} : TFormula{TFormula::A, 0.4, 0.4};
            }
        } else if (mov == "I2") {
            // For movement I2, the scale of the updated total is 0.4 before 2020 and 0.5 from then
            // on.
            f = atrasada ? TFormula{TFormula::D, 0.2, 0, 1, true, 0, antes2020 ? 0.4 : 0.5} : TFormula{TFormula::C, 0.2};
        } else if (mov == "I5" || mov == "I6") {
            // Late I5 and I6 before the reform get no formula and pay nothing.
            if (!atrasada)
                f = TFormula{TFormula::C, 0.2};
            else if (DiasDaData(T) >= DiasDaData(DataReforma()))
                f = TFormula{TFormula::D, 0.2, 0, 1, true, 0, antes2020 ? 0.4 : 0.5};
        } else if (mov == "I1" || mov == "I4" || mov == "L") {
            // Any other movement code not tested here leaves the fine line with no formula.
            f = atrasada ? TFormula{TFormula::D, 0.4, 0, 1, true, 0, antes2020 ? 0.8 : 1.0} : TFormula{TFormula::C, 0.4};
        }
    } else {
        // Reduced deposit rates apply to category 7, and to category 4 for competences up to the
        // start of 2003.
        const bool reduzida = (dados.categoria == 4 && DiasDaData(C) <= DiasDaData(Data(2003, 1, 1))) ||
                              dados.categoria == 7;
        if (reduzida) {
            if (contribui)
                f = atrasada ? TFormula{TFormula::B, 0.02, 0, 5, true, 0.025, 0.3125} : TFormula{TFormula::A, 0.02, 0.025};
            else
                f = atrasada ? TFormula{TFormula::D, 0.02, 0, 1, true, 0, 0.25} : TFormula{TFormula::C, 0.02};
        } else {
            if (contribui)
                f = atrasada ? TFormula{TFormula::B, 0.08, 0, 17, true, 0.085, 1.0625} : TFormula{TFormula::A, 0.08, 0.085};
            else
                f = atrasada ? TFormula{TFormula::D, 0.08, 0, 1, true, 0, 0} : TFormula{TFormula::C, 0.08};
        }
    }

    if (FRastrear) {
        // Indexed by the enum value, so this order must follow the Tipo enum.
        static const char* const nomes[] = {"", "A", "B", "B0", "C", "D"};
        rt.formula = QString::fromLatin1(nomes[f.tipo]);
        rt.taxaDeposito = f.r;
        rt.taxaTotal = f.t;
        rt.taxaContribuicao = f.x;
        rt.divisor = f.n;
        rt.contribuicaoSobreTotal = f.modoTotal;
        rt.escala = f.z;
        QString r = multaLinha ? "Multa rescisória, movimentação " + mov
                               : (dados.categoria == 7 || (dados.categoria == 4 && DiasDaData(C) <= DiasDaData(Data(2003, 1, 1)))
                                      ? "Depósito reduzido, categoria " + QString::number(dados.categoria)
                                      : "Depósito, categoria " + QString::number(dados.categoria));
        r += contribui ? QStringLiteral(", com contribuição social") : QStringLiteral(", sem contribuição social");
        if (multaLinha)
            r += antes2020 ? QStringLiteral(", rescisão antes de 01/01/2020") : QStringLiteral(", rescisão a partir de 01/01/2020");
        r += atrasada ? QStringLiteral(", em atraso") : QStringLiteral(", em dia");
        if (f.tipo == TFormula::Nenhuma) r += QStringLiteral(": nada a recolher");
        rt.regraFormula = r;
    }
    if (f.tipo != TFormula::Nenhuma) {
        double B = l.base;
        if (multaLinha) {
            // Fine base = the provisional base from CalcularVinculo plus deposit and JAM of the
            // three deposit lines computed earlier in this run.
            double baseMulta = FBaseMultaRescisoria;
            for (int c : {LINHA_MES_ANTERIOR, LINHA_MES_RESCISAO, LINHA_AVISO_PREVIO})
                baseMulta += Linha(c).deposito + Linha(c).jam;
            B = baseMulta;
            l.parcelaMulta = baseMulta;
        }
        rt.baseCalculo = B;
        // A zero scale means the total is updated without scaling, T2(B × I).
        auto atualizado = [&](double z) { return z != 0 ? T2(B * I * z) : T2(B * I); };
        switch (f.tipo) {
        // Example: B = 1000, r = 0.08, t = 0.085 gives a deposit of 80.00, a total of 85.00 and a
        // contribution of 5.00.
        case TFormula::A: {
            l.deposito = T2(B * f.r);
            const double total = T2(B * f.t);
            l.contribuicao = Centavos(total - l.deposito);
            break;
        }
        // Example with the total mode: B = 1000, I = 1.2, z = 1.0625 gives U = 1275.00, a deposit
        // of 80.00 and a contribution of 5.00. J = 0.1 gives JAM 8.00, so M = 1182.00; the
        // contribution fine is T2(1190 / 17) = 70.00 and the fine is 1112.00.
        case TFormula::B:
        case TFormula::B0: {
            const double U = atualizado(f.z);
            rt.atualizado = U;
            l.deposito = T2(B * f.r);
            if (f.tipo == TFormula::B0)
                l.contribuicao = 0;
            else
                l.contribuicao = f.modoTotal ? Centavos(T2(B * f.x) - l.deposito) : T2(B * f.x);
            l.jam = T2(l.deposito * J);
            const double M = Centavos(U - (l.deposito + l.jam + l.contribuicao));
            rt.encargos = M;
            if (f.tipo == TFormula::B0) {
                l.multaContribuicao = 0;
                l.multa = M;
            } else {
                l.multaContribuicao = T2((M + l.jam) / f.n);
                l.multa = Centavos(M - l.multaContribuicao);
            }
            break;
        }
        case TFormula::C:
            l.deposito = T2(B * f.r);
            break;
        // Example: B = 1000, I = 1.2, z = 0 gives U = 1200.00, a deposit of 80.00, JAM 8.00 (J =
        // 0.1) and a fine of 1112.00.
        case TFormula::D: {
            const double U = atualizado(f.z);
            rt.atualizado = U;
            l.deposito = T2(B * f.r);
            l.jam = T2(l.deposito * J);
            l.multa = Centavos(U - (l.deposito + l.jam));
            break;
        }
        case TFormula::Nenhuma: break;
        }
        // For deposit lines this parcel feeds the "nothing to pay" test in CalcularVinculo; for
        // the fine line it was set to the fine base above.
        if (!multaLinha) l.parcelaMulta = l.deposito + l.jam;
    }

    // 6. Validation.
    if (l.deposito < 0 || l.jam < 0 || l.contribuicao < 0 || l.multaContribuicao < 0 || l.multa < 0 || l.base < 0 ||
        l.parcelaMulta < 0) {
        // The negative amounts stay on the line; only sucesso and the error code mark the failure.
        FCodigoErro = ERRO_VALOR_NEGATIVO;
        l.sucesso = false;
        return false;
    }
    return true;
}

// ------------------------------------------------------------------- storing

namespace {
// One stored column of a bond's results: the column as the statement writes it
// (with its spacing), its value as written there and as a parameter.
struct TColunaGravada {
    // Column text including its own spacing and " = ", as the literal statement writes it.
    QString coluna;
    QString literal;
    QVariant valor;
};
} // namespace

// 25 columns: the balance JAM first, then for each line in FLinhas order its due date and five
// amounts. ComandoGravacaoParametros pushes its values in this same order, so the two must change
// together.
static std::vector<TColunaGravada> ColunasGravacao(const TDadosCalculo& dados, double jamSaldo,
                                                  const std::array<TLinhaCalculo, 4>& linhas) {
    std::vector<TColunaGravada> r;
    r.reserve(25);
    // With an agreement value the balance JAM is stored as "0" whatever FJamSaldo holds.
    if (dados.valorDissidio > 0)
        r.push_back({QStringLiteral(" VR_JAM_SALDO_RESCISORIO = "), QStringLiteral("0"), QStringLiteral("0")});
    else
        r.push_back({QStringLiteral(" VR_JAM_SALDO_RESCISORIO = "), Valor2(jamSaldo), Valor2(jamSaldo)});
    struct TColunas {
        const char* dt;
        const char* dep;
        const char* jam;
        const char* multa;
        const char* cntro;
        const char* multaCntro;
    };
    // Rows follow the line order of LimparResultados; the columns in each row follow the order of
    // the TColunas fields.
    static const TColunas colunas[4] = {
        {"   DT_DEVIDA_ANTERIOR_RESCISAO     = ", "   VR_DEPOSITO_ANTERIOR_RESCISAO   = ",
         "   VR_JAM_ANTERIOR_RESCISAO        = ", "   VR_MULTA_ANTERIOR_RESCISAO      = ",
         "   VR_CNTRO_ANTERIOR_RESCISAO      = ", "   VR_MULTA_CNTRO_ANTERIOR_RSCSO= "},
        {"   DT_DEVIDA_RESCISAO              = ", "   VR_DEPOSITO_RESCISAO            = ",
         "   VR_JAM_RESCISAO                 = ", "   VR_MULTA_RESCISAO               = ",
         "   VR_CNTRO_RESCISAO               = ", "   VR_MULTA_CNTRO_RESCISAO         = "},
        {"   DT_DEVIDA_AVISO_PREVIO          = ", "   VR_DEPOSITO_AVISO_PREVIO        = ",
         "   VR_JAM_AVISO_PREVIO             = ", "   VR_MULTA_AVISO_PREVIO           = ",
         "   VR_CNTRO_AVISO_PREVIO           = ", "   VR_MULTA_CNTRO_AVISO_PREVIO     = "},
        {"   DT_DEVIDA_MULTA_RESCISORIA      = ", "   VR_DEPOSITO_MULTA_RESCISORIA    = ",
         "   VR_JAM_MULTA_RESCISORIA         = ", "   VR_MULTA_MULTA_RESCISORIA       = ",
         "   VR_CNTRO_MULTA_RESCISORIA       = ", "   VR_MULTA_CNTRO_MULTA_RESCISORIA = "},
    };
    for (int i = 0; i < 4; ++i) {
        const TLinhaCalculo& l = linhas[i];
        const TColunas& c = colunas[i];
        r.push_back({QString::fromLatin1(c.dt), Literal(l.vencimento), Parametro(l.vencimento)});
        for (const auto& [coluna, valor] : {std::pair{c.dep, l.deposito}, std::pair{c.jam, l.jam},
                                            std::pair{c.multa, l.multa}, std::pair{c.cntro, l.contribuicao},
                                            std::pair{c.multaCntro, l.multaContribuicao}})
            r.push_back({QString::fromLatin1(coluna), Valor2(valor), Valor2(valor)});
    }
    return r;
}

// Literal form of the update; separators come from the rule below, and no comma follows the last
// column.
QString TCalculo::ComandoGravacao(const TDadosCalculo& dados) const {
    QString sql = QStringLiteral(" UPDATE SVADBG06_INFORMACAO_RESCISAO  SET ");
    const std::vector<TColunaGravada> colunas = ColunasGravacao(dados, FJamSaldo, FLinhas);
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        sql += colunas[i].coluna + colunas[i].literal;
        // The balance JAM of an agreement is written "= 0, ", the others "= x,".
        if (i == 0) sql += dados.valorDissidio > 0 ? QStringLiteral(", ") : QStringLiteral(",");
        else if (i + 1 < colunas.size()) sql += ',';
    }
    // The key comes from `dados`, not from the calculation, so `dados` must be the bond that was
    // just calculated.
    sql += " WHERE NU_TIPO_INSO_EMPRA  = " + QString::number(dados.tipoInscricao);
    sql += "  AND  NU_INSCRICAO        = " + QString::number(dados.inscricao);
    sql += "  AND  NU_PIS              = " + QString::number(dados.pis);
    sql += "  AND  NU_CATEGORIA        = " + QString::number(dados.categoria);
    sql += "  AND  DT_ADMISSAO_VINCULO = " + Literal(dados.admissao);
    return sql;
}

// Parameterised form of the same update. `valores` is cleared and then filled with 25 result
// values followed by the 5 key values, matching the placeholders in order.
QString TCalculo::ComandoGravacaoParametros(QVariantList& valores, const TDadosCalculo& dados) const {
    // The text is the same for every bond: composed once from the columns of
    // the literal statement.
    static const QString sql = [] {
        // A default bond is enough, since only the column names, not the values, go into the text.
        TDadosCalculo exemplo;
        const std::array<TLinhaCalculo, 4> linhas{};
        QStringList sets;
        // Each column becomes "NAME = ?" once its padding is trimmed.
        for (const TColunaGravada& c : ColunasGravacao(exemplo, 0, linhas)) sets << c.coluna.trimmed() + " ?";
        return "UPDATE SVADBG06_INFORMACAO_RESCISAO SET " + sets.join(QStringLiteral(", ")) +
               " WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? "
               "AND DT_ADMISSAO_VINCULO = ?";
    }();
    // The values are the texts the literal statement writes.
    valores.clear();
    valores.reserve(30);
    // Mirrors the first entry of ColunasGravacao; amounts are passed as the same two-decimal
    // texts.
    valores << (dados.valorDissidio > 0 ? QStringLiteral("0") : Valor2(FJamSaldo));
    for (const TLinhaCalculo& l : FLinhas)
        valores << Parametro(l.vencimento) << Valor2(l.deposito) << Valor2(l.jam) << Valor2(l.multa)
                << Valor2(l.contribuicao) << Valor2(l.multaContribuicao);
    valores << dados.tipoInscricao << dados.inscricao << dados.pis << dados.categoria << Parametro(dados.admissao);
    return sql;
}

// Returns -1 without writing when no bond is given or the calculation fails. Otherwise it returns
// the total of the twenty amounts, computed before the write; the outcome of the write is not
// checked here.
double TCalculo::CalcularEGravar(const TDadosCalculo* dados) {
    if (!dados) return -1;
    if (!CalcularVinculo(*dados)) return -1;
    const double total = TotalRecolhimento();
    QVariantList valores;
    const QString sql = ComandoGravacaoParametros(valores, *dados);
    DBUtils()->ExecutarPreparado(sql, valores);
    return total;
}

// A bond that cannot be loaded clears the results and returns -1.
double TCalculo::CalcularEGravar(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
    TDadosCalculo dados;
    if (!CarregarDados(tipo, inscricao, pis, categoria, admissao, dados)) {
        LimparResultados();
        return -1;
    }
    return CalcularEGravar(&dados);
}

// ------------------------------------------------------------ bond objects

TDadosCalculo TCalculo::DadosDoVinculo(TVinculo& v) {
    // Input taken from loaded objects instead of a query. creditoJuros stays unset, so
    // CalcularVinculo queries the account when it needs it.
    TDadosCalculo d;
    d.tipoInscricao = v.TipoInscricao;
    d.inscricao = v.Inscricao;
    d.pis = v.PIS;
    d.categoria = v.Categoria;
    d.admissao = v.Admissao;
    d.estadoMovimento = v.EstadoMovimento;
    d.avisoPrevio = v.TipoAviso;
    d.movimentacao = v.Movimentacao;
    d.opcao = v.DataOpcao;
    d.movimentacaoData = v.DataMovimentacao;
    // Without an employer, fpas and simples keep their defaults.
    if (TEmpresa* e = v.Empresa()) {
        d.fpas = e->FPAS().trimmed().toInt();
        d.simples = e->Simples();
    }
    TRescisao* r = v.Rescisao();
    // A termination object loaded from the database without a row means the
    // bond has no termination data.
    d.temRescisao = r && !(r->TemDataSet() && r->Quantidade() == 0);
    // The amounts are copied even when temRescisao is false; CalcularVinculo stops at that flag
    // before using them.
    if (r) {
        d.dissidio = r->DataDissidio;
        d.valorDissidio = r->Dissidio;
        d.remuneracaoAnterior = r->RemuneracaoAnterior;
        d.remuneracaoRescisao = r->RemuneracaoRescisao;
        d.valorAvisoPrevio = r->AvisoPrevio;
        d.saldoRescisorio = r->SaldoRescisorio;
        d.origemSaldo = r->OrigemSaldo;
        d.depositoComplemento = r->DepositoComplemento;
    }
    return d;
}

bool TCalculo::CalcularVinculo(TVinculo* vinculo) {
    // A null bond clears the results, as a failed load does.
    if (!vinculo) {
        LimparResultados();
        return false;
    }
    return CalcularVinculo(DadosDoVinculo(*vinculo));
}

double TCalculo::CalcularEGravar(TVinculo* vinculo) {
    // A null bond returns -1 without clearing results, unlike the CalcularVinculo overload.
    if (!vinculo) return -1;
    const TDadosCalculo dados = DadosDoVinculo(*vinculo);
    const double total = CalcularEGravar(&dados);
    // Success requires temRescisao, which requires a non-null termination object, so Rescisao() is
    // present here. Reloading it by key makes the object reflect the stored values.
    if (total >= 0) vinculo->Rescisao()->CarregarPorChave(vinculo->Chave());
    return total;
}
