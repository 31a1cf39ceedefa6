/*
 * Sets up the shared report base. The constructor picks Letter for portrait or A4 for landscape,
 * sets the viewer title, reads the version once, and adds the header and title bands. The band
 * expressions capture this and read FVersao, FDefinicao and FEmpresa when they print, so setters
 * called after construction still reach the page.
 */
#include "guides/unTRelPadrao.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {
// Gives an empty version when there is no connection or the lookup throws, so creating a report
// does not fail for that reason.
QString VersaoAtual() {
    if (!DBUtils() || !DBUtils()->Conectado()) return QString();
    try {
        return Utilitarios()->VersaoSistema(true);
    } catch (const std::exception&) {
        return QString();
    }
}
} // namespace

TRelPadrao::TRelPadrao() : TRelPadrao(QPageLayout::Portrait) {}

TRelPadrao::TRelPadrao(QPageLayout::Orientation orientacao) {
    // Only the orientation decides the paper: portrait uses Letter and landscape uses A4.
    DefinirPapel(orientacao == QPageLayout::Portrait ? QPageSize::Letter : QPageSize::A4, orientacao);
    DefinirTitulo(QString::fromUtf8(TITULO_VISUALIZADOR));
    FVersao = VersaoAtual();
    MontarCabecalho();
}

TRelPadraoPaisagem::TRelPadraoPaisagem() : TRelPadrao(QPageLayout::Landscape) {}

QString TRelPadrao::TextoPagina(int pagina, int paginas) {
    // Pads both numbers to three digits, so 2 of 15 gives "002/015"; larger numbers are not cut,
    // so 1000 stays "1000".
    return QStringLiteral("%1/%2").arg(pagina, 3, 10, QLatin1Char('0')).arg(paginas, 3, 10, QLatin1Char('0'));
}

void TRelPadrao::MontarCabecalho() {
    const double w = LarguraUtil();
    TBanda& c = AdicionarBanda(TTipoBanda::CabecalhoPagina, ALTURA_CABECALHO);
    // Logo.
    c.molduras << QRectF(0, 2, 56, 30);
    c.Rotulo(QRectF(0, 2, 56, 30), QStringLiteral("VADR"), 12, true, Qt::AlignCenter).nome = QStringLiteral("qrLogo");
    c.Expressao(QRectF(64, 0, w - 200, 12),
                [this](const TContextoRelatorio&) { return QStringLiteral("TOLV ELETRÔNICA ") + FVersao; }, 8,
                Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrProduto");
    c.Expressao(QRectF(64, 34, w - 200, 10),
                [this](const TContextoRelatorio&) { return QStringLiteral("Versão do Aplicativo: ") + FVersao; }, 7)
        .nome = QStringLiteral("qrVersao");
    // The time, date and page block takes the last 120 points of the useful width, with 34-point
    // labels and 84-point values at +36.
    const double xr = w - 120;
    c.Rotulo(QRectF(xr, 0, 34, 11), QStringLiteral("HORA:"), 8, true);
    c.Expressao(QRectF(xr + 36, 0, 84, 11),
                [](const TContextoRelatorio& x) { return x.momento.time().toString(QStringLiteral("hh:mm:ss")); })
        .nome = QStringLiteral("qrHora");
    c.Rotulo(QRectF(xr, 12, 34, 11), QStringLiteral("DATA:"), 8, true);
    c.Expressao(QRectF(xr + 36, 12, 84, 11),
                [](const TContextoRelatorio& x) { return x.momento.date().toString(QStringLiteral("dd/MM/yyyy")); })
        .nome = QStringLiteral("qrData");
    c.Rotulo(QRectF(xr, 24, 34, 11), QStringLiteral("PAG:"), 8, true);
    c.Expressao(QRectF(xr + 36, 24, 84, 11),
                [](const TContextoRelatorio& x) { return TextoPagina(x.pagina, x.paginas); })
        .nome = QStringLiteral("qrPagina");
    c.Expressao(QRectF(0, 46, w, 14), [this](const TContextoRelatorio&) { return FDefinicao; }, 11,
                Qt::AlignCenter, true)
        .nome = QStringLiteral("qrDefinicaoRel");
    // The closing rule sits one point above the bottom of the header band.
    c.linhas << QLineF(0, ALTURA_CABECALHO - 1, w, ALTURA_CABECALHO - 1);

    TBanda& t = AdicionarBanda(TTipoBanda::Titulo, 14);
    // The title band is skipped while no company label has been set.
    t.imprimir = [this](const TContextoRelatorio&) { return !FEmpresa.isEmpty(); };
    t.Expressao(QRectF(0, 1, w, 12), [this](const TContextoRelatorio&) { return FEmpresa; }, 9,
                Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresa");
}
