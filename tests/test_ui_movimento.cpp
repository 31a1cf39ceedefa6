// The movement screen in the main window (offscreen): a new user imports the
// example payroll, opens a movement on a date of the loaded edition, marks
// every bond from the "Movimento" tab, simulates and reaches the declaration
// of the closing.
#include "common/FolhaTeste.h"
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAbreMovimento.h"
#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "calc/ui/uDetalhesRecolEmp.h"
#include "calc/ui/uSimulaMovimento.h"
#include "guides/ui/uQReportPreview.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTMovimento.h"
#include "files/in/unTArqFolha.h"
#include "files/out/unTArquivo.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Scripted user interface installed for the whole test case. It keeps every dialog and message
// text in the order shown, answers Yes only to the closing confirmation and gives the default
// button's result to every other question, so each step can assert exactly which texts appeared.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    // Only the text is kept; type, caption and buttons are ignored. The substring match on
    // "Confirma o fechamento" lets the closing go ahead, while any other question, such as the
    // complement question, falls to the default button.
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        if (texto.contains("Confirma o fechamento")) return mrYes;
        return ResultadoBotao(botaoPadrao);
    }
    // Plain messages have no answer, so they are only recorded; they count in textos like dialogs
    // do.
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// The argument is appended after "FROM", so it can carry a table plus a WHERE clause, e.g.
// "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1" counts only the marked bonds.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Earliest payment date in the prorata index table. Both tests write it into the payroll header
// and open the movement on it, so the imported payroll and the movement refer to the same date.
QDate PrimeiroPagamento() {
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

} // namespace

class TesteUiMovimento : public QObject {
    Q_OBJECT
    TRoteiro FRoteiro;
private slots:
    // initTestCase runs once before all test functions, so both tests share FRoteiro and clear its
    // texts before each step they check.
    void initTestCase() { DefinirInterfaceUsuario(&FRoteiro); }
    // Unregisters the scripted interface after the last test, before FRoteiro is destroyed with
    // the test object.
    void cleanupTestCase() { DefinirInterfaceUsuario(nullptr); }

