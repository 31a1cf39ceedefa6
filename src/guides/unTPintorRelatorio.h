#pragma once
// Drawing of prepared report pages on any paint device (preview image,
// printer, PDF file) and the PDF export. Items are in points from the page's
// top-left corner; the device's resolution maps them.
#include "guides/unTRelatorio.h"

#include <QImage>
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
}
