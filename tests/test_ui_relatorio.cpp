// The report preview window offscreen: status "Página N de M", page buttons,
// zoom list, steps and typed zoom, PDF export; the refused payroll's report
// opens in it.
#include "common/JanelaTeste.h"
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/ui/uRelatorios.h"
#include "guides/unTRelPadrao.h"
#include "store/unTInterfaceUsuario.h"
#include "maintenance/ui/uRestaurarBackup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QToolButton>

namespace {
// Builds a report with one 20-unit-high detail band that prints the NOME column, filled with rows
// "LINHA 0" to "LINHA n-1".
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
    void restauracaoAbreInconsistenciasDoFechamento();
    void impressaoEmArquivoPdf();
    void exportaPdfPelaJanelaDeArquivo();
};

void TesteUiRelatorio::paginasEZoom() {
    // 600 rows make sure the report runs to several pages.
    auto rel = Lista(40 * 15);
    TQReportPreview comp;
    comp.TituloPreview = "Relatório de teste";
    comp.DefinirRelatorio(rel.get());
    TfrmQRPreview janela(comp, nullptr);
    const int n = comp.Paginas();
    QVERIFY(n > 1);
    QCOMPARE(janela.windowTitle(), QString::fromUtf8("Relatório de teste"));
    QCOMPARE(janela.TextoStatus(), QString("Página 1 de %1").arg(n));
    // The preview opens at 70%.
    QCOMPARE(janela.TextoZoom(), QString("70%"));
    janela.findChild<QToolButton*>("btnProxima")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página 2 de %1").arg(n));
    janela.findChild<QToolButton*>("btnUltima")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página %1 de %1").arg(n));
    // "Próxima" on the last page leaves the page at n.
    janela.findChild<QToolButton*>("btnProxima")->click();
    QCOMPARE(janela.PaginaAtual(), n);
    janela.findChild<QToolButton*>("btnPrimeira")->click();
    QCOMPARE(janela.TextoStatus(), QString("Página 1 de %1").arg(n));
    // Zoom steps: "Mais Zoom" starts down.
    QVERIFY(janela.findChild<QToolButton*>("btnMaisZoom")->isChecked());
    // From 70% one "Mais zoom" step gives 85%, and "Menos zoom" brings it back and releases the
    // "Mais zoom" button.
    janela.findChild<QAction*>("actMaisZoom")->trigger();
    QCOMPARE(janela.TextoZoom(), QString("85%"));
    janela.findChild<QToolButton*>("btnMenosZoom")->click();
    QCOMPARE(janela.TextoZoom(), QString("70%"));
    QVERIFY(!janela.findChild<QToolButton*>("btnMaisZoom")->isChecked());
    // Typed 150, then "Menos zoom": 100.
    QComboBox* caixa = janela.findChild<QComboBox*>("cbxZoom");
    // The zoom list holds 11 entries.
    QCOMPARE(caixa->count(), 11);
    caixa->lineEdit()->selectAll();
    QTest::keyClicks(caixa->lineEdit(), "150");
    QTest::keyClick(caixa->lineEdit(), Qt::Key_Return);
    QCOMPARE(janela.Zoom(), 150);
    QCOMPARE(janela.TextoZoom(), QString("150%"));
    // From a typed 150, "Menos zoom" lands on 100, not on 150 minus the 15 seen between 70% and
    // 85%.
    janela.findChild<QAction*>("actMenosZoom")->trigger();
    QCOMPARE(janela.Zoom(), 100);
    // Letters are refused; at most three digits.
    caixa->lineEdit()->selectAll();
    // The letter is dropped and the fourth digit is cut off, so "x1234" leaves "123".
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
    // With the printer switched off, both the PDF and print buttons are disabled. ExportarPDF,
    // called directly, still writes the file.
    comp.EnabledButtons.Printer = false;
    TfrmQRPreview janela(comp, nullptr);
    // The PDF button follows the printer switch.
    QVERIFY(!janela.findChild<QToolButton*>("btnPDF")->isEnabled());
    QVERIFY(!janela.findChild<QToolButton*>("btnImprimir")->isEnabled());
    const QString arquivo = dir.filePath("RelatorioTOLV.pdf");
    // The injected chooser returns a fixed path in place of the file dialog. Resetting it with an
    // empty function afterwards keeps later tests from reusing this choice.
    TQReportPreview::DefinirEscolhaPDF([&](QWidget*) { return arquivo; });
    janela.ExportarPDF();
    TQReportPreview::DefinirEscolhaPDF({});
    // Five rows fit on one page.
    QCOMPARE(RelatorioTeste::PaginasPdf(arquivo), 1);
    QVERIFY(RelatorioTeste::TextoPdf(arquivo).contains("LINHA 4"));
}

void TesteUiRelatorio::inconsistenciasDaFolhaNoPreview() {
    TAmbienteTeste amb;
    RelatorioTeste::Inconsistencia(amb, 1, 109, "JOSE DA SILVA", "12345678901");
    QString status;
    // The hook catches the preview as it opens, reads its status, and closes it so the modal call
    // can return.
    QuandoAbrir("frmQRPreview", [&](QWidget* w) {
        status = static_cast<TfrmQRPreview*>(w)->TextoStatus();
        w->close();
    });
    QVERIFY(VisualizarInconsistencias(nullptr, 1));
    QCOMPARE(status, QString::fromUtf8("Página 1 de 1"));
}

