// The main window on a database with a responsible party and a company:
// title, size, menus, enabling rules, the guards of the participation
// commands, the locked state and every command whose feature is not built.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAbreMovimento.h"
#include "app/ui/uAjuda.h"
#include <QTextBrowser>
#include "app/ui/uArvore.h"
#include "app/ui/uLocalizar.h"
#include "app/ui/uPrincipal.h"
#include "calc/ui/uConsultaSaldo.h"
#include "guides/ui/uConsultaGuias.h"
#include "registry/ui/uFuncionarios.h"
#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "registry/ui/uDadosComplementares.h"
#include "registry/ui/uEmpresas.h"
#include "registry/ui/uResponsavel.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QSignalSpy>
#include <QScrollBar>
#include <QHeaderView>
#include "store/unTUtilitarios.h"
#include <tuple>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace {

// Scripted user interface for the main-window tests. It records each text and, in travada, whether
// the window was locked while it showed. Queued answers in respostas are used first, then the
// default button.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    // Kept in step with textos, one entry per text.
    QList<bool> travada; // whether the main window was locked while each one showed
    // Without a window set, every entry in travada is false.
    TfrmPrincipal* janela = nullptr;
    QList<int> respostas; // answers given in turn; then the default button
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        // A queued answer is taken before the lock check, so its entry in travada is always false.
        if (!respostas.isEmpty()) {
            travada.append(false);
            return respostas.takeFirst();
        }
        // A dialog counts as shown locked only if Travada() holds and the tree, the Arquivo menu
        // and the tool bar are all disabled.
        travada.append(janela && janela->Travada() && !janela->tvwArvore->isEnabled() &&
                       !janela->mnuArquivo->menuAction()->isEnabled() && !janela->tlbPrincipal->isEnabled());
        return ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override {
        textos.append(texto);
        // For a plain message only Travada() is checked.
        travada.append(janela && janela->Travada());
    }
};


// Runs the statement on the global DBUtils connection.
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// A responsible ("R") and a company ("E") with three bonds in states 0, 2 and 3. The tests treat
// JOAO DA SILVA as markable, MARIA SOUZA as a closed bond (image 23) and PEDRO LIMA as one with a
// loaded guide (image 25).
void Dados() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, SG_UF, "
        "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'DF', 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000001, 'MARIA SOUZA')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000002, 'PEDRO LIMA')");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 0)");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 10000000001, 1, '2011-01-04', 2)");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 10000000002, 1, '2012-01-04', 3)");
}

// Searches only the first company's children by displayed text and returns null when none matches,
// e.g. after a rename.
TNoArvore* Vinculo(const QString& nome) {
    TNoArvore* emp = Arvore()->Raiz()->Filho(0);
    for (int i = 0; i < emp->QuantidadeFilhos(); ++i)
        if (emp->Filho(i)->Texto == nome) return emp->Filho(i);
    return nullptr;
}

} // namespace

class TestePrincipal : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function: a fresh script, and no payment date carried over from
    // an earlier test.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
        DataPagamento = DataVazia;
    }
    // Unregisters the script after each test, before FRoteiro is replaced by the next init.
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void tituloTamanhoMenusEArvore();
    void regrasPorAbaENo();
    void guardasDaParticipacao();
    void comandosNaoConstruidosAvisamETravam();
    void localizarPosicionaNaArvore();
    void sobreAjudaESite();
    void alterarResponsavelGrava();
    void sairDesconectaELimpaTemp();
    void solicitacaoDeSaldoSemRegistros();
    void solicitacaoDeSaldoAbreAJanela();
    void alteracaoDeNomePendente();
    void recargaDoMovimentoReconstroiArvore();
    void escNaoFechaAJanela();
    void fecharComEdicaoPergunta_data();
    void fecharComEdicaoPergunta();
    void edicaoTravaORestoDaJanela();
    void telaQualquerUsaATravaDeEdicao();
    void inscricaoCompletadaComZeros();
    void gravarResponsavelMantemArvore();
    void siteSemNavegadorAvisa();
    void nomesLongosNaArvore();
    void caixaDeContatoMostraVinteCaracteres();
    void janelaCresceELembraOTamanho();
    void saldoRescisorioSemCargaAbreVazia();
    void arvoreMantemExpansaoAposGuias();

private:
    TRoteiro FRoteiro;
};

void TestePrincipal::tituloTamanhoMenusEArvore() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    // The model tester checks the tree model's consistency for the window's whole life and reports
    // failures through QtTest.
    QAbstractItemModelTester tester(w.tvwArvore->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.show();
    QCOMPARE(w.objectName(), QString("frmPrincipal"));
    QCOMPARE(w.windowTitle(), QString::fromUtf8("TOLV Eletrônica"));
    QCOMPARE(w.size(), QSize(830, 620));
    QStringList menus;
    // Only top-level menu titles are compared, accelerators included.
    for (QAction* a : w.mnuPrincipal->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"&Arquivo", "&Editar", "E&xibir", QString::fromUtf8("&Relatórios"), "&Ferramentas",
                                 "A&juda"}));
    QCOMPARE(w.tabArvore->tabText(0), QString("&Cadastro"));
    QCOMPARE(w.tabArvore->tabText(1), QString("&Movimento"));
    QCOMPARE(w.actAlterar->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(w.actExcluir->shortcut(), QKeySequence(Qt::Key_F9));
    QVERIFY(!w.actReenvioRejeitado->isVisible());
    // Both commands are hidden, and actRestaurar133 is disabled too.
    QVERIFY(!w.actRestaurar133->isVisible() && !w.actRestaurar133->isEnabled());
    // The tree: the root selected, its company with three bonds.
    auto* m = w.tvwArvore->Modelo();
    QCOMPARE(m->rowCount(), 1);
    const QModelIndex raiz = m->index(0, 0);
    QCOMPARE(raiz.data().toString(), QString("RESPONSAVEL LTDA"));
    QCOMPARE(m->rowCount(raiz), 1);
    // The root's one company has three bonds.
    QCOMPARE(m->rowCount(m->index(0, 0, raiz)), 3);
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmResponsavel1));
    QCOMPARE(w.frmResponsavel1->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA"));
    QVERIFY(!w.frmResponsavel1->edtRazaoSocial->isEnabled());
    QVERIFY(FRoteiro.textos.isEmpty());
    // A change in the tree shows at once.
    Arvore()->AlterarMarca(Vinculo("JOAO DA SILVA"), 1);
    QCOMPARE(m->data(m->index(0, 0, raiz), TModeloArvore::PapelImagem).toInt(), int(imgEmpresaParticipante));
}

