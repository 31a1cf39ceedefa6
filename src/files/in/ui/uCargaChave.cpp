/*
 * Lets the user pick an identification-key occurrence file and loads it through the progress
 * window. EscolherArquivo asks for the path, unless DefinirEscolhaArquivoChave has stored a
 * replacement chooser. CarregarChaveIdentificacao passes any non-blank path to
 * CarregarChaveComProgresso, which checks the file, runs the load job in a modal window and
 * returns whether it succeeded.
 */
#include "files/in/ui/uCargaChave.h"

#include "files/in/unTArqChaveIdentificacao.h"
#include "files/in/ui/uProgImporta.h"
#include "files/out/unTArquivo.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTUtilitarios.h"

#include <QFileDialog>

namespace {

// A function-local static holds the replacement chooser for the whole program; while it is empty,
// the dialog below is used.
std::function<QString(QWidget*)>& Escolha() {
    static std::function<QString(QWidget*)> f;
    return f;
}

QString EscolherArquivo(QWidget* pai) {
    if (Escolha()) return Escolha()(pai);
    QFileDialog dialogo(pai, QString::fromUtf8(TITULO_SELECIONE_CHAVE),
                        CaminhoAplicacao(QStringLiteral("Arquivos/Arquivo de Ocorrencia")));
    dialogo.setObjectName("dlgArquivoChave");
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilter(QString::fromUtf8("Arquivo de Ocorrência Chave Identificação (*.QY *.qy)"));
    dialogo.selectFile(QStringLiteral("*.QY"));
    // Cancelling or closing the dialog yields an empty path, which CarregarChaveIdentificacao
    // treats as nothing chosen.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().first();
}

} // namespace

void DefinirEscolhaArquivoChave(std::function<QString(QWidget*)> f) { Escolha() = std::move(f); }

bool CarregarChaveComProgresso(QWidget* pai, const QString& arquivo) {
    // A path that is no readable file of a sane size never reaches the job.
    if (!ArquivoEntradaAceito(arquivo, TAMANHO_MAXIMO_LEITURA)) return false;
    TfrmProgImporta janela(pai, std::make_unique<TTarefaChaveIdentificacao>(arquivo),
                           QString::fromUtf8(TITULO_CARGA_CHAVE), PassosCargaChave(), arquivo);
    // The window's result handler shows nothing for a cancelled load. Any non-empty message code
    // left by the job is reported as one fixed error message.
    janela.DefinirTratamentoResultado([](TfrmProgImporta& j) {
        if (j.Cancelado()) return;
        if (!j.CodigoMensagem().isEmpty()) Utilitarios()->MostrarMensagem(QStringLiteral("990385"), mtErro);
    });
    janela.exec();
    return janela.Sucesso();
}

bool CarregarChaveIdentificacao(QWidget* pai) {
    const QString arquivo = EscolherArquivo(pai);
    if (arquivo.trimmed().isEmpty()) return false;
    return CarregarChaveComProgresso(pai, arquivo);
}
