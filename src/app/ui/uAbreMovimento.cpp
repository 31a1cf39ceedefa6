/*
 * Provides the panel where the operator opens a collection movement by typing its payment date,
 * and from which simulation and closing start. AlternarEdicao switches between view mode (Nova
 * Abertura, Simulação, Fechamento) and edit mode (Salvar, Cancelar, date field enabled).
 * MostrarData mirrors DataPagamento and enables simulation and closing only while it is positive.
 * Saving goes through TMovimento::AbrirMovimento, turns its codes into messages, then may offer a
 * balance complement. Simulation and closing run through Executar, and signals let the surrounding
 * window follow editing, changes and generation.
 */
#include "app/ui/uAbreMovimento.h"

#include "app/unTArvore.h"
#include "calc/ui/uSimulaMovimento.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTMovimento.h"
#include "store/unTErro.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

// The dialogs of a command are shown with the normal cursor.
struct TCursorNormal {
    // Initialised before the constructor body, so it records whether an override cursor was active
    // on entry. Only then is one level popped now and a wait cursor pushed back on destruction.
    bool havia = QApplication::overrideCursor() != nullptr;
    TCursorNormal() {
        if (havia) QApplication::restoreOverrideCursor();
    }
    ~TCursorNormal() {
        if (havia) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
};

// Shows a message by code with the normal cursor and returns the button the user chose, such as
// mrYes.
int Mensagem(const QString& codigo, TTipoMensagem tipo, const QString& parametro = QString(),
             int botaoPadrao = bOK, int botoes = BOTOES_OK) {
    TCursorNormal c;
    return Utilitarios()->MostrarMensagem(codigo, tipo, 0, parametro, botaoPadrao, botoes);
}

} // namespace

