#pragma once
// The responsible-party screen: shown in the main window's right side and,
// for a new user, inside the first-run dialog.
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TResponsavel;

class TfrmResponsavel : public QWidget {
    Q_OBJECT
public:
    enum TModo { mdExibir, mdIncluir, mdAlterar };

    // Works on the holder object given (or on one of its own).
    explicit TfrmResponsavel(TResponsavel* responsavel = nullptr, QWidget* pai = nullptr);
    ~TfrmResponsavel() override;

    QComboBox* cmbTipo;       // "CNPJ", "CEI"
    QLineEdit* medInscricao;
    QLineEdit* edtRazaoSocial;
    QLineEdit* edtContato;
    QLineEdit* edtDDD;
    QLineEdit* edtTelefone;
    QLineEdit* edtEmail;
    QLineEdit* edtLogradouro;
    QLineEdit* edtBairro;
    QLineEdit* medCEP;
    QLineEdit* edtCidade;
    QComboBox* cmbUF;
    QPushButton* btnAlterar;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnNovaEmpresa;

    TResponsavel* Responsavel() const { return FResponsavel; }
    TModo Modo() const { return FModo; }

    // Fills the list of states (once).
    void PreencherListas();
    // An empty screen, ready for a new responsible party.
    void NovoRegistro();
    // Loads the responsible party from the database and shows it, read only.
    bool Carregar();
    // Runs the checks in their order; on the first failure shows its code
    // with the screen's prefix, focuses the field and answers false.
    bool Validar();
    // First run: stores the new responsible party in one transaction and
    // shows the inclusion message; on failure shows the code and answers false.
    bool IncluirDaEntrada();

public slots:
    void Alterar();
    void Salvar();
    void Cancelar();

signals:
    // "&Nova Empresa" was pressed.
    void NovaEmpresa();
    // The responsible party was saved (alteration mode).
    void Gravado();
    // The screen entered (true) or left (false) edit mode; the main window
    // locks its other parts meanwhile.
    void EdicaoMudou(bool emEdicao);

private:
    void DefinirModo(TModo modo);
    void TipoMudou();
    void SairInscricao();
    void Mostrar();
    void CopiarParaObjeto();
    void Limpar();

    TResponsavel* FResponsavel;
    std::unique_ptr<TResponsavel> FProprio;
    TModo FModo = mdExibir;
    bool FListas = false;
    int FTipoMascara = 0;
};
