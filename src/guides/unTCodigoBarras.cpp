/*
 * Draws an Interleaved 2 of 5 bar code for a digit string as a list of rectangles. zint encodes
 * the digits into its vector output. Each bar is then rescaled so one module is `modulo` wide and
 * the code is `altura` tall, and the bars are sorted left to right. Empty or non-digit input, or
 * an encoding error, gives an empty list.
 */
#include "guides/unTCodigoBarras.h"

#include "store/unTUtilitarios.h"

#include <zint.h>

#include <algorithm>
#include <cmath>

QVector<QRectF> TCodigoBarras::Intercalado25(const QString& digitos, double modulo, double altura) {
    QVector<QRectF> r;
    // Returns before any zint symbol exists, so there is nothing to free on this path.
    if (digitos.isEmpty() || !TUtilitarios::SoDigitos(digitos)) return r;
    zint_symbol* s = ZBarcode_Create();
    if (!s) return r;
    s->symbology = BARCODE_C25INTER;
    s->height = 50;
    s->show_hrt = 0;
    s->option_2 = 0; // no check digit of the symbology: the 44 digits carry their own
    s->whitespace_width = 0;
    s->whitespace_height = 0;
    s->border_width = 0;
    const QByteArray dados = digitos.toLatin1();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char*>(dados.constData()),
                                                       static_cast<int>(dados.size()), 0);
    // Results below ZINT_ERROR, such as warnings, still draw.
    if (erro < ZINT_ERROR && s->vector) {
        // The library's units: the narrowest bar is one module.
        double estreita = 1e9, minX = 1e9, minY = 1e9, maxY = -1e9;
        for (zint_vector_rect* v = s->vector->rectangles; v; v = v->next) {
            estreita = std::min<double>(estreita, v->width);
            minX = std::min<double>(minX, v->x);
            minY = std::min<double>(minY, v->y);
            maxY = std::max<double>(maxY, v->y + v->height);
        }
        const double alturaOrig = maxY - minY;
        for (zint_vector_rect* v = s->vector->rectangles; v; v = v->next) {
            // x is measured from the leftmost bar and rounded to whole modules. For example, x 14,
            // minX 4 and a narrowest bar of 2 give 5 modules, so the bar lands at 5×modulo.
            const double x = std::round((v->x - minX) / estreita) * modulo;
            const double w = std::round(v->width / estreita) * modulo;
            // Heights scale in proportion to the library's total height; if that height is zero,
            // every bar gets the full altura at y 0.
            const double y = alturaOrig > 0 ? (v->y - minY) / alturaOrig * altura : 0;
            const double h = alturaOrig > 0 ? v->height / alturaOrig * altura : altura;
            r.push_back(QRectF(x, y, w, h));
        }
        std::sort(r.begin(), r.end(), [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
    }
    // Frees the symbol together with its vector output, on both the success and failure paths.
    ZBarcode_Delete(s);
    return r;
}
