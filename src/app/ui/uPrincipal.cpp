/*
 * The main window of the program: a tree on the left, shown under two tabs (registry and
 * movement), whose selected node picks which of five panels fills the right side. Menu, tool bar
 * and context-menu commands are actions built by Acao, so each runs through Executar, which locks
 * the window with a counter, shows the wait cursor and reports exceptions; dialogs lift that
 * cursor while they are open and set it again afterwards. A panel in edit is tracked by
 * EntrarEdicao and SairEdicao, which disable the tree, the tabs and every menu but the first, and
 * AtualizarMenus applies RegrasMenu to the current selection after each change. Tree reloads save
 * the expanded and selected nodes as TChaveNo keys and restore them on the rebuilt tree. The
 * window registers itself in a static pointer as the target of reloads, and closing goes through
 * PodeSair and Sair, which release the data objects and close the database session.
 */
#include "app/ui/uPrincipal.h"
#include "files/in/ui/uImportacaoIndice.h"
#include "guides/ui/uConsultaGuias.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/unTConsultaGuias.h"
#include "guides/unTRelGuias.h"
#include "files/in/ui/uImportInstConsig.h"
#include "files/in/unTInstituicaoConsignataria.h"

#include "app/ui/uAbreMovimento.h"
#include "app/ui/uAjuda.h"
#include "app/ui/uArvore.h"
#include "app/ui/uGeracaoRescisorio.h"
#include "calc/ui/uCargaSaldo.h"
#include "calc/ui/uConsultaSaldo.h"
#include "calc/ui/uSimulaMovimento.h"
#include "calc/unTMovimento.h"
#include "app/ui/uLocalizar.h"
#include "app/ui/uSobre.h"
#include "app/unTArvore.h"
#include "files/in/ui/uCargaChave.h"
#include "files/in/ui/uConsultaOcorrenciaChaveIdentificacao.h"
#include "files/in/ui/uImportarFolha.h"
#include "files/out/ui/uArquivosEnviadosNv.h"
#include "guides/ui/uCargaGuias.h"
#include "files/out/ui/uSolicitacaoIS.h"
#include "files/out/ui/uSolicitacaoSaldo.h"
#include "guides/ui/uRelatorios.h"
#include "maintenance/ui/uBackup.h"
#include "maintenance/ui/uRestaurarBackup.h"
#include "calc/unDatasProcesso.h"
#include "registry/ui/uDadosComplementares.h"
#include "registry/ui/uEmpresas.h"
#include "registry/ui/uResponsavel.h"
#include "registry/ui/uSelecionarEmpresas.h"
#include "registry/unTAlteracaoCadastral.h"
#include "registry/unTEmpresa.h"
#include "registry/unTResponsavel.h"
#include "registry/unTTrabalhador.h"
#include "registry/ui/uFuncionarios.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTErro.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>
#include <QLineEdit>
#include <QComboBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Locks the main window for as long as it lives.
class TTravaPrincipal {
public:
    // Travar counts locks, so guards nest: an Executar running inside another adds a second lock,
    // and the window is freed only when the last guard is destroyed, also when an exception leaves
    // the scope.
    explicit TTravaPrincipal(TfrmPrincipal* j) : FJanela(j) { FJanela->Travar(true); }
    ~TTravaPrincipal() { FJanela->Travar(false); }

private:
    // Not owned; the window must outlive the guard.
    TfrmPrincipal* FJanela;
};

