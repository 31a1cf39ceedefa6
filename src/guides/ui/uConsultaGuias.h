#pragma once
// "Consulta de Guias": the company guides of a kind (page "Empresa") and the
// individual guides of one of them (page "Trabalhador"); printing of company
// guides and worker statements, deletion of company guides. And the filter
// window "Filtro de Pesquisa de Guia" that opens it.
#include "guides/unTConsultaGuias.h"

#include <QDialog>
#include <functional>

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
    QPushButton *btnLocalizar, *btnImprimir, *btnExcluir, *btnFechar;

    // The bar codes of the selected company rows, in grid order.
    QStringList CodigosSelecionados() const;
    QString OrdemEmpresas() const { return FOrdemEmpresas; }
    QString OrdemTrabalhadores() const { return FOrdemTrabalhadores; }

    // Replaces the filter dialog (tests): given the dialog's caption, returns
    // the tagged text it would answer ("INSCRICAO-...", "RAZAO-...",
    // "PIS/PASEP-...", "NOME-..."; empty = closed without a search).
    static void DefinirPergunta(std::function<QString(QWidget*, const QString&)> f);

public slots:
    void Imprimir();
    void Excluir();
    void Localizar();

protected:
    // Selects the company row of that bar code; false when it is not listed.
    bool SelecionarCodigo(const QString& codigo);
    // On the worker page of the selected company guide: selects the PIS.
    bool LocalizarPisNaGuia(const QString& pis);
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

// "Seleção de Consulta de Guias": the company page only, to choose one of the
// company guides where a searched PIS stands ("&Selecionar" or a double click).
class TfrmSelecaoConsultaGuias : public TfrmConsultaGuiasTotal {
    Q_OBJECT
public:
    TfrmSelecaoConsultaGuias(QWidget* pai, const QString& tipo);
    // Lists the company guides of the kind among those bar codes.
    int CarregarCodigos(const QString& tipo, const QString& identificador, bool somenteProtocolo,
                        const QStringList& codigos);
    // The bar code chosen (empty when closed without a choice).
    QString Escolhido() const { return FEscolhido; }
    QPushButton* btnSelecionar;

private:
    void Selecionar();
    QString FEscolhido;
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

// "Por &Protocolo": the user picks the secure channel's receipt of a sent
// file; the receipt is registered against the file and the file's guides are
// shown (FE0087 when it has none). Returns whether the consultation opened.
bool ConsultarGuiasPorProtocolo(QWidget* pai);
// Replaces the receipt's open dialog (tests).
void DefinirEscolhaReciboGuias(std::function<QString(QWidget*)> f);
