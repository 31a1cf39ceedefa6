#pragma once
// "Atualização Instituição Consignatária.": downloads the lending institutions
// list and merges it. The automatic run (main window shown) is visible and
// silent; the run from the menu is hidden and shows its outcome. Neither blocks
// the caller: the download runs in the event loop and the window closes itself.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TAtualizacaoInstituicoes;

class TfrmImportInstConsig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportInstConsig(QWidget* pai = nullptr);

    // Silent run, only when the machine is connected.
    void AtualizarAutomatico();
    // The update; messages unless silent.
    void Atualizar();

    bool Silencioso() const { return FSilencioso; }
    bool Feito() const { return FFeito; }
    TAtualizacaoInstituicoes* Atualizacao() const { return FAtualizacao; }
    // Called after a successful update (the main window refreshes its panel
    // and the worker form its institution list).
    std::function<void()> FAoConcluir;

    QProgressBar* pbProgresso;
    QLabel* lblStatus;

signals:
    void Terminou(const QString& codigo);

private:
    void Concluir(const QString& codigo);

    TAtualizacaoInstituicoes* FAtualizacao;
    QTimer* FTimer;
    int FPosicao = 0;
    bool FSilencioso = false;
    bool FFeito = false;
};
