#pragma once
// The main window: the navigation tree on the left (tabs "&Cadastro" and
// "&Movimento"), the screen of the selected node on the right, the main menu,
// the tool bar and the pop-up menus of the tree.
#include "app/unTRegrasMenu.h"
#include "store/unTInterfaceUsuario.h"

#include <QDialog>
#include <QStringList>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QToolBar;
class QToolButton;
class TEmpresa;
class TfrmAbreMovimento;
class TfrmDadosComplementares;
class TfrmEmpresas;
class TfrmFuncionarios;
class TfrmResponsavel;
class TNoArvore;
class TResponsavel;
class TTrabalhador;
class TtvwArvore;

class TfrmPrincipal : public QDialog {
    Q_OBJECT
public:
    // carregarArvore = false: created hidden for an import from the first-run
    // dialog, whose last step builds the tree.
    explicit TfrmPrincipal(QWidget* pai = nullptr, bool carregarArvore = true);
    ~TfrmPrincipal() override;

    static constexpr int LARGURA = 830;
    static constexpr int ALTURA = 620;

    // How the web site is opened (tests replace it).
    static std::function<bool(const QUrl&)>& AbrirEndereco();
    static QUrl EnderecoSite() { return QUrl(QStringLiteral("https://www.novra.gov.br")); }

    QMenuBar* mnuPrincipal;
    QMenu* mnuArquivo;
    QMenu* mnuNovo;
    QMenu* mnuEditar;
    QMenu* mnuExibir;
    QMenu* mnuRelatorios;
    QMenu* mnuFerramentas;
    QMenu* mnuAjuda;
    QToolBar* tlbPrincipal;
    QToolButton* tbtNovo;
    QToolButton* tbtRelatorios;
    QTabBar* tabArvore;
    TtvwArvore* tvwArvore;
    QStackedWidget* pnlDireita;
    QStatusBar* stbPrincipal;

    // The five embedded panels.
    TfrmResponsavel* frmResponsavel1;
    TfrmEmpresas* frmEmpresas1;
    TfrmFuncionarios* frmFuncionarios1;
    TfrmDadosComplementares* frmDadosComplementares1;
    TfrmAbreMovimento* frmAbreMovimento1;

    // Commands.
    QAction *actNovoEmpresa, *actNovoTrabalhador, *actAlterar, *actExcluir, *actImportarFolha, *actSair;
    QAction *actMarcar, *actDesmarcar, *actMarcarTodos, *actDesmarcarTodos, *actRetirarFechamento, *actSimulacao,
        *actLocalizar, *actImprimirGuia;
    QAction *actArquivosGerados, *actSaldoRescisorio, *actReenvioRejeitado;
    QAction *actRelEmpresa, *actRelTrabalhador, *actRelAlteracao, *actIncFolha, *actIncFechamento, *actIncSaldo,
        *actIncGuias, *actOcorrenciaSaldo, *actOcorrenciaChave, *actGuiasPorGuias, *actGuiasPorProtocolo;
    QAction *actCargaGuias, *actCargaSaldo, *actCargaChave, *actCargaIndices, *actCargaInstituicoes,
        *actGerarSaldo, *actGerarReenvio, *actBackup, *actRestaurar, *actRestaurar133;
    QAction *actAjuda, *actSite, *actSobre;

    // The state the enabling rules were last computed from.
    TEntradaRegrasMenu EntradaRegras() const;
    int Aba() const;
    TNoArvore* NoSelecionado() const;
    // The pop-up menu for the selected node (built on request).
    QMenu* MenuPopup();
    // The window is locked while a modal window of its own is open.
    bool Travada() const { return FTravas > 0; }

    // Edit mode of the right-hand screens. While a screen edits, the rest of
    // the window is locked: the tree, its tabs and every command but "&Sair"
    // (the screen itself stays enabled); closing the program then asks first.
    // A screen takes part by declaring the signal EdicaoMudou(bool emEdicao),
    // emitted when it enters and leaves edit mode, and being registered once
    // with AcompanharEdicao; EntrarEdicao/SairEdicao may also be called directly.
    template <class TTela>
    void AcompanharEdicao(TTela* tela) {
        connect(tela, &TTela::EdicaoMudou, this,
                [this, tela](bool emEdicao) { emEdicao ? EntrarEdicao(tela) : SairEdicao(tela); });
    }
    void EntrarEdicao(QWidget* tela);
    void SairEdicao(QWidget* tela);
    bool EmEdicao() const { return FTelaEdicao != nullptr; }
    QWidget* TelaEmEdicao() const { return FTelaEdicao; }

public slots:
    void AtualizarMenus();
    void SelecionarNo(TNoArvore* no);
    // Ends the program as "&Sair" does, without asking (used when the
    // process is told to stop).
    void Encerrar();

protected:
    void showEvent(QShowEvent* e) override;
    // Lending institutions: automatic (silent) or from the menu (messages).
    void AtualizarInstituicoes(bool automatico);
    // Esc never closes the window; closing it runs "&Sair".
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class TTravaPrincipal;
    QAction* Acao(const QString& nome, const QString& texto, std::function<void()> f,
                  const QKeySequence& atalho = QKeySequence());
    void CriarMenus();
    void CriarBarra();
    void MostrarPainel(QWidget* painel);
    void NoMudou(TNoArvore* no);
    void Travar(bool travar);
    // Enables the tree, tabs, menus, tool bar and panel from the modal lock
    // and the edit mode.
    void AplicarTravas();
    // With an edit under way, asks whether to leave it unsaved.
    bool PodeSair();
    void AbrirSite();
    // Runs a command: locks the window, shows the hourglass, hands any error
    // to the application error handler and unlocks in every case.
    void Executar(const std::function<void()>& f);
    void Alterar();
    void NovaEmpresa();
    void NovoTrabalhador();
    void Excluir();
    void Marcar(bool todos);
    void Desmarcar(bool todos);
    void Localizar();
    // Participation and the closing of the movement.
    void RetirarFechamento();
    void Simulacao();
    // Shows a refusal of the movement with the normal cursor.
    void MensagemMovimento(const QString& codigo, TTipoMensagem tipo);
    void Sobre();
    void Sair();
    // The size the window opens with and the one it was left with, kept in
    // "Janela.ini" beside the program.
    static QString ArquivoJanela();
    void DimensionarJanela();
    void GuardarTamanho();
    // The tree's expanded nodes and selection, by key, kept across a reload.
    struct TEstadoArvore;
    TEstadoArvore GuardarEstadoArvore() const;
    void RestaurarEstadoArvore(const TEstadoArvore& estado);
    // Loads the tree and selects its first node; false when the load failed.
    bool CarregarArvore(bool comProgresso = false);
    // The tree step of reloading the movement: clears the tree and loads it again.
    void RecarregarArvore(bool comProgresso);
    // The user's answer to a pending name change (a level-3 node).
    void ConfirmarAlteracao(TNoArvore* no);
    // Shows the complements of the selected bond (tab "&Movimento").
    void CarregarComplementos();
    static TfrmPrincipal*& JanelaRecarga();

    std::unique_ptr<TResponsavel> FResponsavel;
    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TTrabalhador> FTrabalhadorComplementar;
    QString FVersao;
    int FTravas = 0;
    QWidget* FTelaEdicao = nullptr;
    bool FSaindo = false;
    bool FMostrada = false;
    bool FMaximizar = false;
    // What the panel under edit held when the edit began.
    QStringList FConteudoEdicao;
    QMenu* FPopup = nullptr;
};
