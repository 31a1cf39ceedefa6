// The payroll import from the windows: the first-run dialog takes a new user
// from an empty database to the main window with the imported registry; the
// chooser accepts only an existing TOLV.RE.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAplicacao.h"
#include "app/ui/uEntrada.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "files/in/ui/uImportarFolha.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// TRoteiro records every text the program would show, in order, and answers without showing
// anything.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int botoes, int, int) override {
        textos.append(texto);
        // "No" to every offer (balance request, inconsistency report).
        return (botoes & (1 << bNao)) ? mrNo : mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};


// The clean example with its payment date moved into the loaded edition's window.
QString ExemploNaJanela(TAmbienteTeste& amb) {
    // An empty string means the example could not be read or written, and callers test for it with
    // isEmpty.
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QByteArray dados = f.readAll();
    // The earliest pro-rata payment date in the loaded index table, formatted ddMMyyyy as 8
    // characters, for example 2024-03-25 gives "25032024".
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS D FROM SVADBT18_INDICE_PRORATA");
    const QByteArray data = ds->FieldByName("D").AsDate().toString("ddMMyyyy").toLatin1();
    // The replacement has the same length (8 bytes), so every later field in the file keeps its
    // position.
    dados.replace(291, 8, data); // payment date of the header record
    // The "entrada" folder is created if missing, and the copy is written there.
    QDir(amb.Pasta()).mkdir("entrada");
    QFile saida(amb.Caminho("entrada/TOLV.RE"));
    if (!saida.open(QIODevice::WriteOnly)) return QString();
    saida.write(dados);
    return saida.fileName();
}

} // namespace

class TesteImportarFolha : public QObject {
    Q_OBJECT
private slots:
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void primeiraExecucaoImportaEAbrePrincipal();
    void menuDaJanelaPrincipalAbreOSeletor();
    void seletorAceitaSoTolvRe_data();
    void seletorAceitaSoTolvRe();
    void falhaDoBancoMostraOTextoDoMotor();

private:
    TRoteiro FRoteiro;
};

void TesteImportarFolha::primeiraExecucaoImportaEAbrePrincipal() {
    TAmbienteTeste amb;
    const QString arquivo = ExemploNaJanela(amb);
    QVERIFY(!arquivo.isEmpty());
    // A second file sits beside TOLV.RE in the input folder without changing the outcome.
    amb.GravarArquivo("entrada/outro.txt", {"x"});
    // The session is disconnected so that ExecutarAplicacao opens the database itself, as at a
    // real start.
    amb.Sessao().Desconectar();

    QString titulo_;
    QStringList passos;
    int empresasNaArvore = -1;
    // This hook stands in for the file chooser: it records the step and the title, then returns
    // the prepared file.
    DefinirEscolhaArquivoFolha([&](QWidget*, const QString& titulo) {
        passos << "seletor";
        titulo_ = titulo;
        return arquivo;
    });
    // When the entry window opens, the payroll option has to be preselected; clicking Avançar
    // continues the first run.
    QuandoAbrir("frmEntrada", [&](QWidget* w) {
        passos << "entrada";
        auto* e = static_cast<TfrmEntrada*>(w);
        QVERIFY(e->rbtFolha->isChecked());
        e->btnAvancar->click();
    });
    // The main window's tree is counted while it is open, then closing the window lets
    // ExecutarAplicacao return.
    QuandoAbrir("frmPrincipal", [&](QWidget* w) {
        passos << "principal";
        empresasNaArvore = Arvore()->QuantidadeRegistros();
        w->close();
    });
    // Whatever goes wrong, no modal window is left waiting for ever.
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            passos << "preso:" + w->objectName();
            w->close();
        }
    });
    // Every 60 s the guard closes any modal window still open and records "preso:" plus its name,
    // which then makes the step comparison fail and name the culprit.
    guarda.start(60000);
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 0);
    // The hook is removed so that no later test gets this file.
    DefinirEscolhaArquivoFolha({});
    QCOMPARE(titulo_, QString::fromUtf8("Selecione o arquivo de folha de pagamento para importação"));
    // On failure the message shows the steps and every text that was shown.
    QVERIFY2(passos == (QStringList{"entrada", "seletor", "principal"}), qPrintable(passos.join(", ") + " | " + FRoteiro.textos.join(" | ")));
    QVERIFY2(empresasNaArvore > 3, qPrintable(FRoteiro.textos.join('\n')));

    // The application has closed its connection by now, so the session reconnects to count the
    // imported companies and bonds; RDB$DATABASE is Firebird's one-row table.
    amb.Sessao().Conectar();
    auto ds = amb.Sessao().AbrirConsulta(
        "SELECT (SELECT COUNT(*) FROM SVADBG02_EMPRESA) AS E, (SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO) AS V "
        "FROM RDB$DATABASE");
    QVERIFY(ds->FieldByName("E").AsInteger() >= 3);
    QVERIFY(ds->FieldByName("V").AsInteger() >= 7);
}

