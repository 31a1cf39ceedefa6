/*
 * Lets the user choose the operator's processed-guides file and loads it behind the progress
 * window. CarregarGuias asks EscolherArquivoGuias for a path, which comes from the test
 * replacement if one is set or else from a Qt open dialog. CarregarGuiasComProgresso checks the
 * path and runs a TTarefaRetornoGuia job in TfrmProgImporta. When the job ends, the window calls
 * TratarResultado, which picks the message to show from the window's outcome. After a successful
 * load the movement tree is reloaded.
 */
#include "guides/ui/uCargaGuias.h"

#include "calc/unDatasProcesso.h"
#include "files/in/ui/uProgImporta.h"
#include "guides/ui/uRelatorios.h"
#include "guides/unTArqRetornoGuia.h"
#include "registry/unTInconsistencia.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFileDialog>
#include <memory>

namespace {

// Holds the chooser that replaces the dialog, kept in a function-local static that
// DefinirEscolhaArquivoGuias sets for the rest of the process. While it is empty, the real dialog
// is shown.
std::function<QString(QWidget*)>& Substituta() {
    static std::function<QString(QWidget*)> f;
    return f;
}

// The outcomes are tested in a fixed order. Success comes first, split into a refused resend and a
// stored file. A cancel shows nothing. Then come a database error, then code "0396". Any other
// failure offers the inconsistency report and shows "990476" if the user declines it.
void TratarResultado(TfrmProgImporta& janela, QWidget* pai) {
    TUtilitarios* u = Utilitarios();
    if (janela.Sucesso()) {
        // A refused resend request: its refusals are in the load's
        // inconsistency report.
        const TArqRetornoGuia& leitor = static_cast<TTarefaRetornoGuia*>(janela.Tarefa())->Leitor();
        if (leitor.ReenvioRejeitado() && leitor.QuantidadeRecusas() > 0) {
            if (u->MostrarMensagem(QStringLiteral("990209"), mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) ==
                mrYes)
                VisualizarInconsistencias(pai, INCONSISTENCIA_GUIAS_PROCESSADAS);
            // Returning here keeps the plain "stored" message "990074" from being shown after the
            // refusal prompt.
            return;
        }
        u->MostrarMensagem(QStringLiteral("990074"), mtInformacao);
        return;
    }
    if (janela.Cancelado()) return;
    if (!janela.ErroBanco().isEmpty()) {
        u->MostrarFalhaBanco(QStringLiteral("990250"), janela.ErroBanco());
        return;
    }
    if (janela.CodigoMensagem() == QLatin1String("0396")) {
        u->MostrarMensagem(QStringLiteral("990396"), mtErro);
        return;
    }
    if (u->MostrarMensagem(QStringLiteral("990209"), mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) == mrYes)
        VisualizarInconsistencias(pai, INCONSISTENCIA_GUIAS_PROCESSADAS);
    else
        u->MostrarMensagem(QStringLiteral("990476"), mtInformacao);
}

} // namespace

void DefinirEscolhaArquivoGuias(std::function<QString(QWidget*)> f) { Substituta() = std::move(f); }

QString EscolherArquivoGuias(QWidget* pai) {
    if (Substituta()) return Substituta()(pai);
    QFileDialog dialogo(pai, QString::fromUtf8("Selecione o arquivo de Guias Processadas na Novra para importação"),
                        CaminhoAplicacao(QStringLiteral("Arquivos/Guia Processada")));
    dialogo.setObjectName("dlgArquivoGuias");
    dialogo.setNameFilter(QString::fromUtf8("Arquivo de Guias Processadas na Novra (*.QYX *.qyx)"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancel, or an accept with nothing selected, returns an empty string, which CarregarGuias
    // treats as no choice.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().first();
}

bool CarregarGuiasComProgresso(QWidget* pai, const QString& arquivo) {
    // A path that is no readable file of a sane size never reaches the job.
    if (!ArquivoEntradaAceito(arquivo, TAMANHO_MAXIMO_LEITURA)) return false;
    bool sucesso = false;
    {
        TfrmProgImporta janela(pai, std::make_unique<TTarefaRetornoGuia>(arquivo),
                               QString::fromUtf8(TITULO_RETORNO_GUIA), {QString::fromUtf8(PASSO_RETORNO_GUIA)},
                               QDir::toNativeSeparators(arquivo));
        janela.DefinirTratamentoResultado([pai](TfrmProgImporta& j) { TratarResultado(j, pai); });
        janela.exec();
        sucesso = janela.Sucesso();
    }
    // The processed bonds change their mark in the tree.
    if (sucesso) RecarregarMovimento(true);
    return sucesso;
}

bool CarregarGuias(QWidget* pai) {
    const QString arquivo = EscolherArquivoGuias(pai);
    // A path of spaces only counts as cancelled, as an empty one does.
    if (arquivo.trimmed().isEmpty()) return false;
    return CarregarGuiasComProgresso(pai, arquivo);
}
