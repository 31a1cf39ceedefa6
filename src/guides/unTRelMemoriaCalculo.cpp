/*
 * Produces a step-by-step "calculation memory" for one employment link. Carregar loads the link,
 * runs the calculation engine with its trace on and reads the names. It then writes
 * section/item/detail/value rows into an in-memory dataset, which the constructor's bands print
 * grouped by SECAO. The sections are: link and payment data, the base of the termination fine, one
 * section per entry of LINHAS, and the totals. Each call resets FCompleto, FTotal and FFalha.
 * FFalha explains a false return. FCompleto tells whether a report built after a true return holds
 * a finished calculation.
 */
#include "guides/unTRelMemoriaCalculo.h"

#include "calc/unTCalculo.h"
#include "calc/unTDiaUtil.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"

#include <QLocale>

using DatasCalculo::Presente;

namespace {

// Gives an empty cell for any date that Presente rejects.
QString Dt(TDateTime d) { return Presente(d) ? DataParaQDate(d).toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString V(double v) { return FormatoRelatorio::Valor(v); }
QString C(double v) { return TRelMemoriaCalculo::Coeficiente(v); }
QString P(double v) { return TRelMemoriaCalculo::Percentual(v); }

struct TLinhaInfo {
    int codigo;
    const char* titulo;
    const char* base;
};
// The fine line comes last: its base adds the deposit and JAM of the other three lines, and the
// "parou" text of the loop depends on this order.
const TLinhaInfo LINHAS[4] = {
    {TCalculo::LINHA_MES_ANTERIOR, "LINHA 406 - DEPÓSITO DO MÊS ANTERIOR À RESCISÃO", "Remuneração do mês anterior"},
    {TCalculo::LINHA_MES_RESCISAO, "LINHA 407 - DEPÓSITO DO MÊS DA RESCISÃO", "Remuneração do mês da rescisão"},
    {TCalculo::LINHA_AVISO_PREVIO, "LINHA 408 - DEPÓSITO DO AVISO PRÉVIO INDENIZADO", "Aviso prévio indenizado"},
    {TCalculo::LINHA_MULTA, "LINHA 400 - MULTA RESCISÓRIA", "Base da multa"},
};

// Rows of the report: section, item, how it was obtained, figure.
class TLinhas {
public:
    // Each call appends one row under the current secao. Setting secao before a batch of calls
    // starts the next section's group header.
    TDataSetPtr ds = std::make_unique<TDataSet>(
        QStringList{QStringLiteral("SECAO"), QStringLiteral("ITEM"), QStringLiteral("DETALHE"), QStringLiteral("VALOR")});
    QString secao;
    void operator()(const QString& item, const QString& detalhe, const QString& valor = QString()) {
        ds->AdicionarLinha({secao, item, detalhe, valor});
    }
};

// One row per index read: "table.column", the lookup key, then either the coefficient at full
// precision or "NÃO ENCONTRADO".
void Indices(TLinhas& add, const QVector<TIndiceLido>& lidos) {
    for (const TIndiceLido& i : lidos)
        add(i.tabela + "." + i.coluna, i.chave,
            i.encontrado ? C(i.valor) : QString::fromUtf8("NÃO ENCONTRADO"));
}

} // namespace

// Nine decimals, then trailing zeros and a dangling point are removed and a decimal comma is used.
// For example, 1.0125 becomes "1.012500000", then "1,0125", and 2.0 becomes "2". Values below
// 0.0000000005 print as "0".
QString TRelMemoriaCalculo::Coeficiente(double v) {
    // The comparison is true for −0.0, and the assignment replaces it with +0.0, so "-0" is never
    // printed.
    if (v == 0.0) v = 0.0;
    QString s = QString::number(v, 'f', 9);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    s.replace('.', ',');
    return s;
}

// 0.08 gives "8%" and 0.085 gives "8,5%".
QString TRelMemoriaCalculo::Percentual(double taxa) { return Coeficiente(taxa * 100.0) + '%'; }

TRelMemoriaCalculo::TRelMemoriaCalculo() {
    DefinirDefinicao(QStringLiteral("MEMÓRIA DE CÁLCULO"));
    DefinirTitulo(QStringLiteral("Memória de Cálculo"));
    const double w = LarguraUtil();

    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("SECAO"); });
    // The bold section name sits at 6–18, with a rule at 20.
    TBanda& g = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 22, 0);
    g.Campo(QRectF(0, 6, w, 12), QStringLiteral("SECAO"), 9).nome = QStringLiteral("qrSecao");
    g.rotulos.last().negrito = true;
    g.linhas << QLineF(0, 20, w, 20);

    // Up to three lines of description a row.
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 28);
    // The item column holds a whole "table.column" name of an index on one
    // line; longer descriptions wrap.
    TRotulo& item = d.Campo(QRectF(0, 1, 244, 26), QStringLiteral("ITEM"), 7, Qt::AlignLeft | Qt::AlignTop);
    item.quebrar = true;
    // The detail column ends 96 points before the right edge, leaving a 4-point gap before the
    // value column at w − 92.
    TRotulo& det = d.Campo(QRectF(248, 1, w - 248 - 96, 26), QStringLiteral("DETALHE"), 7, Qt::AlignLeft | Qt::AlignTop);
    det.quebrar = true;
    d.Campo(QRectF(w - 92, 1, 92, 10), QStringLiteral("VALOR"), 8, Qt::AlignRight | Qt::AlignTop);

    TBanda& s = AdicionarBanda(TTipoBanda::Sumario, 30);
    s.Rotulo(QRectF(0, 8, w, 20),
             QString::fromUtf8("T2(x): x truncado em centavos, sem arredondamento. Coeficientes e índices como lidos das "
                               "tabelas, com todas as casas decimais."),
             7)
        .quebrar = true;
}

