/*
 * Runs a dry calculation of the participating bonds of a scope and keeps the company and worker
 * rows for the caller to read through the accessors afterwards. Each run clears the previous
 * results, then checks that the scope holds a participating bond and that a movement is open. It
 * then walks the bonds in the order read, grouping consecutive bonds of one company into a row,
 * checking each as the closing does and computing it with TCalculo on the payment date. Bonds that
 * fail a check or fall under the minimum balance get inconsistencies and leave the movement, in a
 * transaction the run opens only when none is open and commits before returning.
 */
#include "calc/unTSimulacao.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTNegocio.h"

#include <QHash>
#include <QPair>

// PIS is held as zero-padded text, so toLongLong drops the padding: "00012345678" becomes 12345678
// in the key.
TChaveVinculo TTrabalhadorSimulado::Chave() const {
    return {Tipo_Inscricao, Nu_Inscricao, Nu_pis.toLongLong(), Nu_Categoria, Dt_admissao};
}

// A linear pass over every worker row that keeps the computed order; a company with no rows gives
// an empty vector.
std::vector<TTrabalhadorSimulado> TSimulacao::TrabalhadoresDaEmpresa(int tipoInscricao, qint64 inscricao) const {
    std::vector<TTrabalhadorSimulado> r;
    for (const auto& t : FTrabalhadores)
        if (t.Tipo_Inscricao == tipoInscricao && t.Nu_Inscricao == inscricao) r.push_back(t);
    return r;
}

