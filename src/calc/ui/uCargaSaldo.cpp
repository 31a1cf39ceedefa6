/*
 * Loads a file of termination balances. A file is chosen through a replaceable chooser or a
 * dialog, TTarefaCargaSaldo runs in the progress window, and then the outcome is reported.
 * Accounts whose bond is closed or participating come back as pending and are listed in
 * TfrmConfAtualSaldoRescisorio, which confirms the checked ones through
 * TArqCargaSaldo::ConfirmarContas and reloads the movement. The chooser is held in one
 * function-local static shared by DefinirEscolhaArquivoSaldo and EscolherArquivoSaldo.
 */
#include "calc/ui/uCargaSaldo.h"

#include "calc/unDatasProcesso.h"
#include "files/in/ui/uProgImporta.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Stays empty until DefinirEscolhaArquivoSaldo stores a chooser.
std::function<QString(QWidget*)>& Escolha() {
    static std::function<QString(QWidget*)> f;
    return f;
}

QString T(const char* s) { return QString::fromUtf8(s); }

// The checks run in order: a cancel returns silently, a database error shows 0144, and a failure
// shows its message code or 0402. Only a success reaches the summary of stored and refused
// accounts.
void TratarResultadoSaldo(TfrmProgImporta& janela, QWidget* pai) {
    TUtilitarios* u = Utilitarios();
    if (janela.Cancelado()) return;
    if (!janela.ErroBanco().isEmpty()) {
        u->MostrarFalhaBanco(QStringLiteral("0144"), janela.ErroBanco());
        return;
    }
    if (!janela.Sucesso()) {
        u->MostrarMensagem(janela.CodigoMensagem().isEmpty() ? QStringLiteral("0402") : janela.CodigoMensagem(),
                           mtErro);
        return;
    }
    // This cast holds because the handler is installed only by CarregarSaldoComProgresso, whose
    // window runs a TTarefaCargaSaldo.
    auto* tarefa = static_cast<TTarefaCargaSaldo*>(janela.Tarefa());
    // The message of the outcome, followed by how many accounts were stored
    // and how many were left out.
    auto mostrar = [&](const QString& codigo) {
        TTipoMensagem tipo = mtInformacao;
        const QString texto = u->ResolverMensagem(codigo, tipo) + QStringLiteral("\n\n") +
                              TArqCargaSaldo::ResumoContas(tarefa->ContasGravadas(), tarefa->ContasRecusadas());
        // Any refused account turns the icon into a warning; otherwise it stays informational.
        u->MostrarMensagemTexto(codigo, tarefa->ContasRecusadas() > 0 ? mtAviso : mtInformacao, 0, texto, bOK, {},
                                BOTOES_OK);
    };
    if (!tarefa->Pendentes().isEmpty()) {
        mostrar(QStringLiteral("0253"));
        // After message 0253 and the summary, the progress window is hidden and the confirmation
        // dialog opens modally over the caller's window.
        janela.hide();
        TfrmConfAtualSaldoRescisorio conf(pai, tarefa->Pendentes());
        conf.exec();
        return;
    }
    // With no pending accounts, the outcome code is shown, or 0402 when the job left none.
    mostrar(janela.CodigoMensagem().isEmpty() ? QStringLiteral("0402") : janela.CodigoMensagem());
}

} // namespace

void DefinirEscolhaArquivoSaldo(std::function<QString(QWidget*)> f) { Escolha() = std::move(f); }

QString EscolherArquivoSaldo(QWidget* pai) {
    // A stored chooser replaces the dialog entirely.
    if (Escolha()) return Escolha()(pai);
    QFileDialog dialogo(pai, T("Selecione o arquivo de saldo rescisório"), PastaAplicacao());
    dialogo.setObjectName("dlgArquivoSaldo");
    // Qt's own dialog is forced, so its texts follow the installed Qt translations.
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancel or an empty selection yields an empty path, which CarregarSaldo treats as nothing
    // to do.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().first();
}

bool CarregarSaldoComProgresso(QWidget* pai, const QString& arquivo) {
    // A path that is no readable file of a sane size never reaches the job.
    if (!ArquivoEntradaAceito(arquivo, TAMANHO_MAXIMO_SALDO)) return false;
    TfrmProgImporta janela(pai, std::make_unique<TTarefaCargaSaldo>(arquivo), T(TITULO_CARGA_SALDO),
                           PassosCargaSaldo(), arquivo);
    // The handler captures pai so the confirmation dialog opens over the caller's window, not over
    // the hidden progress window.
    janela.DefinirTratamentoResultado([pai](TfrmProgImporta& j) { TratarResultadoSaldo(j, pai); });
    janela.exec();
    // This is also true when pending accounts went to confirmation, whether or not the user then
    // saved them.
    return janela.Sucesso();
}

