#include "app/ui/uAplicacao.h"

#include "app/ui/uEntrada.h"
#include "guides/ui/uRelatorios.h"
#include "app/ui/uInterfaceDialogos.h"
#include "app/ui/uPrincipal.h"
#include "app/ui/uSeletorArquivos.h"
#include "app/unTConfiguracao.h"
#include "app/unTIdioma.h"
#include "calc/unDatasProcesso.h"
#include "files/in/ui/uProgImporta.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"
#include "store/unTSinais.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The caption of the active window, kept on the interface thread and read by the
// SQL log from any thread.
QMutex gMutexLegenda;
QString gLegenda;

void AcompanharLegenda() {
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* w) {
        QMutexLocker l(&gMutexLegenda);
        gLegenda = w ? w->title() : QString();
    });
}

QString LegendaAtual() {
    QMutexLocker l(&gMutexLegenda);
    return gLegenda;
}

// One step of the exit asked by SIGINT or SIGTERM, repeated until the main loop
// ends: the unit of work under way is rolled back (a running job stops at its
// next line), a running job is cancelled and waited for, every other dialog is
// answered with its escape button or closed, and then the main window leaves
// through its exit command, as "Sair" does (the first-run dialog is closed).
void PassoEncerramento() {
    if (TDBUtils* bd = DBUtils()) {
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
    }
    bool outros = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<TfrmPrincipal*>(w) || qobject_cast<TfrmEntrada*>(w)) continue;
        if (auto* p = qobject_cast<TfrmProgImporta*>(w)) {
            if (p->EmExecucao()) p->Cancelar();
            outros = true;
        } else if (auto* m = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* b = m->escapeButton();
            if (!b) b = m->defaultButton();
            if (b) b->click();
            else m->reject();
            outros = true;
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
            outros = true;
        }
    }
    if (outros) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* p = qobject_cast<TfrmPrincipal*>(w)) p->actSair->trigger();
        else if (auto* e = qobject_cast<TfrmEntrada*>(w)) e->reject();
    }
}

} // namespace

void ConfigurarLocalidade() {
    ConfigurarIdioma();
    InstalarSeletorArquivosLocal();
}

void ConfigurarAplicacao() {
    QApplication::setApplicationName(QString::fromUtf8(TITULO_APLICACAO));
    // Window titles are shown as each window sets them, without the
    // program's name appended.
    QApplication::setApplicationDisplayName(QString());
    ConfigurarLocalidade();
}

int ExecutarAplicacao(const QString& pastaAplicacao) {
    ConfigurarAplicacao();
    DefinirPastaAplicacao(pastaAplicacao);

    static TInterfaceDialogos dialogos;
    // A caller that installed its own interface (a test's scripted answers) keeps it.
    const bool instalada = InterfaceUsuarioDefinida() == nullptr;
    if (instalada) DefinirInterfaceUsuario(&dialogos);
    AcompanharLegenda();
    InstalarRelatorios();

    // SIGINT and SIGTERM close the program as "Sair" does (installed again once
    // the database is open: the engine sets handlers of its own).
    InstalarTratamentoSinais();
    QTimer encerramento;
    encerramento.setInterval(50);
    QObject::connect(&encerramento, &QTimer::timeout, &PassoEncerramento);
    QSocketNotifier avisoSinal(DescritorSinal(), QSocketNotifier::Read);
    QObject::connect(&avisoSinal, &QSocketNotifier::activated, [&] {
        char lixo[16];
        while (::read(DescritorSinal(), lixo, sizeof lixo) > 0) {
        }
        if (!encerramento.isActive()) {
            PassoEncerramento();
            encerramento.start();
        }
    });

    auto sessao = std::make_unique<TIbxUtils>();
    DefinirDBUtils(sessao.get());
    sessao->DefinirLegendaJanela(LegendaAtual);
    auto terminar = [&](int codigo) {
        DefinirDBUtils(nullptr);
        sessao.reset();
        if (instalada) DefinirInterfaceUsuario(nullptr);
        return codigo;
    };

    const QString ini = CaminhoConfiguracao();
    if (!QFileInfo::exists(ini)) {
        InterfaceUsuario()->CaixaMensagem(QString::fromUtf8("Arquivo MIRZ.ini não existente."),
                                          QString::fromUtf8("TOLV Eletrônica - Arquivo não encontrado"), mtErro);
        return terminar(1);
    }
    try {
        QStringList linhas;
        if (!CarregarLinhasConfiguracao(ini, linhas))
            throw EBancoDados(QString::fromUtf8("Não foi possível ler o arquivo MIRZ.ini."));
        // The embedded file beside the executable, or the server MIRZ.ini names.
        QString erroConexao;
        if (!ConfigurarSessaoBanco(*sessao, InterpretarConexaoBanco(linhas), &erroConexao))
            throw EBancoDados(erroConexao);
        sessao->Conectar();
        InstalarTratamentoSinais();
        Configuracao() = TConfiguracao();
        CarregarDataEdital();
        CarregarDataPagamento();
        Configuracao() = InterpretarConfiguracao(linhas);
        sessao->DefinirLog(Configuracao().LogSQL);
    } catch (const std::exception& e) {
        TratarExcecao(e);
        return terminar(1);
    }

    CriarPastasTroca(pastaAplicacao);
    int codigo = 0;
    try {
        if (!SinalRecebido() && !ExisteEmpresa()) {
            TfrmEntrada entrada;
            entrada.exec();
        }
        if (!SinalRecebido() && ExisteEmpresa()) {
            TfrmPrincipal principal;
            principal.exec();
        }
    } catch (const std::exception& e) {
        TratarExcecao(e);
        codigo = 1;
    } catch (const ECancelado&) {
        // A unit of work refused after SIGINT or SIGTERM (rolled back).
        codigo = 1;
    }
    encerramento.stop();
    EncerrarProcesso(pastaAplicacao);
    if (const int sinal = SinalRecebido()) {
        // As tolv-cli: a job whose commit was under way when the signal came
        // completed; one stopped by it stored nothing of its unit of work.
        if (ConcluidoApesarDoSinal()) {
            std::fprintf(stderr, "%s recebido durante a gravação: o trabalho foi concluído e gravado.\n",
                         NomeSinal(sinal));
            codigo = 0;
        } else {
            if (TrabalhoInterrompido())
                std::fprintf(stderr, "Interrompido por %s: o trabalho em andamento foi desfeito; nada foi gravado.\n",
                             NomeSinal(sinal));
            codigo = CodigoSaidaSinal(sinal);
        }
    }
    return terminar(codigo);
}
