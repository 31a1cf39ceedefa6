// The closing from the main window (offscreen): the example payroll imported,
// the movement opened and every bond marked from the "Movimento" tab; the
// closing asks for the declaration and the envelope's place, generates the
// termination file behind the progress window and leaves the envelope there,
// the register entry in the database and the bonds closed.
#include "common/FolhaTeste.h"
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAbreMovimento.h"
#include "app/ui/uGeracaoRescisorio.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "files/out/ui/uArquivosEnviadosNv.h"
#include "guides/ui/uCargaGuias.h"
#include "app/unTConfiguracao.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTMovimento.h"
#include "files/in/unTArqFolha.h"
#include "files/out/unTArquivo.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Records every text shown. It answers Yes to the closing and deletion confirmations, which it
// finds by their text, and any other dialog gets what ResultadoBotao gives for that dialog's
// default button.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        if (texto.contains("Confirma o fechamento") || texto.contains(QString::fromUtf8("Confirma a exclusão")))
            return mrYes;
        return ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// The argument is placed after "SELECT COUNT(*) FROM ", so a table name may carry its own WHERE
// clause, as in "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1". The count is read
// from the first field of the single row.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Returns the earliest DT_RECOLHIMENTO_PRORATA, read from the single row that MIN returns.
QDate PrimeiroPagamento() {
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

} // namespace

class TesteUiFechamento : public QObject {
    Q_OBJECT
    TRoteiro FRoteiro;
private slots:
    // One recorder serves every row. Its texts are cleared before each checked step, not between
    // rows.
    void initTestCase() { DefinirInterfaceUsuario(&FRoteiro); }
    void cleanupTestCase() { DefinirInterfaceUsuario(nullptr); }
    // The rows set SelecionaArquivoTramvel (the "pasta" row sets it to "N"), so it is put back to
    // "S" after each row.
    void cleanup() { Configuracao().SelecionaArquivoTramvel = QStringLiteral("S"); }

    void fechamentoAteOEnvelope_data() {
        QTest::addColumn<QString>("selecao");   // SELECIONA_ARQUIVO_TRAMVEL
        QTest::addColumn<QString>("escolha");   // "" = the dialog is cancelled
        QTest::addColumn<QString>("envelope");  // the envelope expected
        // With "S", a typed name without an extension gets ".QYX", so "envio/LOTE" becomes
        // "envio/LOTE.QYX". With "N" the choice is a folder and the envelope is GuiaTOLV.QYX
        // inside it. An empty choice cancels the dialog, and no envelope is expected.
        QTest::newRow("salvar com outro nome") << "S" << "envio/ENVIO_JUNHO.QYX" << "envio/ENVIO_JUNHO.QYX";
        QTest::newRow("salvar sem extensao") << "S" << "envio/LOTE" << "envio/LOTE.QYX";
        QTest::newRow("pasta") << "N" << "envio" << "envio/GuiaTOLV.QYX";
        QTest::newRow("dialogo cancelado") << "S" << "" << "";
    }

