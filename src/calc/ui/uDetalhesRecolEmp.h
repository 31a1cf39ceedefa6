#pragma once
// "Detalhes do Recolhimento por Empregado": the four lines of one bond computed
// on the payment date of the open movement, stepping through the company's
// workers in the order of the simulation window's grid.
#include "calc/unTSimulacao.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;

class TfrmDetalhesRecolEmp : public QDialog {
    Q_OBJECT
public:
    TfrmDetalhesRecolEmp(std::vector<TTrabalhadorSimulado> linhas, int atual, QWidget* pai = nullptr);

    // Computes and shows the current row's bond; false (with the engine's
    // message) when the calculation failed.
    bool Mostrar();
    int Atual() const { return FAtual; }

    QPushButton* btnAnterior;
    QPushButton* btnProximo;
    QPushButton* btnFechar;
    // Opens the "Memória de Cálculo" of the bond shown in the preview.
    QPushButton* btnMemoria;
    // The command-line key of the current bond (TIPO:INSCRICAO:PIS:CAT:dd/mm/aaaa).
    QString ChaveAtual() const;
    // Value labels by name ("lbl406Deposito", "lblTotalRecolher", ...).
    QLabel* Rotulo(const QString& nome) const { return FRotulos.value(nome); }

private:
    QLabel* Novo(const QString& nome);
    void Mover(int passo);

    std::vector<TTrabalhadorSimulado> FLinhas;
    int FAtual = 0;
    QMap<QString, QLabel*> FRotulos;
};
