#include "app/ui/uAplicacao.h"

#include "app/ui/uEntrada.h"
#include "guides/ui/uRelatorios.h"
#include "app/ui/uInterfaceDialogos.h"
#include "app/ui/uPrincipal.h"
#include "app/unTConfiguracao.h"
#include "app/unTIdioma.h"
#include "calc/unDatasProcesso.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QWindow>
#include <memory>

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

} // namespace

void ConfigurarLocalidade() { ConfigurarIdioma(); }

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

    auto sessao = std::make_unique<TIbxUtils>();
    DefinirDBUtils(sessao.get());
    sessao->DefinirLegendaJanela(LegendaAtual);
    auto terminar = [&](int codigo) {
        DefinirDBUtils(nullptr);
        sessao.reset();
        if (instalada) DefinirInterfaceUsuario(nullptr);
        return codigo;
    };

    const QString ini = CaminhoAplicacao(ARQUIVO_CONFIGURACAO);
    if (!QFileInfo::exists(ini)) {
        InterfaceUsuario()->CaixaMensagem(QString::fromUtf8("Arquivo MIRZ.ini não existente."),
                                          QString::fromUtf8("TOLV Eletrônica - Arquivo não encontrado"), mtErro);
        return terminar(1);
    }
    try {
        QStringList linhas;
        if (!CarregarLinhasConfiguracao(ini, linhas))
            throw EBancoDados(QString::fromUtf8("Não foi possível ler o arquivo MIRZ.ini."));
        sessao->DefinirCaminho(CaminhoAplicacao("BD/TOLV.FDB"));
        sessao->DefinirUsuario(USUARIO_BANCO);
        sessao->DefinirSenha(SENHA_BANCO);
        sessao->Conectar();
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
        if (!ExisteEmpresa()) {
            TfrmEntrada entrada;
            entrada.exec();
        }
        if (ExisteEmpresa()) {
            TfrmPrincipal principal;
            principal.exec();
        }
    } catch (const std::exception& e) {
        TratarExcecao(e);
        codigo = 1;
    }
    EncerrarProcesso(pastaAplicacao);
    return terminar(codigo);
}
