#pragma once
// "Memória de Cálculo" of one bond: the bond's data, the base of the fine and,
// for each of the four lines, its due date and the rule that gave it, the
// index rows read (table, column, dates, value), the formula chosen with its
// rates and every amount written out with the figures that produced it, then
// the totals. Every cent can be checked by hand from the page.
//
// The bond is computed by the engine on the date given (or the open
// movement's) in a transaction that is rolled back: nothing is stored.
#include "guides/unTRelPadrao.h"
#include "store/unTData.h"

#include <optional>

class TRelMemoriaCalculo : public TRelPadrao {
public:
    TRelMemoriaCalculo();
    // Computes the bond and fills the report's rows; false when the bond (or
    // its termination record) does not exist or there is no payment date.
    bool Carregar(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                  std::optional<TDateTime> pagamento = std::nullopt);
    // True when the four lines were computed (false: the report shows where
    // the calculation stopped and its error code).
    bool CalculoCompleto() const { return FCompleto; }
    double TotalRecolher() const { return FTotal; }
    // Why Carregar answered false.
    const QString& Falha() const { return FFalha; }

    // Figures as the report writes them: amounts "1.234,56"; coefficients with
    // every decimal kept ("0,012", "1,0625"); rates as percentages ("8,5%").
    static QString Coeficiente(double v);
    static QString Percentual(double taxa);

private:
    bool FCompleto = false;
    double FTotal = 0;
    QString FFalha;
};
