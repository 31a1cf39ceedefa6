/*
 * Lets the main window produce the termination envelope. EscolherDestinoRescisorio asks where to
 * write it, and GerarRescisorio runs TTarefaRescisorio inside the modal progress window and
 * reports the outcome through TratarResultado. On success it ends the movement, otherwise it
 * reloads the payment date. One TGeracaoRescisorioJanela at a time is registered through
 * DefinirGeracaoRescisorio; two function-local statics hold it together with the window that
 * installed it, so a removal asked by any other window is ignored.
 */
#include "app/ui/uGeracaoRescisorio.h"

#include "app/unTConfiguracao.h"
#include "calc/unDatasProcesso.h"
#include "files/in/ui/uProgImporta.h"
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "guides/ui/uRelatorios.h"
#include "registry/unTInconsistencia.h"
#include "store/unTAmbiente.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace {

// Creates the starting folder under the application path when it is absent, so both dialogs can
// open inside it; mkpath's result is not checked.
QString PastaInicial() {
    const QString pasta = CaminhoAplicacao(QStringLiteral("Arquivos/Guia Rescisoria"));
    QDir().mkpath(pasta);
    return pasta;
}

// The cursor is the normal one while a dialog waits for the user.
struct TCursorLivre {
    // The arrow is pushed only when some override cursor is already active, and the destructor
    // pops exactly that one, which brings the earlier cursor back.
    bool espera = QApplication::overrideCursor() != nullptr;
    TCursorLivre() {
        if (espera) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~TCursorLivre() {
        if (espera) QApplication::restoreOverrideCursor();
    }
};

// Result handling of job 6, on the interface thread.
void TratarResultado(TfrmProgImporta& janela, QWidget* pai) {
    TUtilitarios* u = Utilitarios();
    TCursorLivre cursor;
    // The outcomes are checked in a fixed order and only the first that applies is reported:
    // success, cancellation (silent), a database error, recorded closing inconsistencies, and
    // finally a sealing code or the job's own error text.
    if (janela.Sucesso()) {
        u->MostrarMensagem(QStringLiteral("990245"), mtInformacao);
        return;
    }
    if (janela.Cancelado()) return;
    if (!janela.ErroBanco().isEmpty()) {
        u->MostrarFalhaBanco(QStringLiteral("990250"), janela.ErroBanco());
        return;
    }
    TInconsistencia inc;
    if (inc.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO)) {
        if (u->MostrarMensagem(QStringLiteral("FE0367"), mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) ==
            mrYes)
            VisualizarInconsistencias(pai, INCONSISTENCIA_FECHAMENTO);
        else
            u->MostrarMensagem(QStringLiteral("990476"), mtInformacao);
        return;
    }
    // A refused sealing or folder: the sealing's code with the closing's prefix.
    const QString codigo = janela.CodigoMensagem();
    if (!codigo.isEmpty()) {
        // Only four-character codes get the prefix, so "0123" is shown as "FE0123" while a longer
        // code is shown unchanged.
        const QString mostrado = codigo.size() == 4 ? QStringLiteral("FE") + codigo : codigo;
        u->MostrarMensagemTexto(mostrado, mtErro, 0, TEnvelopadorTVL::TextoFalha(mostrado), bOK, {}, BOTOES_OK);
    }
    else if (!janela.ErroTarefa().isEmpty())
        InterfaceUsuario()->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), janela.ErroTarefa(), BOTOES_OK,
                                    bOK, 0);
}

// These are function-local statics, so the pointer and its owner start null and change only
// through InstalarGeracaoRescisorio and RemoverGeracaoRescisorio.
TGeracaoRescisorioJanela*& Instalada() {
    static TGeracaoRescisorioJanela* g = nullptr;
    return g;
}
QWidget*& DonaInstalada() {
    static QWidget* w = nullptr;
    return w;
}

} // namespace