bool TSimulacao::Simular(const TEscopoMovimento& escopo) {
    // Results are cleared first so that no early return leaves rows or a code from an earlier run.
    FCodigo.clear();
    FEmpresas.clear();
    FTrabalhadores.clear();
    FRetirados = 0;
    TDBUtils* bd = DBUtils();
    TMovimento movimento;
    // The run opens and ends a transaction only when the caller has none; inside a caller's
    // transaction, committing or undoing is left to that caller.
    const bool propria = !bd->EmTransacao();
    if (propria) bd->IniciarTransacao();
    // Bonds taken out are written in the one transaction of the run.
    auto concluir = [&](bool gravar) {
        // concluir(true) is called on the FE0108, FE0062 and FE0372 returns too, so the clearing
        // of inconsistencies and any bonds taken out so far are committed even when the run
        // reports a failure. When the commit itself throws, the own transaction is rolled back and
        // the error goes on to the caller.
        try {
            if (propria && bd->EmTransacao()) {
                if (gravar) bd->Commit();
                else bd->Rollback();
            }
        } catch (...) {
            if (propria && bd->EmTransacao()) bd->Rollback();
            throw;
        }
        // The marks are refreshed only after a committed run that took bonds out.
        if (gravar && FRetirados > 0) AvisarMarcas();
    };
    try {
        TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);
        // The result is kept now but tested after the count, so FE0108 is reported before FE0062
        // when both apply.
        const bool aberto = TMovimento::TravarMovimento();

        // The scope must hold a participating bond (of a company of the tree).
        const int participantes = TNegocio::Contar(
            bd, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO VINC WHERE VINC.IC_ESTADO_MOVIMENTO = 1 AND " +
                    escopo.Condicao("VINC") +
                    " AND EXISTS (SELECT 1 FROM SVADBG02_EMPRESA EA WHERE EA.NU_TIPO_INSO_EMPRA = "
                    "VINC.NU_TIPO_INSO_EMPRA AND EA.NU_INSCRICAO = VINC.NU_INSCRICAO AND EA.IC_ESTADO_EMPRESA IN "
                    "('E', 'A'))");
        if (participantes == 0) {
            FCodigo = "FE0108";
            concluir(true);
            return false;
        }
        if (!aberto) {
            FCodigo = "FE0062";
            concluir(true);
            return false;
        }
        // Conferir takes the payment date as a day count.
        const qint64 pagamento = DiasDaData(DataPagamento);
        const std::vector<TMovimento::TDadosMovimento> vinculos =
            TMovimento::LerVinculos(escopo, QStringLiteral("VINC.IC_ESTADO_MOVIMENTO = 1"), false, false);
        // The calculation's inputs of the same bonds, read once.
        QHash<QString, TDadosCalculo> dados;
        // Each bond's calculation inputs are read in one query and keyed by their key condition,
        // so the loop finds them with a hash lookup instead of one query per bond.
        for (TDadosCalculo& d :
             TCalculo::ListarDados("VINC.IC_ESTADO_MOVIMENTO = 1 AND " + escopo.Condicao("VINC")))
            dados.insert(d.CondicaoChave(), std::move(d));
        // The minimum balance per category and month.
        QHash<QPair<int, int>, double> minimos;

        TCalculo motor;
        motor.DefinirDataPagamento(DataPagamento);
        bool problema = false;
        TEmpresaSimulada atual;
        bool temAtual = false;
        // A company row is closed when the key's company changes, so the bonds of one company must
        // come consecutively; the last row is pushed after the loop.
        for (const TMovimento::TDadosMovimento& v : vinculos) {
            const TChaveVinculo& chave = v.chave;
            if (!temAtual || chave.tipoInscricao != atual.tipoInscricao || chave.inscricao != atual.inscricao) {
                if (temAtual) FEmpresas.push_back(atual);
                atual = TEmpresaSimulada();
                atual.tipoInscricao = chave.tipoInscricao;
                atual.inscricao = chave.inscricao;
                atual.razaoSocial = v.razaoSocial.toUpper();
                temAtual = true;
            }
            const QStringList codigos = movimento.Conferir(v, pagamento, CHAMADOR_SIMULACAO);
            // A bond with check failures records each code, leaves the movement and gets no worker
            // row and no calculation.
            if (!codigos.isEmpty()) {
                for (const QString& c : codigos) movimento.GravarInconsistencia(c, v);
                TMovimento::RetirarVinculo(chave);
                ++FRetirados;
                problema = true;
                continue;
            }
            TDadosCalculo d;
            d.tipoInscricao = chave.tipoInscricao;
            d.inscricao = chave.inscricao;
            d.pis = chave.pis;
            d.categoria = chave.categoria;
            d.admissao = chave.admissao;
            // When the bond was not in the bulk read, the calculation runs on the key alone.
            const auto it = dados.constFind(d.CondicaoChave());
            if (it != dados.constEnd()) motor.CalcularVinculo(*it);
            else motor.CalcularVinculo(d);
            const double total = motor.TotalRecolhimento();
            // A negative total stops the whole run: rows are dropped, but the inconsistencies and
            // removals made before it are still committed.
            if (total < 0) {
                FCodigo = "FE0372";
                FEmpresas.clear();
                FTrabalhadores.clear();
                concluir(true);
                return false;
            }
            const double base = motor.BaseMultaRescisoria();
            if (base > 0) {
                // The minimum is cached per category and year-month, so AliquotaVigente runs once
                // for each pair met.
                const QPair<int, int> k(chave.categoria, AnoMes(v.dataMovimentacao));
                auto m = minimos.constFind(k);
                if (m == minimos.constEnd())
                    m = minimos.insert(k, TRescisao::AliquotaVigente(maSaldoRescisorio, chave.categoria,
                                                                     v.dataMovimentacao));
                // Unlike a check failure, a bond under the minimum gets inconsistency 0449 and
                // leaves the movement but still gets its worker row, and its total still counts in
                // the company subtotal.
                if (*m > base) {
                    movimento.GravarInconsistencia("0449", v);
                    TMovimento::RetirarVinculo(chave);
                    ++FRetirados;
                    problema = true;
                }
            }
            TTrabalhadorSimulado t;
            t.Tipo_Inscricao = chave.tipoInscricao;
            t.Nu_Inscricao = chave.inscricao;
            t.Nu_pis = QString::number(chave.pis).rightJustified(11, '0');
            t.Dt_admissao = chave.admissao;
            t.Nu_Categoria = chave.categoria;
            t.Dt_movimentacao = v.dataMovimentacao;
            t.Remu406 = v.anterior;
            t.Remu407 = v.rescisao;
            t.Remu408 = v.aviso;
            t.Remu400 = v.saldo;
            t.Val_Tot_Rec = total;
            t.NomeTrabalhador = v.nome;
            // The company's subtotal adds its bonds' totals as whole cents.
            atual.subtotal = Dinheiro::ParaReais(Dinheiro::ParaCentavos(atual.subtotal) + Dinheiro::ParaCentavos(total));
            FTrabalhadores.push_back(t);
        }
        if (temAtual) FEmpresas.push_back(atual);
        // The commit comes before the result is chosen, so removals stay stored when FE0368 is
        // returned.
        concluir(true);
        if (problema) {
            FCodigo = "FE0368";
            return false;
        }
        if (vinculos.empty()) {
            FCodigo = "FE0238";
            return false;
        }
        return true;
    } catch (...) {
        FEmpresas.clear();
        FTrabalhadores.clear();
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        throw;
    }
}
