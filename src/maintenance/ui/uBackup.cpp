#include "maintenance/ui/uBackup.h"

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

std::function<QString(QWidget*, bool, const QString&, const QString&)>& EscolhaSubstituta() {
    static std::function<QString(QWidget*, bool, const QString&, const QString&)> f;
    return f;
}

} // namespace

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
        dialogo.setDefaultSuffix("zip");
        dialogo.selectFile(nomeProposto);
    } else {
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::AnyFile); // a missing file is answered with 0251
    }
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
    if (!QDir().mkpath(pastaBackup)) {
        u->MostrarMensagem("990137", mtInformacao);
        return;
    }
    if (!DBUtils() || !DBUtils()->Conectado()) return;
    const QString arquivo = EscolherArquivoBackup(
        this, true, pastaBackup, QDir(pastaBackup).filePath(TBackup::NomeArquivoProposto(u->DataServidor(true))));
    if (arquivo.trimmed().isEmpty()) return;

    btnAvancar->setEnabled(false);
    btnCancelar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TResultadoBackup r = ExecutarBackup(arquivo, [this](const QString& aviso) {
        lblMensagem->setText(aviso);
        lblMensagem->repaint();
    });
    QApplication::restoreOverrideCursor();
    lblMensagem->clear();
    btnAvancar->setEnabled(true);
    btnCancelar->setEnabled(true);
    u->MostrarMensagem("99" + r.codigo, r.sucesso ? mtInformacao : mtErro);
    if (r.sucesso) accept();
}
