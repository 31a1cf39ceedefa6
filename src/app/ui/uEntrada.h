/*
 * Declares the first-run dialog: three radio choices dispatched by Avancar, the Voltar, Avançar
 * and Cancelar buttons, and the responsible panel that is swapped in for the options panel
 * FPainelOpcoes.
 */
#pragma once
// First-run dialog: shown while the database holds no company.
#include <QDialog>

class QRadioButton;
class QPushButton;
class QWidget;
class QLabel;
class TfrmResponsavel;

class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntrada(QWidget* pai = nullptr);

    static constexpr int LARGURA = 680;
    static constexpr int ALTURA = 324;
    // This size is used while the responsible panel is shown; only the height grows, since both
    // widths are 680.
    static constexpr int ALTURA_RESPONSAVEL = 430;
    static constexpr int LARGURA_RESPONSAVEL = 680;

    QRadioButton* rbtFolha;
    QRadioButton* rbtResponsavel;
    QRadioButton* rbtRestaurar;
    QPushButton* btnVoltar;
    QPushButton* btnAvancar;
    QPushButton* btnCancelar;
    // The responsible-party panel, shown by "Cadastrar Responsável".
    TfrmResponsavel* frmResponsavel1;

public slots:
    void Avancar();
    void ImportarFolhaEntrada();
    void Voltar();
    void RestaurarBackupEntrada();

private:
    void Centralizar();
    void CadastrarResponsavel();
    QWidget* FPainelOpcoes;
};