void TestePrincipal::regrasPorAbaENo() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(w.actNovoEmpresa->isEnabled());
    QVERIFY(!w.actNovoTrabalhador->isEnabled());
    QVERIFY(w.actAlterar->isEnabled());
    QVERIFY(!w.actExcluir->isEnabled());
    // actMarcar is hidden on the "&Cadastro" tab.
    QVERIFY(!w.actMarcar->isVisible());
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    w.SelecionarNo(empresa);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmEmpresas1));
    QVERIFY(!w.actNovoEmpresa->isEnabled());
    QVERIFY(w.actNovoTrabalhador->isEnabled());
    QVERIFY(w.actExcluir->isEnabled());
    // "Imprimir Guia Processada" only for a bond whose guide was loaded (image 25).
    w.SelecionarNo(Vinculo("PEDRO LIMA"));
    QVERIFY(w.actImprimirGuia->isEnabled());
    QVERIFY(!w.actAlterar->isEnabled());
    QVERIFY(w.MenuPopup()->actions().contains(w.actImprimirGuia));
    w.SelecionarNo(Vinculo("JOAO DA SILVA"));
    QVERIFY(!w.actImprimirGuia->isEnabled());
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmFuncionarios1));
    // Tab "&Movimento": nothing is created, edited or deleted, whatever the node.
    w.tabArvore->setCurrentIndex(1);
    // Each node on tab 1 is checked for the same disabled commands, while marking, import and
    // search stay available.
    for (TNoArvore* no : {Arvore()->Raiz(), empresa, Vinculo("JOAO DA SILVA"), Vinculo("MARIA SOUZA")}) {
        w.SelecionarNo(no);
        QVERIFY(!w.actAlterar->isEnabled());
        QVERIFY(!w.actExcluir->isEnabled());
        QVERIFY(!w.mnuNovo->isEnabled());
        QVERIFY(!w.tbtNovo->isEnabled());
        QVERIFY(w.actMarcar->isVisible());
        QVERIFY(w.actImportarFolha->isEnabled() && w.actLocalizar->isEnabled());
    }
    w.SelecionarNo(Arvore()->Raiz());
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmAbreMovimento1));
    QVERIFY(w.actMarcarTodos->isEnabled());
    QVERIFY(w.actRetirarFechamento->isEnabled());
    w.SelecionarNo(Vinculo("MARIA SOUZA"));
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmDadosComplementares1));
    // MARIA SOUZA is closed: its closing can be withdrawn but it cannot be marked.
    QVERIFY(w.actRetirarFechamento->isEnabled()); // image 23
    QVERIFY(!w.actMarcar->isEnabled());
    w.SelecionarNo(empresa);
    QVERIFY(w.actRetirarFechamento->isEnabled());
    // One closed bond in the company blocks marking the company as a whole.
    QVERIFY(!w.actMarcar->isEnabled()); // a closed bond in the company
}

