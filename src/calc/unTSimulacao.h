#pragma once
// The simulation of a movement: every participating bond of a scope checked as
// the closing checks it and computed on the payment date of the open movement,
// with the totals per company and per worker. Nothing is stored except the
// inconsistencies of file kind 3 and the state of the bonds that fail the
// checks (they leave the movement).
#include "calc/unTMovimento.h"
#include "store/unTData.h"

#include <QString>
#include <vector>

// One company row: its bonds' totals summed.
struct TEmpresaSimulada {
    int tipoInscricao = 0;
    qint64 inscricao = 0;
    QString razaoSocial;
    double subtotal = 0;
};

// One computed bond, in the order computed.
struct TTrabalhadorSimulado {
    int Tipo_Inscricao = 0;
    qint64 Nu_Inscricao = 0;
    QString Nu_pis;               // 11 digits
    TDateTime Dt_admissao = DataVazia;
    int Nu_Categoria = 0;
    TDateTime Dt_movimentacao = DataVazia;
    double Remu406 = 0;
    double Remu407 = 0;
    double Remu408 = 0;
    double Remu400 = 0;
    double Val_Tot_Rec = 0;
    QString NomeTrabalhador;

    TChaveVinculo Chave() const;
};

class TSimulacao {
public:
    // Runs the simulation of the scope. False with a code: "FE0108" no
    // participating bond in the scope, "FE0062" no open movement, "FE0372" a
    // bond's total below 0 (the run stopped), "FE0368" some bond failed the
    // checks or has inconsistency 449 (it left the movement), "FE0238" the
    // scope held no bond. True: the rows are ready to show.
    bool Simular(const TEscopoMovimento& escopo);

    const QString& CodigoMensagem() const { return FCodigo; }
    const std::vector<TEmpresaSimulada>& Empresas() const { return FEmpresas; }
    const std::vector<TTrabalhadorSimulado>& Trabalhadores() const { return FTrabalhadores; }
    // The worker rows of one company, in the order computed.
    std::vector<TTrabalhadorSimulado> TrabalhadoresDaEmpresa(int tipoInscricao, qint64 inscricao) const;
    // Bonds taken out of the movement by the last run.
    int Retirados() const { return FRetirados; }

private:
    QString FCodigo;
    std::vector<TEmpresaSimulada> FEmpresas;
    std::vector<TTrabalhadorSimulado> FTrabalhadores;
    int FRetirados = 0;
};
