#include "files/in/ui/uImportarFolha.h"

#include "files/in/ui/uProgImporta.h"
#include "files/out/ui/uSolicitacaoSaldo.h"
#include "files/in/unTArqFolha.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

std::function<void(QWidget*, const TArrRegRegistro&)>& Solicitacao() {
    static std::function<void(QWidget*, const TArrRegRegistro&)> f;
    return f;
}

std::function<void(QWidget*)>& Relatorio() {
    static std::function<void(QWidget*)> f;
    return f;
}

void Avisar(const QString& texto) {
    InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao), texto, BOTOES_OK, bOK, 0);
}

// Result handling of the payroll import, on the interface thread.
void TratarResultadoFolha(TfrmProgImporta& janela, QWidget* pai) {
    TUtilitarios* u = Utilitarios();
    if (janela.Sucesso()) {
        u->MostrarMensagem(QStringLiteral("990074"), mtInformacao);
        if (u->MostrarMensagem(QStringLiteral("990075"), mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) ==
            mrYes) {
            auto* tarefa = static_cast<TTarefaFolha*>(janela.Tarefa());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (Solicitacao()) {
                Solicitacao()(pai, tarefa->ChavesLinhas());
                QApplication::restoreOverrideCursor();
            } else {
                // The request of the workers of the file: the envelope's place
                // is asked with the normal cursor.
                QApplication::restoreOverrideCursor();
                SolicitarSaldo(pai, tarefa->ChavesLinhas());
            }
        }
        return;
    }
    if (janela.Cancelado()) return;
    // A failure of the database is not a refused file: its message carries the
    // engine's text (detail and error log).
    if (!janela.ErroBanco().isEmpty()) {
        u->MostrarFalhaBanco(QStringLiteral("990250"), janela.ErroBanco());
        return;
    }
    if (janela.CodigoMensagem() == QLatin1String("0396")) {
        u->MostrarMensagem(QStringLiteral("990396"), mtErro);
        return;
    }
    if (u->MostrarMensagem(QStringLiteral("990209"), mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) == mrYes) {
        if (Relatorio()) Relatorio()(pai);
        else Avisar(QString::fromUtf8(MSG_RELATORIO_INDISPONIVEL));
    } else {
        u->MostrarMensagem(QStringLiteral("990476"), mtInformacao);
    }
}

} // namespace

void DefinirSolicitacaoSaldoFolha(std::function<void(QWidget*, const TArrRegRegistro&)> f) {
    Solicitacao() = std::move(f);
}

void DefinirRelatorioInconsistenciasFolha(std::function<void(QWidget*)> f) { Relatorio() = std::move(f); }

bool ImportarFolhaComProgresso(QWidget* pai, const QString& arquivo) {
    // A path that is no readable file of a sane size never reaches the job.
    if (!ArquivoEntradaAceito(arquivo, TAMANHO_MAXIMO_FOLHA)) return false;
    bool sucesso = false;
    {
        TfrmProgImporta janela(pai, std::make_unique<TTarefaFolha>(arquivo),
                               QString::fromUtf8(TITULO_IMPORTACAO_FOLHA), PassosImportacaoFolha(), arquivo);
        janela.DefinirTratamentoResultado([pai](TfrmProgImporta& j) { TratarResultadoFolha(j, pai); });
        janela.exec();
        sucesso = janela.Sucesso();
    }
    // The refilling and loan marks were settled inside the import's own
    // transaction: nothing runs after it.
    return sucesso;
}

namespace {

// Refuses to close on a file that is not an existing TOLV.RE.
class TDialogoArquivoFolha : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        const QStringList arquivos = selectedFiles();
        if (arquivos.size() == 1 && ArquivoFolhaAceito(arquivos.first())) QFileDialog::accept();
    }
};

std::function<QString(QWidget*, const QString&)>& EscolhaSubstituta() {
    static std::function<QString(QWidget*, const QString&)> f;
    return f;
}

} // namespace

bool ArquivoFolhaAceito(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.fileName().toUpper() == QLatin1String("TOLV.RE") && fi.isFile();
}

void DefinirEscolhaArquivoFolha(std::function<QString(QWidget*, const QString&)> f) {
    EscolhaSubstituta() = std::move(f);
}

QString EscolherArquivoFolha(QWidget* pai, const QString& titulo) {
    if (EscolhaSubstituta()) return EscolhaSubstituta()(pai, titulo);
    TDialogoArquivoFolha dialogo(pai, titulo, PastaAplicacao());
    dialogo.setObjectName("dlgArquivoFolha");
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // The name is matched in any letter case (file names on this system are not).
    dialogo.setNameFilter(QString::fromUtf8("Arquivo de importação de folha de pagamento (TOLV.re TOLV.RE tolv.re)"));
    dialogo.selectFile(QStringLiteral("TOLV.re"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().first();
}

bool ImportarFolha(QWidget* pai) {
    const QString arquivo = EscolherArquivoFolha(pai, QString::fromUtf8(TITULO_SELECIONE_FOLHA));
    if (arquivo.trimmed().isEmpty()) return false;
    return ImportarFolhaComProgresso(pai, arquivo);
}