// Checks the guards inside the marking commands: no movement, a closed bond, and a bond failing
// its check against an open movement.
void TestePrincipal::guardasDaParticipacao() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    // Setting janela lets the script record whether the window was locked during each message.
    FRoteiro.janela = &w;
    w.tabArvore->setCurrentIndex(1);
    // No open movement: marking shows FE0062 and changes nothing.
    w.SelecionarNo(Vinculo("JOAO DA SILVA"));
    QVERIFY(w.actMarcar->isEnabled());
    // With no movement FE0062 is shown while the window is locked; nothing is marked, and the
    // window is unlocked afterwards.
    w.actMarcar->trigger();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("FE0062"), qPrintable(FRoteiro.textos[0]));
    QVERIFY(FRoteiro.travada[0]);
    QCOMPARE(Arvore()->ContarMarcas(1, 1), 0);
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")
                 ->RecordCount(),
             0);
    QVERIFY(!w.Travada());
    QVERIFY(w.tvwArvore->isEnabled());
    // A closed bond (image 23) cannot be modified, whatever reaches the command.
    FRoteiro.textos.clear();
    w.SelecionarNo(Vinculo("MARIA SOUZA"));
    // Each action is forced on so the command's own guard is reached; both refuse with the same
    // text.
    for (QAction* a : {w.actMarcar, w.actDesmarcar}) {
        a->setEnabled(true);
        a->trigger();
    }
    QCOMPARE(FRoteiro.textos, (QStringList{QString::fromUtf8("O item selecionado não pode ser modificado."),
                                           QString::fromUtf8("O item selecionado não pode ser modificado.")}));
    // With an open movement a bond that fails its check says why and stays out.
    FRoteiro.textos.clear();
    // An opening row is inserted by hand and DataPagamento set to match, since the window does not
    // reload on its own.
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                           "DT_PAGAMENTO) SELECT FIRST 1 NU_TIPO_INSO_EMPRA, NU_INSCRICAO, '2026-12-15' FROM "
                           "SVADBG02_EMPRESA");
    DataPagamento = QDateParaData(QDate(2026, 12, 15));
    w.SelecionarNo(Vinculo("JOAO DA SILVA"));
    w.actMarcar->trigger();
    QCOMPARE(FRoteiro.textos.size(), 1);
    // JOAO DA SILVA fails its check against that movement: FE0225 is the only text and nothing is
    // marked.
    QVERIFY2(FRoteiro.textos[0].startsWith("FE0225"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(Arvore()->ContarMarcas(1, 1), 0);
    // Reset so the date does not outlive the test.
    DataPagamento = DataVazia;
}

void TestePrincipal::comandosNaoConstruidosAvisamETravam() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    FRoteiro.janela = &w;
    // Actions with real behaviour. Every other named QAction of the window must show the "not
    // available in this version" notice.
    const QSet<QString> construidos{"actSair", "actImportarFolha", "actNovoEmpresa", "actExcluir", "actRelEmpresa", "actRelTrabalhador", "actRelAlteracao", "actSite", "actSobre", "actLocalizar", "actAjuda", "actAlterar",
                                    "actReenvioRejeitado", "actRestaurar133", "actMarcar", "actMarcarTodos",
                                    "actDesmarcar", "actDesmarcarTodos", "actRetirarFechamento", "actSimulacao",
                                    "actIncFolha", "actIncFechamento", "actIncSaldo", "actIncGuias",
                                    "actBackup", "actRestaurar", "actArquivosGerados", "actCargaGuias",
                                    "actOcorrenciaChave", "actCargaChave", "actCargaIndices", "actCargaInstituicoes",
                                    "actGuiasPorGuias", "actImprimirGuia", "actCargaSaldo", "actGerarSaldo",
                                    "actGerarReenvio", "actSaldoRescisorio", "actOcorrenciaSaldo",
                                    "actGuiasPorProtocolo", "actNovoTrabalhador"};
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    // Both tabs with the root, the company and two bonds, so each command finds some context where
    // it is enabled.
    const QList<std::pair<int, TNoArvore*>> contextos = {
        {0, Arvore()->Raiz()}, {0, empresa}, {0, Vinculo("JOAO DA SILVA")}, {0, Vinculo("PEDRO LIMA")},
        {1, Arvore()->Raiz()}, {1, empresa}, {1, Vinculo("JOAO DA SILVA")}, {1, Vinculo("MARIA SOUZA")}};
    Arvore()->AlterarMarca(Vinculo("JOAO DA SILVA"), 1); // something to unmark and simulate
    int disparadas = 0, naoConstruidos = 0;
    // findChildren also returns unnamed actions, such as menu titles; those are skipped.
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || construidos.contains(a->objectName())) continue;
        ++naoConstruidos;
        bool disparou = false;
        for (const auto& [aba, no] : contextos) {
            w.tabArvore->setCurrentIndex(aba);
            w.SelecionarNo(no);
            // The first context where the action is enabled is used, and the loop breaks after one
            // trigger.
            if (!a->isEnabled()) continue;
            FRoteiro.textos.clear();
            FRoteiro.travada.clear();
            a->trigger();
            QVERIFY2(FRoteiro.textos.size() == 1, qPrintable(a->objectName()));
            QVERIFY2(FRoteiro.textos[0].endsWith(QString::fromUtf8(" ainda não está disponível nesta versão.")),
                     qPrintable(a->objectName() + ": " + FRoteiro.textos[0]));
            // The notice must be shown while the window is locked, and afterwards the lock is
            // gone, every area is enabled again and no override cursor is left.
            QVERIFY2(FRoteiro.travada[0], qPrintable(a->objectName()));
            QVERIFY(!w.Travada());
            QVERIFY(w.tvwArvore->isEnabled() && w.tlbPrincipal->isEnabled() && w.pnlDireita->isEnabled());
            QVERIFY(QApplication::overrideCursor() == nullptr);
            disparou = true;
            ++disparadas;
            break;
        }
        // A command never enabled in any context fails here.
        QVERIFY2(disparou, qPrintable("never enabled: " + a->objectName()));
    }
    // Every command not built yet said so, once.
    QCOMPARE(disparadas, naoConstruidos);
    // Alterar edits the responsible party, a company and a worker in their screens.
    w.tabArvore->setCurrentIndex(0);
    w.SelecionarNo(Vinculo("JOAO DA SILVA"));
    FRoteiro.textos.clear();
    // The window must be active for the key to reach its shortcut.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.tvwArvore, Qt::Key_F8); // the window sees the key before the tree
    QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(w.frmFuncionarios1->Modo(), TfrmFuncionarios::mdAlterar);
    QVERIFY(w.EmEdicao());
    // Cancelar leaves edit mode, which EmEdicao confirms.
    w.frmFuncionarios1->Cancelar();
    QVERIFY(!w.EmEdicao());
    w.SelecionarNo(Arvore()->Raiz());
    FRoteiro.textos.clear();
    w.actAlterar->trigger();
    QVERIFY(FRoteiro.textos.isEmpty());
    // On the responsible, Alterar enables the fields and shows btnSalvar.
    QVERIFY(w.frmResponsavel1->edtRazaoSocial->isEnabled());
    QVERIFY(w.frmResponsavel1->btnSalvar->isVisible());
    w.frmResponsavel1->Cancelar();
    w.SelecionarNo(empresa);
    w.actAlterar->trigger();
    QVERIFY(FRoteiro.textos.isEmpty());
    QVERIFY(w.EmEdicao());
    QCOMPARE(w.frmEmpresas1->Modo(), TfrmEmpresas::mdAlterar);
    w.frmEmpresas1->Cancelar();
    QVERIFY(!w.EmEdicao());
}