// Returns false only when the link or the payment date is missing. Otherwise it builds the report
// and returns true even when the engine stopped, which is recorded in FCompleto.
bool TRelMemoriaCalculo::Carregar(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                                  std::optional<TDateTime> pagamento) {
    FCompleto = false;
    FTotal = 0;
    FFalha.clear();
    TDadosCalculo dados;
    // A link without termination data is treated the same as a link that was not found.
    if (!TCalculo::CarregarDados(tipo, inscricao, pis, categoria, admissao, dados) || !dados.temRescisao) {
        FFalha = QString::fromUtf8("Vínculo não encontrado ou sem informações de rescisão.");
        return false;
    }
    TCalculo motor;
    // With no date given, DT_PAGAMENTO is taken from the first row of
    // SVADBG01_ABERTURA_RECOLHIMENTO. An empty table, or a date that Presente rejects, ends the
    // call with the failure text. A date passed by the caller is not checked.
    if (!pagamento) {
        auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
        if (!ds->IsEmpty()) {
            ds->First();
            pagamento = ds->FieldByName("DT_PAGAMENTO").AsDateTime();
        }
        if (!pagamento || !Presente(*pagamento)) {
            FFalha = QString::fromUtf8("Não há movimento aberto: informe a data de pagamento.");
            return false;
        }
    }
    motor.DefinirDataPagamento(pagamento);
    // The trace must be on before CalcularVinculo so that Rastro and RastroLinha hold the values
    // printed below.
    motor.DefinirRastro(true);

    // The engine may record a missing index row: nothing of this run is kept.
    auto& bd = *DBUtils();
    // A transaction is opened and rolled back only when none is already open. Inside a caller's
    // transaction, the engine's writes stay in that transaction.
    const bool propria = !bd.EmTransacao();
    if (propria) bd.IniciarTransacao();
    bool ok = false;
    QString empresa, trabalhador;
    try {
        ok = motor.CalcularVinculo(dados);
        // A missing company or worker row leaves its name empty in the report.
        auto e = bd.AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " +
                                  QString::number(tipo) + " AND NU_INSCRICAO = " + QString::number(inscricao));
        if (!e->IsEmpty()) {
            e->First();
            empresa = e->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed();
        }
        auto t = bd.AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + QString::number(pis));
        if (!t->IsEmpty()) {
            t->First();
            trabalhador = t->FieldByName("NO_EMPREGADO").AsString().trimmed();
        }
    } catch (...) {
        if (propria) bd.Rollback();
        throw;
    }
    // The rollback also runs on success. The figures are read afterwards from the engine's memory,
    // not from the database.
    if (propria) bd.Rollback();
    FCompleto = ok;

    const TRastroCalculo& rastro = motor.Rastro();
    TLinhas add;
    add.secao = QString::fromUtf8("DADOS DO VÍNCULO E DO PAGAMENTO");
    add("Empresa", FormatoRelatorio::Inscricao(tipo, QString::number(inscricao)) + " - " + empresa);
    add("Trabalhador", FormatoRelatorio::Pis(QString::number(pis)) + " - " + trabalhador);
    add(QString::fromUtf8("Categoria / admissão / opção"),
        QString::number(categoria).rightJustified(2, '0') + " / " + Dt(admissao) + " / " + Dt(dados.opcao));
    add(QString::fromUtf8("Movimentação"), dados.movimentacao.trimmed() + " em " + Dt(dados.movimentacaoData));
    add(QString::fromUtf8("Tipo de aviso prévio"), QString::number(dados.avisoPrevio));
    add("FPAS / SIMPLES", QString::number(dados.fpas) + " / " + QString::number(dados.simples));
    add("Data de pagamento", QString::fromUtf8("edital dos índices: ") + Dt(motor.EditalCalculo()),
        Dt(motor.DataPagamentoCalculo()));
    if (Presente(dados.dissidio))
        add(QString::fromUtf8("Dissídio coletivo"), Dt(dados.dissidio), V(dados.valorDissidio));

    const TLinhaCalculo& l400 = motor.Linha(TCalculo::LINHA_MULTA);
    add.secao = QString::fromUtf8("BASE DA MULTA RESCISÓRIA");
    add("Regra", rastro.regraBaseMulta);
    // With a collective agreement date, the fine base is just that value. Otherwise the base is
    // saldo + its JAM + the complementary deposit, and the JAM row appears only when indices were
    // read for the saldo.
    if (Presente(dados.dissidio)) {
        add(QString::fromUtf8("Valor do dissídio"), QString(), V(dados.valorDissidio));
    } else {
        add(QString::fromUtf8("Saldo rescisório"), QString(), V(dados.saldoRescisorio));
        Indices(add, rastro.indicesSaldo);
        if (!rastro.indicesSaldo.isEmpty())
            add(QString::fromUtf8("JAM do saldo"),
                "T2(" + V(dados.saldoRescisorio) + " × " + C(rastro.coeficienteSaldo) + ")", V(motor.JamSaldo()));
        add(QString::fromUtf8("Depósito complementar do saldo"), QString(), V(dados.depositoComplemento));
        add(QString::fromUtf8("Base do saldo"),
            V(dados.saldoRescisorio) + " + " + V(motor.JamSaldo()) + " + " + V(dados.depositoComplemento),
            V(l400.base));
    }

    // Summed in cents so that adding the four lines does not pile up floating-point error. It is
    // converted back for the worker total.
    qint64 totalTrabalhador = 0; // cents
    // The first line left uncalculated, with no failure before it, reads "stopped before the
    // lines". After a failed or uncalculated line, later ones read "stopped at an earlier line".
    bool parou = false;
    for (const TLinhaInfo& info : LINHAS) {
        const TLinhaCalculo& l = motor.Linha(info.codigo);
        const TRastroLinha& r = motor.RastroLinha(info.codigo);
        const bool multa = info.codigo == TCalculo::LINHA_MULTA;
        add.secao = QString::fromUtf8(info.titulo);
        if (!r.calculada) {
            add(QString::fromUtf8("Não calculada"),
                parou ? QString::fromUtf8("O cálculo parou em uma linha anterior.")
                      : QString::fromUtf8("O cálculo parou antes das linhas."));
            parou = true;
            continue;
        }
        add(QString::fromUtf8("Competência"), QString(), DataParaQDate(l.competencia).toString("MM/yyyy"));
        add(QString::fromUtf8("Vencimento"), r.regraVencimento,
            Presente(l.vencimento) ? Dt(l.vencimento) : QString::fromUtf8("sem valor"));
        add(QString::fromUtf8("Vencimento mensal da competência"), QString(), Dt(l.vencimentoRegular));
        add(QString::fromUtf8("Situação no pagamento"),
            l.indicadorPontual == "N" ? QString::fromUtf8("pagamento após o vencimento: em atraso")
                                      : QString::fromUtf8("pagamento até o vencimento: em dia"),
            l.indicadorPontual);
        add(QString::fromUtf8("Contribuição social"),
            l.indicadorContribuicao == "S" ? QString::fromUtf8("devida") : QString::fromUtf8("não devida"),
            l.indicadorContribuicao);
        // The detail lists seven parts: the saldo base, then the deposit and JAM of each of the
        // three other lines.
        if (multa) {
            QStringList partes{V(l400.base)};
            for (int c : {TCalculo::LINHA_MES_ANTERIOR, TCalculo::LINHA_MES_RESCISAO, TCalculo::LINHA_AVISO_PREVIO})
                partes << V(motor.Linha(c).deposito) << V(motor.Linha(c).jam);
            add(QString::fromUtf8("Base da multa (B)"),
                QString::fromUtf8("base do saldo + depósito e JAM das linhas 406, 407 e 408: ") + partes.join(" + "),
                V(r.baseCalculo));
        } else {
            add(QString::fromUtf8(info.base) + " (B)", QString(), V(r.baseCalculo));
        }
        add(QString::fromUtf8("Competência dos índices"), QString(), Dt(r.competenciaIndice));
        add(QString::fromUtf8("Coeficiente de atraso (I)"), r.regraAtraso, C(r.coeficienteAtraso));
        add(QString::fromUtf8("Coeficiente JAM (J)"), r.regraJAM, C(r.coeficienteJAM));
        Indices(add, r.indices);
        add(QString::fromUtf8("Fórmula") + (r.formula.isEmpty() ? QString() : " " + r.formula), r.regraFormula);

        // r.formula chooses the rows: "A" gives deposit and contribution; "B" and "B0" give the
        // updated value, deposit, contribution, JAM, charges and fine; "C" gives the deposit only;
        // "D" gives the updated value, deposit, JAM and fine. Any other code adds no formula rows.
        const double B = r.baseCalculo;
        const QString dep = "T2(" + V(B) + " × " + P(r.taxaDeposito) + ")";
        // The scale factor z appears in the text only when r.escala is non-zero.
        const QString atual = r.escala != 0
                                  ? "T2(B × I × z) = T2(" + V(B) + " × " + C(r.coeficienteAtraso) + " × " + C(r.escala) + ")"
                                  : "T2(B × I) = T2(" + V(B) + " × " + C(r.coeficienteAtraso) + ")";
        const QString jam = "T2(" + V(l.deposito) + " × " + C(r.coeficienteJAM) + ")";
        if (r.formula == "A") {
            add(QString::fromUtf8("Depósito"), "T2(B × r) = " + dep, V(l.deposito));
            add(QString::fromUtf8("Contribuição social"),
                "T2(B × t) − depósito = T2(" + V(B) + " × " + P(r.taxaTotal) + ") − " + V(l.deposito), V(l.contribuicao));
        } else if (r.formula == "B" || r.formula == "B0") {
            add(QString::fromUtf8("Valor atualizado (U)"), atual, V(r.atualizado));
            add(QString::fromUtf8("Depósito"), "T2(B × r) = " + dep, V(l.deposito));
            // "B0" has a fixed contribution text and no fine on the contribution: its fine row
            // shows M.
            if (r.formula == "B0")
                add(QString::fromUtf8("Contribuição social"), QString::fromUtf8("não incide sobre a multa a partir de 2020"),
                    V(l.contribuicao));
            else if (r.contribuicaoSobreTotal)
                add(QString::fromUtf8("Contribuição social"),
                    "T2(B × x) − depósito = T2(" + V(B) + " × " + P(r.taxaContribuicao) + ") − " + V(l.deposito),
                    V(l.contribuicao));
            else
                add(QString::fromUtf8("Contribuição social"), "T2(B × x) = T2(" + V(B) + " × " + P(r.taxaContribuicao) + ")",
                    V(l.contribuicao));
            add("JAM", QString::fromUtf8("T2(depósito × J) = ") + jam, V(l.jam));
            add(QString::fromUtf8("Encargos (M)"),
                QString::fromUtf8("U − (depósito + JAM + contribuição) = ") + V(r.atualizado) + " − (" + V(l.deposito) +
                    " + " + V(l.jam) + " + " + V(l.contribuicao) + ")",
                V(r.encargos));
            if (r.formula == "B0") {
                add(QString::fromUtf8("Multa"), QString::fromUtf8("M"), V(l.multa));
            } else {
                // The text for M 10,00, JAM 2,00 and n 5 reads T2((10,00 + 2,00) ÷ 5), followed by
                // the engine's value.
                add(QString::fromUtf8("Multa da contribuição"),
                    QString::fromUtf8("T2((M + JAM) ÷ n) = T2((") + V(r.encargos) + " + " + V(l.jam) + ") ÷ " +
                        QString::number(r.divisor) + ")",
                    V(l.multaContribuicao));
                add(QString::fromUtf8("Multa"),
                    QString::fromUtf8("M − multa da contribuição = ") + V(r.encargos) + " − " + V(l.multaContribuicao),
                    V(l.multa));
            }
        } else if (r.formula == "C") {
            add(QString::fromUtf8("Depósito"), "T2(B × r) = " + dep, V(l.deposito));
        } else if (r.formula == "D") {
            add(QString::fromUtf8("Valor atualizado (U)"), atual, V(r.atualizado));
            add(QString::fromUtf8("Depósito"), "T2(B × r) = " + dep, V(l.deposito));
            add("JAM", QString::fromUtf8("T2(depósito × J) = ") + jam, V(l.jam));
            add(QString::fromUtf8("Multa"),
                QString::fromUtf8("U − (depósito + JAM) = ") + V(r.atualizado) + " − (" + V(l.deposito) + " + " +
                    V(l.jam) + ")",
                V(l.multa));
        }
        // A failed line gets the engine's error code instead of a total. Its amounts are left out
        // of the worker total, and later lines are marked as stopped.
        if (!l.sucesso) {
            add(QString::fromUtf8("Cálculo interrompido"),
                QString::fromUtf8("erro ") + QString::number(motor.CodigoErro()).rightJustified(4, '0'));
            parou = true;
            continue;
        }
        add(QString::fromUtf8("Total da linha"),
            QString::fromUtf8("depósito + JAM + multa + contribuição + multa da contribuição = ") + V(l.deposito) +
                " + " + V(l.jam) + " + " + V(l.multa) + " + " + V(l.contribuicao) + " + " + V(l.multaContribuicao),
            V(l.Total()));
        // Only deposit and JAM count toward the worker total. Each is turned into cents before it
        // is added.
        totalTrabalhador += Dinheiro::ParaCentavos(l.deposito) + Dinheiro::ParaCentavos(l.jam);
    }

    add.secao = QStringLiteral("TOTAIS");
    // Totals are printed only for a finished calculation. The detail joins the four line totals,
    // while the value is the engine's TotalRecolhimento. When not finished, FTotal stays 0.
    if (ok) {
        QStringList partes;
        for (const TLinhaInfo& info : LINHAS) {
            const TLinhaCalculo& l = motor.Linha(info.codigo);
            add("Total da linha " + QString::number(info.codigo), QString(), V(l.Total()));
            partes << V(l.Total());
        }
        add(QString::fromUtf8("Total do trabalhador"), QString::fromUtf8("depósitos + JAM das quatro linhas"),
            V(Dinheiro::ParaReais(totalTrabalhador)));
        FTotal = motor.TotalRecolhimento();
        add(QString::fromUtf8("Total a recolher"), partes.join(" + "), V(FTotal));
    } else {
        add(QString::fromUtf8("Cálculo não concluído"),
            QString::fromUtf8("erro ") + QString::number(motor.CodigoErro()).rightJustified(4, '0') +
                QString::fromUtf8(": nada a recolher por este cálculo"));
    }
    DefinirEmpresa("Empresa: " + FormatoRelatorio::Inscricao(tipo, QString::number(inscricao)) + " - " + empresa);
    // The dataset moves into the report, leaving add.ds empty.
    DefinirDados(std::move(add.ds));
    return true;
}
