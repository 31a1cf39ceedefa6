#pragma once
// The movement screen of the main window's right-hand side (tab "&Movimento",
// responsible node): the payment date of the open movement, a new opening or
// a change of date, the simulation of every participating bond and the
// closing up to the generation of the termination file.
#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfrmAbreMovimento : public QFrame {
    Q_OBJECT
public:
    explicit TfrmAbreMovimento(QWidget* pai = nullptr);

    QTabWidget* pgcMovimento;
    QLineEdit* dteDataRecolhimento;
    QPushButton* btnNovaAbertura;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnSimulacao;
    QPushButton* btnFechamento;

    // Shows the payment date of the open movement (empty without one).
    void Carregar();
    bool EmEdicao() const { return FEdicao; }
    // How the simulation and the closing run (the main window locks itself,
    // shows the hourglass and handles errors); without one they run directly.
    void DefinirExecutor(std::function<void(const std::function<void()>&)> executar) {
        FExecutar = std::move(executar);
    }

    // The button handlers.
    void btnNovaAberturaClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSimulacaoClick();
    void btnFechamentoClick();

    // The labour-card declaration: true when the box was ticked.
    static bool DeclaracaoCienciaFechamento(QWidget* pai);

signals:
    // Edit mode began (true) or ended: the main window locks its other commands.
    void EdicaoMudou(bool editando);
    // The generation runs: the main window's commands are locked meanwhile.
    void GeracaoEmAndamento(bool andamento);
    // The movement or the marks changed: menus and tree to refresh.
    void MovimentoAlterado();
    // The opening asks to see a bond's balance complements.
    void AbrirComplemento(int indiceRegistro);

private:
    void Executar(const std::function<void()>& f);
    void MostrarData();
    void AlternarEdicao(bool editar);
    void Fechamento();

    QString FDataAnterior;
    bool FEdicao = false;
    std::function<void(const std::function<void()>&)> FExecutar;
};
