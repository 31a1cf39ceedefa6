// The guide consultation windows: the worker page needs exactly one company
// row, the worker grid, the deletion after its question, the filter window's
// messages.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"
#include "guides/ui/uCargaGuias.h"
#include "guides/ui/uConsultaGuias.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTDBUtils.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QDir>
#include <QFileDialog>
#include <QTabBar>

namespace {

// Records every text. Confirmations are answered yes, and any other question returns the result of
// its default button.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int Dialogo(TTipoMensagem tipo, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        return tipo == mtConfirmacao ? mrYes : ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// One totalizing guide under file 'F' with bar code cb and three individual guides named T1, T2
// and T3, with PIS pisBase+1 to pisBase+3. With the default base, guides A1 and B1 share PIS
// 10000000001 to 10000000003. That overlap is what the "pis de duas guias" search relies on.
void Guia(const QString& cb, qint64 inscricao, const QString& razao, qint64 pisBase = 10000000000) {
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) "
        "VALUES ('" + cb + "', 'F', 1, " + QString::number(inscricao) + ", '" + razao +
        "', '2024-05-10', '2024-05-10', '2024-05-12', 10)");
    for (int i = 1; i <= 3; ++i)
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, "
                               "DT_ADMISSAO_GUIA, NO_EMPREGADO) VALUES ('" + cb + "', " + QString::number(pisBase + i) +
                               ", 1, '2020-01-02', 'T" + QString::number(i) + "')");
}

} // namespace

class TesteUiConsultaGuias : public QObject {
    Q_OBJECT
private slots:
    // A fresh script per test, registered so messages are recorded instead of being shown.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }

    void paginaTrabalhadorEExclusao() {
        TAmbienteTeste amb;
        Guia("A1", 11111111000191, "ALFA");
        Guia("B1", 22222222000191, "BETA");
        TfrmConsultaGuiasTotal w(nullptr, GUIAS_PROCESSADAS);
        // The return value is the number of guides listed: two fixture guides give 2.
        QCOMPARE(w.CarregarGuias(GUIAS_PROCESSADAS, QString(), true), 2);
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Consulta de Guias - Guias Processadas "));
        w.show();
        // Two rows selected: the worker page cannot be entered.
        w.chkSelecionarTodas->click();
        QCOMPARE(w.CodigosSelecionados().size(), 2);
        w.pgcGuias->setCurrentIndex(1);
        QCOMPARE(w.pgcGuias->currentIndex(), 0);
        QCOMPARE(FRoteiro.textos.size(), 1);
        // One row: the worker page lists its three individual guides.
        w.grdEmpresas->selectRow(0);
        QVERIFY(!w.chkSelecionarTodas->isChecked());
        w.pgcGuias->setCurrentIndex(1);
        QCOMPARE(w.pgcGuias->currentIndex(), 1);
        QCOMPARE(w.grdTrabalhadores->rowCount(), 3);
        // Deleting is enabled only on the company page.
        QVERIFY(!w.btnExcluir->isEnabled());
        w.pgcGuias->setCurrentIndex(0);
        QVERIFY(w.btnExcluir->isEnabled());
        // Deleting the first guide after the question.
        FRoteiro.textos.clear();
        w.grdEmpresas->selectRow(0);
        // The confirmation is answered yes by the script; ALFA is row 0, so only B1 remains.
        w.Excluir();
        QCOMPARE(FRoteiro.textos.size(), 1);
        QCOMPARE(w.grdEmpresas->rowCount(), 1);
        QCOMPARE(w.CodigosSelecionados(), QStringList{"B1"});
    }

    void filtroSemEscolhaENadaListado() {
        TAmbienteTeste amb;
        TfrmSelecaoGuias f;
        // With no filter chosen, the first call gives one message. With "processed" chosen and no
        // guides stored, the second call gives a different message.
        f.Consultar();
        QCOMPARE(FRoteiro.textos.size(), 1); // 0264
        f.rbProcessadas->setChecked(true);
        f.Consultar();
        QCOMPARE(FRoteiro.textos.size(), 2); // 0087
        QVERIFY(FRoteiro.textos.at(0) != FRoteiro.textos.at(1));
    }

