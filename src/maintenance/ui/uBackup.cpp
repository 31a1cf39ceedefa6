/*
 * Runs the database backup from its window and holds the pieces the restore window reuses. These
 * are the archive chooser, which a test can replace through a function kept in a static; the page
 * layout; and ExecutarComProgresso. ExecutarComProgresso wraps a step in a job, shows it in a
 * modal progress window with no cancel button, and returns the step's TResultadoBackup. Avancar
 * checks the backup folder and the connection, asks for the archive, runs ExecutarBackup as that
 * step, and shows the result code with the "99" prefix.
 */
#include "maintenance/ui/uBackup.h"

#include "files/in/ui/uProgImporta.h"
#include "files/in/unTTarefaArquivo.h"
#include "maintenance/unTBackup.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the replacement chooser for the life of the program; while it is empty, the file dialog is
// used.
std::function<QString(QWidget*, bool, const QString&, const QString&)>& EscolhaSubstituta() {
    static std::function<QString(QWidget*, bool, const QString&, const QString&)> f;
    return f;
}

// A backup or restore step as a job of the progress window.
class TTarefaBackup : public TTarefaArquivo {
public:
    TTarefaBackup(std::function<TResultadoBackup(IProgressoTarefa&)> passo, QString codigoFalha)
        : FPasso(std::move(passo)), FCodigoFalha(std::move(codigoFalha)) {}
    int Tipo() const override { return 0; }
    // Any std::exception from the step becomes a failed result that carries the caller's failure
    // code and the exception text. The window then sees a false return instead of the exception.
    bool Executar(IProgressoTarefa& progresso) override {
        try {
            FResultado = FPasso(progresso);
        } catch (const std::exception& e) {
            FResultado = TResultadoBackup();
            FResultado.codigo = FCodigoFalha;
            FResultado.detalhe = QString::fromUtf8(e.what());
        }
        return FResultado.sucesso;
    }
    QString CodigoMensagem() const override { return FResultado.codigo; }
    const TResultadoBackup& Resultado() const { return FResultado; }

private:
    std::function<TResultadoBackup(IProgressoTarefa&)> FPasso;
    QString FCodigoFalha;
    TResultadoBackup FResultado;
};

} // namespace

TResultadoBackup ExecutarComProgresso(QWidget* pai, const QString& titulo, const QStringList& passos,
                                      const QString& arquivo, const QString& codigoFalha,
                                      std::function<TResultadoBackup(IProgressoTarefa&)> passo) {
    auto tarefa = std::make_unique<TTarefaBackup>(std::move(passo), codigoFalha);
    // Kept so the result can be read after exec, once ownership of the job has passed to the
    // window.
    TTarefaBackup* t = tarefa.get();
    TfrmProgImporta janela(pai, std::move(tarefa), titulo, passos, QDir::toNativeSeparators(arquivo));
    janela.setObjectName(QStringLiteral("frmProgBackup"));
    // Replacing or copying the whole database is not stopped halfway.
    janela.BotaoCancelar()->hide();
    janela.exec();
    TResultadoBackup r = t->Resultado();
    // An empty code means the step left no result. The caller's failure code is then used, and the
    // window's task error becomes the detail when none was set.
    if (r.codigo.isEmpty()) {
        r.codigo = codigoFalha;
        if (r.detalhe.isEmpty()) r.detalhe = janela.ErroTarefa();
    }
    return r;
}

void DefinirEscolhaArquivoBackup(std::function<QString(QWidget*, bool, const QString&, const QString&)> f) {
    EscolhaSubstituta() = std::move(f);
}

QString EscolherArquivoBackup(QWidget* pai, bool salvar, const QString& pasta, const QString& nomeProposto) {
    if (EscolhaSubstituta()) return EscolhaSubstituta()(pai, salvar, pasta, nomeProposto);
    QFileDialog dialogo(pai,
                        salvar ? QString::fromUtf8("Salvar Backup da Base de Dados")
                               : QString::fromUtf8("Escolha o Arquivo de Backup"),
                        pasta);
    dialogo.setObjectName(salvar ? "dlgSalvarBackup" : "dlgAbrirBackup");
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setNameFilter(QString::fromUtf8("Arquivos Zip (*.zip)"));
    if (salvar) {
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        // A typed name without an extension gets ".zip" appended.
        dialogo.setDefaultSuffix("zip");
        dialogo.selectFile(nomeProposto);
    } else {
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::AnyFile); // a missing file is answered with 0251
    }
    // A rejected dialog or an empty selection yields an empty string, which the callers treat as
    // cancel.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().first();
}