    // A bond whose termination falls after the payment date makes "mark all" fail. It must produce
    // FE0224 as the only dialog, inconsistency rows and a one-page report in the preview.
    void marcacaoComFalhasAbreInconsistencias() {
        // A bond that cannot take part: FE0224 answered Yes opens the
        // closing-inconsistency report in the preview.
        TAmbienteTeste amb;
        CarregarDataEdital();
        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is decoded and split into lines so the header line can be changed before the
        // file is written again under the test folder.
        QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        const QDate pagamento = PrimeiroPagamento();
        // Puts the payment date into the first line at column 292, matching the date the movement
        // is opened on below.
        FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(pagamento));
        amb.GravarArquivo("TOLV.RE", linhas);
        TTarefaFolha tarefa(amb.Caminho("TOLV.RE"));
        TProgressoSimples progresso;
        // The import must succeed before a movement can be opened, since the bonds come from it.
        QVERIFY(ExecutarTarefa(tarefa, progresso).Sucesso);
        // After this no movement is open: the second test checks right after it that the date box
        // starts empty and the simulation and closing buttons are off.
        TMovimento::EncerrarMovimento();
        QVERIFY(TMovimento().AbrirMovimento(QDateParaData(pagamento)));
        // One bond terminates 40 days after the payment.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '" +
                               pagamento.addDays(40).toString("yyyy-MM-dd") +
                               "' WHERE NU_PIS = (SELECT MIN(NU_PIS) FROM SVADBG04_VINCULO_EMPREGATICIO)");

        TfrmPrincipal w;
        w.show();
        // Tab 1 is "&Movimento"; with the root selected there, actMarcarTodos applies to every
        // bond.
        w.tabArvore->setCurrentIndex(1);
        w.SelecionarNo(Arvore()->Raiz());
        QString status;
        // The handler must be registered before the trigger, because the preview opens inside the
        // triggered command and the handler is what reads its status and closes it.
        QuandoAbrir("frmQRPreview", [&](QWidget* j) {
            status = static_cast<TfrmQRPreview*>(j)->TextoStatus();
            j->close();
        });
        // Cleared here so only messages raised by the marking are counted.
        FRoteiro.textos.clear();
        w.actMarcarTodos->trigger();
        // The failed bond leaves at least one row in the inconsistency table, and exactly one
        // dialog, FE0224, is shown; its answer opens the report, whose status must read one page.
        QVERIFY(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3") >= 1);
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos[0].startsWith("FE0224"), qPrintable(FRoteiro.textos[0]));
        QCOMPARE(status, QString::fromUtf8("Página 1 de 1"));
    }

    // Walks the whole movement screen: import, opening with a refused and an accepted date,
    // marking all, simulation with its details, and three closings (no generation, declaration
    // refused, generation succeeding), then withdrawing the closing.
    void aberturaMarcacaoSimulacaoEFechamento() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The example payroll, imported as the first-run dialog does.
        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        const QDate pagamento = PrimeiroPagamento();
        FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(pagamento));
        amb.GravarArquivo("TOLV.RE", linhas);
        TTarefaFolha tarefa(amb.Caminho("TOLV.RE"));
        TProgressoSimples progresso;
        QVERIFY(ExecutarTarefa(tarefa, progresso).Sucesso);
        TMovimento::EncerrarMovimento();

        TfrmPrincipal w;
        w.show();
        w.tabArvore->setCurrentIndex(1);
        w.SelecionarNo(Arvore()->Raiz());
        // On tab 1 with the root selected the right panel shows frmAbreMovimento1, the screen
        // driven through the rest of the test.
        TfrmAbreMovimento* m = w.frmAbreMovimento1;
        QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(m));
        // The masked date keeps its slashes even when empty, so they are removed and the text
        // trimmed before checking it is blank.
        QVERIFY(m->dteDataRecolhimento->text().remove('/').trimmed().isEmpty());
        QVERIFY(!m->btnSimulacao->isEnabled());
        QVERIFY(!m->btnFechamento->isEnabled());

        // Edit mode locks the other commands; a date outside the window is refused.
        QTest::mouseClick(m->btnNovaAbertura, Qt::LeftButton);
        // Edit mode disables the tree, the marking command, the import and the reports tool
        // button, but keeps Sair, and swaps the new-opening button for the save button.
        QVERIFY(m->EmEdicao());
        QVERIFY(!w.tvwArvore->isEnabled());
        QVERIFY(!w.actMarcarTodos->isEnabled());
        QVERIFY(!w.actImportarFolha->isEnabled() && w.actSair->isEnabled());
        QVERIFY(!w.tbtRelatorios->isEnabled()); // the tool bar keeps only what editing allows
        QVERIFY(m->btnSalvar->isVisible() && !m->btnNovaAbertura->isVisible());
        // A date outside the accepted window must raise FE0201 alone, clear the box and write no
        // opening row.
        m->dteDataRecolhimento->setText("01/01/2001");
        FRoteiro.textos.clear();
        QTest::mouseClick(m->btnSalvar, Qt::LeftButton);
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos[0].startsWith("FE0201"), qPrintable(FRoteiro.textos[0]));
        QVERIFY(m->dteDataRecolhimento->text().remove('/').trimmed().isEmpty());
        QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 0);

        // A valid date opens the movement; the complement question is answered No.
        FRoteiro.textos.clear();
        m->dteDataRecolhimento->setText(pagamento.toString("dd/MM/yyyy"));
        QTest::mouseClick(m->btnSalvar, Qt::LeftButton);
        // Exactly one question follows a valid date. The script answers it with the default
        // button, which this step treats as No, and the screen then leaves edit mode.
        QCOMPARE(FRoteiro.textos, QStringList{QString::fromUtf8("Deseja Incluir Complemento Saldo?")});
        QVERIFY(!m->EmEdicao());
        // DataPagamento is the global payment date; opening the movement sets it to the chosen
        // date, and one opening row is written.
        QCOMPARE(DataPagamento, QDateParaData(pagamento));
        QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        QVERIFY(w.tvwArvore->isEnabled());
        QVERIFY(m->btnSimulacao->isEnabled() && m->btnFechamento->isEnabled());

        // Marking every bond from the tab.
        w.SelecionarNo(Arvore()->Raiz());
        QVERIFY(w.actMarcarTodos->isEnabled());
        FRoteiro.textos.clear();
        // With an open movement and a date matching the payroll, marking must pass silently for
        // every bond.
        w.actMarcarTodos->trigger();
        QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
        // All seven bonds of the example payroll get state 1 in the database and the tree counts
        // the same seven marks, which enables the simulation.
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);
        QCOMPARE(Arvore()->ContarMarcas(1, 1), 7);
        QVERIFY(w.actSimulacao->isEnabled());

        // The simulation: companies with totals, then the workers of the first.
        int empresas = 0, trabalhadores = 0;
        QString tituloMemoria, statusMemoria;
        QuandoAbrir("frmSimulaMovimento", [&](QWidget* j) {
            auto* s = static_cast<TfrmSimulaMovimento*>(j);
            empresas = s->grdEmpresa->rowCount();
            // Index 1 is the worker tab; switching to it fills grdTrabalhador for the first
            // company.
            s->pgcSimulacao->setCurrentIndex(1);
            trabalhadores = s->grdTrabalhador->rowCount();
            QVERIFY(s->btnDetalhes->isVisible());
            // The details of the first worker open its memory of calculation.
            s->grdTrabalhador->setCurrentCell(0, 0);
            QuandoAbrir("frmDetalhesRecolEmp", [&](QWidget* dj) {
                auto* d = static_cast<TfrmDetalhesRecolEmp*>(dj);
                // The details key of the chosen worker has five parts joined by colons.
                QVERIFY(d->ChaveAtual().count(':') == 4);
                QuandoAbrir("frmQRPreview", [&](QWidget* p) {
                    tituloMemoria = p->windowTitle();
                    statusMemoria = static_cast<TfrmQRPreview*>(p)->TextoStatus();
                    p->close();
                });
                // The memory report opens in the preview, whose handler captures title and status
                // and closes it before the details dialog is accepted.
                QTest::mouseClick(d->btnMemoria, Qt::LeftButton);
                d->accept();
            });
            QTest::mouseClick(s->btnDetalhes, Qt::LeftButton);
            // Accepting each dialog lets the click that opened it return, so the outer handler and
            // then the test go on.
            s->accept();
        });
        QTest::mouseClick(m->btnSimulacao, Qt::LeftButton);
        QVERIFY(empresas >= 1);
        QVERIFY(trabalhadores >= 1);
        QCOMPARE(tituloMemoria, QString::fromUtf8("Memória de Cálculo"));
        QVERIFY2(statusMemoria.startsWith(QString::fromUtf8("Página 1 de ")), qPrintable(statusMemoria));
        // Simulating writes nothing lasting: no termination row gains a due date.
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE DT_DEVIDA_RESCISAO IS NOT NULL"), 0);

        // The closing: checks, confirmation, the declaration, and then, with
        // no generation installed, the message that it is not available.
        QVERIFY(GeracaoRescisorio() != nullptr); // the main window's own
        DefinirGeracaoRescisorio(nullptr);
        FRoteiro.textos.clear();
        bool declarou = false;
        QuandoAbrir("frmDeclaracaoCiencia", [&](QWidget* j) {
            declarou = true;
            // Ticking chkDeclaracao lets the declaration go on.
            j->findChild<QCheckBox*>("chkDeclaracao")->setChecked(true);
        });
        QTest::mouseClick(m->btnFechamento, Qt::LeftButton);
        QVERIFY(declarou);
        // Two texts appear in order, the confirmation and the notice. The bonds keep state 1 and
        // the window is left unlocked.
        QCOMPARE(FRoteiro.textos.size(), 2);
        QVERIFY(FRoteiro.textos[0].contains("Confirma o fechamento"));
        QVERIFY2(FRoteiro.textos[1].contains(QString::fromUtf8("ainda não está disponível")),
                 qPrintable(FRoteiro.textos[1]));
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);
        QVERIFY(!w.Travada());

        // Closing the declaration unticked ends the closing there.
        FRoteiro.textos.clear();
        // Rejecting the declaration ends the closing right after the confirmation, so only one
        // text appears.
        QuandoAbrir("frmDeclaracaoCiencia", [&](QWidget* j) { static_cast<QDialog*>(j)->reject(); });
        QTest::mouseClick(m->btnFechamento, Qt::LeftButton);
        QCOMPARE(FRoteiro.textos.size(), 1);

        // A generation installed: on success the bonds show closed.
        struct TGeracao : IGeracaoRescisorio {
            bool GerarRescisorio() override {
                DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                       "WHERE IC_ESTADO_MOVIMENTO = 1");
                TMovimento::EncerrarMovimento();
                return true;
            }
        } geracao;
        DefinirGeracaoRescisorio(&geracao);
        QuandoAbrir("frmDeclaracaoCiencia", [&](QWidget* j) {
            j->findChild<QCheckBox*>("chkDeclaracao")->setChecked(true);
        });
        QTest::mouseClick(m->btnFechamento, Qt::LeftButton);
        // Cleared right after the click so the local geracao is not left installed once it goes
        // out of scope.
        DefinirGeracaoRescisorio(nullptr);
        // After the generation the seven bonds carry mark 2, the date box is blank, the closing
        // button is off and the first company shows imgEmpresaFechada.
        QCOMPARE(Arvore()->ContarMarcas(2, 2), 7);
        QVERIFY(m->dteDataRecolhimento->text().remove('/').trimmed().isEmpty());
        QVERIFY(!m->btnFechamento->isEnabled());
        QCOMPARE(Arvore()->Raiz()->Filho(0)->Imagem, int(imgEmpresaFechada));

        // Withdrawing the closing of everything (confirmed).
        struct TSim : TRoteiro {
            int Dialogo(TTipoMensagem t, const QString& a, const QString& texto, int b, int p, int c) override {
                TRoteiro::Dialogo(t, a, texto, b, p, c);
                return mrYes;
            }
        } sim;
        DefinirInterfaceUsuario(&sim);
        w.SelecionarNo(Arvore()->Raiz());
        QVERIFY(w.actRetirarFechamento->isEnabled());
        w.actRetirarFechamento->trigger();
        // FRoteiro is restored before the checks so later messages go to the usual script.
        DefinirInterfaceUsuario(&FRoteiro);
        QVERIFY(sim.textos.contains(QString::fromUtf8("Confirma a retirada da participação de movimento?")));
        // Withdrawing returns all seven bonds to state 0 in the database and in the tree.
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), 7);
        QCOMPARE(Arvore()->ContarMarcas(0, 0), 7);
    }
};

QTEST_MAIN(TesteUiMovimento)
#include "test_ui_movimento.moc"
