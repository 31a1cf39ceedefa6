/*
 * Runs a report through preview, printing and PDF export. TQReportPreview holds the report,
 * prepares its pages through Preparar (which fires OnOpenQuery and the Before hooks) and prints a
 * page range with Imprimir, which paints each page onto a QPrinter under a progress dialog that
 * can cancel between pages. TfrmQRPreview is the modal, maximized window built around a component
 * reference. Its constructor prepares the report in preview mode, then draws the current page as
 * an image at the current zoom. Its menus, tool buttons and event filter drive navigation, zoom,
 * printing and PDF export. A static hook replaces the PDF file dialog in tests.
 */
#include "guides/ui/uQReportPreview.h"

#include "guides/unTPintorRelatorio.h"
#include "guides/unTZoomPreview.h"
#include "store/unTAmbiente.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include "store/unTUtilitarios.h"
#include "store/unTInterfaceUsuario.h"
#include <QDir>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Function-local static holding the PDF-name override; while it is empty, ExportarPDF falls back
// to the file dialog. It returns a reference so that DefinirEscolhaPDF can assign to it.
std::function<QString(QWidget*)>& EscolhaPDF() {
    static std::function<QString(QWidget*)> f;
    return f;
}

// "Progresso de Impressão": a bar to copies × pages and "Cancelar".
class TfrmProgressoImpressao : public QDialog {
public:
    // The range is clamped to at least 1 so the percentage division in Avancar never divides by
    // zero; maximo 0 gives a range of 0..1.
    TfrmProgressoImpressao(int maximo, QWidget* pai, std::function<void()> cancelar) : QDialog(pai) {
        setObjectName(QStringLiteral("frmProgressoImpressao"));
        setWindowTitle(QStringLiteral("Progresso de Impressão"));
        setFixedWidth(165);
        auto* l = new QVBoxLayout(this);
        FBarra = new QProgressBar(this);
        FBarra->setRange(0, std::max(1, maximo));
        FBarra->setValue(0);
        FBarra->setTextVisible(false);
        FTexto = new QLabel(QStringLiteral("0% Concluído"), this);
        FTexto->setObjectName(QStringLiteral("lblPercentual"));
        auto* b = new QPushButton(QStringLiteral("Cancelar"), this);
        b->setObjectName(QStringLiteral("btnCancelar"));
        connect(b, &QPushButton::clicked, this, [this, cancelar] {
            // Cancelling only raises the flag while the bar is not yet full, so a click after the
            // last step does nothing.
            if (FBarra->value() < FBarra->maximum()) cancelar();
        });
        l->addWidget(FBarra);
        l->addWidget(FTexto);
        l->addWidget(b);
    }
    // Each call moves one step and shows an integer percentage; at step 3 of 8 the label reads
    // "37% Concluído".
    void Avancar() {
        FBarra->setValue(FBarra->value() + 1);
        FTexto->setText(QString::number(FBarra->value() * 100 / FBarra->maximum()) + QStringLiteral("% Concluído"));
    }
    int Posicao() const { return FBarra->value(); }
    int Maximo() const { return FBarra->maximum(); }

private:
    QProgressBar* FBarra;
    QLabel* FTexto;
};

// Modal critical box that blocks until the user closes it; Imprimir calls it after closing the
// progress dialog.
void FalhaImpressao(QWidget* pai) {
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("MIRZ Eletrônica"), QString::fromUtf8(MSG_FALHA_IMPRESSAO),
                      QMessageBox::Ok, pai);
    caixa.setObjectName(QStringLiteral("msgFalhaImpressao"));
    caixa.exec();
}

} // namespace

// ------------------------------------------------------------------ component

TQReportPreview::TQReportPreview(QObject* pai) : QObject(pai) {
    QLocale l = QLocale();
    Q_UNUSED(l);
}

TQReportPreview::~TQReportPreview() {
    // Fires the close hook, if set, when the component is destroyed.
    if (OnCloseQuery) OnCloseQuery();
}

void TQReportPreview::DefinirEscolhaPDF(std::function<QString(QWidget*)> f) { EscolhaPDF() = std::move(f); }

