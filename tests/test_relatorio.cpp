// The report layer: zoom steps, the page header's page text, preparation of a
// long report, the bar code's module widths.
#include "common/TolvTeste.h"
#include "guides/unTCodigoBarras.h"
#include "guides/unTPintorRelatorio.h"
#include "guides/unTRelPadrao.h"
#include "guides/unTZoomPreview.h"

#include <QGuiApplication>
#include <QTest>

class TesteRelatorio : public QObject {
    Q_OBJECT
private slots:
    void listaDeZoom();
    void passoZoom_data();
    void passoZoom();
    void zoomDigitado_data();
    void zoomDigitado();
    void textoPagina_data();
    void textoPagina();
    void cabecalhoDeUmRelatorioDe15Paginas();
    void basesPadrao();
    void codigoBarrasModulos();
};

void TesteRelatorio::listaDeZoom() {
    // The fixed steps that Passo moves between. Texto appends a percent sign to the value.
    QCOMPARE(TZoomPreview::Lista(), (QList<int>{10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500}));
    QCOMPARE(TZoomPreview::Texto(70), QString("70%"));
}

void TesteRelatorio::passoZoom_data() {
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("atual");
    QTest::addColumn<bool>("mais");
    QTest::addColumn<int>("esperado");
    // The rows cover a step inside the list, both ends of the list, and values off the list. 60
    // goes up to 70 and down to 55. Stepping past either end keeps the current value.
    QTest::newRow("70 mais") << "70%" << 70 << true << 85;
    QTest::newRow("70 menos") << "70%" << 70 << false << 55;
    QTest::newRow("100 mais") << "100%" << 100 << true << 200;
    QTest::newRow("500 mais fica") << "500%" << 500 << true << 500;
    QTest::newRow("10 menos fica") << "10%" << 10 << false << 10;
    QTest::newRow("150 menos") << "150%" << 150 << false << 100;
    QTest::newRow("150 mais fica") << "150%" << 150 << true << 150;
    QTest::newRow("60 mais") << "60%" << 60 << true << 70;
    QTest::newRow("60 menos") << "60%" << 60 << false << 55;
    QTest::newRow("5 menos fica") << "5%" << 5 << false << 5;
    QTest::newRow("5 mais") << "5%" << 5 << true << 10;
}

void TesteRelatorio::passoZoom() {
    QFETCH(QString, caixa);
    QFETCH(int, atual);
    QFETCH(bool, mais);
    QFETCH(int, esperado);
    QCOMPARE(TZoomPreview::Passo(caixa, atual, mais), esperado);
}

void TesteRelatorio::zoomDigitado_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");
    // Up to three digits, optionally followed by %, are accepted. Empty text, letters or four
    // digits keep the current value of 70.
    QTest::newRow("150") << "150" << 150;
    QTest::newRow("vazio mantém") << "" << 70;
    QTest::newRow("letras mantêm") << "abc" << 70;
    QTest::newRow("quatro dígitos mantêm") << "1500" << 70;
    QTest::newRow("com %") << "40%" << 40;
}

void TesteRelatorio::zoomDigitado() {
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    QCOMPARE(TZoomPreview::Digitado(texto, 70), esperado);
}

void TesteRelatorio::textoPagina_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<QString>("texto");
    // Both numbers are zero-padded to three digits.
    QTest::newRow("2 de 15") << 2 << 15 << "002/015";
    QTest::newRow("1 de 1") << 1 << 1 << "001/001";
    QTest::newRow("120 de 345") << 120 << 345 << "120/345";
}

void TesteRelatorio::textoPagina() {
    QFETCH(int, pagina);
    QFETCH(int, paginas);
    QFETCH(QString, texto);
    QCOMPARE(TRelPadrao::TextoPagina(pagina, paginas), texto);
}

namespace {
// A list report over n rows of one column.
std::unique_ptr<TRelPadrao> Lista(int linhas) {
    auto r = std::make_unique<TRelPadrao>();
    r->DefinirVersao("3.3.15  - 10/03/2025");
    r->DefinirDefinicao("LISTA DE TESTE");
    r->DefinirMomento(QDateTime(QDate(2024, 5, 10), QTime(9, 8, 7)));
    auto ds = std::make_unique<TDataSet>(QStringList{"NOME"});
    for (int i = 0; i < linhas; ++i) ds->AdicionarLinha({QString("LINHA %1").arg(i)});
    r->DefinirDados(std::move(ds));
    r->AdicionarBanda(TTipoBanda::Detalhe, 20).Campo(QRectF(0, 0, 300, 20), "NOME").nome = "NOME";
    return r;
}
} // namespace

