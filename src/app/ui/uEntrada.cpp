/*
 * Runs the first-run dialog, which offers three ways to give the database its first data:
 * importing a payroll file, filling in the responsible party, or restoring a backup. Avancar
 * dispatches on the checked radio button. The responsible-party choice takes two presses: the
 * first swaps the options panel for the embedded TfrmResponsavel and enlarges the dialog, and the
 * second validates, confirms and saves. Voltar undoes that swap. Each path calls accept only on
 * its own success, so a failure or a cancelled chooser leaves the dialog open, while Cancelar
 * rejects.
 */
#include "app/ui/uEntrada.h"

#include "app/ui/uPrincipal.h"
#include "files/in/ui/uImportarFolha.h"
#include "maintenance/ui/uRestaurarBackup.h"
#include "store/unTDBUtils.h"
#include "registry/ui/uResponsavel.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Paints the 150×250 picture at the dialog's left: a blue fill with two lines of centred white
// text, the first at 22 pt bold and the second at 11 pt.
QPixmap Figura() {
    QPixmap p(150, 250);
    p.fill(QColor(0, 70, 140));
    QPainter g(&p);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(22);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 60, 150, 60), Qt::AlignCenter, "TOLV");
    f.setPointSize(11);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(0, 120, 150, 40), Qt::AlignCenter, QString::fromUtf8("Eletrônica"));
    return p;
}

} // namespace

// Builds both right-hand panels up front in one column above the buttons, the options panel shown
// and the responsible panel hidden; afterwards the dialog switches between them by visibility
// only.
TfrmEntrada::TfrmEntrada(QWidget* pai) : QDialog(pai) {
    setObjectName("frmEntrada");
    setWindowTitle(QString::fromUtf8(TITULO_APLICACAO));
    setModal(true);

    auto* figura = new QLabel;
    figura->setPixmap(Figura());
    figura->setAlignment(Qt::AlignTop);

    FPainelOpcoes = new QWidget;
    auto* texto1 = new QLabel(QString::fromUtf8("Esta é a primeira vez que o sistema está sendo executado. Para "
                                                "continuar \r\né necessário que os dados do responsável sejam "
                                                "cadastrados."));
    auto* texto2 = new QLabel(QString::fromUtf8("Você pode optar por importar os dados de uma folha de pagamento "
                                                "ou \r\ncadastrá-los através de formulário, ou restaurar Backup da "
                                                "base."));
    // The texts carry their own line breaks.
    auto* grupo = new QGroupBox(QString::fromUtf8("Escolha uma das Opções"));
    rbtFolha = new QRadioButton(QString::fromUtf8("Importar Folha de Pagamento"));
    rbtFolha->setObjectName("rbtFolha");
    rbtResponsavel = new QRadioButton(QString::fromUtf8("Cadastrar Responsável"));
    rbtResponsavel->setObjectName("rbtResponsavel");
    rbtRestaurar = new QRadioButton(QString::fromUtf8("Restaurar Backup"));
    rbtRestaurar->setObjectName("rbtRestaurar");
    // With the payroll option checked and Avançar the default button, pressing Enter without
    // changing anything starts an import.
    rbtFolha->setChecked(true);
    auto* lg = new QVBoxLayout(grupo);
    lg->addWidget(rbtFolha);
    lg->addWidget(rbtResponsavel);
    lg->addWidget(rbtRestaurar);
    auto* lo = new QVBoxLayout(FPainelOpcoes);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(texto1);
    lo->addWidget(texto2);
    lo->addWidget(grupo);
    lo->addStretch();

    btnVoltar = new QPushButton(QString::fromUtf8("&Voltar"));
    btnVoltar->setObjectName("btnVoltar");
    btnAvancar = new QPushButton(QString::fromUtf8("&Avançar"));
    btnAvancar->setObjectName("btnAvancar");
    btnCancelar = new QPushButton(QString::fromUtf8("&Cancelar"));
    btnCancelar->setObjectName("btnCancelar");
    // Voltar is only meaningful while the responsible panel is shown; CadastrarResponsavel reveals
    // the button and Voltar hides it again.
    btnVoltar->setVisible(false);
    btnAvancar->setDefault(true);
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmEntrada::Avancar);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmEntrada::Voltar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnCancelar);
    frmResponsavel1 = new TfrmResponsavel;
    frmResponsavel1->setObjectName("frmResponsavel1");
    frmResponsavel1->setVisible(false);
    auto* direita = new QVBoxLayout;
    direita->addWidget(FPainelOpcoes, 1);
    direita->addWidget(frmResponsavel1, 1);
    direita->addLayout(botoes);
    auto* geral = new QHBoxLayout(this);
    geral->addWidget(figura);
    geral->addLayout(direita, 1);

    // The size is fixed, not only initial; CadastrarResponsavel and Voltar change it with
    // setFixedSize and then re-centre.
    setFixedSize(LARGURA, ALTURA);
    Centralizar();
    btnAvancar->setFocus();
}

