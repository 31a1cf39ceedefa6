#pragma once
// The worker and bond screen: shown in the main window's right side for a
// bond node; a new bond is typed under the company selected in the tree.
// It includes, alters, consults and deletes one employment bond together
// with its worker, its termination data and its consigned loans.
#include "registry/unTChaveVinculo.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCaixaData;
class TCaixaMascara;
class TGradeOrdenavel;
class TNoArvore;
class TTrabalhador;

class TfrmFuncionarios : public QWidget {
    Q_OBJECT
public:
    enum TModo { mdExibir, mdIncluir, mdAlterar };

    // Works on the holder object given (or on one of its own).
    explicit TfrmFuncionarios(TTrabalhador* trabalhador = nullptr, QWidget* pai = nullptr);
    ~TfrmFuncionarios() override;

    QLabel* lblTitulo;
    QLabel* lblEmpresa;
    QTabWidget* pgcFuncionario; // cadastral, financial, loans, replacement

    // "Dados Cadastrais".
    TCaixaMascara* medPIS;
    QLineEdit* medCPF;
    QLineEdit* edtNome;
    QComboBox* cmbSexo;
    QComboBox* cmbGrauInstrucao;
    QComboBox* cmbCategoria;
    QComboBox* cmbCBO;
    QLineEdit* edtCTPS;
    QLineEdit* edtSerie;
    TCaixaData* dtpNascimento;
    TCaixaData* dtpAdmissao;
    TCaixaData* dtpOpcao;
    TCaixaData* dtpMovimentacao;
    QComboBox* cmbMovimentacao;
    TCaixaData* dtpAviso;
    QComboBox* cmbTipoAviso;
    QLineEdit* edtHoras;
    QComboBox* cmbSaque;
    QComboBox* cmbConsignado; // "Sim" / "Não"
    QLineEdit* edtDDDCelular;
    QLineEdit* edtCelular;
    QLabel* lblReposicao;
    QComboBox* cmbReposicao; // hidden

    // "Dados Financeiros".
    TCaixaData* dtpDissidio;
    QLineEdit* edtDissidio;
    QLineEdit* edtRemAnterior;
    QLineEdit* edtRemRescisao;
    QLineEdit* edtRemAviso;
    QComboBox* cmbPensao; // "Não existe", "Percentual", "Valor"
    QLabel* lblPensao;
    QLineEdit* edtPensao;
    QLineEdit* edtSaldoNovra; // read only
    QPushButton* btnFinsResc;
    QLineEdit* edtSaldoEmpresa;
    QLineEdit* edtBanco;
    QLineEdit* edtAgencia;
    QLineEdit* edtConta;
    QComboBox* cmbTipoTomador; // "", "1 - CNPJ", "2 - CEI"
    TCaixaMascara* medTomador;

    // "Dados Consignado".
    QComboBox* cmbInstituicao;
    QLineEdit* edtContrato;
    QLineEdit* medDataContrato; // "dd/mm/yyyy"
    QPushButton* btnIncluirConsig;
    QPushButton* btnExcluirConsig;
    TGradeOrdenavel* grdConsigAdicionada;

    // "Reposição Vagas" (not offered: disabled and empty).
    QComboBox* cmbAppVaga;
    QComboBox* cmbCBOReposicao;
    QComboBox* cmbVagaPNE;
    QLineEdit* edtDDDRecrutador;
    QLineEdit* edtTelRecrutador;
    QLineEdit* edtEmail;

    QPushButton* btnAlterar;
    QPushButton* btnExcluir;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnOcorrenciaSaldo;

    TTrabalhador* Trabalhador() const { return FTrabalhador; }
    TModo Modo() const { return FModo; }
    const TChaveVinculo& Chave() const { return FChave; }

    // Fills the lists (once).
    void PreencherListas();
    // Loads the bond of that key and shows it, read only; false when absent.
    bool Carregar(const TChaveVinculo& chave);
    // Read only (editing buttons disabled).
    void DefinirSomenteLeitura(bool somenteLeitura);
    // A closed record is shown and may be deleted, but never edited (its
    // "Al&terar" stays disabled whichever way it is asked for).
    void DefinirAlteravel(bool alteravel);
    // An empty screen in inclusion mode for a new bond of that company.
    void NovoRegistro(int tipoInscricao, qint64 inscricao);
    // Runs the checks in their order; on the first failure shows its code
    // with the screen's prefix "40", opens the field's tab, focuses the field
    // and answers false.
    bool Validar();

public slots:
    void Alterar();
    void Salvar();
    void Cancelar();
    // Asks first; deletes the bond shown in one transaction.
    void Excluir();
    // "..." : the choice of the loaded accounts.
    void EscolherContas();
    // The loan entry of the loans tab.
    void IncluirConsignado();
    void ExcluirConsignado();
    void OcorrenciaSaldo();

signals:
    // The bond was stored (its node), deleted or the inclusion was cancelled
    // (the company's node, or null when none).
    void Gravado(TNoArvore* no);
    // Entered (true) or left (false) edit mode.
    void EdicaoMudou(bool emEdicao);

private:
    void DefinirModo(TModo modo);
    void HabilitarCampos();
    void Limpar();
    void Mostrar();
    void MostrarEmpresa(int tipoInscricao, qint64 inscricao);
    void CopiarParaObjeto();
    void Falha(const QString& codigo, QWidget* campo, bool comPrefixo = true);
    bool Perguntar(const QString& codigo);

    // Field rules while editing.
    void SairPIS();
    void CategoriaMudou();
    void SairAdmissao();
    void TipoAvisoMudou();
    void AjustarRemuneracaoAnterior();
    void PensaoMudou();
    void AjustarSaldos(bool recalcular);
    void AjustarConsignado();
    void TomadorMudou();

    int Categoria() const;
    QString Movimentacao() const;
    QString Saque() const;
    double SomaContasBatidas() const;
    bool TemContas() const;
    bool TemInstituicoes() const;
    QList<QStringList> GradeConsignados() const;
    TNoArvore* NoDaEmpresa(int tipo, qint64 numero) const;
    TNoArvore* NoDoVinculo(const TChaveVinculo& chave) const;

    TTrabalhador* FTrabalhador;
    std::unique_ptr<TTrabalhador> FProprio;
    TModo FModo = mdExibir;
    bool FListas = false;
    bool FSomenteLeitura = false;
    bool FAlteravel = true;
    bool FMostrando = false;
    bool FAvisouInstituicoes = false;
    int FTipoMascaraTomador = -1;
    // The bond shown (alteration, deletion) or the company of a new bond.
    TChaveVinculo FChave;
    // Work card and series set aside while category 5 clears them.
    QString FCTPSGuardada, FSerieGuardada;
};