void TesteRelatorio::cabecalhoDeUmRelatorioDe15Paginas() {
    auto r = Lista(1);
    // Usable height is the page height minus the top and bottom margins. Subtracting the header
    // height and dividing by the 20-unit band gives the rows per page, so porPagina × 15 rows fill
    // exactly 15 pages.
    const double util = r->TamanhoPagina().height() - r->Margens().top() - r->Margens().bottom();
    const int porPagina = static_cast<int>((util - TRelPadrao::ALTURA_CABECALHO) / 20);
    r = Lista(porPagina * 15);
    QCOMPARE(r->Preparar(), 15);
    const auto& p = r->PaginasPreparadas();
    QCOMPARE(p.first().TextoDe("qrPagina"), QString("001/015"));
    QCOMPARE(p.at(1).TextoDe("qrPagina"), QString("002/015"));
    QCOMPARE(p.last().TextoDe("qrPagina"), QString("015/015"));
    QCOMPARE(p.first().TextoDe("qrData"), QString("10/05/2024"));
    QCOMPARE(p.first().TextoDe("qrHora"), QString("09:08:07"));
    QCOMPARE(p.first().TextoDe("qrDefinicaoRel"), QString("LISTA DE TESTE"));
    QCOMPARE(p.first().TextoDe("qrProduto"), QString::fromUtf8("TOLV ELETRÔNICA 3.3.15  - 10/03/2025"));
    QCOMPARE(p.first().TextoDe("qrVersao"), QString::fromUtf8("Versão do Aplicativo: 3.3.15  - 10/03/2025"));
    QCOMPARE(p.first().TextoDe("NOME"), QString("LINHA 0"));
    // The last page ends with the last row, porPagina × 15 − 1, so no row is lost at page breaks.
    QCOMPARE(p.last().Textos().filter("LINHA ").last(), QString("LINHA %1").arg(porPagina * 15 - 1));
    // Preparing again gives the same pages.
    QCOMPARE(r->Preparar(), 15);
}

void TesteRelatorio::basesPadrao() {
    TRelPadrao retrato;
    // The portrait base uses Letter paper, while the landscape base uses A4 and comes out wider
    // than tall.
    QCOMPARE(retrato.Papel(), QPageSize::Letter);
    QCOMPARE(retrato.Orientacao(), QPageLayout::Portrait);
    QCOMPARE(retrato.Titulo(), QString::fromUtf8("Visualizador de relatórios"));
    TRelPadraoPaisagem paisagem;
    QCOMPARE(paisagem.Papel(), QPageSize::A4);
    QCOMPARE(paisagem.Orientacao(), QPageLayout::Landscape);
    QVERIFY(paisagem.TamanhoPagina().width() > paisagem.TamanhoPagina().height());
}

void TesteRelatorio::codigoBarrasModulos() {
    // 44 digits is an even count, which interleaved 2 of 5 needs, since digits are encoded in
    // pairs.
    const QString c = "85840000012345600239202405201314378201122233";
    QCOMPARE(c.size(), 44);
    const QVector<QRectF> barras = TCodigoBarras::Intercalado25(c, 1, 50);
    // Start (2 narrow bars), 22 pairs of 5 bars, stop (wide and narrow bar).
    QCOMPARE(barras.size(), 2 + 22 * 5 + 2);
    QSet<double> larguras;
    for (const QRectF& b : barras) {
        larguras.insert(b.width());
        QCOMPARE(b.height(), 50.0);
    }
    // A narrow element is one module wide and a wide element three.
    QCOMPARE(larguras, (QSet<double>{1.0, 3.0}));
    // Total width: 4 + 22 × 18 + 5 modules.
    QCOMPARE(barras.last().right(), 405.0);
    // Input containing a non-digit yields no bars at all.
    QVERIFY(TCodigoBarras::Intercalado25("12A4").isEmpty());
}

QTEST_MAIN(TesteRelatorio)
#include "test_relatorio.moc"
