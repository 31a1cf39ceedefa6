#pragma once
// The balance complements of a bond: shown in the main window's right side for
// a bond node on tab "&Movimento". Three tabs, one per complement kind, each
// with its grid (competence, remuneration, deposit) and its total; below them
// the bond's termination balance and the overall total. Competences are added
// through "Adicionar Competência" and removed from the grid, each in one
// transaction that also brings the bond's complement total up to date.
#include "registry/unTChaveVinculo.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TComplementoSaldo;
class TGradeOrdenavel;

class TfrmDadosComplementares : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDadosComplementares(QWidget* pai = nullptr);
    ~TfrmDadosComplementares() override;

    // Header.
    QLabel* lblPIS;
    QLabel* lblNome;
    QLabel* lblInscricao;
    QLabel* lblEmpresa;
    // One tab per kind (index = kind - 1).
    QTabWidget* pgcComplementos;
    TGradeOrdenavel* grdComplementos[3];
    QLineEdit* edtTotais[3];
    // Balance and totals.
    QLineEdit* edtSaldoBase;
    QLabel* lblTotalTOLV;
    QLineEdit* edtTotalTOLV;
    QLabel* lblCorrecao;
    QLineEdit* edtTotalSaldo;
    QPushButton* btnNovoComplemento;
    QPushButton* btnExcluir;
    QPushButton* btnSimulacao;

    // Shows the bond of that key. bloqueado: the bond is closed or its guide
    // loaded, so its complements cannot change (also when the database says so).
    void Carregar(const TChaveVinculo& chave, bool bloqueado = false);
    // Reads the bond shown again.
    void Atualizar();
    const TChaveVinculo& Chave() const { return FChave; }
    // The sum of the deposits of a tab.
    double Total(int aba) const { return FTotais[aba]; }

public slots:
    // "&Novo Complemento" on the current tab.
    void NovoComplemento();
    // "Excl&uir": the selected row of the current tab, after asking.
    void Excluir();

signals:
    // "&Simulação" was pressed: the main window simulates the selected bond.
    void Simular();

private:
    QString Prefixo() const;
    void Falha(const QString& codigo);
    void Limpar();
    // Stores the competence (dialog result) in one transaction.
    void Incluir(const QString& mes, const QString& ano, double remuneracao);

    std::unique_ptr<TComplementoSaldo> FComplemento;
    TChaveVinculo FChave;
    bool FBloqueado = false;
    bool FCarregado = false;
    double FTotais[3] = {0, 0, 0};
};