// The wait cursor is overridden here and restored at the end, so the two calls stay paired. The
// report is prepared twice: first after OnOpenQuery with the title set, and again after the Before
// hook, so the final page count reflects anything the hook changed. Without a report, FPaginas
// keeps its old value.
void TQReportPreview::Preparar(bool preview) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (OnOpenQuery) OnOpenQuery();
    if (FRelatorio) {
        FRelatorio->DefinirTitulo(TituloPreview);
        FPaginas = FRelatorio->Preparar();
    }
    if (preview && BeforePreview) BeforePreview();
    if (!preview && BeforePrint) BeforePrint();
    if (FRelatorio) FPaginas = FRelatorio->Preparar();
    QApplication::restoreOverrideCursor();
}

void TQReportPreview::Preview(QWidget* pai) {
    if (!FRelatorio) return;
    // The window's constructor calls Preparar(true), so the pages are built when the window opens.
    TfrmQRPreview janela(*this, pai);
    janela.exec();
}

// Prints with no dialog, using the report's own copy count and collation. ate is passed as
// FPaginas, so every page prints. AfterPrint runs whether or not printing succeeded.
void TQReportPreview::PrintDirect(QWidget* pai) {
    if (!FRelatorio) return;
    Preparar(false);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setCopyCount(FRelatorio->Copias());
    impressora.setCollateCopies(FRelatorio->Agrupar());
    Imprimir(impressora, 1, FPaginas, pai);
    if (AfterPrint) AfterPrint();
}

// Returns false when there is no report or no pages, when the painter cannot start, when a new
// page fails or when the printer reports an error (the last three after showing the failure
// message). Otherwise it returns true unless the user cancelled. FCancelado and FExecucoes are
// reset on every call.
bool TQReportPreview::Imprimir(QPrinter& impressora, int de, int ate, QWidget* pai) {
    FCancelado = false;
    FExecucoes = 0;
    if (!FRelatorio || FPaginas == 0) return false;
    // The requested range is clamped to the prepared pages, and ate <= 0 means up to the last
    // page; with 5 pages, de 0 and ate 9 print pages 1 to 5.
    de = std::max(1, de);
    ate = std::min(FPaginas, ate <= 0 ? FPaginas : ate);
    const int copias = std::max(1, impressora.copyCount());
    const bool carta = FRelatorio->Papel() == QPageSize::Letter;
    // The cancel callback only sets FCancelado. The loops check it after processEvents, so a
    // cancel takes effect before the next page is painted.
    TfrmProgressoImpressao progresso(copias * FPaginas, pai, [this] { FCancelado = true; });
    progresso.show();
    QApplication::processEvents();
    // Full page with zero margins, so painting coordinates start at the paper edge.
    impressora.setFullPage(true);
    impressora.setPageLayout(
        QPageLayout(QPageSize(FRelatorio->Papel()), FRelatorio->Orientacao(), QMarginsF(0, 0, 0, 0)));
    impressora.setDocName(TituloPreview);
    // A Letter report runs once per copy with one copy each; otherwise once
    // with the chosen count.
    const int execucoes = carta ? copias : 1;
    // For Letter paper the driver gets one copy and the loop repeats the range instead; 2 copies
    // of pages 1–3 paint 6 pages in a single job.
    if (carta) impressora.setCopyCount(1);
    bool ok = true;
    QPainter p;
    if (!p.begin(&impressora)) {
        progresso.close();
        FalhaImpressao(pai);
        return false;
    }
    // Scales 72-per-inch report units to the printer's resolution; at 600 dpi each unit becomes
    // about 8.33 device pixels.
    const double ex = impressora.resolution() / 72.0;
    bool primeira = true;
    for (int e = 0; e < execucoes && !FCancelado; ++e) {
        ++FExecucoes;
        for (int i = de; i <= ate && !FCancelado; ++i) {
            progresso.Avancar();
            QApplication::processEvents();
            if (FCancelado) break;
            // A new page is started before every page except the very first across all runs. If
            // newPage fails, the inner loop breaks and the check after it stops the outer loop.
            if (!primeira && !impressora.newPage()) {
                ok = false;
                break;
            }
            primeira = false;
            // Page numbers are 1-based, while the prepared page list is 0-based.
            TPintorRelatorio::PintarPagina(p, FRelatorio->PaginasPreparadas().at(i - 1), ex, ex);
        }
        if (!ok) break;
    }
    // Aborting drops the spooled job, so a cancelled print sends nothing.
    if (FCancelado) impressora.abort();
    p.end();
    progresso.close();
    if (!ok || impressora.printerState() == QPrinter::Error) {
        FalhaImpressao(pai);
        return false;
    }
    return !FCancelado;
}

// --------------------------------------------------------------------- window