namespace {

// The source strings carry accented letters, so they are read as UTF-8 rather than through the
// default conversion.
QString T(const char* s) { return QString::fromUtf8(s); }

// Qt keeps a stack of override cursors; each guard pushes one and pops it on scope exit. Code that
// lifts the cursor for a dialog must set it again before the guard ends, or the pops go out of
// step.
struct TCursorEspera {
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// A node is known again after a reload by its level and keys; the root by its
// level alone (its key is what a save of the responsible party may change).
struct TChaveNo {
    // -1 is the key of "no node": ChaveNo returns it for a null node, and it matches only another
    // empty key.
    int Nivel = -1;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataVazia;
    QString Texto;
    // Different levels never match. Any two level-0 keys match, so the root is found again even
    // when its key changed. Other levels compare the record keys, and level 3 also compares the
    // text. Example: two level-1 keys with equal inscription but different text match, so a
    // company renamed by a save is still reopened.
    bool operator==(const TChaveNo& o) const {
        if (Nivel != o.Nivel) return false;
        if (Nivel == 0) return true;
        return TipoInscricao == o.TipoInscricao && Inscricao == o.Inscricao && PIS == o.PIS &&
               Categoria == o.Categoria && DataAdmissao == o.DataAdmissao && (Nivel != 3 || Texto == o.Texto);
    }
};

// The state of the view kept across a rebuild: keys of the expanded nodes and of the selected one.
struct TfrmPrincipal::TEstadoArvore {
    QList<TChaveNo> Expandidos;
    TChaveNo Selecionado;
};

namespace {

// Level and text come from the node; the record keys come from the tree's record for that node,
// and a node without a record (index below 0) keeps zero keys.
TChaveNo ChaveNo(const TNoArvore* no) {
    TChaveNo c;
    if (!no) return c;
    c.Nivel = no->Nivel();
    c.Texto = no->Texto;
    const int i = Arvore()->IndiceDoNo(no);
    if (i >= 0) {
        const TRegistroArvore& r = Arvore()->Registro(i);
        c.TipoInscricao = r.TipoInscricao;
        c.Inscricao = r.Inscricao;
        c.PIS = r.PIS;
        c.Categoria = r.Categoria;
        c.DataAdmissao = r.DataAdmissao;
    }
    return c;
}

// Pre-order walk: the node first, then each child subtree in order. The node must not be null.
void ParaCadaNo(TNoArvore* no, const std::function<void(TNoArvore*)>& f) {
    f(no);
    for (int i = 0; i < no->QuantidadeFilhos(); ++i) ParaCadaNo(no->Filho(i), f);
}

} // namespace

// A static function object returned by reference, shared by every window; assigning to the
// returned reference replaces how addresses are opened, and the default hands the address to the
// desktop services.
std::function<bool(const QUrl&)>& TfrmPrincipal::AbrirEndereco() {
    static std::function<bool(const QUrl&)> f = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return f;
}

// With carregarArvore false the window is built with an empty tree and only the menus are set from
// the rules.
TfrmPrincipal::TfrmPrincipal(QWidget* pai, bool carregarArvore) : QDialog(pai) {
    setObjectName("frmPrincipal");
    setWindowTitle(T(TITULO_APLICACAO));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // The window owns these objects; the panels receive raw pointers to them.
    FResponsavel = std::make_unique<TResponsavel>();
    FEmpresa = std::make_unique<TEmpresa>();
    FTrabalhador = std::make_unique<TTrabalhador>();
    FTrabalhadorComplementar = std::make_unique<TTrabalhador>();
    // A failure to read the version is ignored and leaves FVersao as it was.
    try {
        FVersao = Utilitarios()->VersaoSistema(true);
    } catch (const std::exception&) {
    }

    // The menus come first: CriarBarra uses their actions and the mnuNovo and mnuRelatorios menus.
    CriarMenus();
    CriarBarra();

    // Left: the tabs over the tree.
    auto* esquerda = new QWidget;
    esquerda->setObjectName("pnlArvore");
    esquerda->setMinimumWidth(50);
    tabArvore = new QTabBar;
    tabArvore->setObjectName("tabArvore");
    tabArvore->addTab(T("&Cadastro"));
    tabArvore->addTab(T("&Movimento"));
    // The view shows the process-wide tree returned by Arvore(), the same one the menu rules and
    // commands read.
    tvwArvore = new TtvwArvore(Arvore());
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->setSpacing(0);
    le->addWidget(tabArvore);
    le->addWidget(tvwArvore, 1);

    // Right: one of five panels.
    pnlDireita = new QStackedWidget;
    pnlDireita->setObjectName("pnlDireita");
    frmResponsavel1 = new TfrmResponsavel(FResponsavel.get());
    frmResponsavel1->setObjectName("frmResponsavel1");
    frmEmpresas1 = new TfrmEmpresas(FEmpresa.get());
    frmEmpresas1->setObjectName("frmEmpresas1");
    AcompanharEdicao(frmEmpresas1);
    // A null node means a deletion or a cancelled inclusion. SelecionarNo is used only when the
    // selection really moves; when the target is already selected NoMudou reloads its panel
    // directly.
    connect(frmEmpresas1, &TfrmEmpresas::Gravada, this, [this](TNoArvore* no) {
        // A stored company is selected; after a deletion or a cancelled
        // inclusion the responsible party is.
        TNoArvore* alvo = no ? no : Arvore()->Raiz();
        // alvo is null only when the tree has no root; NoMudou(nullptr) then clears the current
        // record.
        if (alvo && alvo != NoSelecionado()) SelecionarNo(alvo);
        else NoMudou(alvo);
    });
    // Runs under Executar, so the new-worker command gets the lock, the wait cursor and the error
    // report of any menu command.
    connect(frmEmpresas1, &TfrmEmpresas::NovoTrabalhador, this,
            [this] { Executar([this] { NovoTrabalhador(); }); });
    frmFuncionarios1 = new TfrmFuncionarios(FTrabalhador.get());
    frmFuncionarios1->setObjectName("frmFuncionarios1");
    AcompanharEdicao(frmFuncionarios1);
    // Same rule as for companies, but with no node the current selection (the company) is reloaded
    // rather than the root.
    connect(frmFuncionarios1, &TfrmFuncionarios::Gravado, this, [this](TNoArvore* no) {
        // A stored bond is selected; after a deletion or a cancelled
        // inclusion its company is.
        if (no && no != NoSelecionado()) SelecionarNo(no);
        else NoMudou(NoSelecionado());
    });
    frmDadosComplementares1 = new TfrmDadosComplementares;
    frmDadosComplementares1->setObjectName("frmDadosComplementares1");
    connect(frmDadosComplementares1, &TfrmDadosComplementares::Simular, this,
            [this] { Executar([this] { Simulacao(); }); });
    frmAbreMovimento1 = new TfrmAbreMovimento;
    frmAbreMovimento1->setObjectName("frmAbreMovimento1");
    // The panel runs its own commands through this window's executor, so they lock this window
    // too.
    frmAbreMovimento1->DefinirExecutor([this](const std::function<void()>& f) { Executar(f); });
    // The closing hands over to the termination file generated from here.
    InstalarGeracaoRescisorio(this);
    AcompanharEdicao(frmAbreMovimento1);
    // Each true adds a lock and each false removes one, so the panel must emit them in pairs.
    connect(frmAbreMovimento1, &TfrmAbreMovimento::GeracaoEmAndamento, this, [this](bool g) { Travar(g); });
    connect(frmAbreMovimento1, &TfrmAbreMovimento::MovimentoAlterado, this, [this] { AtualizarMenus(); });
    // The index is a tree record index; one outside the loaded records is ignored.
    connect(frmAbreMovimento1, &TfrmAbreMovimento::AbrirComplemento, this, [this](int i) {
        if (i >= 0 && i < Arvore()->QuantidadeRegistros()) SelecionarNo(Arvore()->Registro(i).No);
    });
    auto* vazio = new QWidget;
    pnlDireita->addWidget(vazio);
    for (QWidget* p : std::initializer_list<QWidget*>{frmResponsavel1, frmEmpresas1, frmFuncionarios1,
                                                      frmDadosComplementares1, frmAbreMovimento1})
        pnlDireita->addWidget(p);
    pnlDireita->setCurrentWidget(vazio);

    auto* divisor = new QSplitter;
    divisor->addWidget(esquerda);
    divisor->addWidget(pnlDireita);
    // Only the right side takes extra width when the window grows.
    divisor->setStretchFactor(1, 1);
    // 250 + 580 = 830, the smallest window width, so the first layout fills the window exactly.
    divisor->setSizes({250, 580});
    // Neither side can be dragged down to nothing.
    divisor->setChildrenCollapsible(false);

    stbPrincipal = new QStatusBar;
    stbPrincipal->setObjectName("stbPrincipal");
    stbPrincipal->setSizeGripEnabled(true);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A dialog has no menu bar of its own; the layout places it above the tool bar.
    l->setMenuBar(mnuPrincipal);
    l->addWidget(tlbPrincipal);
    l->addWidget(divisor, 1);
    l->addWidget(stbPrincipal);

    // A tab change keeps the node but shows the other tab's panel for it, so the panel is reloaded
    // through NoMudou.
    connect(tabArvore, &QTabBar::currentChanged, this, [this](int) { NoMudou(NoSelecionado()); });
    connect(tvwArvore, &TtvwArvore::NoSelecionadoMudou, this, [this](TNoArvore* no) { NoMudou(no); });
    // No context menu while the window is locked or a panel is in edit.
    connect(tvwArvore, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (Travada() || EmEdicao()) return;
        MenuPopup()->popup(tvwArvore->viewport()->mapToGlobal(p));
    });
    connect(frmResponsavel1, &TfrmResponsavel::NovaEmpresa, this, [this] { Executar([this] { NovaEmpresa(); }); });
    connect(frmResponsavel1, &TfrmResponsavel::Gravado, this, [this] {
        // The key or the state letter may have changed: the tree is built
        // again, keeping what was open and what was selected.
        QTimer::singleShot(0, this, [this] {
            const TEstadoArvore estado = GuardarEstadoArvore();
            // Reloads the movement; the tree's own rebuild goes through the reload hook installed
            // below.
            RecarregarMovimento(true);
            RestaurarEstadoArvore(estado);
        });
    });
    AcompanharEdicao(frmResponsavel1);

    // Reloading the movement (payroll import, balance load, restore) rebuilds
    // this window's tree; the last window created is the one rebuilt.
    JanelaRecarga() = this;
    // The hook looks the window up at call time, so after the destructor clears the pointer a
    // reload reaches no window.
    DefinirRecargaArvore([](bool comProgresso) {
        if (TfrmPrincipal* j = JanelaRecarga()) j->RecarregarArvore(comProgresso);
    });
    // The movement works on the database; the tree's marks follow it.
    DefinirAvisoMarcas([] { Arvore()->SeguirMarcas(); });

    // Sized before the splash and the load, so the window has its final size when it is shown.
    DimensionarJanela();

