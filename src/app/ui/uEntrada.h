#pragma once
// First-run dialog: shown while the database holds no company.
#include <QDialog>

class QRadioButton;
class QPushButton;
class QWidget;
class QLabel;

class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntrada(QWidget* pai = nullptr);

    static constexpr int LARGURA = 600;
    static constexpr int ALTURA = 324;
    static constexpr int ALTURA_RESPONSAVEL = 430;

    QRadioButton* rbtFolha;
    QRadioButton* rbtResponsavel;
    QRadioButton* rbtRestaurar;
    QPushButton* btnVoltar;
    QPushButton* btnAvancar;
    QPushButton* btnCancelar;

public slots:
    void Avancar();
    void Voltar();

private:
    void Centralizar();
    QWidget* FPainelOpcoes;
};