TDestinoEnvelope EscolherDestinoRescisorio(QWidget* pai) {
    TCursorLivre cursor;
    TDestinoEnvelope destino;
    // Only "n" or "N" (after upper-casing) picks the folder dialog; any other value, empty
    // included, takes the save-file branch below.
    if (Configuracao().SelecionaArquivoTramvel.toUpper() == QLatin1String("N")) {
        QFileDialog dialogo(pai, QString::fromUtf8("Selecione a pasta do arquivo rescisório"), PastaInicial());
        dialogo.setObjectName("dlgPastaRescisorio");
        dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly, true);
        // Cancelling, or accepting with no selection, returns the default destination, which Vazio
        // reports as empty.
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return destino;
        destino.pasta = dialogo.selectedFiles().first();
        destino.nome = QString::fromLatin1(NOME_ENVELOPE_RESCISORIO);
        return destino;
    }
    QFileDialog dialogo(pai, QString::fromUtf8("Salvar arquivo rescisório"), PastaInicial());
    dialogo.setObjectName("dlgSalvarRescisorio");
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(QString::fromUtf8("Arquivo Rescisório (*.QYX)"));
    dialogo.setDefaultSuffix(QStringLiteral("QYX"));
    dialogo.selectFile(QString::fromLatin1(NOME_ENVELOPE_RESCISORIO));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return destino;
    const QFileInfo fi(dialogo.selectedFiles().first());
    // A selection whose file name is blank counts as a cancel.
    if (fi.fileName().trimmed().isEmpty()) return destino;
    destino.pasta = fi.absolutePath();
    destino.nome = fi.fileName();
    // A name typed without extension gets the envelope's.
    if (fi.suffix().isEmpty()) destino.nome += QStringLiteral(".QYX");
    return destino;
}

bool TGeracaoRescisorioJanela::GerarRescisorio() {
    // The path is cleared first so that UltimoEnvelope is empty after a cancel or a failure.
    FEnvelope.clear();
    const TDestinoEnvelope destino = EscolherDestinoRescisorio(FPai);
    if (destino.Vazio()) return false;
    bool sucesso = false;
    {
        // The progress window is scoped so that it, and the job it holds, are destroyed before the
        // movement is ended or the date reloaded; the envelope path is copied out while the job
        // still exists.
        TfrmProgImporta janela(FPai, std::make_unique<TTarefaRescisorio>(destino.pasta, destino.nome),
                               QString::fromUtf8(TITULO_ARQUIVO_RESCISORIO),
                               {QString::fromUtf8(PASSO_ARQUIVO_RESCISORIO)},
                               QDir::toNativeSeparators(QDir(destino.pasta).filePath(destino.nome)));
        QWidget* pai = FPai;
        janela.DefinirTratamentoResultado([pai](TfrmProgImporta& j) { TratarResultado(j, pai); });
        janela.exec();
        sucesso = janela.Sucesso();
        // The cast relies on the window still holding the TTarefaRescisorio given to it above.
        if (sucesso) FEnvelope = static_cast<TTarefaRescisorio*>(janela.Tarefa())->Arquivo().CaminhoEnvelope();
    }
    // The writer closed the bonds (state 2) and deleted the movement's opening
    // row in its own transaction; the tree and the payment date follow here.
    if (sucesso) TMovimento::EncerrarMovimento();
    else CarregarDataPagamento();
    return sucesso;
}

void InstalarGeracaoRescisorio(QWidget* janelaPrincipal) {
    // Installing again deletes and replaces any earlier instance, whichever window owned it.
    delete Instalada();
    Instalada() = new TGeracaoRescisorioJanela(janelaPrincipal);
    DonaInstalada() = janelaPrincipal;
    DefinirGeracaoRescisorio(Instalada());
}

void RemoverGeracaoRescisorio(QWidget* janelaPrincipal) {
    if (DonaInstalada() != janelaPrincipal) return;
    // Unregisters only when the registered generation is still this instance, so a different one
    // registered elsewhere stays in place.
    if (GeracaoRescisorio() == Instalada()) DefinirGeracaoRescisorio(nullptr);
    delete Instalada();
    Instalada() = nullptr;
    DonaInstalada() = nullptr;
}
