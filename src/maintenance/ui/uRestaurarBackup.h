#pragma once
// Window "Restaurar Backup": the user chooses an archive made by the backup and
// the whole database content is replaced with it.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// What "yes" to the offer of the closing-inconsistency report runs after a
// restore whose bonds failed the checks again; without one the user is told
// that the report is not available yet.
void DefinirRelatorioInconsistenciasRestauracao(std::function<void(QWidget* pai)> f);
// The installed one (empty when none).
std::function<void(QWidget* pai)> RelatorioInconsistenciasRestauracao();

class TfrmRestaurarBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRestaurarBackup(QWidget* pai = nullptr);

    QLabel* lblMensagem;
    QPushButton* btnAvancar;
    QPushButton* btnCancelar;

    // True after a restore that succeeded.
    bool Restaurado() const { return FRestaurado; }

public slots:
    void Avancar();

private:
    bool FRestaurado = false;
};