TfrmQRPreview::TfrmQRPreview(TQReportPreview& comp, QWidget* pai) : QDialog(pai), FComp(comp) {
    setObjectName(QStringLiteral("frmQRPreview"));
    setWindowTitle(comp.TituloPreview);
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Each EnabledButtons switch enables its menu action or tool button. Printer governs the
    // Imprimir menu item, the Imprimir button and the PDF button.
    const TEnabledButtons& eb = comp.EnabledButtons;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Menus.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuPreview"));
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    QAction* imprimir = arquivo->addAction(QStringLiteral("&Imprimir..."));
    imprimir->setObjectName(QStringLiteral("actImprimir"));
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    imprimir->setEnabled(eb.Printer);
    connect(imprimir, &QAction::triggered, this, &TfrmQRPreview::ImprimirComDialogo);
    arquivo->addSeparator();
    QAction* sair = arquivo->addAction(QStringLiteral("Sai&r"));
    sair->setObjectName(QStringLiteral("actSair"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(sair, &QAction::triggered, this, &QDialog::accept);
    QMenu* visualizar = menu->addMenu(QStringLiteral("&Visualizar"));
    QAction* maisZoom = visualizar->addAction(QStringLiteral("Mais zoom"));
    maisZoom->setObjectName(QStringLiteral("actMaisZoom"));
    maisZoom->setShortcut(QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus));
    maisZoom->setEnabled(eb.ZoomIn);
    // The menu entries set the same zoom toggle as the tool buttons before stepping, so the
    // direction chosen here also applies to later clicks on the page.
    connect(maisZoom, &QAction::triggered, this, [this] {
        DefinirMaisZoom(true);
        PassoZoom();
    });
    QAction* menosZoom = visualizar->addAction(QStringLiteral("Menos zoom"));
    menosZoom->setObjectName(QStringLiteral("actMenosZoom"));
    menosZoom->setShortcut(QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus));
    menosZoom->setEnabled(eb.ZoomOut);
    connect(menosZoom, &QAction::triggered, this, [this] {
        DefinirMaisZoom(false);
        PassoZoom();
    });
    layout->setMenuBar(menu);

    // Tool bar, 26 pixels high.
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrPreview"));
    barra->setFixedHeight(26);
    auto botao = [&](const QString& nome, const QString& dica, const QString& texto, bool ativo,
                     std::function<void()> f) {
        auto* b = new QToolButton(barra);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setText(texto);
        b->setAutoRaise(comp.ButtonsFlat);
        b->setEnabled(ativo);
        if (f) connect(b, &QToolButton::clicked, this, f);
        barra->addWidget(b);
        return b;
    };
    botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), eb.Printer,
          [this] { ImprimirComDialogo(); });
    barra->addSeparator();
    botao(QStringLiteral("btnPrimeira"), QStringLiteral("Primeira Página"), QStringLiteral("|<"), eb.FirstPage,
          [this] { IrPara(1); });
    botao(QStringLiteral("btnAnterior"), QStringLiteral("Página Anterior"), QStringLiteral("<"), eb.PriorPage,
          [this] { IrPara(FPagina - 1); });
    botao(QStringLiteral("btnProxima"), QStringLiteral("Próxima Página"), QStringLiteral(">"), eb.NextPage,
          [this] { IrPara(FPagina + 1); });
    botao(QStringLiteral("btnUltima"), QStringLiteral("Última Página"), QStringLiteral(">|"), eb.LastPage,
          [this] { IrPara(FComp.Paginas()); });
    barra->addSeparator();
    // The two zoom buttons work as an exclusive pair kept by DefinirMaisZoom; whichever is checked
    // sets the direction of PassoZoom. Zoom in starts checked.
    FMais = botao(QStringLiteral("btnMaisZoom"), QStringLiteral("Mais Zoom"), QStringLiteral("+"), eb.ZoomIn, {});
    FMenos = botao(QStringLiteral("btnMenosZoom"), QStringLiteral("Menos Zoom"), QStringLiteral("-"), eb.ZoomOut, {});
    FMais->setCheckable(true);
    FMenos->setCheckable(true);
    FMais->setChecked(true);
    connect(FMais, &QToolButton::clicked, this, [this] {
        DefinirMaisZoom(true);
        PassoZoom();
    });
    connect(FMenos, &QToolButton::clicked, this, [this] {
        DefinirMaisZoom(false);
        PassoZoom();
    });
    FCaixaZoom = new QComboBox(barra);
    FCaixaZoom->setObjectName(QStringLiteral("cbxZoom"));
    FCaixaZoom->setToolTip(QStringLiteral("Zoom"));
    // Wide enough for the whole value ("100%") beside its arrow.
    FCaixaZoom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FCaixaZoom->setMinimumContentsLength(5);
    FCaixaZoom->setEditable(true);
    FCaixaZoom->setInsertPolicy(QComboBox::NoInsert);
    FCaixaZoom->setEnabled(eb.Zoom);
    for (int z : TZoomPreview::Lista()) FCaixaZoom->addItem(TZoomPreview::Texto(z));
    // The validator accepts up to three digits and an optional "%". The event filter adds Enter
    // handling and stricter key limits.
    FCaixaZoom->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}%?")), FCaixaZoom));
    FCaixaZoom->lineEdit()->installEventFilter(this);
    connect(FCaixaZoom, &QComboBox::activated, this, [this](int i) {
        // Maps the chosen row to the zoom list; an index outside the list keeps the current zoom.
        FZoom = TZoomPreview::Lista().value(i, FZoom);
        FCaixaZoom->setEditText(TZoomPreview::Texto(FZoom));
        Desenhar();
    });
    barra->addWidget(FCaixaZoom);
    barra->addSeparator();
    // The PDF button follows the printer switch.
    botao(QStringLiteral("btnPDF"), QStringLiteral("Exportar para PDF"), QStringLiteral("PDF"), eb.Printer,
          [this] { ExportarPDF(); });
    botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar Relatório"), QStringLiteral("Fechar"), true,
          [this] { accept(); });
    layout->addWidget(barra);

    // Page view.
    FRolagem = new QScrollArea(this);
    FRolagem->setObjectName(QStringLiteral("scrPagina"));
    FRolagem->setAlignment(Qt::AlignCenter);
    FRolagem->setBackgroundRole(QPalette::Dark);
    FImagem = new QLabel(FRolagem);
    FImagem->setObjectName(QStringLiteral("lblPagina"));
    FImagem->installEventFilter(this);
    FRolagem->setWidget(FImagem);
    layout->addWidget(FRolagem, 1);

    FStatus = new QStatusBar(this);
    FStatus->setObjectName(QStringLiteral("stbPreview"));
    FPainelStatus = new QLabel(FStatus);
    FPainelStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->addWidget(FPainelStatus, 1);
    layout->addWidget(FStatus);

    // The report is prepared before the first draw so that the page count and page images exist.
    // The window opens on page 1, and AfterPreview runs last.
    FComp.Preparar(true);
    FZoom = comp.DefaultZoom;
    FCaixaZoom->setEditText(TZoomPreview::Texto(FZoom));
    FPagina = 1;
    Desenhar();
    if (comp.AfterPreview) comp.AfterPreview();
}