void TestePrincipal::localizarPosicionaNaArvore() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    bool travada = false;
    // Inside the dialog the window must be locked. Index 1 searches by name: "maria" plus Return
    // searches, and Return on the grid picks the result.
    QuandoAbrir("frmLocalizar", [&](QWidget* j) {
        travada = w.Travada() && !w.tvwArvore->isEnabled();
        auto* f = static_cast<TfrmLocalizar*>(j);
        f->cmbProcurar->setCurrentIndex(1);
        QTest::keyClicks(f->edtConteudo, "maria");
        QTest::keyClick(f->edtConteudo, Qt::Key_Return);
        QTest::keyClick(f->grdResultado, Qt::Key_Return);
    });
    w.actLocalizar->trigger();
    QVERIFY(travada);
    QVERIFY(!w.Travada());
    QCOMPARE(w.NoSelecionado(), Vinculo("MARIA SOUZA"));
    // Picking moves the tree's current record too, to MARIA SOUZA's PIS, and opens her company.
    QCOMPARE(Arvore()->Atual().PIS, qint64(10000000001));
    QVERIFY(w.tvwArvore->isExpanded(w.tvwArvore->Modelo()->Indice(Vinculo("MARIA SOUZA")->Pai())));
    // A company by CNPJ.
    QuandoAbrir("frmLocalizar", [&](QWidget* j) {
        auto* f = static_cast<TfrmLocalizar*>(j);
        f->rbtCNPJ->click();
        QTest::keyClicks(f->edtConteudo, "11444777000161");
        QTest::keyClick(f->edtConteudo, Qt::Key_Return);
        f->btnFechar->click();
    });
    w.actLocalizar->trigger();
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz()->Filho(0));
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmEmpresas1));
}

void TestePrincipal::sobreAjudaESite() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QString legenda, versao;
    QuandoAbrir("frmSobre", [&](QWidget* j) {
        legenda = j->windowTitle();
        // Captures the title and version label, then closes with OK so trigger returns.
        versao = j->findChild<QLabel*>("lblVersao")->text();
        j->findChild<QPushButton*>("btnOK")->click();
    });
    w.actSobre->trigger();
    QCOMPARE(legenda, QString("Sobre o TOLV"));
    QVERIFY2(versao.startsWith(QString::fromUtf8("Versão ")), qPrintable(versao));
    // F1 opens the user's sections of the guide.
    QStringList secoes;
    QString texto;
    QuandoAbrir("frmAjuda", [&](QWidget* j) {
        auto* a = static_cast<TfrmAjuda*>(j);
        secoes = a->Secoes();
        texto = a->txtAjuda->toPlainText();
        // The help window's sections and text are read before it is closed.
        QTest::mouseClick(a->findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
    });
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.tvwArvore->setFocus();
    QTest::keyClick(w.tvwArvore, Qt::Key_F1);
    // Checked first so a help window that never opened fails with a clear message.
    QVERIFY2(!texto.isEmpty() || !secoes.isEmpty(), "help window not opened");
    // The user's sections are listed, the benchmark section is not, and the text opens at the
    // first section.
    QVERIFY2(secoes.contains("Payroll import") && secoes.contains("Backup and restore"), qPrintable(secoes.join('|')));
    QVERIFY(!secoes.contains("Benchmarks"));
    QVERIFY2(texto.startsWith(secoes.first()), qPrintable(texto.left(200)));
    QVERIFY(FRoteiro.textos.isEmpty());
    QUrl aberto;
    // AbrirEndereco returns a replaceable opener by reference; it is saved and restored so later
    // tests use the real one.
    auto antigo = TfrmPrincipal::AbrirEndereco();
    TfrmPrincipal::AbrirEndereco() = [&](const QUrl& u) {
        aberto = u;
        return true;
    };
    w.actSite->trigger();
    TfrmPrincipal::AbrirEndereco() = antigo;
    // Site opens EnderecoSite with no message.
    QCOMPARE(aberto, TfrmPrincipal::EnderecoSite());
    QVERIFY(FRoteiro.textos.isEmpty());
}

void TestePrincipal::alterarResponsavelGrava() {
    TAmbienteTeste amb;
    // A responsible with every field filled, so saving passes the screen's checks.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NO_CONTATO, DE_LOGRADOURO, "
        "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
        "'RESPONSAVEL LTDA', 'JOSE SILVA', 'RUA DAS FLORES 10', 'CENTRO', 70040010, 'BRASILIA', 'DF', 61, 33334444, "
        "'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
    TfrmPrincipal w;
    w.show();
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    r->edtRazaoSocial->clear();
    QTest::keyClicks(r->edtRazaoSocial, "NOVO NOME LTDA");
    r->btnSalvar->click();
    QVERIFY2(FRoteiro.textos.size() >= 2, qPrintable(FRoteiro.textos.join('\n')));
    // Saving shows 000035 and then 000001.
    QVERIFY2(FRoteiro.textos[0].startsWith("000035"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("000001"), qPrintable(FRoteiro.textos[1]));
    // QTRY_COMPARE waits with events processed until the tree root shows the new name.
    QTRY_COMPARE(Arvore()->Raiz()->Texto, QString("NOVO NOME LTDA"));
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'");
    ds->First();
    QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed(), QString("NOVO NOME LTDA"));
    // After saving the field is read-only again.
    QVERIFY(!r->edtRazaoSocial->isEnabled());
}

void TestePrincipal::sairDesconectaELimpaTemp() {
    TAmbienteTeste amb;
    Dados();
    // A TEMP folder with a file in it, to check that Sair empties the folder but keeps it.
    QDir(amb.Pasta()).mkdir("TEMP");
    amb.GravarArquivo("TEMP/resto.txt", {"x"});
    TfrmPrincipal w;
    w.show();
    // An open transaction with an uncommitted insert.
    DBUtils()->IniciarTransacao();
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000099, 'NAO GRAVADO')");
    w.actSair->trigger();
    // Sair accepts the window, hides it and disconnects the session.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QVERIFY(!amb.Sessao().Conectado());
    QVERIFY(!QFile::exists(amb.Caminho("TEMP/resto.txt")));
    QVERIFY(QDir(amb.Caminho("TEMP")).exists());
    // Reconnected only to prove the insert was rolled back.
    amb.Sessao().Conectar();
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG03_EMPREGADO WHERE NU_PIS = 10000000099")->RecordCount(),
             0); // the open transaction was rolled back
}

