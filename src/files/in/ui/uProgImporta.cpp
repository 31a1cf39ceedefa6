/*
 * Runs a TTarefaArquivo on its own QThread behind a modal window and mirrors its progress. The job
 * starts from a zero-delay timer after the window is first shown. A 50 ms timer then polls the
 * shared TProgressoJanela to move the bar and the step captions. When the thread's finished signal
 * arrives, queued onto the interface thread, the window joins the thread, turns the raw
 * TResultadoTarefa into success and a message code by job kind, runs the caller's result handler
 * and closes with Accepted or Rejected. While FEmExecucao is set, close events and reject are
 * refused, so the window cannot go away under a running worker; the destructor cancels and waits
 * as a last guard.
 */
#include "files/in/ui/uProgImporta.h"

#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// The job's side of the window: counters the window polls, and the run of
// interface work on the interface thread.
class TProgressoJanela : public TProgressoSimples {
public:
    explicit TProgressoJanela(QObject* janela) : FJanela(janela) {}
    // Runs f directly when already on the window's thread, because a blocking queued call to one's
    // own thread would deadlock. Otherwise the worker blocks until the interface thread has run f,
    // which is what keeps capturing f by reference valid.
    void ExecutarNaInterface(const std::function<void()>& f) override {
        if (QThread::currentThread() == FJanela->thread()) {
            f();
            return;
        }
        QMetaObject::invokeMethod(FJanela, [&f] { f(); }, Qt::BlockingQueuedConnection);
    }

private:
    QObject* FJanela;
};

namespace {
const char* const EM_ANDAMENTO = " - em andamento";
const char* const CONCLUIDO = " - concluído";
// Room the title bar takes besides the title: icon, buttons and margins.
const int MARGEM_TITULO = 160;
}

TfrmProgImporta::TfrmProgImporta(QWidget* pai, std::unique_ptr<TTarefaArquivo> tarefa, const QString& titulo,
                                 const QStringList& passos, const QString& nomeArquivo)
    : QDialog(pai), FTarefa(std::move(tarefa)), FProgresso(std::make_unique<TProgressoJanela>(this)),
      FPassos(passos), FNomeArquivo(nomeArquivo) {
    setObjectName(QStringLiteral("frmProgImporta"));
    setWindowTitle(titulo);
    setModal(true);
    // Dropping the close button is one of the layers that keep the user from closing the window
    // mid-job.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    FRotuloArquivo = new QLabel(nomeArquivo, this);
    FRotuloArquivo->setObjectName(QStringLiteral("lblArquivo"));
    layout->addWidget(FRotuloArquivo);
    // Four labels always exist; value() gives an empty caption past the end of passos, and those
    // labels start hidden.
    for (int i = 0; i < 4; ++i) {
        FRotulosPassos[i] = new QLabel(FPassos.value(i), this);
        FRotulosPassos[i]->setObjectName(QStringLiteral("lblPasso%1").arg(i + 1));
        FRotulosPassos[i]->setEnabled(false);
        FRotulosPassos[i]->setVisible(!FPassos.value(i).isEmpty());
        layout->addWidget(FRotulosPassos[i]);
    }
    FBarra = new QProgressBar(this);
    FBarra->setObjectName(QStringLiteral("pbProgresso"));
    // A 0..1 range at value 0 shows an empty bar until the first poll sets the job's real maximum.
    FBarra->setRange(0, 1);
    FBarra->setValue(0);
    layout->addWidget(FBarra);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Not auto-default, so Enter pressed elsewhere in the dialog does not trigger Cancel.
    FCancelar->setAutoDefault(false);
    layout->addWidget(FCancelar, 0, Qt::AlignHCenter);
    connect(FCancelar, &QPushButton::clicked, this, &TfrmProgImporta::Cancelar);
    FRelogio = new QTimer(this);
    FRelogio->setInterval(50);
    connect(FRelogio, &QTimer::timeout, this, &TfrmProgImporta::Atualizar);
    // Wide enough for the whole title beside the title bar's icon and buttons.
    QFont negrito = font();
    negrito.setBold(true);
    // Example: a title 300 pixels wide in bold gives 460, so the window opens 460 wide; shorter
    // titles keep the 420 minimum.
    const int larguraTitulo = QFontMetrics(negrito).horizontalAdvance(titulo) + MARGEM_TITULO;
    resize(std::max(420, larguraTitulo), sizeHint().height());
}

