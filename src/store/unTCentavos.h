#pragma once
// Money in whole cents.
//
// Amounts live in the database and in the calculation as doubles already cut
// to two decimals (Arredondar). Whatever adds or scales several of them adds
// their cents as integers: a sum of doubles drifts (0.1 + 0.2 is not 0.3) and
// a cut taken afterwards can lose a cent. Each amount enters the sum through
// ParaCentavos, which applies the same cut as Arredondar and so gives exactly
// the cents the amount is written with in a file or a report.
#include "store/unTUtilitarios.h"

#include <QString>
#include <QtGlobal>
#include <cmath>

namespace Dinheiro {

// The cents of an amount, cut toward zero to two decimals as Arredondar does
// (an amount already cut gives back its own cents exactly).
inline qint64 ParaCentavos(double valor) {
    if (!std::isfinite(valor)) return 0;
    return static_cast<qint64>(std::llround(TUtilitarios::Arredondar(2, valor) * 100.0));
}

// The amount of a number of cents (the double nearest to it; ParaCentavos of
// it gives the same cents back).
inline double ParaReais(qint64 centavos) { return static_cast<double>(centavos) / 100.0; }

// The sum of amounts, in cents.
template <typename Lista>
qint64 Somar(const Lista& valores) {
    qint64 total = 0;
    for (double v : valores) total += ParaCentavos(v);
    return total;
}

// The SQL of the sum of a column (or expression) of amounts, added as whole
// cents: each stored amount is taken as its nearest cents (an amount stored
// with two decimals is exactly that) and the integers are summed; the result
// is in reais again. NULL when every row is NULL, as SUM.
inline QString SqlSoma(const QString& expressao) {
    return QStringLiteral("(CAST(SUM(CAST(ROUND((") + expressao +
           QStringLiteral(") * 100, 0) AS BIGINT)) AS DOUBLE PRECISION) / 100)");
}

} // namespace Dinheiro