TfrmAbreMovimento::TfrmAbreMovimento(QWidget* pai) : QFrame(pai) {
    setObjectName("frmAbreMovimento");
    setFrameShape(QFrame::StyledPanel);
    auto* titulo = new QLabel(T("Abertura de Movimento"));
    titulo->setObjectName("lblTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);

    pgcMovimento = new QTabWidget;
    pgcMovimento->setObjectName("pgcMovimento");
    auto* pagina = new QWidget;
    pagina->setObjectName("tshInformacoesGerais");
    auto* rotulo = new QLabel(T("Data de Recolhimento :"));
    dteDataRecolhimento = new QLineEdit;
    dteDataRecolhimento->setObjectName("dteDataRecolhimento");
    // With this mask, text() holds slashes and underscores even when nothing is typed. That is why
    // saving checks SomenteDigitos to detect an empty field.
    dteDataRecolhimento->setInputMask("99/99/9999;_");
    dteDataRecolhimento->setFixedWidth(100);
    rotulo->setBuddy(dteDataRecolhimento);
    auto* lp = new QHBoxLayout;
    lp->addWidget(rotulo);
    lp->addWidget(dteDataRecolhimento);
    lp->addStretch();
    auto* lv = new QVBoxLayout(pagina);
    lv->addLayout(lp);
    lv->addStretch();
    pgcMovimento->addTab(pagina, T("Informações Gerais"));

    // Wraps a member-function slot in a lambda so each button calls its handler on this frame.
    auto botao = [this](const char* nome, const char* texto, void (TfrmAbreMovimento::*slot)()) {
        auto* b = new QPushButton(T(texto));
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        return b;
    };
    btnNovaAbertura = botao("btnNovaAbertura", "&Nova Abertura", &TfrmAbreMovimento::btnNovaAberturaClick);
    btnSalvar = botao("btnSalvar", "&Salvar", &TfrmAbreMovimento::btnSalvarClick);
    btnCancelar = botao("btnCancelar", "&Cancelar", &TfrmAbreMovimento::btnCancelarClick);
    btnSimulacao = botao("btnSimulacao", "&Simulação", &TfrmAbreMovimento::btnSimulacaoClick);
    btnFechamento = botao("btnFechamento", "Fec&hamento", &TfrmAbreMovimento::btnFechamentoClick);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    for (QPushButton* b : {btnNovaAbertura, btnSalvar, btnCancelar, btnSimulacao, btnFechamento}) lb->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(pgcMovimento, 1);
    l->addLayout(lb);
    // The frame starts in view mode, showing whatever payment date is already set.
    AlternarEdicao(false);
    MostrarData();
}

// When FExecutar is set, it decides how the work runs and handles its errors. Otherwise, standard
// exceptions are caught and passed to TratarExcecao here.
void TfrmAbreMovimento::Executar(const std::function<void()>& f) {
    if (FExecutar) {
        FExecutar(f);
        return;
    }
    try {
        f();
    } catch (const std::exception& e) {
        TratarExcecao(e);
    }
}

void TfrmAbreMovimento::MostrarData() {
    if (DataPagamento > 0)
        dteDataRecolhimento->setText(DataParaQDate(DataPagamento).toString("dd/MM/yyyy"));
    else
        dteDataRecolhimento->clear();
    const bool aberto = DataPagamento > 0;
    btnSimulacao->setEnabled(aberto);
    btnFechamento->setEnabled(aberto);
}

void TfrmAbreMovimento::Carregar() {
    // Skipped while editing, so a refresh does not overwrite the date being typed.
    if (FEdicao) return;
    MostrarData();
}

void TfrmAbreMovimento::AlternarEdicao(bool editar) {
    FEdicao = editar;
    btnNovaAbertura->setVisible(!editar);
    btnSimulacao->setVisible(!editar);
    btnFechamento->setVisible(!editar);
    btnSalvar->setVisible(editar);
    btnCancelar->setVisible(editar);
    dteDataRecolhimento->setEnabled(editar);
}

void TfrmAbreMovimento::btnNovaAberturaClick() {
    // Kept so Cancelar can put back exactly the text shown before editing.
    FDataAnterior = dteDataRecolhimento->text();
    AlternarEdicao(true);
    const bool aberto = DataPagamento > 0;
    btnSimulacao->setEnabled(aberto);
    btnFechamento->setEnabled(aberto);
    dteDataRecolhimento->setFocus();
    dteDataRecolhimento->selectAll();
    emit EdicaoMudou(true);
}

void TfrmAbreMovimento::btnCancelarClick() {
    dteDataRecolhimento->setText(FDataAnterior);
    AlternarEdicao(false);
    MostrarData();
    emit EdicaoMudou(false);
}

void TfrmAbreMovimento::btnSalvarClick() {
    // An empty field is sent as DataVazia, and an impossible date such as 31/02/2024 as
    // DataInvalida. AbrirMovimento decides what each means.
    const QString digitos = TUtilitarios::SomenteDigitos(dteDataRecolhimento->text());
    TDateTime data = DataVazia;
    if (!digitos.isEmpty()) {
        const QDate d = QDate::fromString(dteDataRecolhimento->text(), "dd/MM/yyyy");
        data = d.isValid() ? QDateParaData(d) : DataInvalida;
    }
    TMovimento movimento;
    bool ok = false;
    try {
        // The wait cursor is restored on both the normal and the exception path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = movimento.AbrirMovimento(data);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        TratarExcecao(e);
        return;
    }
    if (!ok) {
        const QString c = movimento.CodigoMensagem();
        // Code 0063 keeps the typed date and returns focus to it for correction. The other
        // refusals below either just inform or clear the field.
        if (c == "0063") {
            Mensagem("FE0063", mtErro);
            dteDataRecolhimento->setFocus();
            return;
        }
        if (c == "FE0062") {
            Mensagem("FE0062", mtInformacao);
            return;
        }
        if (c == "0144") {
            Mensagem("FE0144", mtErro);
            return;
        }
        // 0397, 0201 and the silent refusal: the date field is reset.
        if (!c.isEmpty()) Mensagem("FE" + c, mtErro, movimento.Parametro());
        dteDataRecolhimento->clear();
        dteDataRecolhimento->setFocus();
        return;
    }
    AlternarEdicao(false);
    MostrarData();
    emit EdicaoMudou(false);
    emit MovimentoAlterado();

    // A bond that may still take part: its balance complements are offered.
    TArvore* a = Arvore();
    // Only the first F record whose Marca is not 2 is considered. The break after the question
    // means at most one dialog appears, whatever the answer.
    if (a->QuantidadeRegistros() > 1) {
        for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
            const TRegistroArvore& r = a->Registro(i);
            if (r.Tipo != "F" || r.Marca == 2) continue;
            int resposta = mrNo;
            {
                TCursorNormal cursor;
                resposta = InterfaceUsuario()->Dialogo(mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao),
                                                       T("Deseja Incluir Complemento Saldo?"), BOTOES_SIM_NAO, bNao,
                                                       0);
            }
            if (resposta == mrYes) emit AbrirComplemento(i);
            break;
        }
    }
}

