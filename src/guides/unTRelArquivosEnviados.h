#pragma once
// The register's lists of sent files, one group per entry (type, identifier,
// generation moment, protocol, file name) with the entry's companies or
// workers and a footer with the entry's count and total:
//  - termination files (types 3 and 9): "RELAÇÃO DOS ARQUIVOS RESCISÓRIOS
//    ENVIADOS", one line per company with its total, digit line, payment and
//    processing dates;
//  - balance requests (type 7): "RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO
//    RESCISÓRIO ENVIADOS", one line per worker requested;
//  - resend requests (type 6): "RELATÓRIO PARA CONFERÊNCIA", one line per
//    company whose guides are asked again.
#include "guides/unTRelPadrao.h"

#include <QStringList>

class TRelArquivosEnviados : public TRelPadraoPaisagem {
public:
    explicit TRelArquivosEnviados(int tipo = 3);
    // Runs the query over the entries of the type (all of them, or the given
    // identifiers; only the given company inscriptions when any); false when
    // there is no row (the caller shows MensagemSemDados).
    bool Carregar(const QStringList& identificadores = {}, const QStringList& inscricoes = {});
    int Tipo() const { return FTipo; }
    static QString DefinicaoDoTipo(int tipo);
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
    // The protocol code in four groups of eight separated by dots.
    static QString Protocolo(const QString& codigo);

private:
    int FTipo;
};

class TRelArqSolicitaSaldo : public TRelArquivosEnviados {
public:
    TRelArqSolicitaSaldo() : TRelArquivosEnviados(7) {}
};

class TRelArqSolicitaReenvio : public TRelArquivosEnviados {
public:
    TRelArqSolicitaReenvio() : TRelArquivosEnviados(6) {}
};
