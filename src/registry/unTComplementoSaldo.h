#pragma once
// Balance complements (SVADBG07_COMPLEMENTO_SALDO): months for which the
// worker's fund account is missing a deposit. The employer informs the month's
// remuneration; the deposit owed is computed with the deposit rate in force,
// converted through the currency changes and restated with the JAM of the
// loaded index edition. The sum of a bond's complement deposits is the
// VR_DEPOSITO_CMPLO_SALDO of its termination data.
//
// Kinds (NU_COMPLEMENTO): 1 not collected, 2 collected and not processed,
// 3 collected and not credited to the worker's account.
#include "registry/unTChaveVinculo.h"
#include "store/unTNegocio.h"

#include <QString>
#include <memory>
#include <vector>

class TVinculo;
class TRescisao;

// One entry of the deposit-rate list.
struct TAliquotaComplemento {
    int categoria = 0;
    int ano = 0;
    int mes = 0;
    double aliquota = 0; // percent
};

class TComplementoSaldo : public TNegocio {
public:
    TComplementoSaldo();
    ~TComplementoSaldo() override;

    // ---------------------------------------------------------------- fields
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataVazia;
    double Deposito = 0;
    double Remuneracao = 0;
    QString Complemento; // kind "1", "2", "3"
    QString Mes;
    QString Ano;

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, Admissao}; }
    void DefinirChave(const TChaveVinculo& chave);

    // The bond and its termination data (created on first use, loaded by key
    // when this object loads related ones).
    TVinculo* Vinculo();
    TRescisao* Rescisao();

    // The rate list read when the object was created, each category's rows in
    // ascending competence order.
    const std::vector<TAliquotaComplemento>& Aliquotas() const { return FAliquotas; }

    // ------------------------------------------------------------- queries
    // The bond's complements ordered by kind, year and month; a bond without
    // complements gives one row with empty complement columns. 0144 on failure.
    bool ListarPorVinculo(const TChaveVinculo& chave);
    // The bond's complements of one kind by year and month. 0144 on failure.
    bool ListarPorComplemento(const TChaveVinculo& chave, const QString& complemento);
    static bool ExisteComplemento(const TChaveVinculo& chave);

    // ------------------------------------------------------------- amounts
    // The deposit of the loaded complement; -1 when it cannot be computed
    // (no competence, no index for the restatement).
    double CalcularDeposito();

    // --------------------------------------------------------------- writes
    // Computes the deposit (0372 when it cannot) and inserts the complement (0144).
    bool Incluir();
    // Computes the deposit again (0372) and updates the stored row (0144).
    bool Recalcular();
    // Deletes the complement (or, with todos, every complement of the bond) and,
    // when asked, updates the bond's total. Database errors propagate.
    bool Excluir(bool todos, bool atualizarTotal);
    // VR_DEPOSITO_CMPLO_SALDO of the bond = the sum of its deposits.
    bool AtualizarTotal();
    // The same for every bond (negative filters: no filter), NULL when the sum is 0.
    static bool AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    // Recomputes every complement of the bonds in movement state 0 or 1
    // (optionally of one company and one PIS; negative: no filter).
    bool RecalcularTodos(int tipo, qint64 inscricao, qint64 pis);

    // ---------------------------------------------------------------- checks
    // Refused (0489) for a bond with an agreement date or movement I3.
    bool ValidarPermitido();
    // 0034 month or year malformed, 0102 year before 1967, 0395 before the
    // option month, 0411 after the movement month.
    bool ValidarCompetencia(bool permitirVazio);
    // 0355 a remuneration without competence, 0356 a competence without one.
    bool ValidarRemuneracao();

    // ------------------------------------- the complement screen's units of work
    // Whether the bond may receive a complement now: 0062 without a payment
    // date in the open movement, then ValidarPermitido (0489).
    bool ValidarNovoComplemento();
    // The checks of a new competence (kind, month, year and remuneration of this
    // object) in their order: 0278 no month, 0279 no year, 0274 no remuneration,
    // ValidarCompetencia allowing empty, 0292 the bond already has that
    // competence of that kind.
    bool ValidarNovaCompetencia();
    // Stores the competence and brings the bond's complement total up to date
    // in one transaction; false with 0372 (no index for the restatement) or
    // 0144, nothing stored. A transaction already open is left alone (0144).
    bool IncluirCompetencia();
    // Deletes the competence and brings the total up to date in one
    // transaction; false with 0144, nothing changed.
    bool ExcluirCompetencia();

    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

private:
    QString CondicaoComplemento() const;
    bool Listar(const QString& clausulas);

    std::unique_ptr<TVinculo> FVinculo;
    std::unique_ptr<TRescisao> FRescisao;
    std::vector<TAliquotaComplemento> FAliquotas;
};