void TfrmAbreMovimento::btnSimulacaoClick() {
    Executar([this] {
        // A default-constructed TEscopoMovimento is passed, and listeners are told to refresh
        // afterwards.
        SimularMovimento(window(), TEscopoMovimento());
        emit MovimentoAlterado();
    });
}

void TfrmAbreMovimento::btnFechamentoClick() {
    Executar([this] { Fechamento(); });
}

void TfrmAbreMovimento::Fechamento() {
    TMovimento movimento;
    const bool conferido = movimento.ConferirFechamento();
    // Emitted before the result is examined, so listeners refresh whether or not the check passed.
    emit MovimentoAlterado();
    if (!conferido) {
        const QString c = movimento.CodigoMensagem();
        // FE0368 is shown as an error; any other refusal code only informs.
        Mensagem(c, c == "FE0368" ? mtErro : mtInformacao);
        return;
    }
    // Asks for confirmation with Sim as the default button. Any answer but yes stops here.
    if (Mensagem("990404", mtConfirmacao, QString(), bSim, BOTOES_SIM_NAO) != mrYes) return;
    bool declarado = false;
    {
        TCursorNormal cursor;
        declarado = DeclaracaoCienciaFechamento(window());
    }
    if (!declarado) return;

    // A null generator means generation is not available, and the user is told so instead.
    IGeracaoRescisorio* geracao = GeracaoRescisorio();
    if (!geracao) {
        TCursorNormal cursor;
        InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao),
                                    T("A geração do arquivo TOLV ainda não está disponível nesta versão."),
                                    BOTOES_OK, bOK, 0);
        return;
    }
    emit GeracaoEmAndamento(true);
    bool sucesso = false;
    try {
        sucesso = geracao->GerarRescisorio();
    } catch (...) {
        emit GeracaoEmAndamento(false);
        MostrarData();
        throw;
    }
    emit GeracaoEmAndamento(false);
    MostrarData();
    // Marks are followed only after a successful generation.
    if (sucesso) Arvore()->SeguirMarcas();
    emit MovimentoAlterado();
}

bool TfrmAbreMovimento::DeclaracaoCienciaFechamento(QWidget* pai) {
    QDialog d(pai);
    d.setObjectName("frmDeclaracaoCiencia");
    d.setWindowTitle(T("Importante"));
    d.setFixedSize(570, 120);
    auto* caixa = new QCheckBox(
        T("Declaro que foi efetuada a anotação da data de rescisão na CTPS do(s) trabalhador(es)."));
    caixa->setObjectName("chkDeclaracao");
    auto* l = new QVBoxLayout(&d);
    l->addStretch();
    l->addWidget(caixa);
    l->addStretch();
    if (pai) {
        const QRect g = pai->geometry();
        // Offsets by half the dialog's fixed 570×120 size so it sits centred on the parent.
        d.move(g.center() - QPoint(285, 60));
    }
    // As soon as the box is ticked the dialog closes with the declaration given.
    QTimer relogio;
    relogio.setInterval(100);
    // The dialog has no buttons: a timer checks the box every 100 ms and accepts once it is
    // ticked.
    QObject::connect(&relogio, &QTimer::timeout, &d, [&] {
        if (caixa->isChecked()) d.accept();
    });
    relogio.start();
    // Closing the window instead gives Rejected, so the declaration counts only when accepted with
    // the box checked.
    const bool dada = d.exec() == QDialog::Accepted && caixa->isChecked();
    relogio.stop();
    return dada;
}