TfrmBackup::TfrmBackup(QWidget* pai) : QDialog(pai) {
    setObjectName("frmBackup");
    setWindowTitle(QString::fromUtf8("Backup do Sistema"));
    setModal(true);
    MontarPaginaBackup(
        this, QString::fromUtf8("O Backup permite a geração de uma cópia de segurança\r\ndos dados cadastrais do sistema."),
        QString::fromUtf8("Serão armazenados os dados do responsável, empresas \r\ne empregados."), lblMensagem, btnAvancar,
        btnCancelar);
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmBackup::Avancar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void MontarPaginaBackup(QDialog* janela, const QString& texto1, const QString& texto2, QLabel*& lblMensagem,
                        QPushButton*& btnAvancar, QPushButton*& btnCancelar) {
    lblMensagem = new QLabel;
    lblMensagem->setObjectName("lblMensagem");
    btnAvancar = new QPushButton(QString::fromUtf8("&Avançar"));
    btnAvancar->setObjectName("btnAvancar");
    btnAvancar->setDefault(true);
    btnCancelar = new QPushButton(QString::fromUtf8("&Cancelar"));
    btnCancelar->setObjectName("btnCancelar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnCancelar);
    auto* l = new QVBoxLayout(janela);
    l->addWidget(new QLabel(texto1));
    l->addWidget(new QLabel(texto2));
    l->addStretch();
    l->addWidget(lblMensagem);
    l->addLayout(botoes);
    janela->setMinimumWidth(460);
}

void TfrmBackup::Avancar() {
    TUtilitarios* u = Utilitarios();
    const QString pastaBackup = CaminhoAplicacao(PASTA_BACKUP);
    // The backup folder is created when missing; if that fails, message "990137" is shown and
    // nothing else happens.
    if (!QDir().mkpath(pastaBackup)) {
        u->MostrarMensagem("990137", mtInformacao);
        return;
    }
    // Without a connected database, the click does nothing and shows no message.
    if (!DBUtils() || !DBUtils()->Conectado()) return;
    const QString arquivo = EscolherArquivoBackup(
        this, true, pastaBackup, QDir(pastaBackup).filePath(TBackup::NomeArquivoProposto(u->DataServidor(true))));
    if (arquivo.trimmed().isEmpty()) return;

    // Both buttons stay disabled while the modal progress window runs, and they are enabled again
    // whatever the result.
    btnAvancar->setEnabled(false);
    btnCancelar->setEnabled(false);
    const QStringList passos = {QString::fromUtf8("Aguarde geração do Backup!"),
                                QString::fromUtf8("Aguarde compactação do Backup!")};
    const TResultadoBackup r =
        ExecutarComProgresso(this, windowTitle(), passos, arquivo, QStringLiteral("0107"), [arquivo](IProgressoTarefa& p) {
            p.DefinirMaximo(2);
            int passo = 0;
            // ExecutarBackup calls this notice twice: before generation and before compaction. The
            // first call starts step 1. The second closes step 1, advances, and starts step 2. A
            // successful run then closes step 2 and advances again, which reaches the maximum of
            // 2. If the work folder cannot be created, no notice comes and passo stays 0.
            const TResultadoBackup resultado = ExecutarBackup(arquivo, [&p, &passo](const QString&) {
                if (passo > 0) {
                    p.ConcluirPasso(passo);
                    p.Avancar();
                }
                p.IniciarPasso(++passo);
            });
            if (resultado.sucesso && passo > 0) {
                p.ConcluirPasso(passo);
                p.Avancar();
            }
            return resultado;
        });
    btnAvancar->setEnabled(true);
    btnCancelar->setEnabled(true);
    // The code gets the "99" prefix, so the success code "0252" shows message "990252". Only a
    // success closes the window with accept.
    u->MostrarMensagem("99" + r.codigo, r.sucesso ? mtInformacao : mtErro);
    if (r.sucesso) accept();
}
