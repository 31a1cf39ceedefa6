/*
 * Draws report pages item by item with QPainter, scaling every coordinate from points to device
 * pixels; the same drawing serves the preview image and the PDF. ExportarPDF prepares the report
 * when it has no pages, draws each prepared page at 600 dpi, and removes the file when the export
 * is cancelled or the file ends up missing or empty. FalhasLeiaute and LarguraTexto measure text
 * with the font that Fonte builds for drawing, at that same 600-dpi scale, so what they measure
 * matches what the PDF shows.
 */
#include "guides/unTPintorRelatorio.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace {

QFont Fonte(const TItemPagina& i, double escalaY) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Plain glyphs (no ligatures): the text of a PDF reads back as written.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Sizes are in points of the page; the device's pixels are escalaY per point.
    f.setPixelSize(std::max(1, static_cast<int>(i.tamanho * escalaY + 0.5)));
    f.setBold(i.negrito);
    return f;
}

QRectF Escalar(const QRectF& r, double ex, double ey) {
    return QRectF(r.x() * ex, r.y() * ey, r.width() * ex, r.height() * ey);
}

} // namespace

void TPintorRelatorio::PintarPagina(QPainter& p, const TPaginaRelatorio& pagina, double ex, double ey) {
    // Saving and restoring keeps the pen, brush and font set here from leaking into the caller's
    // painter.
    p.save();
    QPen caneta(Qt::black);
    // Lines are 0.6 point wide but never under one pixel: at 96 dpi this gives 0.8, raised to 1,
    // and at 600 dpi it gives 5 pixels.
    caneta.setWidthF(std::max(1.0, 0.6 * ex));
    for (const TItemPagina& i : pagina.itens) {
        switch (i.tipo) {
        case TItemPagina::Retangulo:
            p.setPen(caneta);
            // Boxes stay hollow even when an earlier bar item left a black brush on the painter.
            p.setBrush(Qt::NoBrush);
            p.drawRect(Escalar(i.ret, ex, ey));
            break;
        case TItemPagina::Linha:
            p.setPen(caneta);
            p.drawLine(QLineF(i.linha.x1() * ex, i.linha.y1() * ey, i.linha.x2() * ex, i.linha.y2() * ey));
            break;
        case TItemPagina::Barras:
            // Bars are filled with no outline, so each is exactly its rectangle, not widened by
            // the pen.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const QRectF& b : i.barras) p.drawRect(Escalar(b, ex, ey));
            break;
        case TItemPagina::Texto: {
            p.setPen(Qt::black);
            p.setFont(Fonte(i, ey));
            int flags = i.alinhamento;
            if (i.quebrar) flags |= Qt::TextWordWrap;
            p.drawText(Escalar(i.ret, ex, ey), flags, i.texto);
            break;
        }
        }
    }
    p.restore();
}