void TestePrincipal::solicitacaoDeSaldoSemRegistros() {
    TAmbienteTeste amb;
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    TfrmPrincipal w;
    w.show();
    // Only the responsible is loaded, so the tree holds one record and Gerar Saldo refuses with
    // SS0088.
    QCOMPARE(Arvore()->QuantidadeRegistros(), 1);
    w.actGerarSaldo->trigger();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("SS0088"), qPrintable(FRoteiro.textos[0]));
}

void TestePrincipal::solicitacaoDeSaldoAbreAJanela() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QStringList vistas;
    // The request window is rejected as soon as it opens; vistas records the names of the windows
    // that opened.
    QuandoAbrir("frmSolicitacaoIS", [](QWidget* j) { static_cast<QDialog*>(j)->reject(); }, &vistas);
    w.actGerarSaldo->trigger();
    QCOMPARE(vistas, QStringList{"frmSolicitacaoIS"});
}

void TestePrincipal::alteracaoDeNomePendente() {
    TAmbienteTeste amb;
    Dados();
    // An account row with another name, JOAO SILVA, and an unconfirmed alteration row linked to it
    // through N1.
    Sql("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA) VALUES (1, 11444777000161, 12345678919, 1, "
        "'2010-01-04', 'JOAO SILVA', 'N1')");
    Sql("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (1, "
        "11444777000161, 12345678919, 1, '2010-01-04', 406, 'N', 'N1')");
    TfrmPrincipal w;
    w.show();
    TNoArvore* vinculo = Vinculo("JOAO DA SILVA");
    QCOMPARE(vinculo->QuantidadeFilhos(), 1);
    TNoArvore* alteracao = vinculo->Filho(0);
    // The pending alteration shows as the bond's only child, with imgAlteracaoNome.
    QCOMPARE(alteracao->Imagem, int(imgAlteracaoNome));
    // On tab "&Movimento" the node can be neither marked nor searched from.
    w.tabArvore->setCurrentIndex(1);
    w.SelecionarNo(alteracao);
    // On tab 1 the alteration node allows neither marking nor search, and asks nothing.
    QVERIFY(!w.actMarcar->isEnabled());
    QVERIFY(!w.actLocalizar->isEnabled());
    QVERIFY(FRoteiro.textos.isEmpty());
    // On tab "&Cadastro" the user is asked (990301, "no" by default: the
    // operator's name is adopted), the node goes and the bond is selected.
    w.tabArvore->setCurrentIndex(0);
    // The bond is selected first so that selecting the alteration is a change of node.
    w.SelecionarNo(vinculo);
    w.SelecionarNo(alteracao);
    // The QTRY forms process events while waiting, covering a question that comes after the
    // selection returns.
    QTRY_COMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("990301"), qPrintable(FRoteiro.textos[0]));
    QTRY_VERIFY(!w.Travada());
    QCOMPARE(w.NoSelecionado(), vinculo);
    QCOMPARE(vinculo->QuantidadeFilhos(), 0);
    // The bond takes the account row's name and the alteration node goes.
    QCOMPARE(vinculo->Texto, QString("JOAO SILVA"));
}

void TestePrincipal::recargaDoMovimentoReconstroiArvore() {
    TAmbienteTeste amb;
    Dados();
    {
        TfrmPrincipal w;
        w.show();
        w.SelecionarNo(Vinculo("JOAO DA SILVA"));
        QCOMPARE(Arvore()->Raiz()->QuantidadeFilhos(), 1);
        // Written behind the window's back: a company and an open movement.
        Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
            "VALUES (1, 22333444000172, 'BETA INDUSTRIA', 'E')");
        Sql("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
            "VALUES (1, 11222333000181, '2026-12-15')");
        // With progress, the reload picks up the opening row and the new company: 1 responsible +
        // 2 companies + 3 bonds = 6 records.
        RecarregarMovimento(true);
        QCOMPARE(DataPagamento, QDateParaData(QDate(2026, 12, 15)));
        auto* m = w.tvwArvore->Modelo();
        const QModelIndex raiz = m->index(0, 0);
        QCOMPARE(m->rowCount(raiz), 2);
        QCOMPARE(m->index(1, 0, raiz).data().toString(), QString("BETA INDUSTRIA"));
        QCOMPARE(Arvore()->QuantidadeRegistros(), 6);
        // The first node is selected and its panel shown; the company that
        // was open is open again.
        QVERIFY(w.tvwArvore->isExpanded(m->index(0, 0, raiz)));
        QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
        QCOMPARE(Arvore()->Atual().No, Arvore()->Raiz());
        QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmResponsavel1));
        // Without progress the tree is rebuilt too.
        Sql("DELETE FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 22333444000172");
        // Without progress the tree is rebuilt too: after the deletion, 5 records.
        RecarregarMovimento(false);
        QCOMPARE(m->rowCount(m->index(0, 0)), 1);
        QCOMPARE(Arvore()->QuantidadeRegistros(), 5);
        QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
        QVERIFY(FRoteiro.textos.isEmpty());
    }
    // Once the window is gone only the payment date is reloaded.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 22333444000172, 'BETA INDUSTRIA', 'E')");
    Sql("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    // With no window the reload only clears the payment date; the tree keeps 5 records though a
    // company was added.
    RecarregarMovimento(true);
    QCOMPARE(DataPagamento, DataVazia);
    QCOMPARE(Arvore()->QuantidadeRegistros(), 5);
}

namespace {

// A responsible party that passes every check of the screen, a company with
// two bonds.
void DadosCompletos() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NO_CONTATO, DE_LOGRADOURO, "
        "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
        "'RESPONSAVEL LTDA', 'JOSE SILVA', 'RUA DAS FLORES 10', 'CENTRO', 70040010, 'BRASILIA', 'DF', 61, 33334444, "
        "'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000001, 'MARIA SOUZA')");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 0)");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 10000000001, 1, '2011-01-04', 0)");
}

