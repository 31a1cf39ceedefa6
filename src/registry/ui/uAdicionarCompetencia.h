#pragma once
// "Adicionar Competência": one competence (month and year) of a balance
// complement with its remuneration. "&Salvar" runs the checks in order and
// closes with the competence and the remuneration; "&Cancelar" closes with
// nothing. Nothing is stored here: the complement screen stores it.
#include "registry/unTChaveVinculo.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmAdicionarCompetencia : public QDialog {
    Q_OBJECT
public:
    // complemento: the kind (1, 2 or 3) of the tab the dialog was opened from.
    TfrmAdicionarCompetencia(const TChaveVinculo& chave, int complemento, QWidget* pai = nullptr);

    QComboBox* cmbMes;          // "01" .. "12"
    QComboBox* cmbAno;          // 1967 .. the current year
    QLineEdit* edtRemuneracao;  // "1.234,56"
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

    // After "&Salvar": the competence "MM/YYYY", its month and year texts and
    // the remuneration.
    QString Competencia() const { return FMes + "/" + FAno; }
    QString Mes() const { return FMes; }
    QString Ano() const { return FAno; }
    double Remuneracao() const { return FRemuneracao; }

    // The remuneration typed ("1.234,56" or "1234,56"); 0 when blank or not a number.
    static double LerValor(const QString& texto);

    // The checks of "&Salvar" in their order; on the first failure shows its
    // code with the screen's prefix, focuses the field and answers false.
    bool Validar();

public slots:
    void Salvar();

private:
    void Falha(const QString& codigo, QWidget* campo);

    TChaveVinculo FChave;
    int FComplemento;
    QString FMes, FAno;
    double FRemuneracao = 0;
};
