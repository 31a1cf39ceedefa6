#pragma once
// Window "Backup do Sistema": proposes the archive name in the folder "Backup"
// and writes the backup of the database into the chosen archive.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class IProgressoTarefa;
class QLabel;
class QPushButton;
struct TResultadoBackup;

// The archive chooser of both backup windows: salvar asks for a new archive
// (save dialog) and proposes the name; otherwise an existing archive is chosen.
// Empty when the user cancels.
QString EscolherArquivoBackup(QWidget* pai, bool salvar, const QString& pasta, const QString& nomeProposto);
// Replaces the chooser (tests); an empty function restores it.
void DefinirEscolhaArquivoBackup(
    std::function<QString(QWidget* pai, bool salvar, const QString& pasta, const QString& nomeProposto)> f);
// The page of both backup windows: two lines of explanation, the line where
// the progress shows, and the "Avançar" (default) and "Cancelar" buttons.
void MontarPaginaBackup(QDialog* janela, const QString& texto1, const QString& texto2, QLabel*& lblMensagem,
                        QPushButton*& btnAvancar, QPushButton*& btnCancelar);

// Runs a step of a backup or restore behind the progress window (the window
// stays responsive and repaints; the step has no cancel): the window's title,
// its step captions and the step itself, which reports through the progress.
// The step's result is returned; a step that raised gives "0104"/"0107" as the
// caller's codigoFalha with the error as detail.
TResultadoBackup ExecutarComProgresso(QWidget* pai, const QString& titulo, const QStringList& passos,
                                      const QString& arquivo, const QString& codigoFalha,
                                      std::function<TResultadoBackup(IProgressoTarefa&)> passo);

class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* pai = nullptr);

    QLabel* lblMensagem;
    QPushButton* btnAvancar;
    QPushButton* btnCancelar;

public slots:
    void Avancar();
};
