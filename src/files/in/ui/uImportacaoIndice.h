#pragma once
// "Importação de Arquivo": the generic archive-import window (choose the
// archive, import it, show the outcome) and the index tables import window
// derived from it.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

// Replaces the open dialog of the import windows (tests); an empty function
// restores it. The function returns the chosen file or an empty text.
void DefinirEscolhaArquivoImportacao(std::function<QString(QWidget* pai)> f);

class TfrmImportacaoPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoPadrao(QWidget* pai = nullptr);

    // Chooses the archive and imports it; shows "TI" + the message code, or
    // TI0074 on success. Returns the code (empty on success, "-" when nothing
    // was chosen).
    QString Selecionar();
    // Imports the archive already chosen (the same outcome as Selecionar).
    QString SelecionarArquivo(const QString& arquivo);

    QLabel* lblMensagem;

protected:
    // The import itself; the base only shows the window.
    virtual void Importar();
    // Whether the open dialog may close on this file.
    virtual bool PodeFecharDialogo(const QString& arquivo) const;

    QString FArquivo;
    QString FCodigoMensagem;
};

class TfrmImportacaoIndice : public TfrmImportacaoPadrao {
    Q_OBJECT
public:
    explicit TfrmImportacaoIndice(QWidget* pai = nullptr);
    // Called inside the import's transaction once the movement was ended
    // (the main window refreshes its panel).
    std::function<void()> FAoConcluir;

protected:
    void Importar() override;
    bool PodeFecharDialogo(const QString& arquivo) const override;
};