// Activation is needed for key events to reach the window; a failing QVERIFY here returns only
// from this helper.
void Mostrar(TfrmPrincipal& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Every part of the window other than the editing screen is locked.
void VerificarTravadaPorEdicao(TfrmPrincipal& w, bool travada) {
    // With travada true the window must be in edit mode with tree, tabs and every menu but Arquivo
    // disabled; with false all of them enabled.
    QCOMPARE(w.EmEdicao(), travada);
    QCOMPARE(w.tvwArvore->isEnabled(), !travada);
    QCOMPARE(w.tabArvore->isEnabled(), !travada);
    for (QMenu* m : {w.mnuEditar, w.mnuExibir, w.mnuRelatorios, w.mnuFerramentas, w.mnuAjuda})
        QCOMPARE(m->menuAction()->isEnabled(), !travada);
    for (QAction* a : {w.actImportarFolha, w.actSobre, w.actCargaIndices, w.actBackup, w.actSite})
        QCOMPARE(a->isEnabled(), !travada);
    // The commands with enabling rules of their own are all off.
    if (travada)
        for (QAction* a : {w.actLocalizar, w.actNovoEmpresa, w.actNovoTrabalhador, w.actAlterar, w.actExcluir})
            QVERIFY(!a->isEnabled());
    if (travada) QVERIFY(!w.tbtNovo->isEnabled());
    QCOMPARE(w.tbtRelatorios->isEnabled(), !travada);
    // Sair, the Arquivo menu and the right panel stay enabled in both states, since the panel
    // holds the editing screen and Sair must always work.
    QVERIFY(w.actSair->isEnabled());
    QVERIFY(w.mnuArquivo->menuAction()->isEnabled());
    QVERIFY(w.pnlDireita->isEnabled());
}

} // namespace