    if (!carregarArvore) {
        AtualizarMenus();
        return;
    }
    // Loading the tree behind the splash window.
    auto* splash = new QLabel(T("Carregando Dados ...\nInicializando sistema ..."), nullptr,
                              Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName("frmSplash");
    splash->setAlignment(Qt::AlignCenter);
    splash->setFixedSize(260, 80);
    splash->setStyleSheet("QLabel { background: #00468c; color: white; font-weight: bold; }");
    splash->show();
    // Lets the splash paint before the long load; user input stays queued meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Selects the root when there is one, which loads the first panel through NoMudou.
    CarregarArvore();
    splash->close();
    // The splash has no parent, so it must be deleted here.
    delete splash;
    AtualizarMenus();
}

// The global hooks are cleared only when this window is the registered one, so destroying an older
// window leaves a newer window's hooks in place.
TfrmPrincipal::~TfrmPrincipal() {
    RemoverGeracaoRescisorio(this);
    if (JanelaRecarga() == this) {
        JanelaRecarga() = nullptr;
        DefinirRecargaArvore({});
        DefinirAvisoMarcas({});
    }
    delete FPopup;
}

// Returned by reference so callers can assign the window; it starts null.
TfrmPrincipal*& TfrmPrincipal::JanelaRecarga() {
    static TfrmPrincipal* j = nullptr;
    return j;
}

// While loading, the progress callback pumps events (without user input) so the window keeps
// painting; it is cleared after the load so the tree holds no callback into this window. Returns
// the tree's result.
bool TfrmPrincipal::CarregarArvore(bool comProgresso) {
    TArvore* a = Arvore();
    a->DefinirAcompanhamento([](int, int, bool) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const bool ok = a->CarregarArvore(comProgresso);
    a->DefinirAcompanhamento({});
    // A failure with an empty message is silent.
    if (!ok && !a->UltimoErro().isEmpty())
        InterfaceUsuario()->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), a->UltimoErro(), BOTOES_OK, bOK,
                                    0);
    // Selecting through the view fires the selection signal and so NoMudou; with no root the
    // panels are reset by hand.
    if (a->Raiz()) tvwArvore->SelecionarNo(a->Raiz());
    else NoMudou(nullptr);
    return ok;
}

void TfrmPrincipal::RecarregarArvore(bool comProgresso) {
    // The tree is emptied first, so nothing of the old one stays selected or
    // current while the new one loads; on success the first node is selected.
    // The companies and bonds that were open are open again.
    TEstadoArvore estado = GuardarEstadoArvore();
    Arvore()->Limpar();
    NoMudou(nullptr);
    if (!CarregarArvore(comProgresso)) return;
    // The selection target is replaced by the node CarregarArvore just selected (the root), so
    // only the expanded nodes come back. Example: with a bond selected before, after the reload
    // the root stays selected and scrolled into view while its opened companies are expanded
    // again.
    estado.Selecionado = ChaveNo(NoSelecionado());
    RestaurarEstadoArvore(estado);
}

// Only a level-3 node that the tree can make current is handled. The question runs inside a
// transaction: No adopts the name (a refused rule rolls back with its message), Yes confirms the
// change, Cancel rolls back. Afterwards the change nodes under the bond are removed from the view.
void TfrmPrincipal::ConfirmarAlteracao(TNoArvore* no) {
    TArvore* a = Arvore();
    if (!no || no->Nivel() != 3 || !a->SelecionarNo(no)) return;
    // Taken by value: nodes and records are removed further down.
    const TRegistroArvore chave = a->Atual();
    TNoArvore* vinculo = no->Pai();
    QString nome = no->Texto.trimmed();
    // The caller must have set the wait cursor: this guard lifts it on entry and sets it again on
    // every exit, exceptions included.
    TDBUtils* bd = DBUtils();

    // The dialogs are shown with the normal cursor.
    struct TCursorNormal {
        TCursorNormal() { QApplication::restoreOverrideCursor(); }
        ~TCursorNormal() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    } cursor;

    enum { nada, voltar, adotado, confirmado } desfecho = nada;
    // When the transaction cannot start the exception goes on to the caller, after the selection
    // moves back to the bond.
    try {
        bd->IniciarTransacao();
    } catch (...) {
        // Someone else's transaction is open: it is left alone.
        if (vinculo) SelecionarNo(vinculo);
        throw;
    }
    try {
        // No is the default button.
        const int r = Utilitarios()->MostrarMensagem("990301", mtConfirmacao, 0, QString(), bNao,
                                                     ConjuntoBotoes({bSim, bNao, bCancelar}));
        const TChaveVinculo chaveVinculo{chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria,
                                         chave.DataAdmissao};
        QString codigo;
        if (r == mrNo) {
            // The operator's name is adopted into the registry, if the name rule accepts it.
            if (TAlteracaoCadastral::Responder(chaveVinculo, QChar('N'), nome, codigo)) {
                desfecho = adotado;
            } else {
                Utilitarios()->MostrarMensagem("99" + codigo, mtAviso);
                desfecho = voltar;
            }
        } else if (r == mrYes) {
            Utilitarios()->MostrarMensagem("990302", mtInformacao);
            // The result of the confirmation answer is not checked.
            TAlteracaoCadastral::Responder(chaveVinculo, QChar('S'), nome, codigo);
            desfecho = confirmado;
        } else {
            desfecho = voltar;
        }
        if (desfecho == voltar) bd->Rollback(); // nothing was written
        else bd->Commit();
    } catch (...) {
        // A rollback failure is swallowed so the original exception is the one rethrown.
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        // The change stays pending: back to its bond. A business refusal (no
        // account of the bond holds the name) is told as such; any other
        // error goes to the application error handler.
        if (vinculo) SelecionarNo(vinculo);
        // Rethrows the exception being handled: a business refusal ends here with a warning and no
        // tree change, while any other exception leaves the method for the caller (Executar) to
        // report.
        try {
            throw;
        } catch (const ENegocio& e) {
            InterfaceUsuario()->Dialogo(mtAviso, TUtilitarios::TituloMensagem(mtAviso), QString::fromUtf8(e.what()),
                                        BOTOES_OK, bOK, 0);
            return;
        }
    }

    if (!vinculo) return;
    // The bond is selected before its change nodes go, so the selection never
    // lands on another pending change.
    SelecionarNo(vinculo);
    // Cancel or a refused adoption leaves the tree as it was.
    if (desfecho == voltar) return;
    // Either answer leaves no pending change of the bond: the adopted name
    // removes every change row of the bond; the confirmation keeps only the
    // confirmed rows (not shown) and drops the other pending ones.
    for (int i = vinculo->QuantidadeFilhos() - 1; i >= 0; --i) a->RemoverNo(vinculo->Filho(i));
    // The adopted name is the worker's name in every bond of the PIS.
    if (desfecho == adotado) a->RenomearNo(nome, "F", vinculo);
    // Makes the bond the tree's current record again after the removals.
    a->SelecionarNo(vinculo);
    // The menus follow the new tree, which no longer holds the pending change.
    AtualizarMenus();
}

// Runs once: on the first show the saved maximized state is applied, the tree takes the focus, and
// the institution update is queued so it starts after the window has painted.
void TfrmPrincipal::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!FMostrada) {
        FMostrada = true;
        if (FMaximizar) setWindowState(windowState() | Qt::WindowMaximized);
        tvwArvore->setFocus();
        // The lending institutions are brought up to date in the background.
        QTimer::singleShot(0, this, [this] { AtualizarInstituicoes(true); });
    }
}

// The window's settings file sits under the application path.
QString TfrmPrincipal::ArquivoJanela() { return CaminhoAplicacao(QStringLiteral("Janela.ini")); }

// LARGURA and ALTURA are used both as the minimum size and as the size when nothing is stored.
void TfrmPrincipal::DimensionarJanela() {
    // 830 x 620 is the smallest size and the first one; afterwards the window
    // opens as it was left.
    setMinimumSize(LARGURA, ALTURA);
    QSettings config(ArquivoJanela(), QSettings::IniFormat);
    QSize tamanho = config.value(QStringLiteral("Principal/Tamanho"), QSize(LARGURA, ALTURA)).toSize();
    // An invalid stored size falls back to the default, and any stored size smaller than the
    // minimum is grown to it: 700 x 500 becomes 830 x 620.
    if (!tamanho.isValid()) tamanho = QSize(LARGURA, ALTURA);
    tamanho = tamanho.expandedTo(minimumSize());
    FMaximizar = config.value(QStringLiteral("Principal/Maximizada"), false).toBool();
    resize(tamanho);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // Centred on the primary screen's free area. Example: an area of 1920 x 1040 at (0, 0) and
        // an 830 x 620 window give (545, 210); a window larger than the area is placed at the
        // area's corner rather than off screen.
        move(r.x() + std::max(0, (r.width() - width()) / 2), r.y() + std::max(0, (r.height() - height()) / 2));
    }
}

// Nothing is stored before the first show. The size is stored only for a normal window, so a
// maximized one keeps its last normal size for the next start.
void TfrmPrincipal::GuardarTamanho() {
    if (!FMostrada) return;
    QSettings config(ArquivoJanela(), QSettings::IniFormat);
    const bool maximizada = isMaximized();
    config.setValue(QStringLiteral("Principal/Maximizada"), maximizada);
    if (!maximizada && !isMinimized()) config.setValue(QStringLiteral("Principal/Tamanho"), size());
}

