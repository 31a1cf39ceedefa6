#pragma once
// Interleaved 2 of 5 bar codes of the guides, drawn by the zint library: the
// bars as rectangles, narrow module and height in report points.
#include <QRectF>
#include <QString>
#include <QVector>

namespace TCodigoBarras {
// The bars of the digits (an even count of digits; an odd count gets a leading
// zero from the symbology), wide-to-narrow ratio 3, from (0,0). Empty for a
// text that is not digits or that the library refuses.
QVector<QRectF> Intercalado25(const QString& digitos, double modulo = 1, double altura = 50);
}