void TestePrincipal::escNaoFechaAJanela() {
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    // The window is a QDialog (result() is checked elsewhere), and a QDialog normally rejects on
    // Esc; here Esc on the tree must not close it.
    QTest::keyClick(w.tvwArvore, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // Nor in the middle of an edit.
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    r->edtRazaoSocial->setFocus();
    QTest::keyClicks(r->edtRazaoSocial, " NOVO");
    // Esc during an edit only asks once; the default answer keeps both the mode and the typed
    // text.
    QTest::keyClick(r->edtRazaoSocial, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(r->Modo(), TfrmResponsavel::mdAlterar);
    QCOMPARE(r->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA NOVO"));
    // Esc asks whether to drop what was typed; the default answer keeps it.
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY(FRoteiro.textos[0].contains(QString::fromUtf8("não foram salvas")));
}

void TestePrincipal::fecharComEdicaoPergunta_data() {
    QTest::addColumn<bool>("peloSair");
    QTest::newRow("botão fechar da janela") << false;
    QTest::newRow("comando Sair") << true;
}

void TestePrincipal::fecharComEdicaoPergunta() {
    QFETCH(bool, peloSair);
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    // The same checks run for the window's close button and for Sair.
    auto fechar = [&] {
        if (peloSair) w.actSair->trigger();
        else w.close();
    };
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    QTest::keyClicks(r->edtRazaoSocial, " NOVO");
    // "No" (the default answer): the window stays, the edit goes on.
    fechar();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].contains(QString::fromUtf8("edição em andamento")), qPrintable(FRoteiro.textos[0]));
    QVERIFY(w.isVisible());
    QVERIFY(amb.Sessao().Conectado());
    QCOMPARE(r->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA NOVO"));
    QVERIFY(w.EmEdicao());
    // "Yes": the program ends as "Sair" does.
    FRoteiro.respostas = {mrYes};
    fechar();
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Yes ends like Sair, disconnecting; the session is reconnected so w2 can load.
    QVERIFY(!amb.Sessao().Conectado());
    amb.Sessao().Conectar();
    // Without an edit nothing is asked.
    TfrmPrincipal w2;
    Mostrar(w2);
    // Without an edit, closing adds no text.
    w2.close();
    QVERIFY(!w2.isVisible());
    QCOMPARE(FRoteiro.textos.size(), 2);
}

void TestePrincipal::edicaoTravaORestoDaJanela() {
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    FRoteiro.janela = &w;
    Mostrar(w);
    // Checked unlocked before the edit starts, so the locked state afterwards comes from the edit.
    VerificarTravadaPorEdicao(w, false);
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    QCOMPARE(r->Modo(), TfrmResponsavel::mdAlterar);
    VerificarTravadaPorEdicao(w, true);
    QCOMPARE(w.TelaEmEdicao(), static_cast<QWidget*>(r));
    QVERIFY(r->edtRazaoSocial->isEnabled());
    // The keyboard goes to the screen's first field to edit.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(r->edtRazaoSocial));
    QTest::keyClicks(r->edtRazaoSocial, " NOVO");
    // A click on a company node changes nothing: the typed text survives.
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    // The company row's rectangle, so the click hits the node through the viewport.
    const QRect ret = w.tvwArvore->visualRect(w.tvwArvore->Modelo()->Indice(empresa));
    QVERIFY(ret.isValid());
    QTest::mouseClick(w.tvwArvore->viewport(), Qt::LeftButton, {}, ret.center());
    // The locked tree ignores the click: the root stays selected and the screen keeps its text.
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(r));
    QCOMPARE(r->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA NOVO"));
    // Neither do the commands' keys.
    QTest::keyClick(r->edtRazaoSocial, Qt::Key_F8);
    QTest::keyClick(r->edtRazaoSocial, Qt::Key_F9);
    QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
    QCOMPARE(w.tabArvore->currentIndex(), 0);
    QCOMPARE(r->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA NOVO"));
    QVERIFY(FRoteiro.textos.isEmpty());
    // Alt+C is "&Cancelar" here (the tab "&Cadastro" is locked): the edit ends,
    // the stored data come back and the window is free again.
    QTest::keyClick(r->edtRazaoSocial, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(r->Modo(), TfrmResponsavel::mdExibir);
    QCOMPARE(r->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA"));
    QCOMPARE(w.tabArvore->currentIndex(), 0);
    VerificarTravadaPorEdicao(w, false);
    // The same click now selects the company.
    QTest::mouseClick(w.tvwArvore->viewport(), Qt::LeftButton, {}, ret.center());
    QCOMPARE(w.NoSelecionado(), empresa);
}

void TestePrincipal::telaQualquerUsaATravaDeEdicao() {
    // The lock belongs to the window: any right-hand screen enters and leaves it.
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    w.SelecionarNo(empresa);
    // EntrarEdicao accepts any right-hand screen, not only the responsible's.
    w.EntrarEdicao(w.frmEmpresas1);
    VerificarTravadaPorEdicao(w, true);
    QCOMPARE(w.TelaEmEdicao(), static_cast<QWidget*>(w.frmEmpresas1));
    // Recomputing the enabling rules keeps the commands locked.
    w.AtualizarMenus();
    VerificarTravadaPorEdicao(w, true);
    // Only the screen that entered the edit can end it; another screen's SairEdicao leaves the
    // lock on.
    w.SairEdicao(w.frmResponsavel1); // another screen cannot end it
    VerificarTravadaPorEdicao(w, true);
    w.SairEdicao(w.frmEmpresas1);
    VerificarTravadaPorEdicao(w, false);
    // Leaving the edit keeps the selected node.
    QCOMPARE(w.NoSelecionado(), empresa);
}

void TestePrincipal::inscricaoCompletadaComZeros() {
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    for (const auto& [tipo, digitado, esperado] :
         {std::tuple{0, "1122233300018", "01122233300018"}, std::tuple{1, "12345", "000000012345"}}) {
        r->cmbTipo->setCurrentIndex(tipo);
        r->medInscricao->setFocus();
        // The mask is emptied and the cursor sent home so the typed digits start at the first
        // position.
        r->medInscricao->selectAll();
        r->medInscricao->del();
        r->medInscricao->home(false);
        QTest::keyClicks(r->medInscricao, digitado);
        // Padding is applied when focus leaves the box.
        r->edtContato->setFocus(); // leaving the box
        QCOMPARE(TUtilitarios::SomenteDigitos(r->medInscricao->text()), QString(esperado));
    }
}

void TestePrincipal::gravarResponsavelMantemArvore() {
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    auto* m = w.tvwArvore->Modelo();
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    w.tvwArvore->expand(m->Indice(empresa));
    w.actAlterar->trigger();
    TfrmResponsavel* r = w.frmResponsavel1;
    r->edtRazaoSocial->clear();
    QTest::keyClicks(r->edtRazaoSocial, "NOVO NOME LTDA");
    // The save rebuilds the tree model; the spy waits for its reset before checking the new tree.
    QSignalSpy recarga(m, &QAbstractItemModel::modelReset);
    r->btnSalvar->click();
    QTRY_VERIFY(recarga.count() > 0);
    QCOMPARE(Arvore()->Raiz()->Texto, QString("NOVO NOME LTDA"));
    QCOMPARE(Arvore()->Raiz()->QuantidadeFilhos(), 1);
    // The tree was built again, opened as it was, with the root selected.
    TNoArvore* nova = Arvore()->Raiz()->Filho(0);
    QVERIFY(w.tvwArvore->isExpanded(m->Indice(Arvore()->Raiz())));
    QVERIFY(w.tvwArvore->isExpanded(m->Indice(nova)));
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
    VerificarTravadaPorEdicao(w, false);
}

void TestePrincipal::siteSemNavegadorAvisa() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    auto antigo = TfrmPrincipal::AbrirEndereco();
    // An opener reporting failure makes Site show a message that includes the address.
    TfrmPrincipal::AbrirEndereco() = [](const QUrl&) { return false; };
    w.actSite->trigger();
    TfrmPrincipal::AbrirEndereco() = antigo;
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].contains(TfrmPrincipal::EnderecoSite().toString()), qPrintable(FRoteiro.textos[0]));
}

void TestePrincipal::nomesLongosNaArvore() {
    TAmbienteTeste amb;
    Dados();
    // Longer than the tree's visible width, so it cannot fit without scrolling.
    const QString longo =
        QString("EMPRESA DE NOME MUITO LONGO COMERCIO INDUSTRIA E SERVICOS DE TRANSPORTE RODOVIARIO LTDA");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000262, '" + longo + "', 'E')");
    TfrmPrincipal w;
    Mostrar(w);
    auto* m = w.tvwArvore->Modelo();
    const QModelIndex raiz = m->index(0, 0);
    QModelIndex i;
    for (int k = 0; k < m->rowCount(raiz); ++k)
        if (m->index(k, 0, raiz).data().toString() == longo) i = m->index(k, 0, raiz);
    QVERIFY(i.isValid());
    // The whole name in the tip, and a column as wide as the name (the tree
    // scrolls sideways instead of cutting it).
    QCOMPARE(i.data(Qt::ToolTipRole).toString(), longo);
    // No eliding and the full name in the tooltip.
    QCOMPARE(w.tvwArvore->textElideMode(), Qt::ElideNone);
    const int largura = w.tvwArvore->fontMetrics().horizontalAdvance(longo);
    QTRY_VERIFY2(w.tvwArvore->columnWidth(0) >= largura,
                 qPrintable(QString("%1 < %2").arg(w.tvwArvore->columnWidth(0)).arg(largura)));
    // The column is wider than the viewport, which gives the horizontal scroll bar a range.
    QVERIFY(w.tvwArvore->columnWidth(0) > w.tvwArvore->viewport()->width());
    QTRY_VERIFY(w.tvwArvore->horizontalScrollBar()->maximum() > 0);
}

void TestePrincipal::caixaDeContatoMostraVinteCaracteres() {
    TAmbienteTeste amb;
    DadosCompletos();
    TfrmPrincipal w;
    Mostrar(w);
    QLineEdit* e = w.frmResponsavel1->edtContato;
    QCOMPARE(e->maxLength(), 20);
    // Twenty 'M' glyphs, a wide letter, plus 10 pixels of margin must fit in the box.
    const int texto = e->fontMetrics().horizontalAdvance(QString(20, QChar('M')));
    QVERIFY2(e->width() >= texto + 10, qPrintable(QString("%1 < %2").arg(e->width()).arg(texto)));
}

// The window starts at 830 x 620, cannot shrink below it, grows and is
// maximised, and opens again at the size it was left with.
void TestePrincipal::janelaCresceELembraOTamanho() {
    TAmbienteTeste amb;
    Dados();
    {
        TfrmPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(830, 620));
        QCOMPARE(w.minimumSize(), QSize(830, 620));
        QVERIFY(w.maximumWidth() > 830 && w.maximumHeight() > 620);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!w.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        // A resize below the minimum is clamped to 830 x 620.
        w.resize(700, 500);
        QCOMPARE(w.size(), QSize(830, 620));
        w.resize(1000, 720);
        QTRY_COMPARE(w.size(), QSize(1000, 720));
        // The right side takes the growth.
        QVERIFY(w.pnlDireita->width() > 600);
        // Each window ends with Sair before the next opens, and the next one opens at the size and
        // state this one was left in.
        w.actSair->trigger();
    }
    {
        TfrmPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(1000, 720));
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        w.actSair->trigger();
    }
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The third window opens maximised; restoring it returns to 1000 x 720.
    QTRY_VERIFY(w.isMaximized());
    w.showNormal();
    QTRY_COMPARE(w.size(), QSize(1000, 720));
}

