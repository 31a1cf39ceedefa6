#pragma once
// Inconsistency reports: the load report of a file kind (payroll, balance
// file, processed guides: "RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"
// with the file type line) and the closing report (kind 3), grouped by
// responsible party and company, one line per inconsistency.
#include "guides/unTRelPadrao.h"

class TRelInconsistencia : public TRelPadraoPaisagem {
public:
    // arquivo: the kind (NU_ARQUIVO) listed.
    explicit TRelInconsistencia(int arquivo);
    // Runs the query; false when there is no row (the caller shows the
    // "no data" message, MensagemSemDados).
    bool Carregar();
    int Arquivo() const { return FArquivo; }
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
    // The type line of a load kind ("FOLHA DE PAGAMENTO"...); empty for others.
    static QString TipoArquivo(int arquivo);

private:
    int FArquivo;
};

class TRelInconsistenciaFechamento : public TRelInconsistencia {
public:
    TRelInconsistenciaFechamento();
};
