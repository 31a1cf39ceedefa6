#pragma once
// The workers report: the companies to print ("Selecionar Empresas") and the
// order of the workers ("Relatório de Trabalhadores").
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TGradeOrdenavel;

class TfrmSelecionarEmpresas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarEmpresas(QWidget* pai = nullptr);

    TGradeOrdenavel* grdEmpresas; // "Inscrição", "Razão Social", hidden type; a tick per row
    QCheckBox* chkTodas;
    QPushButton* btnImprimir;

    // Current company order ("EMP.NO_RAZAO_SOCIAL" or "NU_TIPO_INSO_EMPRA,NU_INSCRICAO").
    QString OrdemEmpresa() const { return FOrdem; }
    // The ticked inscriptions (digits only); empty when all are selected.
    QStringList Inscricoes() const;

private:
    void Marcar(bool todas);
    QString FOrdem;
};

class TfrmRelTrabalhadores : public QDialog {
    Q_OBJECT
public:
    TfrmRelTrabalhadores(const QString& ordemEmpresa, const QStringList& inscricoes, QWidget* pai = nullptr);

    QRadioButton* rbtPIS;
    QRadioButton* rbtNome;
    QRadioButton* rbtAdmissao;
    QRadioButton* rbtCategoria;
    QPushButton* btnImprimir;
    QPushButton* btnFechar;

    // The arguments of the report for the order chosen.
    QStringList Argumentos() const;

private:
    QString FOrdemEmpresa;
    QStringList FInscricoes;
};