// The automatic run happens only when the server configuration can be read; the manual run always
// starts. The window deletes itself when it reports that it finished.
void TfrmPrincipal::AtualizarInstituicoes(bool automatico) {
    QString base, caminho;
    if (automatico && !TAtualizacaoInstituicoes::LerConfServer(base, caminho)) return;
    auto* janela = new TfrmImportInstConsig(this);
    connect(janela, &TfrmImportInstConsig::Terminou, janela, &QObject::deleteLater);
    // After the update the current panel is reloaded, unless a panel is in edit.
    janela->FAoConcluir = [this] {
        if (!EmEdicao()) NoMudou(NoSelecionado());
    };
    if (automatico) janela->AtualizarAutomatico();
    else janela->Atualizar();
    // A run that did not start leaves nothing behind.
    if (!janela->Atualizacao()->EmAndamento() && !janela->isVisible()) janela->deleteLater();
}

// Every action built here runs its function through Executar. Shortcuts work anywhere in this
// window, not only in the focused widget.
QAction* TfrmPrincipal::Acao(const QString& nome, const QString& texto, std::function<void()> f,
                             const QKeySequence& atalho) {
    auto* a = new QAction(texto, this);
    a->setObjectName(nome);
    if (!atalho.isEmpty()) {
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, [this, f = std::move(f)] { Executar(f); });
    return a;
}

