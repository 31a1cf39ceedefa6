#pragma once
// The guide documents: the company guide (TRelGuiaTotalizadora, two copies per
// page, "Via Empresa" and "Via Banco", with the Interleaved 2 of 5 bar code of
// the 44 digits and the digitable line in four groups of 12) and the worker
// statement (TREL_Padrao_Recolhimento, one page per individual guide). Both
// read the stored guides (SVADBG08_GUIA_TOTALIZADORA, SVADBG09_GUIA_INDIVIDUAL).
#include "guides/unTRelatorio.h"

#include <QStringList>

// Base of the company guide: portrait A4, the version text.
class TRelGuiaPadrao : public TRelatorio {
public:
    TRelGuiaPadrao();
    void DefinirVersao(const QString& v) { FVersao = v; }
    const QString& Versao() const { return FVersao; }

protected:
    QString FVersao;
};

class TRelGuiaTotalizadora : public TRelGuiaPadrao {
public:
    TRelGuiaTotalizadora();
    // Loads the company guides of the digitable lines, ordered by the column
    // (of SVADBG08_GUIA_TOTALIZADORA); false when none is stored.
    bool Carregar(const QStringList& codigosBarras, const QString& ordem = QStringLiteral("CO_BARRAS"));
    // The company guides of a termination file.
    bool CarregarPorArquivo(const QString& identificador);
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }

    // Digits 28-44 of the bar code of a stored digitable line ("11- Identificador").
    static QString Identificador(const QString& linha48);
    // The 44 digits of a stored digitable line; the text itself when it is not one.
    static QString CodigoBarras(const QString& linha48);
    // The digitable line in four groups of 12.
    static QString LinhaEmGrupos(const QString& linha48);

private:
    bool Consultar(const QString& condicao, const QString& ordem);
};

class TREL_Padrao_Recolhimento : public TRelatorio {
public:
    TREL_Padrao_Recolhimento();
    // Loads the individual guides of the company guide (all, or only the
    // listed PIS numbers), ordered by the column; false when none.
    bool Carregar(const QString& codigoBarras, const QStringList& pis = {},
                  const QString& ordem = QStringLiteral("NO_EMPREGADO"));
    static QString MensagemSemDados() { return QStringLiteral("RE0086"); }
    void DefinirVersao(const QString& v) { FVersao = v; }

    // "Banco/Agência:" text: bank with three digits, "/", the branch as six
    // characters with "-" before its last digit (12345 gives 01234-5).
    static QString BancoAgencia(const QString& banco, const QString& agencia);
    // "CTPS:" text: "0000000/00000"; empty without a number.
    static QString Ctps(const QString& numero, const QString& serie);

private:
    QString FVersao;
};
