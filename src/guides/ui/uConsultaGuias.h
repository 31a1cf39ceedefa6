#pragma once
// "Consulta de Guias": the company guides of a kind (page "Empresa") and the
// individual guides of one of them (page "Trabalhador"); printing of company
// guides and worker statements, deletion of company guides. And the filter
// window "Filtro de Pesquisa de Guia" that opens it.
#include "guides/unTConsultaGuias.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TfrmConsultaGuiasTotal : public QDialog {
    Q_OBJECT
public:
    TfrmConsultaGuiasTotal(QWidget* pai, const QString& tipo);
    // Lists the company guides; returns how many.
    int CarregarGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo);

    QTabWidget* pgcGuias;
    QTableWidget* grdEmpresas;
    QTableWidget* grdTrabalhadores;
    QCheckBox* chkSelecionarTodas;
    QCheckBox* chkSelecionarTodos;
    QLabel* lblInscricao;
    QLabel* lblRazao;
    QPushButton *btnImprimir, *btnExcluir, *btnFechar;

    // The bar codes of the selected company rows, in grid order.
    QStringList CodigosSelecionados() const;
    QString OrdemEmpresas() const { return FOrdemEmpresas; }
    QString OrdemTrabalhadores() const { return FOrdemTrabalhadores; }

public slots:
    void Imprimir();
    void Excluir();

private:
    void PaginaMudou(int pagina);
    bool AbrirTrabalhadores();
    void AtualizarBotoes();

    QString FTipo, FIdentificador;
    bool FSomenteProtocolo = true;
    QString FCodigoTrabalhadores;
    QList<TLinhaGuiaEmpresa> FEmpresas;
    QString FOrdemEmpresas = QStringLiteral("NU_INSCRICAO_GUIA ASC");
    QString FOrdemTrabalhadores = QStringLiteral("NU_PIS_GUIA ASC");
    bool FMudandoPagina = false;
};

class TfrmSelecaoGuias : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoGuias(QWidget* pai = nullptr);
    QRadioButton *rbProcessadas, *rbInformativas, *rbTodas;
    QPushButton *btnConsultar, *btnFechar;

public slots:
    void Consultar();
};
