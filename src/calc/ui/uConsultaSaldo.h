#pragma once
// "Consulta Saldo Rescisório": the companies with loaded fund accounts and the
// sum of their balances, the accounts of the chosen company, printing the
// company's balances or a worker's statement, and deleting a company's or a
// worker's accounts (the termination balances following what remains).
#include <QDialog>

class QTabWidget;
class QTableWidget;
class QPushButton;

class TfrmConsultaSaldoCarregadoIS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaSaldoCarregadoIS(QWidget* pai);

    QTabWidget* pgcSaldo = nullptr;
    QTableWidget* grdEmpresa = nullptr;
    QTableWidget* grdTrabalhador = nullptr;
    QPushButton *btnImprimir = nullptr, *btnExcluir = nullptr, *btnFechar = nullptr;

    void CarregarEmpresas();
    // The accounts of the company of that row of the company grid.
    bool AbrirEmpresa(int linha);
    bool Imprimir();
    // Deletes after message 0036 answered Yes; false when nothing changed.
    bool Excluir();

private:
    bool ExcluirEmpresa(int linha);
    bool ExcluirTrabalhador(int linha);
    int FTipo = 0;
    qint64 FInscricao = 0;
};
