#pragma once
// The choice of the fund accounts that make up a bond's termination balance,
// opened from the worker form: matched accounts always count, unmatched ones
// count when the user selects them.
#include "registry/unTChaveVinculo.h"

#include <QDialog>

class QPushButton;
class TGradeOrdenavel;

class TfrmSaldoRecisorio : public QDialog {
    Q_OBJECT
public:
    TfrmSaldoRecisorio(const TChaveVinculo& chave, QWidget* pai = nullptr);

    TGradeOrdenavel* grdContas; // "Batida", "Código do Trabalhador na Novra", "Valor"
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

    // The balance chosen (the sum of the matched accounts and the selected
    // unmatched ones); valid once the window was accepted.
    double Saldo() const { return FSaldo; }
    int QuantidadeContas() const;

public slots:
    void Selecionar();

private:
    void SelecaoMudou();
    double FSaldo = 0;
    bool FAjustando = false;
};
