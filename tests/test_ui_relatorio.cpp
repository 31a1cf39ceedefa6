// The report preview window offscreen: status "Página N de M", page buttons,
// zoom list, steps and typed zoom, PDF export; the refused payroll's report
// opens in it.
#include "common/JanelaTeste.h"
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/ui/uRelatorios.h"
#include "guides/unTRelPadrao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {
std::unique_ptr<TRelPadrao> Lista(int linhas) {
    auto r = std::make_unique<TRelPadrao>();
    r->DefinirDefinicao("LISTA");
    auto ds = std::make_unique<TDataSet>(QStringList{"NOME"});
    for (int i = 0; i < linhas; ++i) ds->AdicionarLinha({QString("LINHA %1").arg(i)});
    r->DefinirDados(std::move(ds));
    r->AdicionarBanda(TTipoBanda::Detalhe, 20).Campo(QRectF(0, 0, 300, 20), "NOME");
    return r;
}
} // namespace

class TesteUiRelatorio : public QObject {
    Q_OBJECT
private slots:
    void paginasEZoom();
    void exportaPdf();
    void inconsistenciasDaFolhaNoPreview();
};

void TesteUiRelatorio::paginasEZoom() {
    auto rel = Lista(40 * 15);
    TQReportPreview comp;
    comp.TituloPreview = "Relatório de teste";
    comp.DefinirRelatorio(rel.get());
    TfrmQRPreview janela(comp, nullptr);
    const int n = comp.Paginas();
    QVERIFY(n > 1);
    QCOMPARE(janela.windowTitle(), QString::fromUtf8("Relatório de teste"));
    QCOMPARE(janela.TextoStatus(), QString("Página 1 de %1").arg(n));
    QCOMPARE(janela.TextoZoom(), QString("70%"));
    janela.findChild<QToolButton*>("btnProxima")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página 2 de %1").arg(n));
    janela.findChild<QToolButton*>("btnUltima")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página %1 de %1").arg(n));
    janela.findChild<QToolButton*>("btnProxima")->click();
    QCOMPARE(janela.PaginaAtual(), n);
    janela.findChild<QToolButton*>("btnPrimeira")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página 1 de %1").arg(n));
    // Zoom steps: "Mais Zoom" starts down.
    QVERIFY(janela.findChild<QToolButton*>("btnMaisZoom")->isChecked());
    janela.findChild<QAction*>("actMaisZoom")->trigger();
    QCOMPARE(janela.TextoZoom(), QString("85%"));
    janela.findChild<QToolButton*>("btnMenosZoom")->click();
    QCOMPARE(janela.TextoZoom(), QString("70%"));
    QVERIFY(!janela.findChild<QToolButton*>("btnMaisZoom")->isChecked());
    // Typed 150, then "Menos zoom": 100.
    QComboBox* caixa = janela.findChild<QComboBox*>("cbxZoom");
    QCOMPARE(caixa->count(), 11);
    caixa->lineEdit()->selectAll();
    QTest::keyClicks(caixa->lineEdit(), "150");
    QTest::keyClick(caixa->lineEdit(), Qt::Key_Return);
    QCOMPARE(janela.Zoom(), 150);
    QCOMPARE(janela.TextoZoom(), QString("150%"));
    janela.findChild<QAction*>("actMenosZoom")->trigger();
    QCOMPARE(janela.Zoom(), 100);
    // Letters are refused; at most three digits.
    caixa->lineEdit()->selectAll();
    QTest::keyClicks(caixa->lineEdit(), "x1234");
    QCOMPARE(caixa->currentText(), QString("123"));
    // Choosing a list entry.
    caixa->activated(0);
    QCOMPARE(janela.Zoom(), 10);
    QCOMPARE(janela.TextoZoom(), QString("10%"));
}

void TesteUiRelatorio::exportaPdf() {
    QTemporaryDir dir;
    auto rel = Lista(5);
    TQReportPreview comp;
    comp.DefinirRelatorio(rel.get());
    comp.EnabledButtons.Printer = false;
    TfrmQRPreview janela(comp, nullptr);
    // The PDF button follows the printer switch.
    QVERIFY(!janela.findChild<QToolButton*>("btnPDF")->isEnabled());
    QVERIFY(!janela.findChild<QToolButton*>("btnImprimir")->isEnabled());
    const QString arquivo = dir.filePath("RelatorioTOLV.pdf");
    TQReportPreview::DefinirEscolhaPDF([&](QWidget*) { return arquivo; });
    janela.ExportarPDF();
    TQReportPreview::DefinirEscolhaPDF({});
    QCOMPARE(RelatorioTeste::PaginasPdf(arquivo), 1);
    QVERIFY(RelatorioTeste::TextoPdf(arquivo).contains("LINHA 4"));
}

void TesteUiRelatorio::inconsistenciasDaFolhaNoPreview() {
    TAmbienteTeste amb;
    RelatorioTeste::Inconsistencia(amb, 1, 109, "JOSE DA SILVA", "12345678901");
    QString status;
    QuandoAbrir("frmQRPreview", [&](QWidget* w) {
        status = static_cast<TfrmQRPreview*>(w)->TextoStatus();
        w->close();
    });
    QVERIFY(VisualizarInconsistencias(nullptr, 1));
    QCOMPARE(status, QString::fromUtf8("Página 1 de 1"));
}

QTEST_MAIN(TesteUiRelatorio)
#include "test_ui_relatorio.moc"
