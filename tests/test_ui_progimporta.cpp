// The progress window: runs a job on its worker thread, shows the steps and
// the bar, and cancels through the session's rollback.
#include "calc/unDatasProcesso.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/ui/uProgImporta.h"
#include "files/in/unTArqFolha.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

// A job that walks "lines", waiting for the test at the middle one.
class TTarefaTeste : public TTarefaArquivo {
public:
    int Tipo() const override { return TAREFA_CARGA_SALDO; }
    // Runs a 100-step loop and checks Cancelado() before each step, so a cancel stops it within
    // one step. At i == 50 it signals the test and then blocks. By then Avancar() has run 50
    // times, for i = 0..49, which is the 50 that the test reads from Posicao().
    bool Executar(IProgressoTarefa& p) override {
        p.DefinirMaximo(100);
        p.IniciarPasso(1);
        for (int i = 0; i < 100; ++i) {
            if (p.Cancelado()) return false;
            if (i == 50) {
                meio.release();
                continuar.acquire();
            }
            p.Avancar();
        }
        p.ConcluirPasso(1);
        bool naInterface = false;
        // The lambda writes naInterface by reference, and the next line reads it at once. The test
        // therefore expects ExecutarNaInterface to have run the lambda on the application's main
        // thread before it returns.
        p.ExecutarNaInterface([&] { naInterface = QThread::currentThread() == qApp->thread(); });
        interface = naInterface;
        return true;
    }
    QString CodigoMensagem() const override { return "0000"; }
    // Both semaphores start at zero. The job releases meio at the midpoint, and the test releases
    // continuar to let the job go on. The job waits in continuar.acquire() until then.
    QSemaphore meio, continuar;
    // Atomic because Executar writes it on the job's thread, and the test reads it after exec()
    // returns.
    std::atomic<bool> interface{false};
};

} // namespace

class TesteUiProgImporta : public QObject {
    Q_OBJECT
private slots:
    void executaTarefaNoOutroThread() {
        auto tarefa = std::make_unique<TTarefaTeste>();
        TTarefaTeste* t = tarefa.get();
        // The two empty captions are steps 2 and 3. They stay hidden, so TextoPasso(2) gives an
        // empty string.
        TfrmProgImporta janela(nullptr, std::move(tarefa), "Titulo", {"Passo um", "", "", "Final"}, "arq.txt");
        bool tratou = false;
        // The handler records whether it ran on the main thread after the window no longer reports
        // a running job.
        janela.DefinirTratamentoResultado([&](TfrmProgImporta& j) {
            tratou = QThread::currentThread() == qApp->thread() && !j.EmExecucao();
        });
        // A zero-delay timer fires only once exec() has started its event loop. The QTRY macros
        // keep processing events while they wait, so the window can take the job's progress
        // updates.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(t->meio.available() > 0, 20000);
            QTRY_VERIFY(janela.TextoPasso(1).contains("em andamento"));
            QTRY_COMPARE(janela.Posicao(), 50);
            QCOMPARE(janela.Maximo(), 100);
            QCOMPARE(janela.TextoPasso(2), QString()); // empty caption: hidden
            QVERIFY(janela.EmExecucao());
            // Closing is refused while the job runs, so the window must still be visible
            // afterwards.
            janela.close();                             // refused while running
            QVERIFY(janela.isVisible());
            // Releasing continuar lets the job finish its remaining 50 steps. The test then
            // expects exec() to return.
            t->continuar.release();
        });
        janela.exec();
        QVERIFY(tratou);
        QVERIFY(janela.Sucesso());
        QVERIFY(!janela.Cancelado());
        QCOMPARE(janela.CodigoMensagem(), QString("0000"));
        QVERIFY(t->interface.load());
        QVERIFY(janela.TextoPasso(1).contains("concluído"));
    }

    void cancelaImportacaoNaGravacao() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The earliest prorata date in the table dates the generated payroll file.
        auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
        ds->First();
        const QStringList linhas = FolhaTeste::Arquivo(ds->Fields(0).AsDate(), 40, 100);
        amb.GravarArquivo("TOLV.RE", linhas);
        TfrmProgImporta janela(nullptr, std::make_unique<TTarefaFolha>(amb.Caminho("TOLV.RE")),
                               TITULO_IMPORTACAO_FOLHA, PassosImportacaoFolha(), amb.Caminho("TOLV.RE"));
        QTimer::singleShot(0, [&] {
            // Press "Cancelar" once the storing step is running.
            QTRY_VERIFY_WITH_TIMEOUT(janela.TextoPasso(3).contains("em andamento"), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(amb.Sessao().EmTransacao(), 60000);
            QTest::mouseClick(janela.BotaoCancelar(), Qt::LeftButton);
        });
        janela.exec();
        QVERIFY(janela.Cancelado());
        QVERIFY(!janela.Sucesso());
        // After the cancel no transaction stays open, and neither the companies nor the bonds
        // tables keep any row, so the rollback undid the partial import.
        QVERIFY(!amb.Sessao().EmTransacao());
        auto c = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM SVADBG02_EMPRESA");
        c->First();
        QCOMPARE(c->Fields(0).AsInteger(), 0);
        auto v = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO");
        v->First();
        QCOMPARE(v->Fields(0).AsInteger(), 0);
    }

    void tituloInteiro_data() {
        QTest::addColumn<QString>("titulo");
        for (const char* t : {"Importação de Folha de Pagamento", "Importação de Arquivo de Saldo Rescisório",
                              "Importação de Arquivo Chave Identificação", "Geração de arquivo TOLV"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void tituloInteiro() {
        // The window is wide enough for its whole title in the title bar.
        QFETCH(QString, titulo);
        // A null job is enough here, because only the window's size and title are checked.
        TfrmProgImporta janela(nullptr, nullptr, titulo, {"Passo um"}, "arq.txt");
        QCOMPARE(janela.windowTitle(), titulo);
        QFont negrito = janela.font();
        negrito.setBold(true);
        // The width must cover the title in bold plus 120 pixels, and it must never be below 420.
        QVERIFY(janela.width() >= QFontMetrics(negrito).horizontalAdvance(titulo) + 120);
        QVERIFY(janela.width() >= 420);
    }

    // The same result goes through three job kinds, and ok and codigo are overwritten on each
    // call. RETORNO_GUIA turns a cancelled success into failure with code 0209. IMPORTAR_FOLHA
    // keeps success and code 0385. ARQUIVO_RESCISORIO clears the code.
    void regrasDoResultado() {
        bool ok = false;
        QString codigo;
        TResultadoTarefa r;
        r.Sucesso = true;
        r.Cancelado = true;
        r.CodigoMensagem = "0385";
        TfrmProgImporta::AplicarRegrasResultado(TAREFA_RETORNO_GUIA, r, ok, codigo);
        QVERIFY(!ok);
        QCOMPARE(codigo, QString("0209"));
        TfrmProgImporta::AplicarRegrasResultado(TAREFA_IMPORTAR_FOLHA, r, ok, codigo);
        QVERIFY(ok);
        QCOMPARE(codigo, QString("0385"));
        TfrmProgImporta::AplicarRegrasResultado(TAREFA_ARQUIVO_RESCISORIO, r, ok, codigo);
        QCOMPARE(codigo, QString());
    }
};

QTEST_MAIN(TesteUiProgImporta)
#include "test_ui_progimporta.moc"
