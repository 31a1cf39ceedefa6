#pragma once
// "Solicitação de Arquivo de Saldo Rescisório": the user chooses the companies
// (and, for one company at a time, its workers) whose balances are asked of
// the operator; "&Solicitar" writes, registers and seals the request.
#include "files/out/unTSolicitacaoSaldo.h"

#include <QDialog>
#include <QMap>
#include <QPair>
#include <QTableWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// A list of the window: rows move to its partner list by drag and drop.
class TListaSelecao : public QTableWidget {
    Q_OBJECT
public:
    TListaSelecao(const QStringList& titulos, QWidget* pai);
    TListaSelecao* Parceira = nullptr;

signals:
    // Rows were dropped here from the partner list.
    void Soltas();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class TfrmSolicitacaoIS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSolicitacaoIS(QWidget* pai);

    // Moves the selected rows (or all rows) of a list to its partner.
    static void Mover(TListaSelecao* de, TListaSelecao* para, bool todas);
    // Opens the worker page of the one selected company; false (message shown,
    // company page kept) otherwise.
    bool AbrirTrabalhadores();
    // Builds the worker keys of the choice and writes the request; true when
    // sealed (the window then closes).
    bool Solicitar();
    // The choice as it stands (the shown company's workers included).
    QVector<TEmpresaSolicitada> Selecao();

    QTabWidget* pgcSolicitacao = nullptr;
    TListaSelecao *lstEmpDisponiveis = nullptr, *lstEmpSelecionadas = nullptr;
    TListaSelecao *lstTrabDisponiveis = nullptr, *lstTrabSelecionados = nullptr;
    QToolButton *btnSelEmpresa = nullptr, *btnSelTodasEmpresas = nullptr, *btnDesfazEmpresa = nullptr,
                *btnDesfazTodasEmpresas = nullptr;
    QToolButton *btnSelTrabalhador = nullptr, *btnSelTodosTrabalhadores = nullptr, *btnDesfazTrabalhador = nullptr,
                *btnDesfazTodosTrabalhadores = nullptr;
    QLabel *lblInscricao = nullptr, *lblRazao = nullptr;
    QPushButton *btnSolicitar = nullptr, *btnFechar = nullptr;

private:
    using TChaveEmpresa = QPair<int, qint64>;
    // Keeps the worker choice of the company on show.
    void GuardarTrabalhadores();
    // Forgets the worker choice of companies no longer selected.
    void EsquecerNaoSelecionadas();
    void TrocouPagina(int pagina);

    QMap<TChaveEmpresa, QVector<TChaveVinculo>> FEscolhidos; // companies whose worker page was opened
    TChaveEmpresa FMostrada{0, 0};
    bool FTrocando = false;
};