void TesteImportarFolha::menuDaJanelaPrincipalAbreOSeletor() {
    TAmbienteTeste amb;
    // One company is inserted so that the main window opens with data.
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'EMPRESA', 'A')");
    TfrmPrincipal w;
    w.show();
    QString titulo;
    // The dialog named dlgArquivoFolha is rejected as soon as it opens, as if the user cancelled;
    // its title is kept for the check.
    QuandoAbrir("dlgArquivoFolha", [&](QWidget* d) {
        titulo = d->windowTitle();
        static_cast<QDialog*>(d)->reject();
    });
    FRoteiro.textos.clear();
    w.actImportarFolha->trigger();
    // The chooser opened from the menu carries a different title from the first-run one.
    QCOMPARE(titulo, QString::fromUtf8("Selecione o arquivo de TOLV para importação"));
    QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('\n'))); // nothing chosen, nothing run
}

// A database failure during the import is told with its catalogue message and
// the engine's text, not as a refused file.
void TesteImportarFolha::falhaDoBancoMostraOTextoDoMotor() {
    TAmbienteTeste amb;
    CarregarDataEdital();
    const QString arquivo = ExemploNaJanela(amb);
    // With this exception and trigger in place, every insert into the company table fails with the
    // text "falha simulada do banco".
    amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA_SIMULADA 'falha simulada do banco'");
    amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA_EMPRESA FOR SVADBG02_EMPRESA BEFORE INSERT AS "
                             "BEGIN EXCEPTION E_FALHA_SIMULADA; END");
    FRoteiro.textos.clear();
    // The import with no parent window has to report failure.
    QVERIFY(!ImportarFolhaComProgresso(nullptr, arquivo));
    // Exactly one shown text carries the "990250 - " prefix, and it includes the engine's own
    // text.
    const QStringList falhas = FRoteiro.textos.filter("990250 - ");
    QCOMPARE(falhas.size(), 1);
    QVERIFY2(falhas.first().contains("falha simulada do banco"), qPrintable(falhas.first()));
    QVERIFY(FRoteiro.textos.filter("990209").isEmpty());
    // The same engine text is also written to LogErro.log.
    QVERIFY(amb.LerArquivo("LogErro.log").contains("falha simulada do banco"));
}

// Each row gives the file name, whether the file is created, and whether it must be accepted: the
// name matches whatever the case, while a missing file, another name or an extra extension is
// refused.
void TesteImportarFolha::seletorAceitaSoTolvRe_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("criar");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("TOLV.RE") << "TOLV.RE" << true << true;
    QTest::newRow("tolv.re") << "tolv.re" << true << true;
    QTest::newRow("TOLV.re") << "TOLV.re" << true << true;
    QTest::newRow("inexistente") << "TOLV.RE" << false << false;
    QTest::newRow("outro nome") << "FOLHA.RE" << true << false;
    QTest::newRow("TOLV.RE.txt") << "TOLV.RE.txt" << true << false;
}

void TesteImportarFolha::seletorAceitaSoTolvRe() {
    QFETCH(QString, nome);
    QFETCH(bool, criar);
    QFETCH(bool, aceito);
    QTemporaryDir dir;
    if (criar) {
        QFile f(dir.filePath(nome));
        // The QFile closes when the block ends, leaving an empty file, which is enough to exist.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(ArquivoFolhaAceito(dir.filePath(nome)), aceito);
    QVERIFY(!ArquivoFolhaAceito(dir.path())); // a folder is not a file
}

QTEST_MAIN(TesteImportarFolha)
#include "test_ui_importar_folha.moc"
