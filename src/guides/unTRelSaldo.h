#pragma once
// The reports of the loaded fund balances: the company's balances
// (TRelSaldoEmpresa), the worker's balance statement (TRelSaldoTrabalhador)
// and the occurrences of the balance file (TRelOcorrenciaSaldo).
#include "guides/unTRelPadrao.h"
#include "registry/unTChaveVinculo.h"

#include <QHash>

inline const char* const TITULO_SALDO_EMPRESA = "INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS";
inline const char* const TITULO_SALDO_TRABALHADOR = "INFORMAÇÃO DE SALDO RECISÓRIO";
inline const char* const TITULO_OCORRENCIA_SALDO = "RELATÓRIO OCORRÊNCIAS ARQUIVO SALDO RESCISÓRIO";

class TRelSaldoEmpresa : public TRelPadrao {
public:
    TRelSaldoEmpresa();
    // The accounts (situation not 3) of the company, in the order given
    // ("NU_PIS", "NO_EMPREGADO", "DT_ADMISSAO_VINCULO", "VR_SALDO_RESCISORIO";
    // any other sorts by PIS); false when the company has none.
    bool Carregar(int tipoInscricao, qint64 inscricao, const QString& ordem = QString(), bool descendente = false);
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
};

class TRelSaldoTrabalhador : public TRelPadrao {
public:
    TRelSaldoTrabalhador();
    // One statement per account (situation not 3) of the PIS, optionally only
    // of one company and one operator account; false when there is none.
    bool Carregar(qint64 pis, int tipoInscricao = 0, qint64 inscricao = 0, const QString& empregadoNovra = QString());
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
};

class TRelOcorrenciaSaldo : public TRelPadrao {
public:
    TRelOcorrenciaSaldo();
    // All bonds outside a closing, or only the bond given; false when no
    // account carries an occurrence.
    bool Carregar(const TChaveVinculo* vinculo = nullptr);
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
    // The occurrence lines of an account ("0233 - ..."), in order.
    static QStringList Ocorrencias(int situacaoPis, int situacaoConta, const QString& nomeCadastro,
                                   const QString& nomeSaldo, const QHash<int, QString>& textos);

private:
    QHash<int, QString> FTextos;
};
