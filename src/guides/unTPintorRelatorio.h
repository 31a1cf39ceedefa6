#pragma once
// Drawing of prepared report pages on any paint device (preview image,
// printer, PDF file) and the PDF export. Items are in points from the page's
// top-left corner; the device's resolution maps them.
#include "guides/unTRelatorio.h"

#include <QImage>
#include <QStringList>
#include <functional>

class QPainter;
class QPaintDevice;

namespace TPintorRelatorio {
// Draws the page; escala maps points to device pixels (device dpi / 72 when
// the device is the page itself).
void PintarPagina(QPainter& p, const TPaginaRelatorio& pagina, double escalaX, double escalaY);
// The page drawn on an image of the given resolution (white background).
QImage Imagem(const TRelatorio& rel, int pagina, double dpi);
// Writes the prepared report (prepared now when it has no pages) as a PDF file.
// aoIniciarPagina is called with each page number as its drawing starts; when
// it answers false the export stops (the file is removed). False with the
// reason in *erro on failure.
bool ExportarPDF(TRelatorio& rel, const QString& arquivo, QString* erro = nullptr,
                 const std::function<bool(int)>& aoIniciarPagina = {});
// The width in points of a text drawn at that size (points) and weight.
double LarguraTexto(const QString& texto, double tamanho, bool negrito);
// The layout faults of a page as drawn: a text wider or taller than its box,
// or two texts whose drawn areas cross. One line per fault ("página N: ...");
// empty when the page is clean.
QStringList FalhasLeiaute(const TPaginaRelatorio& pagina, int numero = 1);
// The faults of every prepared page of the report.
QStringList FalhasLeiaute(const TRelatorio& rel);
}