TfrmProgImporta::~TfrmProgImporta() {
    if (FThread) {
        // Never leave a running job behind: cancel and wait for it.
        FProgresso->Cancelar();
        FThread->wait();
        delete FThread;
    }
    // Covers a window destroyed before TarefaTerminada could restore the cursor.
    if (FCursorEspera) QApplication::restoreOverrideCursor();
}

// 0 when there is no job; AplicarRegrasResultado then falls to its default rule.
int TfrmProgImporta::TipoTarefa() const { return FTarefa ? FTarefa->Tipo() : 0; }

int TfrmProgImporta::Maximo() const { return FBarra->maximum(); }
int TfrmProgImporta::Posicao() const { return FBarra->value(); }

QString TfrmProgImporta::TextoPasso(int passo) const {
    // Steps are 1..4; an out-of-range step or a hidden label gives empty text. isVisibleTo makes
    // the answer independent of whether the window itself is shown.
    if (passo < 1 || passo > 4 || !FRotulosPassos[passo - 1]->isVisibleTo(const_cast<TfrmProgImporta*>(this)))
        return QString();
    return FRotulosPassos[passo - 1]->text();
}

void TfrmProgImporta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FIniciado keeps a later show, after a hide, from starting the job a second time.
    if (!FIniciado) {
        FIniciado = true;
        // Started once the window is on screen.
        QTimer::singleShot(0, this, &TfrmProgImporta::Iniciar);
    }
}

void TfrmProgImporta::Iniciar() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorEspera = true;
    FSucesso = false;
    FCancelado = false;
    FEmExecucao = true;
    // Without a job it finishes at once: FBruto stays default-constructed and the window closes
    // through the same path as a real run.
    if (!FTarefa) {
        TarefaTerminada();
        return;
    }
    // Raw pointers are captured because the window owns these objects, and both TarefaTerminada
    // and the destructor wait for the thread before they go.
    TTarefaArquivo* tarefa = FTarefa.get();
    TProgressoJanela* progresso = FProgresso.get();
    TResultadoTarefa* bruto = &FBruto;
    FThread = QThread::create([tarefa, progresso, bruto] { *bruto = ExecutarTarefa(*tarefa, *progresso); });
    // Queued, so TarefaTerminada runs on the window's thread even though finished is emitted from
    // the worker.
    connect(FThread, &QThread::finished, this, &TfrmProgImporta::TarefaTerminada, Qt::QueuedConnection);
    FRelogio->start();
    FThread->start(QThread::NormalPriority);
}

void TfrmProgImporta::Atualizar() {
    // A maximum below 1 is raised to 1 and the position is clamped to it; e.g. Maximo 0 and
    // Posicao 3 show a full bar of 1.
    const int maximo = std::max(1, FProgresso->Maximo());
    if (FBarra->maximum() != maximo) FBarra->setMaximum(maximo);
    FBarra->setValue(std::min(FProgresso->Posicao(), maximo));
    for (int n = 1; n <= 4; ++n) {
        QLabel* r = FRotulosPassos[n - 1];
        const QString base = FPassos.value(n - 1);
        // A finished step wins over the current one, and a step that is neither keeps its last
        // text. Step 4 is forced visible once finished, even with an empty caption, but while it
        // runs it shows only with a caption.
        if (FProgresso->PassoConcluido(n)) {
            r->setEnabled(true);
            r->setText(base + QString::fromUtf8(CONCLUIDO));
            if (n == 4) r->setVisible(true);
        } else if (FProgresso->PassoAtual() == n) {
            r->setEnabled(true);
            r->setText(base + QString::fromUtf8(EM_ANDAMENTO));
            if (n == 4) r->setVisible(!base.isEmpty());
        }
    }
}