    void fechamentoAteOEnvelope() {
        QFETCH(QString, selecao);
        QFETCH(QString, escolha);
        QFETCH(QString, envelope);
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The library from the runtime folder is copied into the environment, and the "envio"
        // folder is made, before anything is generated.
        QVERIFY(QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"),
                            amb.Caminho("libtvlselo.so")));
        QVERIFY(QDir().mkpath(amb.Caminho("envio")));
        Configuracao().SelecionaArquivoTramvel = selecao;

        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        // The example payroll is read and decoded. Its first line gets, through FolhaTeste::Por at
        // 292, the earliest prorata date, and the copy is written into the environment.
        FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(PrimeiroPagamento()));
        amb.GravarArquivo("TOLV.RE", linhas);
        // The payroll is imported by running its task directly with a plain progress object, not
        // through a window, and the run must succeed.
        TTarefaFolha tarefa(amb.Caminho("TOLV.RE"));
        TProgressoSimples progresso;
        QVERIFY(ExecutarTarefa(tarefa, progresso).Sucesso);
        // Once the import is done, the payment date is loaded and must not be empty, which shows
        // the movement is open.
        CarregarDataPagamento();
        QVERIFY(DataPagamento != DataVazia);

        TfrmPrincipal w;
        w.show();
        QVERIFY(GeracaoRescisorio() != nullptr);
        // With tree tab 1 shown and the root selected, marking all bonds puts each of the seven in
        // movement state 1.
        w.tabArvore->setCurrentIndex(1);
        w.SelecionarNo(Arvore()->Raiz());
        FRoteiro.textos.clear();
        w.actMarcarTodos->trigger();
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);
        TfrmAbreMovimento* m = w.frmAbreMovimento1;
        QVERIFY(m->btnFechamento->isEnabled());

        QStringList vistas;
        // QuandoAbrir runs the handler when the named window opens and appends that name to
        // vistas. Here the declaration is ticked so the closing can go on.
        QuandoAbrir("frmDeclaracaoCiencia",
                    [](QWidget* j) { j->findChild<QCheckBox*>("chkDeclaracao")->setChecked(true); }, &vistas);
        // With "N" the closing asks for a folder, otherwise for a file name, each in a dialog with
        // its own object name.
        const QString dialogo = selecao == "N" ? "dlgPastaRescisorio" : "dlgSalvarRescisorio";
        QString inicial;
        QuandoAbrir(
            dialogo,
            [&](QWidget* j) {
                auto* d = static_cast<QFileDialog*>(j);
                // The dialog's starting folder is kept so it can be checked after the closing
                // ends.
                inicial = d->directory().absolutePath();
                if (escolha.isEmpty()) {
                    d->reject();
                    return;
                }
                // Typed into the name box, as the user does (selectFile leaves a
                // focused box as it is).
                d->findChild<QLineEdit*>("fileNameEdit")->setText(amb.Caminho(escolha));
                static_cast<QDialog*>(d)->accept(); // QFileDialog::accept checks the choice
            },
            &vistas);
        FRoteiro.textos.clear();
        // This one click runs the whole closing: the declaration, the file dialog, and the
        // generation behind the progress window.
        QTest::mouseClick(m->btnFechamento, Qt::LeftButton);
        QCOMPARE(vistas, (QStringList{"frmDeclaracaoCiencia", dialogo}));
        QCOMPARE(inicial, QDir(amb.Caminho("Arquivos/Guia Rescisoria")).absolutePath());
        // The window is no longer locked after the closing ends, whether it generated the file or
        // was cancelled.
        QVERIFY(!w.Travada());

        if (envelope.isEmpty()) {
            // Cancelled: nothing generated, the movement as it was.
            QCOMPARE(FRoteiro.textos.filter("990245").size(), 0);
            QCOMPARE(Contar("SVADBG13_ARQUIVO"), 0);
            QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);
            // The tree agrees with the table: ContarMarcas(1, 1) still counts seven.
            QCOMPARE(Arvore()->ContarMarcas(1, 1), 7);
            QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
            QVERIFY(DataPagamento != DataVazia);
            QVERIFY(QDir(amb.Caminho("envio")).entryList(QDir::Files).isEmpty());
            return;
        }
        // Exactly one text carries 990245. On failure, all texts are printed, joined by '|'.
        QVERIFY2(FRoteiro.textos.filter("990245").size() == 1, qPrintable(FRoteiro.textos.join('|')));
        auto ds = DBUtils()->AbrirConsulta("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO");
        ds->First();
        // On failure, the name stored in SVADBG13_ARQUIVO is printed, showing where the envelope
        // went instead.
        QVERIFY2(QFile::exists(amb.Caminho(envelope)), qPrintable(ds->Fields(0).AsString()));
        QCOMPARE(QDir(amb.Caminho("envio")).entryList(QDir::Files).size(), 1);
        // The register keeps the envelope as file number 3 under its absolute path with native
        // separators, so the query builds the path the same way.
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3 AND NM_ARQUIVO = '" +
                        QDir::toNativeSeparators(QFileInfo(amb.Caminho(envelope)).absoluteFilePath()) + "'"),
                 1);
        // The closing leaves seven sends, seven bonds in state 2 in both the table and the tree,
        // no opening row, an empty payment date and the close button off.
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO"), 7);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 7);
        QCOMPARE(Arvore()->ContarMarcas(2, 2), 7);
        QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
        QCOMPARE(DataPagamento, DataVazia);
        QVERIFY(!m->btnFechamento->isEnabled());

        // The operator's processed-guides file for it, loaded from "Carga de
        // Guias": the bonds show processed.
        QStringList retorno;
        // The return file is built from the stored occurrence lines in NU_LINHA order. Each line
        // starting with "10" has the 24 characters from index 260 replaced by a fixed text; the
        // other lines go as stored.
        auto gravadas = DBUtils()->AbrirConsulta("SELECT DE_LINHA_ARQUIVO FROM SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
        for (gravadas->First(); !gravadas->Eof(); gravadas->Next()) {
            QString l = gravadas->Fields(0).AsString();
            if (l.startsWith("10")) l.replace(260, 24, "104012341506202616062026");
            retorno << l;
        }
        amb.GravarArquivo("RETORNO.QY", retorno);
        // The chooser hands the file to the load without a dialog, and it is unset right after the
        // action.
        DefinirEscolhaArquivoGuias([&](QWidget*) { return amb.Caminho("RETORNO.QY"); });
        FRoteiro.textos.clear();
        w.SelecionarNo(Arvore()->Raiz());
        w.actCargaGuias->trigger();
        DefinirEscolhaArquivoGuias({});
        // One text carries 990074, and the bonds and tree marks reach state 3. The two counts are
        // equal only when every guide row has NU_BANCO '104' and a quittance date.
        QVERIFY2(FRoteiro.textos.filter("990074").size() == 1, qPrintable(FRoteiro.textos.join('|')));
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 7);
        QCOMPARE(Arvore()->ContarMarcas(3, 3), 7);
        QCOMPARE(Contar("SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = '104' AND DT_QUITACAO IS NOT NULL"),
                 Contar("SVADBG08_GUIA_TOTALIZADORA"));

        // The register's consultation: the entry, its companies, and deleting
        // it with its guides.
        TfrmArquivosEnviadosNv consulta(&w);
        // The consultation, built over the main window, loads a single row whose column 2 ends
        // with the envelope's file name.
        QVERIFY(consulta.Carregar());
        QCOMPARE(consulta.grdArquivos->rowCount(), 1);
        QVERIFY(consulta.grdArquivos->item(0, 2)->text().endsWith(QFileInfo(envelope).fileName()));
        // Page 1 lists at least one company. The test goes back to page 0 before deleting.
        consulta.pgcArquivos->setCurrentIndex(1);
        QVERIFY(consulta.grdEmpresas->rowCount() >= 1);
        consulta.pgcArquivos->setCurrentIndex(0);
        FRoteiro.textos.clear();
        // Deleting, confirmed Yes by the recorder, reports AE0068 once and empties the grid, the
        // register and the guides.
        QTest::mouseClick(consulta.btnExcluir, Qt::LeftButton);
        QVERIFY2(FRoteiro.textos.filter("AE0068").size() == 1, qPrintable(FRoteiro.textos.join('|')));
        QCOMPARE(consulta.grdArquivos->rowCount(), 0);
        QCOMPARE(Contar("SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Contar("SVADBG08_GUIA_TOTALIZADORA"), 0);
    }
};

QTEST_MAIN(TesteUiFechamento)
#include "test_ui_fechamento.moc"