QString TfrmQRPreview::TextoStatus() const { return FPainelStatus->text(); }
QString TfrmQRPreview::TextoZoom() const { return FCaixaZoom->currentText(); }

void TfrmQRPreview::AtualizarStatus() {
    FPainelStatus->setText(QStringLiteral("Página ") + QString::number(FPagina) + QStringLiteral(" de ") +
                           QString::number(FComp.Paginas()));
}

// The status text is updated even when there is nothing to draw.
void TfrmQRPreview::Desenhar() {
    AtualizarStatus();
    if (!FComp.Relatorio() || FComp.Paginas() == 0) return;
    // Renders at 96 dpi scaled by the zoom; at 150% the page is drawn at 144 dpi. Resizing the
    // label to the image lets the scroll area scroll it.
    const QImage img = TPintorRelatorio::Imagem(*FComp.Relatorio(), FPagina, 96.0 * FZoom / 100.0);
    FImagem->setPixmap(QPixmap::fromImage(img));
    FImagem->resize(img.size());
}

// Clamps to the existing pages, so "Anterior" on page 1 stays on page 1; with 4 pages, IrPara(5)
// shows page 4. With no pages it does nothing.
void TfrmQRPreview::IrPara(int pagina) {
    const int n = FComp.Paginas();
    if (n == 0) return;
    FPagina = std::clamp(pagina, 1, n);
    Desenhar();
}

void TfrmQRPreview::DefinirMaisZoom(bool mais) {
    FMais->setChecked(mais);
    FMenos->setChecked(!mais);
}

