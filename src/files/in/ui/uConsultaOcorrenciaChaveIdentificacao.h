#pragma once
// "Consulta Ocorrência Chave Identificação": the stored occurrences of the
// identification-key loads by responsible, company and worker; deleting
// responsible or company rows (one transaction) and printing the occurrence
// report of the selection.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TResponsavelHmlgo;
class TRelOcorrenciaChaveIdentificacao;

class TfrmConsultaOcorrenciaChaveIdentificacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaOcorrenciaChaveIdentificacao(QWidget* pai = nullptr);
    ~TfrmConsultaOcorrenciaChaveIdentificacao() override;

    // Loads every responsible row; false when there is none.
    bool Carregar();

    QTabWidget* pgcConsulta;
    QTableWidget* grdResponsavel;
    QTableWidget* grdEmpresa;
    QTableWidget* grdTrabalhador;
    QCheckBox* chkTodosResponsaveis;
    QCheckBox* chkTodasEmpresas;
    QCheckBox* chkTodosTrabalhadores;
    QLabel* lblResponsavel;
    QLabel* lblEmpresa;
    QPushButton* btnLocalizar;
    QPushButton* btnExcluir;
    QPushButton* btnImprimir;
    QPushButton* btnFechar;

    enum Aba { AbaResponsavel = 0, AbaEmpresa = 1, AbaTrabalhador = 2 };

    void Excluir();
    void Imprimir();
    void Localizar();
    // The report of the active tab's selection (null when nothing to print).
    std::unique_ptr<TRelOcorrenciaChaveIdentificacao> MontarRelatorio();
    // Replaces the report preview (tests).
    static void DefinirVisualizacao(std::function<void(TRelOcorrenciaChaveIdentificacao&)> f);
    // Replaces the filter dialog (tests): given the dialog's caption, returns
    // the tagged text it would answer ("INSCRICAO-...", "RAZAO-...",
    // "PIS/PASEP-...", "NOME-..."; empty = closed without a search).
    static void DefinirPergunta(std::function<QString(QWidget*, const QString&)> f);

private:
    void PaginaMudou(int pagina);
    void ListarResponsaveis(int selecionar = 0);
    bool ListarEmpresas(const QString& numero);
    bool ListarTrabalhadores(int linhaEmpresa);
    void AtualizarBotoes();
    QList<int> LinhasSelecionadas(QTableWidget* g) const;
    void MarcarTodos(QTableWidget* g, bool todos);

    std::unique_ptr<TResponsavelHmlgo> FResponsavel;
    QString FNumero;          // responsible whose companies are listed
    int FLinhaEmpresa = -1;   // company whose workers are listed
    int FAbaAnterior = AbaResponsavel;
    bool FTrocando = false;
};

// The menu command: "RE0087" when nothing is stored, otherwise the window.
void ConsultarOcorrenciasChave(QWidget* pai);
