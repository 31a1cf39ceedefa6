#pragma once
// The report of a loaded identification-key occurrence file: the accepted or
// rejected movements of one responsible's file, one group per company (each on
// a new page unless the responsible had no power of attorney), with the
// workers' identification keys and expected payment dates. Landscape A4.
#include "guides/unTRelPadrao.h"

#include <QList>

class TRelOcorrenciaChaveIdentificacao : public TRelPadraoPaisagem {
public:
    TRelOcorrenciaChaveIdentificacao();

    // Sort columns of the company and worker grids.
    enum OrdemEmpresa { EmpresaInscricao = 0, EmpresaNome = 1, EmpresaIdentificador = 2 };
    enum OrdemTrabalhador { TrabalhadorPis = 0, TrabalhadorNome = 1, TrabalhadorAdmissao = 2,
                            TrabalhadorCategoria = 3 };

    // The occurrences of one file: every company (no lines given), the given
    // company lines, or the given worker lines of one company line; ordered by
    // number, then the company sort column, then the worker sort column
    // (a column below 0 keeps the file order). False when there is no row.
    bool Carregar(const QString& numero, const QList<int>& linhasEmpresa = {},
                  const QList<int>& linhasTrabalhador = {}, int ordemEmpresa = -1, bool empresaDecrescente = false,
                  int ordemTrabalhador = -1, bool trabalhadorDecrescente = false);
    static QString MensagemSemDados() { return QStringLiteral("RE0087"); }

    // The key laid into its mask: 22 characters "0-00000000000-00000000-00",
    // otherwise "00-00000000000-00000000-00".
    static QString FormatarChave(const QString& chave);
    // "MOTIVO:" starts a new line as "MOTIVO".
    static QString TextoMensagem(const QString& texto);
    // The responsible's inscription: CNPJ form for type 1, else twelve digits.
    static QString Inscricao(int tipo, const QString& numero);

private:
    void MontarBandas(const QString& estado);
};