void TfrmProgImporta::Cancelar() {
    // A click after the job has ended changes nothing.
    if (!FEmExecucao) return;
    FProgresso->Cancelar();
    FCancelar->setEnabled(false);
    // The job's unit of work goes now; the job stops at its next line.
    if (TDBUtils* s = DBUtils()) {
        try {
            // A failed rollback is swallowed; the cancel flag already set is what stops the job.
            if (s->EmTransacao()) s->Rollback();
        } catch (const std::exception&) {
        }
    }
}

void TfrmProgImporta::AplicarRegrasResultado(int tipo, const TResultadoTarefa& bruto, bool& sucesso,
                                             QString& codigo) {
    sucesso = bruto.Sucesso;
    codigo.clear();
    // Example: a key-identification run that succeeded, was not cancelled and has no code gives
    // success with no code; the same run ending with 0144 gives 0209, while 0396 passes through.
    // The guide-return kind always gets 0396 or 0209, even on success; the termination kind gets a
    // code only on failure.
    switch (tipo) {
    case TAREFA_CHAVE_IDENTIFICACAO:
        // A good load leaves no code: the result handling shows nothing.
        sucesso = bruto.Sucesso && !bruto.Cancelado;
        if (!bruto.CodigoMensagem.isEmpty() || !sucesso)
            codigo = bruto.CodigoMensagem == QLatin1String("0396") ? bruto.CodigoMensagem : QStringLiteral("0209");
        break;
    case TAREFA_RETORNO_GUIA:
        sucesso = bruto.Sucesso && !bruto.Cancelado;
        codigo = bruto.CodigoMensagem == QLatin1String("0396") ? bruto.CodigoMensagem : QStringLiteral("0209");
        break;
    case TAREFA_ARQUIVO_RESCISORIO:
        if (!bruto.Sucesso) codigo = bruto.CodigoMensagem;
        break;
    default: codigo = bruto.CodigoMensagem; break;
    }
}

void TfrmProgImporta::TarefaTerminada() {
    // The timer stops first, and a last Atualizar shows the final counters before the result is
    // read.
    FRelogio->stop();
    Atualizar();
    if (FThread) {
        // finished is emitted before the thread has fully exited, so wait() is still needed before
        // deleting it.
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
    // Taken from the progress flag, so a cancel is reported even when the job itself returned
    // normally.
    FCancelado = FProgresso->Cancelado();
    AplicarRegrasResultado(TipoTarefa(), FBruto, FSucesso, FCodigoMensagem);
    FErro = FBruto.Erro;
    FEmExecucao = false;
    // A successful payroll import hides the window before the handler shows its messages and the
    // balance request.
    if (FSucesso && TipoTarefa() == TAREFA_IMPORTAR_FOLHA) hide();
    if (FCursorEspera) {
        QApplication::restoreOverrideCursor();
        FCursorEspera = false;
    }
    // A file the job could not read (too large, a line beyond its format): the
    // reason first, then the job's own outcome.
    if (!FBruto.ErroArquivo.isEmpty() && !FCancelado)
        if (IInterfaceUsuario* iu = InterfaceUsuario())
            iu->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), FBruto.ErroArquivo, BOTOES_OK, bOK, 0);
    // The handler runs while the job object still exists; done() then ends exec() with the result.
    if (FTratamento) FTratamento(*this);
    done(FSucesso ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmProgImporta::closeEvent(QCloseEvent* e) {
    if (FEmExecucao) e->ignore();
    else QDialog::closeEvent(e);
}

void TfrmProgImporta::keyPressEvent(QKeyEvent* e) {
    // Ctrl+F4 and Esc never close the window while the job runs.
    if ((e->key() == Qt::Key_F4 && (e->modifiers() & Qt::ControlModifier)) || e->key() == Qt::Key_Escape) {
        // These keys are swallowed whether or not a job is running; every other key goes to
        // QDialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmProgImporta::reject() {
    // Esc and the dialog's own close path end here, so returning early keeps the window open while
    // the job runs.
    if (FEmExecucao) return;
    QDialog::reject();
}
