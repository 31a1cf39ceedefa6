#pragma once
// The report preview: TQReportPreview is the component a report form owns; its
// preview builds the window (menus, tool bar, status "Página N de M", zoom,
// printing with the print dialog and the progress window, PDF export) modally.
#include "guides/unTRelatorio.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolButton;

struct TEnabledButtons {
    bool Printer = true, ExportPDF = true, FirstPage = true, PriorPage = true, NextPage = true, LastPage = true,
         ZoomIn = true, ZoomOut = true, Zoom = true, SaveReport = true, LoadReport = true;
};

class TfrmQRPreview;

class TQReportPreview : public QObject {
    Q_OBJECT
public:
    explicit TQReportPreview(QObject* pai = nullptr);
    ~TQReportPreview() override;

    TRelatorio* Relatorio() const { return FRelatorio; }
    void DefinirRelatorio(TRelatorio* r) { FRelatorio = r; }
    QString TituloPreview = QStringLiteral("Relatório");
    int DefaultZoom = 70;
    TEnabledButtons EnabledButtons;
    bool ButtonsFlat = false;
    std::function<void()> OnOpenQuery, OnCloseQuery, BeforePreview, AfterPreview, BeforePrint, AfterPrint;

    // Builds the window and shows it modally; returns when it is closed.
    void Preview(QWidget* pai = nullptr);
    // Prepares and prints without a window (the default printer).
    void PrintDirect(QWidget* pai = nullptr);
    int Paginas() const { return FPaginas; }

    // Prints the prepared report on the printer, pages de..ate, behind the
    // progress window; false on a failure (the message box was shown) or when
    // cancelled.
    bool Imprimir(QPrinter& impressora, int de, int ate, QWidget* pai);
    bool Cancelado() const { return FCancelado; }
    void Cancelar() { FCancelado = true; }
    // Number of report runs of the last print (a Letter report runs once per copy).
    int ExecucoesUltimaImpressao() const { return FExecucoes; }

    // Replaces the save dialog of the PDF export (tests): answers the file name.
    static void DefinirEscolhaPDF(std::function<QString(QWidget*)> f);

private:
    void Preparar(bool preview);

    TRelatorio* FRelatorio = nullptr;
    int FPaginas = 0;
    bool FCancelado = false;
    int FExecucoes = 0;
    friend class TfrmQRPreview;
};

class TfrmQRPreview : public QDialog {
    Q_OBJECT
public:
    TfrmQRPreview(TQReportPreview& componente, QWidget* pai);

    int PaginaAtual() const { return FPagina; }
    int Zoom() const { return FZoom; }
    QString TextoStatus() const;
    QString TextoZoom() const;
    // The report shown.
    TRelatorio* Relatorio() const { return FComp.Relatorio(); }

    void IrPara(int pagina);
    void PassoZoom();           // as the menu entries, the buttons and a click
    void AplicarZoomDigitado(); // Enter in the box
    void ImprimirComDialogo();
    void ExportarPDF();
    void DefinirMaisZoom(bool mais);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Desenhar();
    void AtualizarStatus();

    TQReportPreview& FComp;
    int FPagina = 1;
    int FZoom = 70;
    QLabel* FImagem;
    QScrollArea* FRolagem;
    QStatusBar* FStatus;
    QLabel* FPainelStatus;
    QComboBox* FCaixaZoom;
    QToolButton* FMais;
    QToolButton* FMenos;
};

inline const char* const MSG_FALHA_IMPRESSAO = "Ocorreu um erro ao tentar imprimir. Verifique se existe impressora instalada!";
