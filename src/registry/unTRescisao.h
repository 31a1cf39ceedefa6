#pragma once
// The termination data of one employment bond (SVADBG06_INFORMACAO_RESCISAO):
// what the employer informs about the end of the bond and, after the
// calculation, the computed deposits of the four lines. Holds its checks, the
// rate lookup and the clearing of computed results.
#include "registry/unTChaveVinculo.h"
#include "store/unTNegocio.h"

#include <memory>

class TVinculo;

// One computed line of the termination data: due date and its five amounts.
struct TLinhaRescisao {
    TDateTime dataDevida = DataVazia;
    double deposito = 0;
    double jam = 0;
    double multa = 0;
    double contribuicao = 0;
    double multaContribuicao = 0;
};

// Which least value AliquotaVigente answers.
enum TMinimoAliquota { maRemuneracao, maSaldoRescisorio };

class TRescisao : public TNegocio {
public:
    TRescisao();
    ~TRescisao() override;

    // ---------------------------------------------------------------- fields
    TChaveVinculo Chave;
    QString TipoPensao;                // 'N', 'P', 'V'
    double Pensao = 0;                 // percentage (type 'P') or value (type 'V')
    double Dissidio = 0;
    TDateTime DataDissidio = DataVazia;
    double RemuneracaoAnterior = 0;
    double RemuneracaoRescisao = 0;
    double AvisoPrevio = 0;
    double SaldoRescisorio = 0;
    QString OrigemSaldo = "N";         // 'C' loaded, 'E' informed, 'N' none
    double DepositoComplemento = 0;    // computed from the balance complements
    double JamSaldo = 0;               // computed
    TLinhaRescisao Anterior;           // month before termination
    TLinhaRescisao Rescisao;           // month of termination
    TLinhaRescisao Aviso;              // indemnified notice period
    TLinhaRescisao MultaRescisoria;    // termination fine

    // The bond these data belong to: the bond that created this object, or one
    // created on first use (loaded by key when this object loads related ones).
    TVinculo* Vinculo();
    // Used by a bond that owns this object: its checks then read that bond.
    void DefinirVinculoDono(TVinculo* vinculo) { FVinculoDono = vinculo; }

    // ---------------------------------------------------------------- checks
    bool ValidarDataDissidio();
    bool ValidarDissidio();
    bool ValidarTipoPensao();
    // comTeto: the payroll import and the guides also refuse above 100 %.
    bool ValidarPensaoPercentual(bool comTeto = false);
    bool ValidarPensaoValor();
    bool ValidarValorAviso();
    bool ValidarRemuneracaoAnterior();
    bool ValidarRemuneracaoRescisao();
    bool ValidarValoresInformados();
    bool ValidarValoresI3(bool doArquivo);

    // ------------------------------------------------------ loads and updates
    // Loads the termination data of the bond; false when none (0144 on a
    // database failure).
    bool CarregarPorChave(const TChaveVinculo& chave);
    // The least remuneration (or least balance) of the category in force in
    // the month of the date, from the rate table; the rate in *aliquota. Both
    // stay 0 when no row is in force.
    static double AliquotaVigente(TMinimoAliquota tipo, int categoria, TDateTime mes, double* aliquota = nullptr);
    // Sets the computed lines and the restatement of the balance to NULL for the
    // termination rows of bonds in movement state 2 or 3; a negative (or, for
    // the admission, empty) filter means no filter. Raises on a database failure
    // after leaving 0144.
    bool LimparCalculo(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

private:
    // 0447 (rate 2) or 0448 (other rates) when the value is below the least
    // remuneration in force for the month; true when it passes.
    bool ConferirMinimo(double valor, TDateTime mes);

    std::unique_ptr<TVinculo> FVinculo;
    TVinculo* FVinculoDono = nullptr;
};
