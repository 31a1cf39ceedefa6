#pragma once
// The registry lists printed for checking on paper: the companies, the
// workers with their bonds and the confirmed registration changes.
#include "guides/unTRelPadrao.h"

#include <QSet>
#include <QStringList>

class TRelEmpresas : public TRelPadraoPaisagem {
public:
    TRelEmpresas();
    // Reads the responsible party and the companies; false when there is no company.
    bool Carregar();
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }

private:
    QString FResponsavel, FContato, FInternet, FTelefone;
};

class TRelTrabalhadores : public TRelPadraoPaisagem {
public:
    // Company orders of the selection dialog; worker orders of the options dialog.
    static QString OrdemEmpresaNome() { return QStringLiteral("EMP.NO_RAZAO_SOCIAL"); }
    static QString OrdemEmpresaInscricao() { return QStringLiteral("NU_TIPO_INSO_EMPRA,NU_INSCRICAO"); }
    static QStringList OrdensTrabalhador() {
        return {QStringLiteral("PIS_EMPREGADO"), QStringLiteral("NO_EMPREGADO"), QStringLiteral("DT_ADMISSAO"),
                QStringLiteral("CATEGORIA")};
    }

    TRelTrabalhadores();
    // ordemEmpresa: one of the company orders (column names without prefix
    // get "EMP."); ordemTrabalhador: one of OrdensTrabalhador(); inscricoes:
    // the ticked companies (digits only), empty for all. False when no row.
    bool Carregar(const QString& ordemEmpresa, const QString& ordemTrabalhador, const QStringList& inscricoes);
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }

private:
    bool Imprime(const TContextoRelatorio& x) const;
    QSet<qint64> FInscricoes; // empty: every row
};

class TRelAlteracaoCadastral : public TRelPadraoPaisagem {
public:
    TRelAlteracaoCadastral();
    // The confirmed changes; false when there is none.
    bool Carregar();
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
};
