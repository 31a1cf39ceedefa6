#pragma once
// The main window: the navigation tree on the left (tabs "&Cadastro" and
// "&Movimento"), the screen of the selected node on the right, the main menu,
// the tool bar and the pop-up menus of the tree.
#include "app/unTRegrasMenu.h"
#include "store/unTInterfaceUsuario.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QAction;
class QFrame;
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
    QTabBar* tabArvore;
    TtvwArvore* tvwArvore;
    QStackedWidget* pnlDireita;
    QStatusBar* stbPrincipal;

    // The five embedded panels.
    TfrmResponsavel* frmResponsavel1;
    QFrame* frmEmpresas1;
    QFrame* frmFuncionarios1;
    QFrame* frmDadosComplementares1;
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

public slots:
    void AtualizarMenus();
    void SelecionarNo(TNoArvore* no);

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class TTravaPrincipal;
    QAction* Acao(const QString& nome, const QString& texto, std::function<void()> f,
                  const QKeySequence& atalho = QKeySequence());
    void CriarMenus();
    void CriarBarra();
    QFrame* PainelVazio(const QString& nome, const QString& titulo);
    void MostrarPainel(QWidget* painel);
    void NoMudou(TNoArvore* no);
    void Travar(bool travar);
    // Runs a command: locks the window, shows the hourglass, hands any error
    // to the application error handler and unlocks in every case.
    void Executar(const std::function<void()>& f);
    void NaoDisponivel(const QString& funcao);
    void Alterar();
    void Marcar(bool todos);
    void Desmarcar(bool todos);
    void Localizar();
    // Participation and the closing of the movement.
    void RetirarFechamento();
    void Simulacao();
    // Shows a refusal of the movement with the normal cursor.
    void MensagemMovimento(const QString& codigo, TTipoMensagem tipo);
    // The movement screen's edit mode: every other command is locked.
    void TravarEdicao(bool editando);
    void Sobre();
    void Sair();
    // Loads the tree and selects its first node; false when the load failed.
    bool CarregarArvore(bool comProgresso = false);
    // The tree step of reloading the movement: clears the tree and loads it again.
    void RecarregarArvore(bool comProgresso);
    // The user's answer to a pending name change (a level-3 node).
    void ConfirmarAlteracao(TNoArvore* no);
    static TfrmPrincipal*& JanelaRecarga();

    std::unique_ptr<TResponsavel> FResponsavel;
    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TTrabalhador> FTrabalhadorComplementar;
    QString FVersao;
    int FTravas = 0;
    bool FEdicaoMovimento = false;
    QList<QPointer<QAction>> FAcoesEdicao;
    bool FMostrada = false;
    QMenu* FPopup = nullptr;
};