bool CarregarSaldo(QWidget* pai) {
    const QString arquivo = EscolherArquivoSaldo(pai);
    if (arquivo.trimmed().isEmpty()) return false;
    // The arrow cursor is forced for the whole load and restored afterwards.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = CarregarSaldoComProgresso(pai, arquivo);
    QApplication::restoreOverrideCursor();
    return ok;
}

// ========================================================= confirmation

TfrmConfAtualSaldoRescisorio::TfrmConfAtualSaldoRescisorio(QWidget* pai, QVector<TContaPendente> pendentes)
    : QDialog(pai), FPendentes(std::move(pendentes)) {
    setObjectName("frmConfAtualSaldoRescisorio");
    setWindowTitle(T("Confirmação de Atualização de Saldo Rescisório"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(T("Os trabalhadores relacionados abaixo encontram-se com movimento Fechado ou Participando."),
                            this));
    l->addWidget(new QLabel(T("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this));
    // There is one row per pending account, at the same index as in FPendentes; Salvar relies on
    // this to map checked rows back to accounts.
    FGrade = new QTableWidget(static_cast<int>(FPendentes.size()), 7, this);
    FGrade->setObjectName("grdPendentes");
    FGrade->setHorizontalHeaderLabels({T(""), T("PIS/PASEP"), T("Nome"), T("Admissão"), T("Categoria"),
                                       T("Saldo Rescisório"), T("Situação")});
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < FPendentes.size(); ++i) {
        const TContaPendente& p = FPendentes.at(i);
        auto* sel = new QTableWidgetItem();
        sel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        sel->setCheckState(Qt::Unchecked);
        FGrade->setItem(i, 0, sel);
        FGrade->setItem(i, 1, new QTableWidgetItem(TUtilitarios::FormatarPIS(
                                  QString::number(p.Conta.Chave.pis).rightJustified(11, u'0'))));
        FGrade->setItem(i, 2, new QTableWidgetItem(p.Conta.NomeEmpregado));
        FGrade->setItem(i, 3, new QTableWidgetItem(DataParaQDate(p.Conta.Chave.admissao).toString("dd/MM/yyyy")));
        FGrade->setItem(i, 4, new QTableWidgetItem(QString::number(p.Conta.Chave.categoria).rightJustified(2, u'0')));
        FGrade->setItem(i, 5, new QTableWidgetItem(TUtilitarios::FormatarValor(p.Conta.Saldo)));
        // Any state other than 1 is shown as "Fechado".
        FGrade->setItem(i, 6, new QTableWidgetItem(p.EstadoMovimento == 1 ? T("Participando") : T("Fechado")));
    }
    FGrade->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(FGrade);
    FTodas = new QCheckBox(T("&Selecionar Todas"), this);
    FTodas->setObjectName("chkSelecionarTodas");
    // Toggling the box sets every row, but unchecking one row afterwards leaves the box as it was.
    connect(FTodas, &QCheckBox::toggled, this, [this](bool v) {
        for (int i = 0; i < FGrade->rowCount(); ++i) FGrade->item(i, 0)->setCheckState(v ? Qt::Checked : Qt::Unchecked);
    });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(FTodas);
    botoes->addStretch();
    auto* salvar = new QPushButton(T("&Salvar"), this);
    salvar->setObjectName("btnSalvar");
    auto* cancelar = new QPushButton(T("&Cancelar"), this);
    cancelar->setObjectName("btnCancelar");
    botoes->addWidget(salvar);
    botoes->addWidget(cancelar);
    l->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, [this] {
        // The dialog closes only when Salvar succeeds; no selection, a declined confirmation or an
        // error keeps it open.
        if (Salvar()) accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 360);
}

bool TfrmConfAtualSaldoRescisorio::Salvar() {
    QVector<TContaPendente> escolhidas;
    for (int i = 0; i < FGrade->rowCount(); ++i)
        if (FGrade->item(i, 0)->checkState() == Qt::Checked) escolhidas.append(FPendentes.at(i));
    TUtilitarios* u = Utilitarios();
    // With nothing checked, CT0230 is shown and the dialog stays open.
    if (escolhidas.isEmpty()) {
        u->MostrarMensagem(QStringLiteral("CT0230"), mtAviso);
        return false;
    }
    if (InterfaceUsuario()->Dialogo(mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao), T("Confirmar dados?"),
                                    BOTOES_SIM_NAO, bSim, 0) != mrYes)
        return false;
    try {
        TArqCargaSaldo::ConfirmarContas(escolhidas);
    } catch (const std::exception& e) {
        u->MostrarFalhaBanco(QStringLiteral("0144"), QString::fromUtf8(e.what()));
        // The movement is reloaded on either outcome, so the tree follows whatever the database
        // holds after the attempt.
        RecarregarMovimento(true);
        return false;
    }
    RecarregarMovimento(true);
    return true;
}
