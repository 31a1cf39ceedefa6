#pragma once
// "Consulta Saldo Rescisório": the companies with loaded fund accounts and the
// sum of their balances, the accounts of the chosen company, printing the
// company's balances or a worker's statement, and deleting a company's or a
// worker's accounts (the termination balances following what remains), and
// finding a company by inscription or name or the accounts of a PIS.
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
    QPushButton *btnImprimir = nullptr, *btnExcluir = nullptr, *btnLocalizar = nullptr, *btnFechar = nullptr;

    void CarregarEmpresas();
    // The accounts of the company of that row of the company grid.
    bool AbrirEmpresa(int linha);
    bool Imprimir();
    // Deletes after message 0036 answered Yes; false when nothing changed.
    bool Excluir();
    // "&Localizar": the filter dialog of the page shown, then LocalizarTexto.
    bool Localizar();
    // A tagged search text ("INSCRICAO-", "RAZAO-", "PIS/PASEP-"): selects
    // the company, or opens the worker page on the PIS; message SR0092 when
    // nothing is found. On the worker page only a PIS is looked up.
    bool LocalizarTexto(const QString& busca);

private:
    // Selects the company row, shows its accounts and the PIS's row.
    bool AbrirNoPIS(int linhaEmpresa, const QString& pis);
    int LinhaEmpresa(int tipo, qint64 inscricao) const;
    bool ExcluirEmpresa(int linha);
    bool ExcluirTrabalhador(int linha);
    int FTipo = 0;
    qint64 FInscricao = 0;
};

// "Seleção de Conta Saldo": the companies in which a PIS has accounts; the
// chosen one is opened by the consultation.
class TfrmSelecaoConsultaSaldo : public QDialog {
    Q_OBJECT
public:
    // Rows: inscription as shown, corporate name, balance, inscription type and number.
    TfrmSelecaoConsultaSaldo(QWidget* pai, const QList<QStringList>& linhas);
    // The row chosen by "&Selecionar" or a double click; -1 when closed otherwise.
    int Escolhida() const { return FEscolhida; }

    QTableWidget* grdEmpresa = nullptr;
    QPushButton* btnSelecionar = nullptr;

private:
    int FEscolhida = -1;
};