    // Guides just generated (no receipt registered, not processed): the filter
    // says why it lists nothing and offers them with their state.
    void guiasSemReciboOferecidas_data() {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("listadas");
        QTest::newRow("informativas") << "rbInformativas" << 1;
        QTest::newRow("todas") << "rbTodas" << 1;
        QTest::newRow("processadas") << "rbProcessadas" << 1;
    }
    void guiasSemReciboOferecidas() {
        QFETCH(QString, filtro);
        QFETCH(int, listadas);
        TAmbienteTeste amb;
        // The guide belongs to file 'G' and has no settlement or processing date, so the only
        // state it can show is validated.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO) "
                               "VALUES ('G', 3, 'GuiaTOLV.QYX')");
        DBUtils()->ExecutarSQL(
            "INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
            "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES ('N1', 'G', 1, "
            "11444777000161, 'NOVA', '2024-05-10', 10)");
        TfrmSelecaoGuias f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* escolha = f.findChild<QRadioButton*>(filtro);
        QVERIFY(escolha);
        // The click lands 6 pixels in from the button's left edge at mid-height, and the button
        // must end up checked.
        QTest::mouseClick(escolha, Qt::LeftButton, {}, QPoint(6, escolha->height() / 2));
        QVERIFY(escolha->isChecked());
        int linhas = -1;
        QString titulo, situacao;
        // The watcher captures the row count, title and first cell's tooltip of the result window,
        // then closes it.
        QuandoAbrir("frmConsultaGuiasTotal", [&](QWidget* j) {
            auto* c = static_cast<TfrmConsultaGuiasTotal*>(j);
            linhas = c->grdEmpresas->rowCount();
            titulo = c->windowTitle();
            situacao = c->grdEmpresas->item(0, 0)->toolTip();
            j->close();
        });
        QTest::mouseClick(f.btnConsultar, Qt::LeftButton);
        // One explanatory message about the receipt, not the plain "nothing listed" one, and the
        // guide is still offered with "Sem recibo" in the title.
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos[0].contains("recibo") && !FRoteiro.textos[0].startsWith("QY0087"),
                 qPrintable(FRoteiro.textos[0]));
        QCOMPARE(linhas, listadas);
        QVERIFY2(titulo.contains("Sem recibo"), qPrintable(titulo));
        QCOMPARE(situacao, QString("Guia Validada"));
    }

    // The processed-guides file chooser: its title, filter and folder.
    void escolhaDoArquivoDeGuias() {
        TAmbienteTeste amb;
        // The folder must exist for the chooser to open in it.
        QVERIFY(QDir().mkpath(amb.Caminho("Arquivos/Guia Processada")));
        QString titulo, pasta;
        QStringList filtros;
        // The watcher reads the title, folder and filters, then presses Escape. A cancelled
        // chooser makes EscolherArquivoGuias return an empty string.
        QuandoAbrir("dlgArquivoGuias", [&](QWidget* j) {
            auto* d = static_cast<QFileDialog*>(j);
            titulo = d->windowTitle();
            pasta = d->directory().absolutePath();
            filtros = d->nameFilters();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(EscolherArquivoGuias(nullptr), QString());
        QCOMPARE(titulo, QString::fromUtf8("Selecione o arquivo de Guias Processadas na Novra para importação"));
        QCOMPARE(pasta, QDir(amb.Caminho("Arquivos/Guia Processada")).absolutePath());
        QCOMPARE(filtros, QStringList{"Arquivo de Guias Processadas na Novra (*.QYX *.qyx)"});
    }

    // The state as an image, the keys and amounts whole, the amounts right.
    void gradeComImagemEColunasInteiras() {
        TAmbienteTeste amb;
        // A long company name checks that the key and amount columns keep their full text while
        // the name column still gets more width.
        Guia("A1", 11111111000191, "ALFA COMERCIO E SERVICOS DE LIMPEZA E CONSERVACAO LTDA");
        TfrmConsultaGuiasTotal w(nullptr, GUIAS_PROCESSADAS);
        QCOMPARE(w.CarregarGuias(GUIAS_PROCESSADAS, QString(), true), 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidgetItem* status = w.grdEmpresas->item(0, 0);
        QVERIFY(!status->icon().isNull());
        QVERIFY(status->text().isEmpty());
        QCOMPARE(status->toolTip(), QString("Guia Processada"));
        const QFontMetrics fm = w.grdEmpresas->fontMetrics();
        for (int c : {1, 3, 4})
            QVERIFY2(w.grdEmpresas->columnWidth(c) >= fm.horizontalAdvance(w.grdEmpresas->item(0, c)->text()) + 6,
                     qPrintable(w.grdEmpresas->item(0, c)->text()));
        QVERIFY(w.grdEmpresas->item(0, 4)->textAlignment() & Qt::AlignRight);
        QVERIFY(w.grdEmpresas->columnWidth(2) > w.grdEmpresas->columnWidth(1));
        w.grdEmpresas->selectRow(0);
        QTabBar* abas = w.pgcGuias->tabBar();
        // The worker page is opened through a real tab-bar click, with row 0 selected.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QCOMPARE(w.pgcGuias->currentIndex(), 1);
        for (int c : {0, 2, 4})
            QVERIFY2(w.grdTrabalhadores->columnWidth(c) >=
                         w.grdTrabalhadores->fontMetrics().horizontalAdvance(w.grdTrabalhadores->item(0, c)->text()) + 6,
                     qPrintable(w.grdTrabalhadores->item(0, c)->text()));
        QVERIFY(w.grdTrabalhadores->item(0, 4)->textAlignment() & Qt::AlignRight);
    }

    // "&Localizar": the company dialog on "Empresa" (inscription, name, or a
    // PIS that leads to the worker page of the guide where it stands, through
    // the selection window when it stands in several), the worker dialog on
    // "Trabalhador".
    void localizar_data() {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("busca");
        // Searches are "KIND-value" texts returned by the stubbed question. escolha names the bar
        // code to pick when the PIS matches several guides.
        QTest::addColumn<QString>("escolha");  // bar code chosen in the selection window ("" = none opens)
        QTest::addColumn<QString>("empresa");  // company row selected at the end ("" = not found)
        QTest::addColumn<QString>("pis");      // worker row selected at the end ("" = company page)
        QTest::newRow("cnpj") << 0 << "INSCRICAO-22222222000191" << "" << "BETA" << "";
        QTest::newRow("cnpj desconhecido") << 0 << "INSCRICAO-2222" << "" << "" << "";
        QTest::newRow("razao") << 0 << "RAZAO-ALF" << "" << "ALFA" << "";
        QTest::newRow("pis de uma guia") << 0 << "PIS/PASEP-30000000002" << "" << "GAMA" << "300.00000.00-2";
        QTest::newRow("pis de duas guias") << 0 << "PIS/PASEP-10000000003" << "B1" << "BETA" << "100.00000.00-3";
        QTest::newRow("pis desconhecido") << 0 << "PIS/PASEP-99999999999" << "" << "" << "";
        QTest::newRow("nome na guia") << 1 << "NOME-T2" << "" << "ALFA" << "100.00000.00-2";
        QTest::newRow("pis na guia") << 1 << "PIS/PASEP-10000000003" << "" << "ALFA" << "100.00000.00-3";
        QTest::newRow("nome fora da guia") << 1 << "NOME-ZZ" << "" << "" << "";
    }
    void localizar() {
        QFETCH(int, pagina);
        QFETCH(QString, busca);
        QFETCH(QString, escolha);
        QFETCH(QString, empresa);
        QFETCH(QString, pis);
        TAmbienteTeste amb;
        Guia("A1", 11111111000191, "ALFA");
        Guia("B1", 22222222000191, "BETA");
        // GAMA uses base 30000000000, so its workers' PIS values appear in no other guide.
        Guia("C1", 33333333000191, "GAMA", 30000000000);
        TfrmConsultaGuiasTotal w(nullptr, GUIAS_PROCESSADAS);
        QCOMPARE(w.CarregarGuias(GUIAS_PROCESSADAS, QString(), true), 3);
        w.show();
        w.grdEmpresas->selectRow(0); // ALFA (ordered by name)
        if (pagina == 1) {
            w.pgcGuias->setCurrentIndex(1);
            QCOMPARE(w.pgcGuias->currentIndex(), 1);
        }
        QString perguntado;
        // Replaces the input question: it records the caption it was asked with and answers with
        // the row's search text. It is reset to nullptr right after the click so later code gets
        // the normal question back.
        TfrmConsultaGuiasTotal::DefinirPergunta([&](QWidget*, const QString& c) {
            perguntado = c;
            return busca;
        });
        QStringList vistas;
        int listadas = 0;
        // The selection window is watched only when a choice is expected. The watcher picks the
        // row whose column 5 holds the bar code, and vistas records which watched windows opened.
        if (!escolha.isEmpty())
            QuandoAbrir(
                "frmSelecaoConsultaGuias",
                [&](QWidget* j) {
                    auto* s = static_cast<TfrmSelecaoConsultaGuias*>(j);
                    listadas = s->grdEmpresas->rowCount();
                    for (int r = 0; r < listadas; ++r)
                        if (s->grdEmpresas->item(r, 5)->text() == escolha) s->grdEmpresas->setCurrentCell(r, 1);
                    QTest::mouseClick(s->btnSelecionar, Qt::LeftButton);
                },
                &vistas);
        FRoteiro.textos.clear();
        w.btnLocalizar->click();
        TfrmConsultaGuiasTotal::DefinirPergunta(nullptr);
        QCOMPARE(perguntado, pagina == 0 ? QString("Localizar Empresa") : QString("Localizar Trabalhador"));
        // When nothing is found, exactly one message is shown and the page does not change.
        if (empresa.isEmpty()) {
            QCOMPARE(FRoteiro.textos.size(), 1); // QY0092
            QCOMPARE(w.pgcGuias->currentIndex(), pagina);
            return;
        }
        QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
        if (!escolha.isEmpty()) {
            QCOMPARE(vistas, QStringList{"frmSelecaoConsultaGuias"});
            // PIS 10000000003 stands in A1 and B1, so the selection window lists two guides.
            QCOMPARE(listadas, 2);
        }
        const auto sel = w.grdEmpresas->selectionModel()->selectedRows();
        QCOMPARE(sel.size(), 1);
        QCOMPARE(w.grdEmpresas->item(sel.first().row(), 2)->text(), empresa);
        // A found worker switches to the worker page, selects that row (formatted PIS in column 0)
        // and shows the company name in lblRazao.
        QCOMPARE(w.pgcGuias->currentIndex(), pis.isEmpty() ? 0 : 1);
        if (!pis.isEmpty()) {
            const auto t = w.grdTrabalhadores->selectionModel()->selectedRows();
            QCOMPARE(t.size(), 1);
            QCOMPARE(w.grdTrabalhadores->item(t.first().row(), 0)->text(), pis);
            QCOMPARE(w.lblRazao->text(), empresa);
        }
    }

    // "Por &Protocolo": a receipt that is not one is refused with its message;
    // a signed receipt of a registered file registers the protocol and shows
    // that file's guides.
    void guiasPorProtocolo() {
        TAmbienteTeste amb;
        Guia("A1", 11111111000191, "ALFA");
        Guia("B1", 22222222000191, "BETA");
        // B1 is moved to another file, so only A1 belongs to file 'F'.
        DBUtils()->ExecutarSQL("UPDATE SVADBG08_GUIA_TOTALIZADORA SET NU_IDENTIFICADOR_ARQUIVO = 'OUTRO' "
                               "WHERE CO_BARRAS = 'B1'");
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO) "
                               "VALUES ('F', 3, 'GuiaTOLV.QYX')");
        QFile texto(amb.Caminho("RECIBO.xml"));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write("isto nao e um recibo");
        texto.close();
        // The receipt chooser is stubbed to always return this path. The first content is plain
        // text, which is refused with FE0348.
        DefinirEscolhaReciboGuias([&](QWidget*) { return amb.Caminho("RECIBO.xml"); });
        QVERIFY(!ConsultarGuiasPorProtocolo(nullptr));
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos.first().contains("FE0348"), qPrintable(FRoteiro.textos.first()));

        // Runs the openssl command in the test folder and succeeds only if it finishes within 60 s
        // with exit code 0, so openssl must be on PATH.
        auto openssl = [&](const QStringList& a) {
            QProcess p;
            p.setWorkingDirectory(amb.Pasta());
            p.start("openssl", a);
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        // A self-signed certificate and key used to sign the receipt content.
        QVERIFY(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "chave.pem", "-out", "cert.pem",
                         "-subj", "/CN=Canal de teste", "-days", "2"}));
        QFile c(amb.Caminho("conteudo.txt"));
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write("RECIBO DO ARQUIVO F\n");
        c.close();
        // -nodetach embeds the signed content, and the signature is written as DER.
        QVERIFY(openssl({"smime", "-sign", "-binary", "-nodetach", "-in", "conteudo.txt", "-signer", "cert.pem",
                         "-inkey", "chave.pem", "-outform", "DER", "-out", "assinatura.der"}));
        QFile a(amb.Caminho("assinatura.der"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        // The receipt wraps the base64 signature, content_id F (matching the registered file) and
        // a 32-character protocol_id.
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<receipt><body><info/></body><footer><signature>" +
                               a.readAll().toBase64() +
                               "</signature><content_id>F</content_id><protocol_id>ABCDEFGH12345678ABCDEFGH12345678"
                               "</protocol_id><protocol_date>20/06/2026</protocol_date></footer></receipt>\n";
        QVERIFY(texto.open(QIODevice::WriteOnly));
        texto.write(xml);
        texto.close();
        QStringList codigos;
        // The watcher lists the bar codes shown, then rejects the window so the call returns.
        QuandoAbrir("frmConsultaGuiasTotal", [&](QWidget* j) {
            auto* w = static_cast<TfrmConsultaGuiasTotal*>(j);
            for (int r = 0; r < w->grdEmpresas->rowCount(); ++r) codigos << w->grdEmpresas->item(r, 5)->text();
            w->reject();
        });
        FRoteiro.textos.clear();
        QVERIFY(ConsultarGuiasPorProtocolo(nullptr));
        DefinirEscolhaReciboGuias({});
        QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
        // Only the guide of file 'F' is shown, and the protocol is stored on that file's row.
        QCOMPARE(codigos, QStringList{"A1"});
        auto ds = DBUtils()->AbrirConsulta("SELECT CO_PROTOCOLO FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = 'F'");
        ds->First();
        QCOMPARE(ds->Fields(0).AsString(), QString("ABCDEFGH12345678ABCDEFGH12345678"));
    }

private:
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiConsultaGuias)
#include "test_ui_consulta_guias.moc"
