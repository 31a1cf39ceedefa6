#pragma once
// The worker's fund accounts at the operator (SVADBG10_CONTA_EMPREGADO_VADR):
// one row per operator account of a bond, loaded from the operator's balance
// file. The bond's termination balance follows them (origin "C").
#include "registry/unTChaveVinculo.h"
#include "store/unTData.h"
#include "store/unTDataSet.h"

#include <QString>

// Account situation 3: the operator found no account.
inline constexpr int SITUACAO_CONTA_NAO_LOCALIZADA = 3;

class TContaSaldoTrabalhador {
public:
    TChaveVinculo Chave;
    QString EmpregadoNovra;   // 11 digits
    QString EmpresaNovra;     // 14 digits
    int SituacaoConta = 0;    // 0..3
    int SituacaoPIS = 0;      // 1 matched, 2 not matched
    double Saldo = 0;
    int AnoCompetencia = 0;
    int MesCompetencia = 0;
    TDateTime Gravacao = DataVazia;
    QString NomeEmpregado;
    int SituacaoEmpresa = 0;
    TDateTime CreditoJuros = DataVazia;

    // Inserts the row; with atualizar the bond's termination balance follows
    // its accounts. Raises EBancoDados when the database refuses.
    void IncluirConta(bool atualizar) const;
    // Deletes the accounts of a bond (all of them, or only one operator
    // account); with poupaFechados a bond in state 2 or 3 keeps them.
    static void ExcluirContas(const TChaveVinculo& chave, bool poupaFechados, const QString& empregadoNovra = QString());
    // Sum of every account of the bond (0 on a database error).
    static double SomaSaldos(const TChaveVinculo& chave);
    // Some account not matched to the PIS (situation 2) with a balance.
    static bool TemSaldoNaoBatido(const TChaveVinculo& chave);
    // Some account with a balance.
    static bool TemSaldo(const TChaveVinculo& chave);
    // The accounts of a bond, situation not 3 unless situacoes names others
    // ("0, 1"); nullptr on a database error.
    static TDataSetPtr CarregarContas(const TChaveVinculo& chave, const QString& situacoes = QString());
    // The accounts (situation not 3) of a company, with the holder's bond.
    static TDataSetPtr ListarEmpresa(int tipoInscricao, qint64 inscricao, const QString& ordem = QString());
    // The accounts (situation not 3) of a PIS, in every company.
    static TDataSetPtr ListarPIS(qint64 pis, const QString& ordem = QString());
    // Companies with loaded accounts and the sum of their balances.
    static TDataSetPtr ListarEmpresasComSaldo();
};
