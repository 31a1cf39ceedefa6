/*
 * Non-modal progress window for the lending institutions update. Atualizar starts
 * TAtualizacaoInstituicoes and a 100 ms timer. The Progresso signal only records the position and
 * status text, while the timer moves the bar and closes the window once the update is done or no
 * longer running. Concluido delivers the result code to Concluir, which reports it and emits
 * Terminou.
 */
#include "files/in/ui/uImportInstConsig.h"

#include "files/in/unTInstituicaoConsignataria.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmImportInstConsig::TfrmImportInstConsig(QWidget* pai) : QDialog(pai) {
    setObjectName("frmImportInstConsig");
    setWindowTitle(QString::fromUtf8("Atualização Instituição Consignatária."));
    setModal(false);
    pbProgresso = new QProgressBar;
    pbProgresso->setObjectName("pbProgresso");
    pbProgresso->setRange(0, 100);
    lblStatus = new QLabel;
    lblStatus->setObjectName("lblStatus");
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblStatus);
    l->addWidget(pbProgresso);
    setMinimumWidth(420);
    FAtualizacao = new TAtualizacaoInstituicoes(this);
    // Only the position is stored here, since the bar is moved by the timer; an empty status keeps
    // the previous text.
    connect(FAtualizacao, &TAtualizacaoInstituicoes::Progresso, this, [this](int p, const QString& s) {
        FPosicao = p;
        if (!s.isEmpty()) lblStatus->setText(s);
    });
    connect(FAtualizacao, &TAtualizacaoInstituicoes::Concluido, this, &TfrmImportInstConsig::Concluir);
    // The bar follows the position; the window closes once the work is done.
    FTimer = new QTimer(this);
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, [this] {
        pbProgresso->setValue(FPosicao);
        // Either condition ends the polling: FFeito after a successful result, or EmAndamento
        // going false after any other outcome.
        if (FFeito || !FAtualizacao->EmAndamento()) {
            FTimer->stop();
            close();
        }
    });
}

void TfrmImportInstConsig::AtualizarAutomatico() {
    FSilencioso = true;
    // Without the server's address there is nothing to try.
    QString base, caminho;
    if (!TAtualizacaoInstituicoes::LerConfServer(base, caminho)) return;
    if (TAtualizacaoInstituicoes::Conectado()) Atualizar();
}

void TfrmImportInstConsig::Atualizar() {
    // A call while the update is running is ignored, so only one download runs at a time.
    if (FAtualizacao->EmAndamento()) return;
    FFeito = false;
    FPosicao = 0;
    pbProgresso->setValue(0);
    if (FSilencioso) show();
    else hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FTimer->start();
    FAtualizacao->Iniciar();
}

void TfrmImportInstConsig::Concluir(const QString& codigo) {
    QApplication::restoreOverrideCursor();
    pbProgresso->setValue(FPosicao);
    // Only code 0078 sets FFeito and calls FAoConcluir. Unless the run is silent, 0078 is shown as
    // information and every other code as an error.
    if (codigo == QLatin1String("0078")) {
        FFeito = true;
        if (FAoConcluir) FAoConcluir();
    }
    if (!FSilencioso)
        Utilitarios()->MostrarMensagem(codigo, codigo == QLatin1String("0078") ? mtInformacao : mtErro);
    emit Terminou(codigo);
}
