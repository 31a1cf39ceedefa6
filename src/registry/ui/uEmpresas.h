#pragma once
// The company screen: shown in the main window's right side for a company
// node; a new company is typed from the responsible party's node.
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCaixaMascara;
class TEmpresa;
class TNoArvore;

class TfrmEmpresas : public QWidget {
    Q_OBJECT
public:
    enum TModo { mdExibir, mdIncluir, mdAlterar };

    // Works on the holder object given (or on one of its own).
    explicit TfrmEmpresas(TEmpresa* empresa = nullptr, QWidget* pai = nullptr);
    ~TfrmEmpresas() override;

    QLabel* lblTitulo;
    QComboBox* cmbTipo; // "1 - CNPJ", "2 - CEI"
    TCaixaMascara* medInscricao;
    QLineEdit* edtRazaoSocial;
    QLineEdit* edtLogradouro;
    QLineEdit* edtBairro;
    QLineEdit* edtCidade;
    TCaixaMascara* medCEP;
    QComboBox* cmbUF;
    TCaixaMascara* edtDDD;
    TCaixaMascara* edtTelefone;
    QComboBox* cmbCNAE;
    QComboBox* cmbFPAS;
    QComboBox* cmbSimples;
    QPushButton* btnAlterar;
    QPushButton* btnExcluir;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnNovoTrabalhador;

    TEmpresa* Empresa() const { return FEmpresa; }
    TModo Modo() const { return FModo; }

    // Fills the lists (once).
    void PreencherListas();
    // Loads the company of that key and shows it, read only; false when it
    // is not a company.
    bool Carregar(int tipo, qint64 numero);
    // Read only (the movement tab): the editing buttons are disabled.
    void DefinirSomenteLeitura(bool somenteLeitura);
    // A closed record is shown and may be deleted, but never edited (its
    // "Al&terar" stays disabled whichever way it is asked for).
    void DefinirAlteravel(bool alteravel);
    // An empty screen in inclusion mode, the focus on the type.
    void NovoRegistro();
    // Runs the checks in their order; on the first failure shows its code
    // with the screen's prefix "10", focuses the field and answers false.
    bool Validar();

public slots:
    void Alterar();
    void Salvar();
    void Cancelar();
    // Asks first; deletes the company of the node shown in one transaction.
    void Excluir();

signals:
    // "&Novo Trabalhador" was pressed.
    void NovoTrabalhador();
    // The company was stored (the node given) or deleted (null).
    void Gravada(TNoArvore* no);
    // Entered (true) or left (false) edit mode.
    void EdicaoMudou(bool emEdicao);

private:
    void DefinirModo(TModo modo);
    void TipoMudou();
    // Pads the number and looks the key up; false on 0207. With preencher
    // the responsible party's key fills the screen with its data.
    bool SairInscricao(bool preencher = true);
    void Mostrar();
    void CopiarParaObjeto();
    void Limpar();
    void Falha(const QString& codigo, QWidget* campo);
    TNoArvore* NoDaEmpresa(int tipo, qint64 numero) const;

    TEmpresa* FEmpresa;
    std::unique_ptr<TEmpresa> FPropria;
    TModo FModo = mdExibir;
    bool FListas = false;
    bool FSomenteLeitura = false;
    bool FAlteravel = true;
    int FTipoMascara = 0;
    // The key shown, for the alteration and the deletion.
    int FTipoAtual = 0;
    qint64 FNumeroAtual = 0;
};