// Centres on the primary screen's full geometry rather than its available area, and with no
// primary screen the window is not moved. Example: a 1920×1080 screen and the 680×324 dialog give
// (620, 378).
void TfrmEntrada::Centralizar() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
}

// The last branch runs whenever neither of the first two buttons is checked.
void TfrmEntrada::Avancar() {
    if (rbtFolha->isChecked())
        ImportarFolhaEntrada();
    else if (rbtResponsavel->isChecked())
        CadastrarResponsavel();
    else
        RestaurarBackupEntrada();
}

void TfrmEntrada::RestaurarBackupEntrada() {
    // The restore window runs its restore at once and is closed; its errors
    // stay here. The dialog closes when a company now exists.
    try {
        TfrmRestaurarBackup janela(this);
        janela.Avancar();
    } catch (const std::exception&) {
    }
    // Success is judged from the data, not from the restore window: any row in the company table
    // closes the dialog, while an empty table or a failing query leaves it open.
    try {
        if (!DBUtils()->AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA")->IsEmpty()) accept();
    } catch (const std::exception&) {
    }
}

void TfrmEntrada::ImportarFolhaEntrada() {
    // The panels are disabled while the chooser and the import run.
    FPainelOpcoes->setEnabled(false);
    frmResponsavel1->setEnabled(false);
    const QString arquivo =
        EscolherArquivoFolha(this, QString::fromUtf8("Selecione o arquivo de folha de pagamento para importação"));
    bool sucesso = false;
    // An empty or blank path, as after cancelling the chooser, skips the import and only
    // re-enables the panels.
    if (!arquivo.trimmed().isEmpty()) {
        // The main window exists, hidden, while the import runs: its last step
        // builds that window's tree.
        TfrmPrincipal principal(nullptr, false);
        // principal lives until the end of this block, so it is destroyed right after the import,
        // whatever the outcome.
        sucesso = ImportarFolhaComProgresso(this, arquivo);
    }
    // The panels are re-enabled on the failure path and on the success path alike, before accept
    // closes the dialog.
    FPainelOpcoes->setEnabled(true);
    frmResponsavel1->setEnabled(true);
    if (sucesso) accept();
}

void TfrmEntrada::CadastrarResponsavel() {
    if (!frmResponsavel1->isVisible()) {
        // First press: the dialog grows and shows the panel, ready for a new entry.
        setFixedSize(LARGURA_RESPONSAVEL, ALTURA_RESPONSAVEL);
        btnVoltar->setVisible(true);
        Centralizar();
        FPainelOpcoes->setVisible(false);
        frmResponsavel1->NovoRegistro();
        frmResponsavel1->setVisible(true);
        frmResponsavel1->cmbTipo->setFocus();
        return;
    }
    // On the second press, invalid fields stop here with the panel still shown; then comes a
    // yes/no confirmation, and only a true result from the insertion closes the dialog.
    if (!frmResponsavel1->Validar()) return;
    if (Utilitarios()->MostrarMensagem("000035", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) != mrYes)
        return;
    if (frmResponsavel1->IncluirDaEntrada()) accept();
}

// Restores the options view at the small fixed size. The next press of Avançar with this option
// calls NovoRegistro again before showing the panel.
void TfrmEntrada::Voltar() {
    frmResponsavel1->setVisible(false);
    FPainelOpcoes->setVisible(true);
    btnVoltar->setVisible(false);
    setFixedSize(LARGURA, ALTURA);
    Centralizar();
}