void TfrmPrincipal::CriarMenus() {
    actNovoEmpresa = Acao("actNovoEmpresa", T("&Empresa"), [this] { NovaEmpresa(); });
    actNovoTrabalhador = Acao("actNovoTrabalhador", T("&Trabalhador"), [this] { NovoTrabalhador(); });
    actAlterar = Acao("actAlterar", T("Al&terar"), [this] { Alterar(); }, QKeySequence(Qt::Key_F8));
    actExcluir = Acao("actExcluir", T("Excl&uir"), [this] { Excluir(); },
                      QKeySequence(Qt::Key_F9));
    actImportarFolha = Acao("actImportarFolha", T("&Importar Folha"), [this] { ImportarFolha(this); });
    actSair = Acao("actSair", T("&Sair"), [this] { Sair(); });
    actMarcar = Acao("actMarcar", T("Marcar Participação"), [this] { Marcar(false); });
    actDesmarcar = Acao("actDesmarcar", T("Desmarcar Participação"), [this] { Desmarcar(false); });
    actMarcarTodos = Acao("actMarcarTodos", T("Marcar Participação de Todos"), [this] { Marcar(true); });
    actDesmarcarTodos = Acao("actDesmarcarTodos", T("Desmarcar Participação de Todos"), [this] { Desmarcar(true); });
    actRetirarFechamento = Acao("actRetirarFechamento", T("&Retirar Fechamento"), [this] { RetirarFechamento(); });
    actSimulacao = Acao("actSimulacao", T("Simulação"), [this] { Simulacao(); });
    actLocalizar = Acao("actLocalizar", T("&Localizar"), [this] { Localizar(); });
    // Works on the tree's current record; with no paid guide for the bond only a message is shown.
    actImprimirGuia = Acao("actImprimirGuia", T("Imprimir Guia Processada"), [this] {
        const TRegistroArvore& r = Arvore()->Atual();
        const QString codigo = TConsultaGuias::GuiaPagaDoVinculo(r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria,
                                                                 r.DataAdmissao);
        if (codigo.isEmpty()) {
            Utilitarios()->MostrarMensagem(QStringLiteral("FE0434"), mtInformacao);
            return;
        }
        TRelGuiaTotalizadora rel;
        if (!rel.Carregar({codigo})) {
            Utilitarios()->MostrarMensagem(TRelGuiaTotalizadora::MensagemSemDados(), mtInformacao);
            return;
        }
        TQReportPreview previa;
        previa.DefinirRelatorio(&rel);
        // The wait cursor is lifted only while the preview is open.
        QApplication::restoreOverrideCursor();
        previa.Preview(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actArquivosGerados = Acao("actArquivosGerados", T("Arquivos &Gerados para Envio à NOVRA"),
                              [this] { ConsultarArquivosEnviados(this); });
    actSaldoRescisorio = Acao("actSaldoRescisorio", T("&Saldo Rescisório"), [this] {
        TfrmConsultaSaldoCarregadoIS janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    // A hidden action with no body.
    actReenvioRejeitado = Acao("actReenvioRejeitado", T("Arquivo &Reenvio Rejeitado"), [] {});
    actReenvioRejeitado->setVisible(false);
    actRelEmpresa = Acao("actRelEmpresa", T("&Empresa"), [this] {
        QApplication::restoreOverrideCursor();
        VisualizarRelatorio(this, QStringLiteral("empresas"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actRelTrabalhador = Acao("actRelTrabalhador", T("&Trabalhador"), [this] {
        TfrmSelecionarEmpresas janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actRelAlteracao = Acao("actRelAlteracao", T("&Alteração Cadastral"), [this] {
        QApplication::restoreOverrideCursor();
        VisualizarRelatorio(this, QStringLiteral("alteracoes"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    // The number picks the report; 3 is also the one Marcar offers after failures.
    actIncFolha = Acao("actIncFolha", T("&Folha de Pagamento"), [this] { VisualizarInconsistencias(this, 1); });
    actIncFechamento = Acao("actIncFechamento", T("Fe&chamento"), [this] { VisualizarInconsistencias(this, 3); });
    actIncSaldo = Acao("actIncSaldo", T("&Arquivo de Saldo &Rescisório"),
                       [this] { VisualizarInconsistencias(this, 2); });
    actIncGuias = Acao("actIncGuias", T("Arquivo Guias &Processadas na NOVRA"),
                       [this] { VisualizarInconsistencias(this, 5); });
    actOcorrenciaSaldo = Acao("actOcorrenciaSaldo", T("&Ocorrência Arquivo Saldo Rescisório"),
                              [this] { VisualizarRelatorio(this, QStringLiteral("ocorrencia-saldo")); });
    actOcorrenciaChave = Acao("actOcorrenciaChave", T("Oco&rrência Chave Identificação"),
                              [this] { ConsultarOcorrenciasChave(this); });
    // Guides deleted here may have changed bonds, so the movement is reloaded after every use of
    // the dialog.
    actGuiasPorGuias = Acao("actGuiasPorGuias", T("Por &Guias"), [this] {
        TfrmSelecaoGuias janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Deleted guides may have returned bonds to state 2.
        RecarregarMovimento(true);
    });
    actGuiasPorProtocolo = Acao("actGuiasPorProtocolo", T("Por &Protocolo"), [this] {
        QApplication::restoreOverrideCursor();
        // Reloaded only when the query really ran.
        const bool consultou = ConsultarGuiasPorProtocolo(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Deleted guides may have returned bonds to state 2.
        if (consultou) RecarregarMovimento(true);
    });
    actCargaGuias = Acao("actCargaGuias", T("Guias &Processadas na NOVRA"), [this] { CarregarGuias(this); });
    actCargaSaldo = Acao("actCargaSaldo", T("&Valor para Fins Rescisórios"), [this] {
        QApplication::restoreOverrideCursor();
        CarregarSaldo(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actCargaChave = Acao("actCargaChave", T("Ocorrência Chave Identificação"), [this] {
        QApplication::restoreOverrideCursor();
        CarregarChaveIdentificacao(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actCargaIndices = Acao("actCargaIndices", T("&Índices do VADR"), [this] {
        {
            TfrmImportacaoIndice janela(this);
            QApplication::restoreOverrideCursor();
            janela.Selecionar();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        CarregarDataEdital();
        CarregarDataPagamento();
        // The panel and the menus are refreshed because the marking rules read the loaded dates
        // (Marcar needs DataPagamento).
        NoMudou(NoSelecionado());
        AtualizarMenus();
    });
    actCargaInstituicoes = Acao("actCargaInstituicoes", T("Instituição Consig&natária "),
                                [this] { AtualizarInstituicoes(false); });
    actGerarSaldo = Acao("actGerarSaldo", T("Solicitação de Saldo &Rescisório"), [this] {
        // Nothing to request while the tree holds the responsible party alone.
        if (Arvore()->QuantidadeRegistros() <= 1) {
            QApplication::restoreOverrideCursor();
            Utilitarios()->MostrarMensagem("SS0088", mtInformacao);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        TfrmSolicitacaoIS janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actGerarReenvio = Acao("actGerarReenvio", T("Solicitação de Reenvio de Guias &Processadas na NOVRA"), [this] {
        TfrmReenvioArqProcessado janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actBackup = Acao("actBackup", T("&Fazer Backup"), [this] {
        TfrmBackup janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actRestaurar = Acao("actRestaurar", T("&Restaurar Backup"), [this] {
        TfrmRestaurarBackup janela(this);
        QApplication::restoreOverrideCursor();
        janela.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    actRestaurar133 = Acao("actRestaurar133", T("Restaurar Backup versão 1.3.3"), [] {});
    // Hidden and disabled, with an empty body.
    actRestaurar133->setVisible(false);
    actRestaurar133->setEnabled(false);
    actAjuda = Acao("actAjuda", T("&Ajuda"), [this] {
        QApplication::restoreOverrideCursor();
        TfrmAjuda ajuda(this);
        ajuda.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }, QKeySequence(Qt::Key_F1));
    actSite = Acao("actSite", T("Site da &NOVRA"), [this] { AbrirSite(); });
    actSobre = Acao("actSobre", T("&Sobre ..."), [this] { Sobre(); });

    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName("mnuPrincipal");
    // The bar stays inside the window even on platforms that offer a global menu bar.
    mnuPrincipal->setNativeMenuBar(false);
    mnuArquivo = mnuPrincipal->addMenu(T("&Arquivo"));
    mnuArquivo->setObjectName("mnuArquivo");
    mnuNovo = mnuArquivo->addMenu(T("&Novo"));
    mnuNovo->setObjectName("mnuNovo");
    mnuNovo->addAction(actNovoEmpresa);
    mnuNovo->addAction(actNovoTrabalhador);
    mnuArquivo->addAction(actAlterar);
    mnuArquivo->addAction(actExcluir);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(actImportarFolha);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(actSair);

    mnuEditar = mnuPrincipal->addMenu(T("&Editar"));
    mnuEditar->setObjectName("mnuEditar");
    mnuEditar->addAction(actMarcar);
    mnuEditar->addAction(actDesmarcar);
    mnuEditar->addAction(actRetirarFechamento);
    mnuEditar->addSeparator();
    mnuEditar->addAction(actLocalizar);

    mnuExibir = mnuPrincipal->addMenu(T("E&xibir"));
    mnuExibir->setObjectName("mnuExibir");
    mnuExibir->addAction(actArquivosGerados);
    mnuExibir->addAction(actSaldoRescisorio);
    mnuExibir->addAction(actReenvioRejeitado);

    mnuRelatorios = mnuPrincipal->addMenu(T("&Relatórios"));
    mnuRelatorios->setObjectName("mnuRelatorios");
    QMenu* cad = mnuRelatorios->addMenu(T("&Cadastro"));
    cad->addActions({actRelEmpresa, actRelTrabalhador, actRelAlteracao});
    QMenu* inc = mnuRelatorios->addMenu(T("&Inconsistência"));
    inc->addActions({actIncFolha, actIncFechamento, actIncSaldo, actIncGuias});
    mnuRelatorios->addAction(actOcorrenciaSaldo);
    mnuRelatorios->addAction(actOcorrenciaChave);
    QMenu* guias = mnuRelatorios->addMenu(T("&Guias"));
    guias->addActions({actGuiasPorGuias, actGuiasPorProtocolo});

    mnuFerramentas = mnuPrincipal->addMenu(T("&Ferramentas"));
    mnuFerramentas->setObjectName("mnuFerramentas");
    QMenu* carga = mnuFerramentas->addMenu(T("&Carga"));
    carga->addActions({actCargaGuias, actCargaSaldo, actCargaChave, actCargaIndices, actCargaInstituicoes});
    QMenu* gerar = mnuFerramentas->addMenu(T("&Gerar"));
    gerar->addActions({actGerarSaldo, actGerarReenvio});
    mnuFerramentas->addSeparator();
    mnuFerramentas->addAction(actBackup);
    mnuFerramentas->addAction(actRestaurar);
    mnuFerramentas->addAction(actRestaurar133);

    mnuAjuda = mnuPrincipal->addMenu(T("A&juda"));
    mnuAjuda->setObjectName("mnuAjuda");
    mnuAjuda->addActions({actAjuda, actSite});
    mnuAjuda->addSeparator();
    mnuAjuda->addAction(actSobre);
}

void TfrmPrincipal::CriarBarra() {
    tlbPrincipal = new QToolBar;
    tlbPrincipal->setObjectName("tlbPrincipal");
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbPrincipal->setIconSize(QSize(16, 16));
    // Each button takes its enabled state from its action, so AtualizarMenus drives the buttons
    // through the actions.
    auto botao = [this](const QString& texto, const QString& dica, QAction* acao) {
        auto* b = new QToolButton;
        b->setDefaultAction(acao);
        b->setText(texto);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tlbPrincipal->addWidget(b);
        return b;
    };
    // Not tied to an action: AtualizarMenus enables it together with mnuNovo.
    tbtNovo = new QToolButton;
    tbtNovo->setObjectName("tbtNovo");
    tbtNovo->setText(T("Novo"));
    tbtNovo->setToolTip(T("Novo"));
    tbtNovo->setMenu(mnuNovo);
    tbtNovo->setPopupMode(QToolButton::InstantPopup);
    tlbPrincipal->addWidget(tbtNovo);
    botao(T("Alterar"), T("Alterar"), actAlterar);
    botao(T("Excluir"), T("Excluir"), actExcluir);
    tlbPrincipal->addSeparator();
    botao(T("Importar Folha"), T("Importar Folha"), actImportarFolha);
    // Also kept in tbtRelatorios, which AplicarTravas disables during an edit.
    auto* rel = tbtRelatorios = new QToolButton;
    rel->setObjectName("tbtRelatorios");
    rel->setText(T("Relatórios"));
    rel->setToolTip(T("Relatórios"));
    rel->setMenu(mnuRelatorios);
    rel->setPopupMode(QToolButton::InstantPopup);
    tlbPrincipal->addWidget(rel);
    tlbPrincipal->addSeparator();
    botao(T("Localizar"), T("Localizar"), actLocalizar);
    tlbPrincipal->addSeparator();
    botao(T("Ajuda"), T("Ajuda"), actAjuda);
    tlbPrincipal->addSeparator();
    botao(T("Sair"), T("Sair"), actSair);
}

// Tab 1 is the movement; any other index counts as the registry.
int TfrmPrincipal::Aba() const { return tabArvore->currentIndex() == 1 ? abaMovimento : abaCadastro; }

TNoArvore* TfrmPrincipal::NoSelecionado() const { return tvwArvore->NoSelecionado(); }

// Builds the input of RegrasMenu: the tab, the selected node's level and image (-1 without a node)
// and counts of bonds by mark over the whole tree, with marks 2 and 3 counted together.
TEntradaRegrasMenu TfrmPrincipal::EntradaRegras() const {
    TEntradaRegrasMenu e;
    TArvore* a = Arvore();
    e.Aba = Aba();
    TNoArvore* no = NoSelecionado();
    e.Nivel = no ? no->Nivel() : -1;
    e.Imagem = no ? no->Imagem : -1;
    e.VinculosLivres = a->ContarMarcas(0, 0);
    e.VinculosMarcados = a->ContarMarcas(1, 1);
    e.VinculosFechados = a->ContarMarcas(2, 3);
    // For a company, its records follow it in the tree's list up to the first record that is
    // neither "F" nor "C". Example: company at index 4, then 5 "F" mark 0, 6 "C", 7 "F" mark 2, 8
    // a company: livres = 1.
    if (no && e.Nivel == 1) {
        // Only bond records count ("C" records carry mark 0).
        int livres = 0;
        const int i = a->IndiceDoNo(no);
        for (int j = i + 1; j < a->QuantidadeRegistros(); ++j) {
            const TRegistroArvore& r = a->Registro(j);
            if (r.Tipo != "F" && r.Tipo != "C") break;
            if (r.Tipo == "F" && r.Marca == 0) ++livres;
        }
        e.EmpresaLivres = livres;
        e.EmpresaFechados = a->ContarMarcasEmpresa(no, 2, 3);
    }
    return e;
}

void TfrmPrincipal::AtualizarMenus() {
    // The rule-driven states are set first; an edit in progress then overrides them below.
    const TEstadoMenu m = RegrasMenu(EntradaRegras());
    actNovoEmpresa->setEnabled(m.NovoEmpresa);
    actNovoTrabalhador->setEnabled(m.NovoTrabalhador);
    mnuNovo->setEnabled(m.Novo);
    tbtNovo->setEnabled(m.Novo);
    actAlterar->setEnabled(m.Alterar);
    // The panels' own buttons follow the same rule.
    if (Aba() == abaCadastro) {
        frmEmpresas1->DefinirAlteravel(m.Alterar);
        frmFuncionarios1->DefinirAlteravel(m.Alterar);
    }
    actExcluir->setEnabled(m.Excluir);
    for (QAction* a : {actMarcar, actDesmarcar, actRetirarFechamento}) a->setVisible(m.ParticipacaoVisivel);
    actMarcar->setEnabled(m.Marcar);
    actDesmarcar->setEnabled(m.Desmarcar);
    actMarcarTodos->setVisible(m.MarcarTodosVisivel);
    actMarcarTodos->setEnabled(m.MarcarTodos);
    actDesmarcarTodos->setVisible(m.DesmarcarTodosVisivel);
    actDesmarcarTodos->setEnabled(m.DesmarcarTodos);
    actRetirarFechamento->setEnabled(m.RetirarFechamento);
    actSimulacao->setVisible(m.SimulacaoVisivel);
    actSimulacao->setEnabled(m.Simulacao);
    actLocalizar->setEnabled(m.Localizar);
    actImprimirGuia->setEnabled(m.ImprimirGuia);
    // Commands without a rule of their own are always available, but no
    // command other than "&Sair" runs while a screen edits.
    const bool edicao = EmEdicao();
    for (QAction* a : {actImportarFolha, actArquivosGerados, actSaldoRescisorio, actRelEmpresa, actRelTrabalhador,
                       actRelAlteracao, actIncFolha, actIncFechamento, actIncSaldo, actIncGuias, actOcorrenciaSaldo,
                       actOcorrenciaChave, actGuiasPorGuias, actGuiasPorProtocolo, actCargaGuias, actCargaSaldo,
                       actCargaChave, actCargaIndices, actCargaInstituicoes, actGerarSaldo, actGerarReenvio, actBackup,
                       actRestaurar, actAjuda, actSite, actSobre})
        a->setEnabled(!edicao);
    // Without an edit the rule-driven states set above stand.
    if (!edicao) return;
    for (QAction* a : {actNovoEmpresa, actNovoTrabalhador, actAlterar, actExcluir, actMarcar, actDesmarcar,
                       actMarcarTodos, actDesmarcarTodos, actRetirarFechamento, actSimulacao, actLocalizar,
                       actImprimirGuia})
        a->setEnabled(false);
    mnuNovo->setEnabled(false);
    tbtNovo->setEnabled(false);
}

// Rebuilt on every request, deleting the last one. It holds the same actions as the menu bar, so
// AtualizarMenus runs first to make their enabled state match the current selection.
QMenu* TfrmPrincipal::MenuPopup() {
    delete FPopup;
    FPopup = new QMenu(this);
    FPopup->setObjectName("mnuPopup");
    AtualizarMenus();
    TNoArvore* no = NoSelecionado();
    const int nivel = no ? no->Nivel() : -1;
    if (Aba() == abaCadastro) {
        QMenu* novo = FPopup->addMenu(T("Novo"));
        // Only the root and companies get an entry under "Novo"; for other levels the submenu is
        // shown empty and disabled.
        if (nivel == 0) novo->addAction(actNovoEmpresa);
        else if (nivel == 1) novo->addAction(actNovoTrabalhador);
        novo->setEnabled(nivel == 0 || nivel == 1);
        FPopup->addAction(actAlterar);
        FPopup->addAction(actExcluir);
        if (nivel == 2) FPopup->addAction(actImprimirGuia);
        FPopup->addAction(actLocalizar);
    } else if (no && NoMarcado(no->Imagem)) {
        QMenu* d = FPopup->addMenu(T("Desmarcar Participação"));
        d->addAction(actDesmarcar);
        d->addAction(actDesmarcarTodos);
        FPopup->addAction(actRetirarFechamento);
        FPopup->addAction(actSimulacao);
        FPopup->addAction(actLocalizar);
    } else {
        QMenu* mm = FPopup->addMenu(T("Marcar Participação"));
        mm->addAction(actMarcar);
        mm->addAction(actMarcarTodos);
        FPopup->addAction(actDesmarcarTodos);
        FPopup->addAction(actRetirarFechamento);
        FPopup->addAction(actSimulacao);
        FPopup->addAction(actLocalizar);
    }
    return FPopup;
}

void TfrmPrincipal::MostrarPainel(QWidget* painel) { pnlDireita->setCurrentWidget(painel); }

void TfrmPrincipal::SelecionarNo(TNoArvore* no) { tvwArvore->SelecionarNo(no); }

// Makes the node the tree's current record, then loads the panel for the tab and level. Level 3
// has no panel: its question is deferred. Panel errors are reported, not thrown. The menus always
// follow, and the tree takes the focus back for levels 0 to 2 when the window is not locked.
void TfrmPrincipal::NoMudou(TNoArvore* no) {
    Arvore()->SelecionarNo(no);
    const int nivel = no ? no->Nivel() : -1;
    try {
        if (Aba() == abaCadastro) {
            switch (nivel) {
            case 0:
                frmResponsavel1->Carregar();
                MostrarPainel(frmResponsavel1);
                break;
            case 1:
                // The same company panel is editable on the registry tab and read-only on the
                // movement tab.
                frmEmpresas1->DefinirSomenteLeitura(false);
                frmEmpresas1->Carregar(Arvore()->Atual().TipoInscricao, Arvore()->Atual().Inscricao);
                MostrarPainel(frmEmpresas1);
                break;
            case 2: {
                const TRegistroArvore& r = Arvore()->Atual();
                frmFuncionarios1->DefinirSomenteLeitura(false);
                frmFuncionarios1->Carregar({r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.DataAdmissao});
                MostrarPainel(frmFuncionarios1);
                break;
            }
            case 3:
                // A pending name change: the question is asked once the
                // selection has settled (it may move the selection again).
                QTimer::singleShot(0, this, [this, no] {
                    // Skipped when the selection or the tab changed before the queued call runs.
                    if (NoSelecionado() != no || Aba() != abaCadastro) return;
                    Executar([this, no] { ConfirmarAlteracao(no); });
                });
                break;
            default: break;
            }
        } else {
            switch (nivel) {
            case 0:
                frmAbreMovimento1->Carregar();
                MostrarPainel(frmAbreMovimento1);
                break;
            case 1:
                frmEmpresas1->DefinirSomenteLeitura(true);
                frmEmpresas1->Carregar(Arvore()->Atual().TipoInscricao, Arvore()->Atual().Inscricao);
                MostrarPainel(frmEmpresas1);
                break;
            case 2:
                CarregarComplementos();
                MostrarPainel(frmDadosComplementares1);
                break;
            default: break;
            }
        }
    } catch (const std::exception& e) {
        TratarExcecao(e);
    }
    AtualizarMenus();
    if (nivel >= 0 && nivel <= 2 && !Travada()) tvwArvore->setFocus();
}

// Each true adds one lock and each false removes one; the count never goes below zero, so an
// unmatched false does nothing more than apply the locks again. Only the last release restores the
// menus and the focus.
void TfrmPrincipal::Travar(bool travar) {
    FTravas += travar ? 1 : -1;
    if (FTravas < 0) FTravas = 0;
    AplicarTravas();
    if (FTravas == 0 && !travar) {
        AtualizarMenus();
        if (EmEdicao()) {
            // The keyboard goes to the editing screen: its first field that
            // takes the focus, unless one of its fields has it already.
            if (!FTelaEdicao->isAncestorOf(QApplication::focusWidget()))
                for (QWidget* c = FTelaEdicao->nextInFocusChain(); c && c != FTelaEdicao; c = c->nextInFocusChain())
                    if (FTelaEdicao->isAncestorOf(c) && c->isVisible() && c->isEnabled() &&
                        (c->focusPolicy() & Qt::TabFocus)) {
                        c->setFocus();
                        break;
                    }
        } else {
            tvwArvore->setFocus();
        }
    }
}

// A lock disables the tree, tabs, menus, tool bar and panels. An edit disables the tree, the tabs
// and every menu but the first one; the tool bar stays enabled, and its buttons follow their
// actions, which AtualizarMenus disables.
void TfrmPrincipal::AplicarTravas() {
    const bool livre = FTravas <= 0;
    const bool edicao = EmEdicao();
    tvwArvore->setEnabled(livre && !edicao);
    tabArvore->setEnabled(livre && !edicao);
    // While a screen edits only the "&Arquivo" menu opens, for "&Sair".
    for (QMenu* m : {mnuArquivo, mnuEditar, mnuExibir, mnuRelatorios, mnuFerramentas, mnuAjuda})
        m->menuAction()->setEnabled(livre && (!edicao || m == mnuArquivo));
    tlbPrincipal->setEnabled(livre);
    tbtRelatorios->setEnabled(!edicao);
    pnlDireita->setEnabled(livre);
}

namespace {

// What the boxes of a panel hold, to know later whether anything changed.
QStringList ConteudoTela(QWidget* tela) {
    QStringList r;
    if (!tela) return r;
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (auto* c = qobject_cast<QComboBox*>(w)) r << w->objectName() + '=' + c->currentText();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QComboBox*>(w->parentWidget())) r << w->objectName() + '=' + e->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->isCheckable()) r << w->objectName() + '=' + (b->isChecked() ? "1" : "0");
        }
    }
    return r;
}

} // namespace

void TfrmPrincipal::EntrarEdicao(QWidget* tela) {
    // Entering the edit of the panel already in edit keeps its first snapshot.
    if (!tela || FTelaEdicao == tela) return;
    FTelaEdicao = tela;
    FConteudoEdicao = ConteudoTela(tela);
    // Taken again once the panel has settled its rules on entering the edit.
    QTimer::singleShot(0, this, [this, tela] {
        if (FTelaEdicao == tela) FConteudoEdicao = ConteudoTela(tela);
    });
    AplicarTravas();
    AtualizarMenus();
}

void TfrmPrincipal::SairEdicao(QWidget* tela) {
    // A null screen ends any edit; another panel's request is ignored.
    if (!FTelaEdicao || (tela && tela != FTelaEdicao)) return;
    FTelaEdicao = nullptr;
    AplicarTravas();
    AtualizarMenus();
    // The focus goes back to the tree only when the window is free and shown.
    if (!Travada() && isVisible()) tvwArvore->setFocus();
}

void TfrmPrincipal::CarregarComplementos() {
    TNoArvore* no = NoSelecionado();
    // Only for a level-2 node that the tree can make current.
    if (!no || no->Nivel() != 2 || !Arvore()->SelecionarNo(no)) return;
    const TRegistroArvore& r = Arvore()->Atual();
    // Closed bonds and bonds with the guide loaded keep their complements.
    frmDadosComplementares1->Carregar({r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.DataAdmissao},
                                      no->Imagem == imgVinculoFechado || no->Imagem == imgVinculoGuiaCarregada);
}

// Runs a command under a lock and the wait cursor. On an exception the cursor is lifted while the
// error is shown and set again so the guard's restore stays balanced; the lock is released when
// the guard goes out of scope.
void TfrmPrincipal::Executar(const std::function<void()>& f) {
    TTravaPrincipal trava(this);
    TCursorEspera cursor;
    try {
        f();
        // A command may have changed the bond's movement state: the
        // complements screen shown follows it.
        if (Aba() == abaMovimento && pnlDireita->currentWidget() == frmDadosComplementares1) CarregarComplementos();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        TratarExcecao(e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        TratarExcecaoDesconhecida();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TfrmPrincipal::Alterar() {
    TNoArvore* no = NoSelecionado();
    if (!no) return;
    // Only on the registry tab: levels 0, 1 and 2 go to their panel; level 3 and the movement tab
    // do nothing.
    if (Aba() == abaCadastro && no->Nivel() == 0) {
        frmResponsavel1->Alterar();
        return;
    }
    if (Aba() == abaCadastro && no->Nivel() == 1) {
        frmEmpresas1->Alterar();
        return;
    }
    if (Aba() == abaCadastro && no->Nivel() == 2) frmFuncionarios1->Alterar();
}

void TfrmPrincipal::NovaEmpresa() {
    TNoArvore* no = NoSelecionado();
    // Only from the root on the registry tab.
    if (Aba() != abaCadastro || !no || no->Nivel() != 0) return;
    MostrarPainel(frmEmpresas1);
    frmEmpresas1->NovoRegistro();
}

void TfrmPrincipal::NovoTrabalhador() {
    TNoArvore* no = NoSelecionado();
    if (Aba() != abaCadastro || !no || no->Nivel() != 1) return;
    // A company node without a record does nothing.
    const TRegistroArvore* r = Arvore()->RegistroDoNo(no);
    if (!r) return;
    MostrarPainel(frmFuncionarios1);
    frmFuncionarios1->NovoRegistro(r->TipoInscricao, r->Inscricao);
}

void TfrmPrincipal::Excluir() {
    TNoArvore* no = NoSelecionado();
    // Levels 1 and 2 only; the root and level 3 cannot be deleted here.
    if (Aba() != abaCadastro || !no || no->Nivel() < 1) return;
    if (no->Nivel() == 1) {
        // The questions and messages show with the normal cursor.
        QApplication::restoreOverrideCursor();
        frmEmpresas1->Excluir();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    if (no->Nivel() == 2) {
        QApplication::restoreOverrideCursor();
        frmFuncionarios1->Excluir();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

// Shows a message with the normal cursor and sets the wait cursor again.
void TfrmPrincipal::MensagemMovimento(const QString& codigo, TTipoMensagem tipo) {
    QApplication::restoreOverrideCursor();
    Utilitarios()->MostrarMensagem(codigo, tipo);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmPrincipal::Marcar(bool todos) {
    TNoArvore* no = NoSelecionado();
    // Only a single node is checked for being unmodifiable; marking all skips this check.
    if (!todos && no && NoImodificavel(no->Imagem)) {
        InterfaceUsuario()->CaixaMensagem(T("O item selecionado não pode ser modificado."), T(TITULO_APLICACAO),
                                          mtInformacao);
        return;
    }
    // Nothing is marked until a payment date is loaded.
    if (!(DataPagamento > 0)) {
        MensagemMovimento("FE0062", mtAviso);
        return;
    }
    if (!todos && (!no || no->Nivel() > 2)) return;
    // An empty scope stands for the whole tree.
    const TEscopoMovimento escopo = todos ? TEscopoMovimento() : EscopoDoNo(no);
    TMovimento movimento;
    const TResultadoParticipacao r = movimento.Participar(escopo);
    AtualizarMenus();
    // A message code from the movement ends the command before failures are looked at.
    if (!r.codigo.isEmpty()) {
        MensagemMovimento(r.codigo, mtInformacao);
        return;
    }
    if (r.falhas > 0) {
        QApplication::restoreOverrideCursor();
        const int resposta =
            Utilitarios()->MostrarMensagem("FE0224", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO);
        // Yes: the closing-inconsistency report in the preview.
        if (resposta == mrYes) VisualizarInconsistencias(this, 3);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The follow-up message shows only when the report was declined.
        if (resposta != mrYes) MensagemMovimento("FE0400", mtInformacao);
    }
}

void TfrmPrincipal::Desmarcar(bool todos) {
    TNoArvore* no = NoSelecionado();
    if (!todos && no && NoImodificavel(no->Imagem)) {
        InterfaceUsuario()->CaixaMensagem(T("O item selecionado não pode ser modificado."), T(TITULO_APLICACAO),
                                          mtInformacao);
        return;
    }
    // Unmarking has no payment-date check.
    if (!todos && (!no || no->Nivel() > 2)) return;
    TMovimento().Desmarcar(todos ? TEscopoMovimento() : EscopoDoNo(no));
    AtualizarMenus();
}

void TfrmPrincipal::RetirarFechamento() {
    TNoArvore* no = NoSelecionado();
    // Applies to the root, companies and bonds; level 3 is ignored.
    if (!no || no->Nivel() > 2) return;
    QApplication::restoreOverrideCursor();
    const int resposta = InterfaceUsuario()->Dialogo(mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao),
                                                     T("Confirma a retirada da participação de movimento?"),
                                                     BOTOES_SIM_NAO, bNao, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Any answer but Yes stops here.
    if (resposta != mrYes) return;
    TMovimento().RetirarFechamento(EscopoDoNo(no));
    AtualizarMenus();
}

void TfrmPrincipal::Simulacao() {
    TNoArvore* no = NoSelecionado();
    if (!no || no->Nivel() > 2) return;
    SimularMovimento(this, EscopoDoNo(no));
    AtualizarMenus();
}

// The search window runs with the normal cursor. A closed window with no result does nothing; type
// 0 searches a company by inscription, anything else a bond by its full key among "F" records. A
// found node is selected and expanded.
void TfrmPrincipal::Localizar() {
    QApplication::restoreOverrideCursor();
    TfrmLocalizar f(this);
    f.exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TItemLocalizado item;
    if (!f.Resultado(item)) return;
    TArvore* a = Arvore();
    const bool achou = item.Tipo == 0 ? a->LocalizarEmpresa(item.Inscricao)
                                      : a->LocalizarVinculoChave(item.TipoInscricao, item.Inscricao, item.PIS,
                                                                 item.Categoria, item.DataAdmissao, "F");
    if (!achou) return;
    // The tree's current record was set by the search above.
    TNoArvore* no = a->Atual().No;
    SelecionarNo(no);
    a->ExpandirNo(no);
}

void TfrmPrincipal::Sobre() {
    QApplication::restoreOverrideCursor();
    TfrmSobre s(this);
    s.exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmPrincipal::AbrirSite() {
    // When no browser opens, the address is shown to the user instead.
    if (AbrirEndereco()(EnderecoSite())) return;
    // No browser could be opened: the user is told where to go.
    QApplication::restoreOverrideCursor();
    InterfaceUsuario()->Dialogo(mtAviso, TUtilitarios::TituloMensagem(mtAviso),
                                T("Não foi possível abrir o navegador. Acesse o site da NOVRA em ") +
                                    EnderecoSite().toString() + T("."),
                                BOTOES_OK, bOK, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Asks only while a panel is in edit. It is called both with the wait cursor set (from Sair under
// Executar) and without (from closeEvent), so the cursor is lifted and set again only when there
// was one.
bool TfrmPrincipal::PodeSair() {
    if (!EmEdicao()) return true;
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera) QApplication::restoreOverrideCursor();
    const int r = InterfaceUsuario()->Dialogo(
        mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao),
        T("Existe uma edição em andamento cujas alterações não foram salvas. Deseja sair do sistema assim mesmo?"),
        BOTOES_SIM_NAO, bNao, 0);
    if (espera) QApplication::setOverrideCursor(Qt::WaitCursor);
    return r == mrYes;
}

void TfrmPrincipal::keyPressEvent(QKeyEvent* e) {
    // The window is the program's main loop: Esc must not end it. In a panel
    // under edit it leaves the edit, asking first when something changed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog would reject on Esc and close the window; the key is taken here so it never
        // does.
        e->accept();
        QWidget* tela = FTelaEdicao;
        // The cancel button is looked up by object name; a panel without one, a hidden or disabled
        // one, or a locked window leaves Esc with no effect.
        auto* cancelar = tela ? tela->findChild<QPushButton*>(QStringLiteral("btnCancelar")) : nullptr;
        if (!cancelar || !cancelar->isEnabled() || !cancelar->isVisible() || Travada()) return;
        // Unchanged fields cancel without a question.
        if (ConteudoTela(tela) != FConteudoEdicao) {
            const int r = InterfaceUsuario()->Dialogo(
                mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao),
                T("As alterações feitas ainda não foram salvas. Deseja cancelar a edição assim mesmo?"),
                BOTOES_SIM_NAO, bNao, 0);
            if (r != mrYes) return;
        }
        cancelar->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Routed to close(), so closeEvent's checks apply to any rejection.
void TfrmPrincipal::reject() {
    // Anything that would reject the dialog closes it as the close button does.
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* e) {
    // Once the exit has been decided the close is accepted without asking again.
    if (FSaindo) {
        e->accept();
        return;
    }
    if (Travada() || !PodeSair()) {
        e->ignore();
        return;
    }
    // The close is refused here; Sair ends the dialog itself with accept().
    e->ignore(); // Sair() hides and ends the dialog itself
    Encerrar();
}

// Called from closeEvent after PodeSair agreed; FSaindo makes Sair skip its own question.
void TfrmPrincipal::Encerrar() {
    if (FSaindo) return;
    FSaindo = true;
    FTelaEdicao = nullptr;
    Sair();
}

// Shared end of both exits. The size is stored while the window is still shown, then the data
// objects are released, the temporary files deleted and the database session rolled back and
// closed.
void TfrmPrincipal::Sair() {
    if (!FSaindo) {
        // "&Sair" from the menu or the tool bar.
        if (!PodeSair()) return;
        FSaindo = true;
        FTelaEdicao = nullptr;
    }
    GuardarTamanho();
    // Hidden before its data object is released.
    frmResponsavel1->hide();
    FResponsavel.reset();
    FEmpresa.reset();
    FTrabalhador.reset();
    FTrabalhadorComplementar.reset();
    TUtilitarios::ApagarArquivos(CaminhoAplicacao("TEMP"));
    try {
        if (TDBUtils* bd = DBUtils()) {
            if (bd->EmTransacao()) bd->Rollback();
            bd->Desconectar();
        }
    } catch (...) {
        // Shutting the session down never stops the exit.
    }
    accept();
}

// Keeps the keys of nodes that have children and are expanded in the view, and the key of the
// selected node.
TfrmPrincipal::TEstadoArvore TfrmPrincipal::GuardarEstadoArvore() const {
    TEstadoArvore e;
    TArvore* a = Arvore();
    for (int r = 0; r < a->QuantidadeRaizes(); ++r)
        ParaCadaNo(a->RaizNumero(r), [&](TNoArvore* no) {
            if (no->QuantidadeFilhos() > 0 && tvwArvore->isExpanded(tvwArvore->Modelo()->Indice(no)))
                e.Expandidos.append(ChaveNo(no));
        });
    e.Selecionado = ChaveNo(NoSelecionado());
    return e;
}

// Each node whose key is in the list is expanded; the first node matching the selected key is
// selected, or only scrolled into view when it is already selected. Every node is compared with
// the whole list, so the cost grows with nodes times expanded keys.
void TfrmPrincipal::RestaurarEstadoArvore(const TEstadoArvore& estado) {
    TArvore* a = Arvore();
    TNoArvore* selecionar = nullptr;
    for (int r = 0; r < a->QuantidadeRaizes(); ++r)
        ParaCadaNo(a->RaizNumero(r), [&](TNoArvore* no) {
            const TChaveNo c = ChaveNo(no);
            if (estado.Expandidos.contains(c)) tvwArvore->expand(tvwArvore->Modelo()->Indice(no));
            if (!selecionar && c == estado.Selecionado) selecionar = no;
        });
    if (selecionar && selecionar != NoSelecionado()) SelecionarNo(selecionar);
    else if (selecionar) tvwArvore->scrollTo(tvwArvore->Modelo()->Indice(selecionar));
}