// "Exibir > Saldo Rescisório" chosen with the mouse before any balance was
// loaded: the consultation opens with its grids empty, without a message.
void TestePrincipal::saldoRescisorioSemCargaAbreVazia() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Set to -1 so a consultation that never opened cannot pass as empty grids.
    int empresas = -1, trabalhadores = -1;
    QStringList vistas;
    QuandoAbrir("frmConsultaSaldoCarregadoIS", [&](QWidget* j) {
        auto* f = static_cast<TfrmConsultaSaldoCarregadoIS*>(j);
        empresas = f->grdEmpresa->rowCount();
        trabalhadores = f->grdTrabalhador->rowCount();
        QTest::mouseClick(f->btnFechar, Qt::LeftButton);
    }, &vistas);
    QMenuBar* barra = w.mnuPrincipal;
    // The menu is opened by clicking its title on the bar, then the item is clicked once the menu
    // is visible.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(w.mnuExibir->menuAction()).center());
    QTRY_VERIFY(w.mnuExibir->isVisible());
    QVERIFY(w.actSaldoRescisorio->isEnabled());
    QTest::mouseClick(w.mnuExibir, Qt::LeftButton, {}, w.mnuExibir->actionGeometry(w.actSaldoRescisorio).center());
    QTRY_COMPARE(vistas, QStringList{"frmConsultaSaldoCarregadoIS"});
    QCOMPARE(empresas, 0);
    QCOMPARE(trabalhadores, 0);
    // Empty grids come with no message.
    QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
}

// "Relatórios > Guias > Por Guias" chosen with the mouse and closed: the tree,
// built again afterwards (its first node selected), keeps the company the
// user opened.
void TestePrincipal::arvoreMantemExpansaoAposGuias() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* m = w.tvwArvore->Modelo();
    TNoArvore* empresa = Arvore()->Raiz()->Filho(0);
    // Tells whether the first company is expanded, read through a fresh index each time.
    const auto aberta = [&] { return w.tvwArvore->isExpanded(m->Indice(Arvore()->Raiz()->Filho(0))); };
    w.tvwArvore->setFocus();
    w.SelecionarNo(empresa);
    // Collapsed first so the Right key expands from a known state.
    if (aberta()) QTest::keyClick(w.tvwArvore, Qt::Key_Left);
    QVERIFY(!aberta());
    QTest::keyClick(w.tvwArvore, Qt::Key_Right);
    QVERIFY(aberta());
    // Down selects the first bond, at level 2.
    QTest::keyClick(w.tvwArvore, Qt::Key_Down); // the first bond
    TNoArvore* selecionado = w.NoSelecionado();
    QVERIFY(selecionado && selecionado->Nivel() == 2);

    QStringList vistas;
    QuandoAbrir("frmSelecaoGuias", [](QWidget* j) {
        QTest::mouseClick(static_cast<TfrmSelecaoGuias*>(j)->btnFechar, Qt::LeftButton);
    }, &vistas);
    QMenuBar* barra = w.mnuPrincipal;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(w.mnuRelatorios->menuAction()).center());
    QTRY_VERIFY(w.mnuRelatorios->isVisible());
    // The first object the action is attached to is the submenu holding it; null if none, which
    // fails the next check.
    QMenu* guias = w.actGuiasPorGuias->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(w.actGuiasPorGuias->associatedObjects().first());
    QVERIFY(guias);
    QTest::mouseClick(w.mnuRelatorios, Qt::LeftButton, {}, w.mnuRelatorios->actionGeometry(guias->menuAction()).center());
    QTRY_VERIFY(guias->isVisible());
    QTest::mouseClick(guias, Qt::LeftButton, {}, guias->actionGeometry(w.actGuiasPorGuias).center());
    QTRY_COMPARE(vistas, QStringList{"frmSelecaoGuias"});
    // Waits until no modal window is left before checking the rebuilt tree.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(aberta());
    // The company stays expanded, while the selection goes back to the root.
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
}

QTEST_MAIN(TestePrincipal)
#include "test_ui_principal.moc"
