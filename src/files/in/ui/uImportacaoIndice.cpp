/*
 * Provides two import windows: a base that gets an archive path, runs the import under the wait
 * cursor and reports the outcome as a message, and an index variant that narrows which names are
 * accepted and runs TImportacaoIndice. Selecionar takes the path either from a replaceable chooser
 * held in a function-local static or from a non-native open dialog, then hands it to
 * SelecionarArquivo. SelecionarArquivo stores it in FArquivo, calls the virtual Importar and reads
 * FCodigoMensagem afterwards. Only the derived Importar fills that code; the base leaves it
 * cleared, so the base window on its own reports TI0074.
 */
#include "files/in/ui/uImportacaoIndice.h"

#include "files/in/unTImportacaoIndice.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A function-local static, so the replacement exists before first use and is shared by every
// window in this file; while it is empty, the real dialog is used.
std::function<QString(QWidget*)>& EscolhaSubstituta() {
    static std::function<QString(QWidget*)> f;
    return f;
}

} // namespace

void DefinirEscolhaArquivoImportacao(std::function<QString(QWidget*)> f) { EscolhaSubstituta() = std::move(f); }

TfrmImportacaoPadrao::TfrmImportacaoPadrao(QWidget* pai) : QDialog(pai) {
    setObjectName("frmImportacaoPadrao");
    setWindowTitle(QString::fromUtf8("Importação de Arquivo"));
    lblMensagem = new QLabel;
    lblMensagem->setObjectName("lblMensagem");
    lblMensagem->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblMensagem);
    setMinimumSize(380, 90);
}

void TfrmImportacaoPadrao::Importar() { show(); }

bool TfrmImportacaoPadrao::PodeFecharDialogo(const QString& arquivo) const { return QFileInfo(arquivo).isFile(); }

QString TfrmImportacaoPadrao::Selecionar() {
    QString arquivo;
    if (EscolhaSubstituta()) {
        arquivo = EscolhaSubstituta()(this);
    } else {
        QFileDialog dialogo(parentWidget(), QString::fromUtf8("Importar arquivo de índice..."));
        dialogo.setObjectName("dlgAbrir");
        dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
        dialogo.setNameFilter(QString::fromUtf8("Arquivos de importação (*.zip)"));
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // The dialog closes on a name only when the window accepts it.
        while (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
            // A name the window rejects makes the loop run the dialog again; a cancel or an empty
            // selection ends the loop with arquivo still empty.
            if (PodeFecharDialogo(dialogo.selectedFiles().first())) {
                arquivo = dialogo.selectedFiles().first();
                break;
            }
        }
        QApplication::restoreOverrideCursor();
    }
    // A cancelled dialog and a replacement that returns empty text both give "-", and no import or
    // message follows.
    if (arquivo.isEmpty()) return QStringLiteral("-");
    return SelecionarArquivo(arquivo);
}

QString TfrmImportacaoPadrao::SelecionarArquivo(const QString& arquivo) {
    FCodigoMensagem.clear();
    FArquivo = arquivo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On an exception the cursor is restored and the window hidden before rethrowing, so neither
    // outlives a failed import.
    try {
        Importar();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        hide();
        throw;
    }
    QApplication::restoreOverrideCursor();
    hide();
    // A code such as "0209" is shown as "TI0209"; an empty code means success and shows TI0074.
    if (!FCodigoMensagem.isEmpty())
        Utilitarios()->MostrarMensagem("TI" + FCodigoMensagem, mtInformacao);
    else
        Utilitarios()->MostrarMensagem(QStringLiteral("TI0074"), mtInformacao);
    return FCodigoMensagem;
}

TfrmImportacaoIndice::TfrmImportacaoIndice(QWidget* pai) : TfrmImportacaoPadrao(pai) {
    setObjectName("frmImportacaoIndice");
    setWindowTitle(QString::fromUtf8(TITULO_APLICACAO));
}

bool TfrmImportacaoIndice::PodeFecharDialogo(const QString& arquivo) const {
    return QFileInfo(arquivo).isFile() && TImportacaoIndice::NomeArquivoAceito(arquivo);
}

void TfrmImportacaoIndice::Importar() {
    lblMensagem->setText(QString::fromUtf8("Aguarde. Importando Índices do VADR..."));
    show();
    // Lets the label and the window paint before the import blocks this thread; user input is
    // excluded so no click is handled meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TImportacaoIndice imp;
    imp.FAoConcluir = FAoConcluir;
    FCodigoMensagem = imp.Importar(FArquivo);
}
