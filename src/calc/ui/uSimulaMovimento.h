#pragma once
// The simulation window "Simulação de Cálculo TOLV": the totals per company
// (page "Empresa") and per worker of the chosen company (page "Trabalhador"),
// with the details of a worker's four lines.
#include "calc/unTSimulacao.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

// The workers of one company as the grid shows them: a model over the
// simulation's rows (no widget or item per row), sorted in place by PIS, name,
// admission or value.
class TModeloTrabalhadoresSimulados : public QAbstractTableModel {
public:
    explicit TModeloTrabalhadoresSimulados(QObject* pai = nullptr) : QAbstractTableModel(pai) {}
    void Definir(std::vector<TTrabalhadorSimulado> linhas);
    const TTrabalhadorSimulado& Linha(int linha) const { return FLinhas.at(static_cast<size_t>(FOrdem.at(linha))); }
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    void sort(int coluna, Qt::SortOrder ordem = Qt::AscendingOrder) override;

private:
    std::vector<TTrabalhadorSimulado> FLinhas;
    std::vector<int> FOrdem;
};

// The worker grid of the simulation.
class TGradeSimulacao : public QTableView {
    Q_OBJECT
public:
    explicit TGradeSimulacao(QWidget* pai = nullptr);
    TModeloTrabalhadoresSimulados* Modelo() const { return FModelo; }
    int rowCount() const { return FModelo->rowCount(); }
    int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    void setCurrentCell(int linha, int coluna) { setCurrentIndex(FModelo->index(linha, coluna)); }
    QString Texto(int linha, int coluna) const { return FModelo->index(linha, coluna).data().toString(); }

private:
    TModeloTrabalhadoresSimulados* FModelo;
};

class TfrmSimulaMovimento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai = nullptr);
    // The rows of a simulation already run.
    TfrmSimulaMovimento(const std::vector<TEmpresaSimulada>& empresas, std::vector<TTrabalhadorSimulado> trabalhadores,
                        QWidget* pai = nullptr);

    QTabWidget* pgcSimulacao;
    QTableWidget* grdEmpresa;
    TGradeSimulacao* grdTrabalhador;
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
    bool FTrocando = false;
};

// Runs the simulation of the scope with its messages and, when every bond
// passed, shows the window modally. False when the window was not shown.
bool SimularMovimento(QWidget* pai, const TEscopoMovimento& escopo);