QImage TPintorRelatorio::Imagem(const TRelatorio& rel, int pagina, double dpi) {
    const QSizeF s = rel.TamanhoPagina();
    // For a page of 595 × 842 points at 150 dpi, e = 2.0833 and the image is 1240 × 1754 pixels.
    const double e = dpi / 72.0;
    QImage img(QSize(static_cast<int>(s.width() * e + 0.5), static_cast<int>(s.height() * e + 0.5)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    img.fill(Qt::white);
    // Page numbers are 1-based; a number outside the range returns the blank white image instead
    // of failing.
    if (pagina < 1 || pagina > rel.Paginas()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    PintarPagina(p, rel.PaginasPreparadas().at(pagina - 1), e, e);
    return img;
}

bool TPintorRelatorio::ExportarPDF(TRelatorio& rel, const QString& arquivo, QString* erro,
                                   const std::function<bool(int)>& aoIniciarPagina) {
    if (rel.Paginas() == 0) rel.Preparar();
    bool ok = true;
    {
        QPdfWriter w(arquivo);
        w.setTitle(rel.Titulo());
        w.setCreator(QStringLiteral("TOLV Eletrônica"));
        w.setResolution(600);
        // Zero margins make point (0,0) the physical corner of the page, which is where the items
        // are placed.
        w.setPageLayout(QPageLayout(QPageSize(rel.Papel()), rel.Orientacao(), QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&w)) {
            if (erro) *erro = QStringLiteral("Não foi possível criar o arquivo ") + arquivo;
            return false;
        }
        const double e = w.resolution() / 72.0;
        for (int i = 0; i < rel.Paginas(); ++i) {
            // The callback runs before each page with its 1-based number; answering false leaves
            // ok false, and the file is removed.
            if (aoIniciarPagina && !aoIniciarPagina(i + 1)) {
                ok = false;
                if (erro) *erro = QStringLiteral("Exportação cancelada");
                break;
            }
            // A new page is started only between pages, so no trailing blank page is written.
            if (i > 0) w.newPage();
            PintarPagina(p, rel.PaginasPreparadas().at(i), e, e);
        }
        p.end();
    }
    if (ok && (!QFile::exists(arquivo) || QFile(arquivo).size() == 0)) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
        ok = false;
    }
    if (!ok) QFile::remove(arquivo);
    return ok;
}

QStringList TPintorRelatorio::FalhasLeiaute(const TPaginaRelatorio& pagina, int numero) {
    // Measured at the PDF's resolution, as the text is drawn there.
    const double e = 600.0 / 72.0;
    // The tolerance lets a text exceed its box by up to half a point: in a box 100 points wide,
    // 100.4 passes and 100.6 is reported.
    const double folga = 0.5; // points
    struct TDesenho {
        QRectF area;
        QString texto;
    };
    QVector<TDesenho> desenhos;
    QStringList falhas;
    const QString pag = QStringLiteral("página %1: ").arg(numero);
    for (const TItemPagina& i : pagina.itens) {
        if (i.tipo != TItemPagina::Texto || i.texto.trimmed().isEmpty()) continue;
        const QFontMetricsF fm(Fonte(i, e));
        const QRectF caixa = Escalar(i.ret, e, e);
        int flags = i.alinhamento;
        if (i.quebrar) flags |= Qt::TextWordWrap;
        // The bounding rectangle uses the same flags as drawing, wrap included, so it is the area
        // the text really takes; it is then turned back into points.
        const QRectF desenhado = fm.boundingRect(caixa, flags, i.texto);
        const QRectF area(desenhado.x() / e, desenhado.y() / e, desenhado.width() / e, desenhado.height() / e);
        if (area.width() > i.ret.width() + folga || area.height() > i.ret.height() + folga)
            falhas << pag + QStringLiteral("\"%1\" não cabe na caixa (%2 x %3 em %4 x %5)")
                                .arg(i.texto.simplified())
                                .arg(area.width(), 0, 'f', 1)
                                .arg(area.height(), 0, 'f', 1)
                                .arg(i.ret.width(), 0, 'f', 1)
                                .arg(i.ret.height(), 0, 'f', 1);
        // Each area is shrunk by half a point on every side, so two texts are reported only when
        // they overlap by more than one point in total.
        desenhos.append({area.adjusted(folga, folga, -folga, -folga), i.texto.simplified()});
    }
    // Each pair is tested once, a before b.
    for (int a = 0; a < desenhos.size(); ++a)
        for (int b = a + 1; b < desenhos.size(); ++b)
            if (desenhos[a].area.intersects(desenhos[b].area))
                falhas << pag + QStringLiteral("\"%1\" sobre \"%2\"").arg(desenhos[a].texto, desenhos[b].texto);
    return falhas;
}

QStringList TPintorRelatorio::FalhasLeiaute(const TRelatorio& rel) {
    QStringList falhas;
    for (int i = 0; i < rel.Paginas(); ++i) falhas << FalhasLeiaute(rel.PaginasPreparadas().at(i), i + 1);
    return falhas;
}

// Only size and weight matter for the font, so an otherwise empty item is enough. The advance is
// taken in 600-dpi pixels and divided back into points.
double TPintorRelatorio::LarguraTexto(const QString& texto, double tamanho, bool negrito) {
    const double e = 600.0 / 72.0;
    TItemPagina i;
    i.tamanho = tamanho;
    i.negrito = negrito;
    return QFontMetricsF(Fonte(i, e)).horizontalAdvance(texto) / e;
}
