#pragma once
// The simulation window "Simulação de Cálculo TOLV": the totals per company
// (page "Empresa") and per worker of the chosen company (page "Trabalhador"),
// with the details of a worker's four lines.
#include "calc/unTSimulacao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmSimulaMovimento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai = nullptr);

    QTabWidget* pgcSimulacao;
    QTableWidget* grdEmpresa;
    QTableWidget* grdTrabalhador;
    QLineEdit* edtInscricao;
    QLineEdit* edtRazaoSocial;
    QPushButton* btnDetalhes;
    QPushButton* btnFechar;

    // Passes to the worker page of the selected company.
    void MostrarTrabalhadores();
    // The worker rows of the worker grid, in the order shown.
    std::vector<TTrabalhadorSimulado> LinhasNaOrdem() const;
    void btnDetalhesClick();

private:
    void PaginaMudou(int pagina);

    std::vector<TTrabalhadorSimulado> FTodos;
    std::vector<TTrabalhadorSimulado> FFiltrados;
    bool FTrocando = false;
};

// Runs the simulation of the scope with its messages and, when every bond
// passed, shows the window modally. False when the window was not shown.
bool SimularMovimento(QWidget* pai, const TEscopoMovimento& escopo);