void TfrmQRPreview::PassoZoom() {
    // TZoomPreview::Passo receives the box's text, the current zoom and the direction from the
    // checked toggle.
    FZoom = TZoomPreview::Passo(FCaixaZoom->currentText(), FZoom, FMais->isChecked());
    FCaixaZoom->setEditText(TZoomPreview::Texto(FZoom));
    Desenhar();
}

void TfrmQRPreview::AplicarZoomDigitado() {
    // Turns the typed text into a zoom, with the current zoom as the fallback, then rewrites the
    // box in canonical form.
    FZoom = TZoomPreview::Digitado(FCaixaZoom->currentText(), FZoom);
    FCaixaZoom->setEditText(TZoomPreview::Texto(FZoom));
    Desenhar();
}

// Releasing the mouse on the page steps the zoom in the checked direction and consumes the event.
// In the zoom edit, Enter applies the typed value. Every other key except Backspace and a single
// digit is swallowed, including arrows and Delete. A digit is also dropped when three digits are
// already present and nothing is selected, so "100%" takes no fourth digit.
bool TfrmQRPreview::eventFilter(QObject* o, QEvent* e) {
    if (o == FImagem && e->type() == QEvent::MouseButtonRelease) {
        PassoZoom();
        return true;
    }
    if (o == FCaixaZoom->lineEdit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AplicarZoomDigitado();
            return true;
        }
        const bool digito = k->text().size() == 1 && k->text().at(0).isDigit();
        if (k->key() != Qt::Key_Backspace && !digito) return true;
        if (digito) {
            QString t = FCaixaZoom->currentText();
            t.remove(QLatin1Char('%'));
            const QString sel = FCaixaZoom->lineEdit()->selectedText();
            if (sel.isEmpty() && t.size() >= 3) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The dialog opens with the report's copy count, collation and the full page range. On acceptance,
// the chosen copies and collation are written back to the report. "Selection" prints only the page
// on screen; "PageRange" uses the printer's from and to pages. A cancelled print also closes the
// preview.
void TfrmQRPreview::ImprimirComDialogo() {
    TRelatorio* rel = FComp.Relatorio();
    if (!rel) return;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setCopyCount(rel->Copias());
    impressora.setCollateCopies(rel->Agrupar());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setObjectName(QStringLiteral("dlgImprimir"));
    dialogo.setMinMax(1, FComp.Paginas());
    dialogo.setFromTo(1, FComp.Paginas());
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialogo.exec() != QDialog::Accepted) return;
    rel->DefinirCopias(impressora.copyCount());
    rel->DefinirAgrupar(impressora.collateCopies());
    int de = 1, ate = FComp.Paginas();
    if (dialogo.printRange() == QAbstractPrintDialog::Selection) {
        de = ate = FPagina;
    } else if (dialogo.printRange() == QAbstractPrintDialog::PageRange) {
        de = impressora.fromPage();
        ate = impressora.toPage();
    }
    FComp.Imprimir(impressora, de, ate, this);
    if (FComp.Cancelado()) accept();
}

// The test hook, when set, replaces the whole dialog. A blank or whitespace-only name, or a closed
// dialog, exports nothing.
void TfrmQRPreview::ExportarPDF() {
    TRelatorio* rel = FComp.Relatorio();
    if (!rel) return;
    QString nome;
    if (EscolhaPDF()) {
        nome = EscolhaPDF()(this);
    } else {
        // The user's documents folder first; the file and where it went are told.
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Falls back to the home folder when there is no Documents location or it does not exist.
        if (pasta.isEmpty() || !QDir(pasta).exists()) pasta = QDir::homePath();
        QFileDialog dialogo(this, QStringLiteral("Exportar relatório"), pasta, QStringLiteral("Arquivos PDF (*.pdf)"));
        dialogo.setObjectName(QStringLiteral("dlgExportarPDF"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setDefaultSuffix(QStringLiteral("pdf"));
        dialogo.selectFile(QStringLiteral("RelatorioTOLV.pdf"));
        if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
            nome = dialogo.selectedFiles().first();
    }
    if (nome.trimmed().isEmpty()) return;
    QString erro;
    // Shows the error text returned by the exporter on failure. On success it shows the path with
    // the platform's separators.
    if (!TPintorRelatorio::ExportarPDF(*rel, nome, &erro)) {
        InterfaceUsuario()->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), erro, BOTOES_OK, bOK, 0);
        return;
    }
    InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao),
                                QStringLiteral("Relatório exportado para %1").arg(QDir::toNativeSeparators(nome)),
                                BOTOES_OK, bOK, 0);
}