void TesteUiRelatorio::restauracaoAbreInconsistenciasDoFechamento() {
    // The restore's "yes" to 0478 opens the closing report (kind 3 only: the
    // payroll report would have no data here).
    TAmbienteTeste amb;
    RelatorioTeste::Inconsistencia(amb, 3, 109, "JOSE DA SILVA", "12345678901");
    // Once the reports are installed, RelatorioInconsistenciasRestauracao returns a callable that
    // tests true, and calling it with no parent opens the preview.
    InstalarRelatorios();
    QVERIFY(RelatorioInconsistenciasRestauracao());
    QString status;
    QuandoAbrir("frmQRPreview", [&](QWidget* w) {
        status = static_cast<TfrmQRPreview*>(w)->TextoStatus();
        w->close();
    });
    RelatorioInconsistenciasRestauracao()(nullptr);
    QCOMPARE(status, QString::fromUtf8("Página 1 de 1"));
}

void TesteUiRelatorio::impressaoEmArquivoPdf() {
    // Printing goes through the same painter: a printer writing a PDF file
    // gets the chosen page range, once per copy for a Letter report.
    QTemporaryDir dir;
    // 100 rows give at least three pages, so a range of 2 to 3 is valid.
    auto rel = Lista(100);
    TQReportPreview comp;
    comp.DefinirRelatorio(rel.get());
    TfrmQRPreview janela(comp, nullptr);
    QVERIFY(comp.Paginas() >= 3);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QString arquivo = dir.filePath("impresso.pdf");
    impressora.setOutputFileName(arquivo);
    // Two copies of pages 2 to 3 make 2 runs of 2 pages each, hence 4 PDF pages.
    impressora.setCopyCount(2);
    QVERIFY(comp.Imprimir(impressora, 2, 3, &janela));
    QCOMPARE(comp.ExecucoesUltimaImpressao(), 2);
    QCOMPARE(RelatorioTeste::PaginasPdf(arquivo), 4);
    const QString t = RelatorioTeste::TextoPdf(arquivo);
    // The expected texts come from the report's prepared pages, so the check does not depend on
    // how many rows fit on a page.
    const QStringList pagina2 = rel->PaginasPreparadas().at(1).Textos().filter("LINHA ");
    const QStringList pagina3 = rel->PaginasPreparadas().at(2).Textos().filter("LINHA ");
    QVERIFY(!pagina2.isEmpty() && !pagina3.isEmpty());
    for (const QString& s : pagina2 + pagina3) QVERIFY2(t.contains(s), qPrintable(s));
    // The first line of page 2 appears once per copy, so exactly twice.
    QCOMPARE(t.count(pagina2.first()), 2);
    // Page 1 must not be printed: its first row and its page footer are both absent.
    QVERIFY(!t.contains(QRegularExpression("LINHA 0\\b")));
    QVERIFY(t.contains(TRelPadrao::TextoPagina(2, comp.Paginas())));
    QVERIFY(!t.contains(TRelPadrao::TextoPagina(1, comp.Paginas())));
}

// The PDF export's own dialog: its title with the accent, the user's
// documents folder, a name typed there, and where the file went told.
void TesteUiRelatorio::exportaPdfPelaJanelaDeArquivo() {
    QTemporaryDir casa;
    // HOME points at a temporary folder that holds a Documents folder, so the dialog's default
    // folder is known. The old value is restored before the checks run.
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", casa.path().toUtf8());
    QVERIFY(QDir().mkpath(casa.filePath("Documents")));
    TRoteiroJanela roteiro;
    // Routes the program's messages to the scripted user, whose texts list later holds the message
    // that tells where the file went.
    DefinirInterfaceUsuario(&roteiro);
    auto rel = Lista(3);
    TQReportPreview comp;
    comp.DefinirRelatorio(rel.get());
    TfrmQRPreview janela(comp, nullptr);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The zoom box shows its whole value.
    auto* zoom = janela.findChild<QComboBox*>("cbxZoom");
    QVERIFY(zoom->lineEdit()->width() >= zoom->fontMetrics().horizontalAdvance("100%"));
    QString titulo, pasta;
    // Ctrl+A selects any proposed name before "lista" is typed, and Return accepts the dialog. The
    // test expects the result as lista.pdf in Documents.
    QuandoAbrir("dlgExportarPDF", [&](QWidget* j) {
        auto* d = static_cast<QFileDialog*>(j);
        titulo = d->windowTitle();
        pasta = d->directory().absolutePath();
        auto* nome = d->findChild<QLineEdit*>("fileNameEdit");
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nome, "lista");
        QTest::keyClick(nome, Qt::Key_Return);
    });
    QTest::mouseClick(janela.findChild<QToolButton*>("btnPDF"), Qt::LeftButton);
    DefinirInterfaceUsuario(nullptr);
    qputenv("HOME", antes);
    QCOMPARE(titulo, QString::fromUtf8("Exportar relatório"));
    QCOMPARE(pasta, QDir(casa.filePath("Documents")).absolutePath());
    const QString arquivo = casa.filePath("Documents/lista.pdf");
    QVERIFY(QFile::exists(arquivo));
    QCOMPARE(RelatorioTeste::PaginasPdf(arquivo), 1);
    // Exactly one message is shown, and it carries the file's path with native separators.
    QCOMPARE(roteiro.textos.size(), 1);
    QVERIFY2(roteiro.textos[0].contains(QDir::toNativeSeparators(arquivo)), qPrintable(roteiro.textos[0]));
}

QTEST_MAIN(TesteUiRelatorio)
#include "test_ui_relatorio.moc"
