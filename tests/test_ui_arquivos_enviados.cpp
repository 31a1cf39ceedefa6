// The register of sent files: sealing a registered termination file again
// ("&Salvar Arquivo") into the place the user chooses, what a refused sealing
// leaves, and finding entries by protocol, inscription or PIS ("&Localizar").
// The termination file comes from closing the example payroll through tolv-cli.
#include "common/FolhaTeste.h"
#include "common/JanelaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "app/ui/uLocalizaPadrao.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/unTRelPadrao.h"
#include "files/out/ui/uArquivosEnviadosNv.h"
#include "files/out/unTArquivo.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTProtocolo.h"
#include "files/out/unTSalvarArquivo.h"
#include "store/unTInterfaceUsuario.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTabBar>
#include <QLabel>
#include <QRegularExpression>
#include "store/unTUtilitarios.h"

namespace {

// tolv-cli's exit code; what it printed (output, then errors) into *saida.
int Cli(const QStringList& args, QString* saida = nullptr) {
    // saida is optional; when it is null the printed text is dropped, so callers pass it only
    // where a failure message shows it.
    const ProcessoTeste::Resultado r = ProcessoTeste::Cli(args);
    if (saida) *saida = r.saida + r.erro;
    return r.codigo;
}

// Reads the first column of the first row as a date. Unlike Valor it does not check Eof, so the
// query must return a row, as the MIN aggregates used here do.
QDate Data(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsDate();
}

// Returns the first column of the first row as text, or an empty string when the query returns no
// row.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString();
}

// A balance request entry of another company and worker, beside the
// termination file.
const char* const ID_SOLICITACAO = "202606010000000000000000000077";

} // namespace

// The slots share what initTestCase sets up, and QtTest runs them in declaration order. That order
// matters: salvarRecusado and salvarSobreOEnvelopeRecusado expect NM_ARQUIVO still to hold
// envelopeOriginal. salvarArquivoDaJanela then moves it to the copia folder, and
// salvarArquivoPelaLinhaDeComando moves it again to the cli folder.
class TesteUiArquivosEnviados : public QObject {
    Q_OBJECT
    TRoteiroJanela FRoteiro;
    // Created in initTestCase and destroyed in cleanupTestCase, after the interface has been
    // reset.
    std::unique_ptr<TAmbienteTeste> amb;
    // identificador is the 30-character id of the termination file; envelopeOriginal is its
    // NM_ARQUIVO as registered by the closing, before any sealing again.
    QString identificador, envelopeOriginal;
    // The registered lines of the termination file in NU_LINHA order, compared later with the file
    // taken back out of a new envelope.
    QStringList linhas;

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        DefinirInterfaceUsuario(&FRoteiro);
        // The seal library is copied into the environment folder, so the later sealings and
        // TEnvelopadorTVL find it at amb->Caminho("libtvlselo.so").
        QVERIFY(QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"),
                            amb->Caminho("libtvlselo.so")));
        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList folha = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        // At 292, the first record gets the earliest DT_RECOLHIMENTO_PRORATA from
        // SVADBT18_INDICE_PRORATA. The payroll is then written into the environment.
        FolhaTeste::Por(folha.first(), 292,
                        FolhaTeste::Data(Data("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA")));
        amb->GravarArquivo("TOLV.RE", folha);
        QString saida;
        // Import, participation of all and closing must each exit with 0. On a failure, the CLI
        // output is the assertion message.
        QVERIFY2(Cli({"--pasta", amb->Pasta(), "importar-folha", amb->Caminho("TOLV.RE")}, &saida) == 0,
                 qPrintable(saida));
        QCOMPARE(Cli({"--pasta", amb->Pasta(), "movimento", "participar", "--todos"}), 0);
        QVERIFY(QDir().mkpath(amb->Caminho("envio")));
        QVERIFY2(Cli({"--pasta", amb->Pasta(), "fechar", "--destino", amb->Caminho("envio"),
                      "--declaro-anotacao-ctps"},
                     &saida) == 0,
                 qPrintable(saida));
        // Only the termination file is registered at this point, since the request entry is added
        // below. Valor's first row is therefore this file.
        identificador = Valor("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO");
        envelopeOriginal = Valor("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO");
        QCOMPARE(identificador.size(), 30);
        // Collects every registered line of the closing's file, ordered by NU_LINHA.
        auto ds = DBUtils()->AbrirConsulta("SELECT DE_LINHA_ARQUIVO FROM SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
        for (ds->First(); !ds->Eof(); ds->Next()) linhas << ds->Fields(0).AsString();
        QVERIFY(linhas.size() > 6);

        // A second entry: a balance request of another company and worker.
        TProtocolo p;
        // The request gets inscription 11222333000181 and PIS 12345678919. These are the values
        // the localizar tests search for and that detalhesDeSolicitacao expects shown as
        // 11.222.333/0001-81 and 123.45678.91-9.
        p.Identificador = ID_SOLICITACAO;
        p.TipoArquivo = ARQUIVO_SOLICITACAO_SALDO;
        p.NomeArquivo = "SolicitacaoIS.QYX";
        p.Geracao = QDateParaData(QDate(2026, 6, 1));
        // Incluir registers the entry first, before company and worker rows are attached to
        // ID_SOLICITACAO.
        QVERIFY(p.Incluir());
        QVERIFY(p.IncluirEmpresa(ID_SOLICITACAO, 1, DataVazia, QString(), 0, "OUTRA", 11222333000181));
        QVERIFY(p.IncluirTrabalhador(ID_SOLICITACAO, 1, 0, QString(), DataVazia, "FULANO", 12345678919,
                                     11222333000181, 1, QDateParaData(QDate(2020, 1, 2))));
        // Only the termination file gets a 32-character protocol. The grid and details show it in
        // four dotted groups of eight, and the request, left without one, hides lblProtocolo.
        DBUtils()->ExecutarSQL("UPDATE SVADBG13_ARQUIVO SET CO_PROTOCOLO = 'ABCDEFGH12345678ABCDEFGH12345678' "
                               "WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'");
    }
    void cleanupTestCase() {
        // The interface hook is cleared before the environment it points into is destroyed.
        DefinirInterfaceUsuario(nullptr);
        amb.reset();
    }

    // The core of "&Salvar Arquivo": what a refused sealing or an entry
    // without a file leaves.
    void salvarRecusado_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("biblioteca");
        QTest::addColumn<QString>("codigo");
        // An empty id means the termination file. "entrada sem linhas" is the request, which has
        // no registered lines. A missing folder yields 0489, and a missing seal library yields
        // 1147.
        QTest::newRow("entrada sem linhas") << QString(ID_SOLICITACAO) << "novo" << "" << "0306";
        QTest::newRow("entrada inexistente") << "999" << "novo" << "" << "0306";
        QTest::newRow("pasta inexistente") << "" << "nao/existe" << "" << "0489";
        QTest::newRow("sem biblioteca de selo") << "" << "novo" << "/nao/existe/libtvlselo.so" << "1147";
    }
    void salvarRecusado() {
        QFETCH(QString, id);
        QFETCH(QString, pasta);
        QFETCH(QString, biblioteca);
        QFETCH(QString, codigo);
        // identificador is substituted here for the empty id of the data rows.
        if (id.isEmpty()) id = identificador;
        // "novo" is created for every row, even where another destination is used. The last check
        // then proves a refused sealing leaves no partial file there.
        QVERIFY(QDir().mkpath(amb->Caminho("novo")));
        const TResultadoSalvarArquivo r =
            SalvarArquivoNovamente(id, amb->Caminho(pasta), "RECUSADO.QYX", biblioteca);
        QVERIFY(!r.ok);
        QCOMPARE(r.codigo, codigo);
        // After a refusal no transaction is left open and the registered envelope name is
        // unchanged.
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Valor("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'"),
                 envelopeOriginal);
        QVERIFY(QDir(amb->Caminho("novo")).entryList(QDir::Files).isEmpty());
    }

    // Sealing over the registered envelope itself: when the new one cannot be
    // made, the old one is still there, untouched.
    void salvarSobreOEnvelopeRecusado() {
        // envelopeOriginal is stored with native separators, so it is converted before it is split
        // into folder and name. The sealing then targets the very same folder and file, with a
        // missing library forcing refusal 1147.
        const QFileInfo original(QDir::fromNativeSeparators(envelopeOriginal));
        QFile f(original.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        const TResultadoSalvarArquivo r = SalvarArquivoNovamente(identificador, original.absolutePath(),
                                                                 original.fileName(), "/nao/existe/libtvlselo.so");
        QVERIFY(!r.ok);
        QCOMPARE(r.codigo, QString("1147"));
        // The old envelope's bytes are compared with the copy read before. The folder listing
        // shows that no other file, temporary or new, was left beside it.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
        f.close();
        QCOMPARE(QDir(original.absolutePath()).entryList(QDir::Files), QStringList{original.fileName()});
    }

    // Page "Detalhes" of a termination file: its file, moment, protocol and
    // payment date, the companies with formatted inscriptions and right-aligned
    // totals, and the workers of the company clicked; "&Imprimir" from there
    // prints the entry's list.
    void detalhesComEmpresasETrabalhadores() {
        // The window is shown and exposed because the clicks below need real item rectangles on
        // the viewport.
        TfrmArquivosEnviadosNv janela;
        QVERIFY(janela.Carregar());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        int linha = -1;
        // Column 4 holds the identifier, column 3 the formatted protocol and column 2 the file
        // name.
        for (int r = 0; r < janela.grdArquivos->rowCount(); ++r)
            if (janela.grdArquivos->item(r, 4)->text() == identificador) linha = r;
        QVERIFY(linha >= 0);
        QCOMPARE(janela.grdArquivos->item(linha, 3)->text(), QString("ABCDEFGH.12345678.ABCDEFGH.12345678"));
        const QRect celula = janela.grdArquivos->visualItemRect(janela.grdArquivos->item(linha, 0));
        // A click selects the row and a double click opens page 1, the details.
        QTest::mouseClick(janela.grdArquivos->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(janela.grdArquivos->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(janela.pgcArquivos->currentIndex(), 1);
        QCOMPARE(janela.lblArquivo->text(), janela.grdArquivos->item(linha, 2)->text());
        // Generation must start with dd/MM/yyyy followed by a space; the payment date must be
        // exactly dd/MM/yyyy.
        QVERIFY(janela.lblGeracao->text().contains(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} ")));
        QCOMPARE(janela.lblProtocolo->text(), QString("ABCDEFGH.12345678.ABCDEFGH.12345678"));
        QVERIFY(janela.lblProtocolo->isVisible());
        QVERIFY(janela.lblRecolhimento->isVisible());
        QVERIFY(janela.lblRecolhimento->text().contains(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}$")));
        QVERIFY(janela.grdEmpresas->rowCount() > 0);
        // Each company inscription must carry the CNPJ mask, and column 2 must be right-aligned.
        const QRegularExpression cnpj("^\\d\\d\\.\\d{3}\\.\\d{3}/\\d{4}-\\d\\d$");
        for (int r = 0; r < janela.grdEmpresas->rowCount(); ++r) {
            QVERIFY2(cnpj.match(janela.grdEmpresas->item(r, 0)->text()).hasMatch(),
                     qPrintable(janela.grdEmpresas->item(r, 0)->text()));
            QVERIFY(janela.grdEmpresas->item(r, 2)->textAlignment() & Qt::AlignRight);
        }
        // The workers of the second company clicked.
        const int empresa = janela.grdEmpresas->rowCount() - 1;
        QTest::mouseClick(janela.grdEmpresas->viewport(), Qt::LeftButton, {},
                          janela.grdEmpresas->visualItemRect(janela.grdEmpresas->item(empresa, 1)).center());
        QTabBar* abas = janela.pgcDetalhes->tabBar();
        QCOMPARE(janela.pgcDetalhes->tabText(1), QString("Trabalhador"));
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QCOMPARE(janela.pgcDetalhes->currentIndex(), 1);
        // The digits of the formatted inscription are turned into a number, which drops leading
        // zeros. That number is matched against NU_INSCRICAO_ENVIO, and the worker row count must
        // equal the number of distinct PIS sent for that company, compared as text.
        const QString inscricao = TUtilitarios::SomenteDigitos(janela.grdEmpresas->item(empresa, 0)->text());
        QCOMPARE(QString::number(janela.grdTrabalhadores->rowCount()),
                 Valor("SELECT COUNT(DISTINCT NU_PIS_ENVIO) FROM SVADBG16_ENVIO_EMPREGADO WHERE "
                       "NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "' AND NU_INSCRICAO_ENVIO = " +
                       QString::number(inscricao.toLongLong())));
        QVERIFY(janela.grdTrabalhadores->rowCount() > 0);
        for (int r = 0; r < janela.grdTrabalhadores->rowCount(); ++r) {
            // Each worker's PIS must match the 3.5.2-1 digit mask, and column 3 must be
            // right-aligned.
            QVERIFY(janela.grdTrabalhadores->item(r, 0)->text().contains(
                QRegularExpression("^\\d{3}\\.\\d{5}\\.\\d\\d-\\d$")));
            QVERIFY(janela.grdTrabalhadores->item(r, 3)->textAlignment() & Qt::AlignRight);
        }
        // Printing from the details page.
        QString titulo;
        // When the preview window opens, the handler takes the report's definition as the title
        // and closes the preview so the print click returns.
        QuandoAbrir("frmQRPreview", [&](QWidget* w) {
            titulo = static_cast<TRelPadrao*>(static_cast<TfrmQRPreview*>(w)->Relatorio())->Definicao();
            w->close();
        });
        QTest::mouseClick(janela.btnImprimir, Qt::LeftButton);
        QVERIFY2(titulo.contains(QString::fromUtf8("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS")), qPrintable(titulo));
    }

    // A balance request: no protocol, no payment date, its company in full.
    void detalhesDeSolicitacao() {
        TfrmArquivosEnviadosNv janela;
        QVERIFY(janela.Carregar());
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        int linha = -1;
        // Here the details page is reached by a click on the row and then on tab 1, instead of a
        // double click.
        for (int r = 0; r < janela.grdArquivos->rowCount(); ++r)
            if (janela.grdArquivos->item(r, 4)->text() == ID_SOLICITACAO) linha = r;
        QVERIFY(linha >= 0);
        const QRect celula = janela.grdArquivos->visualItemRect(janela.grdArquivos->item(linha, 0));
        QTest::mouseClick(janela.grdArquivos->viewport(), Qt::LeftButton, {}, celula.center());
        QTabBar* abas = janela.pgcArquivos->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QCOMPARE(janela.pgcArquivos->currentIndex(), 1);
        QVERIFY(!janela.lblProtocolo->isVisible());
        QVERIFY(!janela.lblRecolhimento->isVisible());
        // The request's single company and worker are row 0, shown with CNPJ and PIS masks.
        QCOMPARE(janela.grdEmpresas->item(0, 0)->text(), QString("11.222.333/0001-81"));
        QCOMPARE(janela.grdTrabalhadores->item(0, 0)->text(), QString("123.45678.91-9"));
        QString titulo;
        QuandoAbrir("frmQRPreview", [&](QWidget* w) {
            titulo = static_cast<TRelPadrao*>(static_cast<TfrmQRPreview*>(w)->Relatorio())->Definicao();
            w->close();
        });
        QTest::mouseClick(janela.btnImprimir, Qt::LeftButton);
        QVERIFY2(titulo.contains(QString::fromUtf8("SOLICITAÇÃO DE SALDO")), qPrintable(titulo));
    }

    // The window is not shown: setCurrentCell alone is enough to change btnSalvar's visibility.
    void salvarArquivoDaJanela() {
        QVERIFY(QDir().mkpath(amb->Caminho("copia")));
        TfrmArquivosEnviadosNv janela;
        QVERIFY(janela.Carregar());
        int linha = -1;
        for (int r = 0; r < janela.grdArquivos->rowCount(); ++r)
            if (janela.grdArquivos->item(r, 4)->text() == ID_SOLICITACAO) janela.grdArquivos->setCurrentCell(r, 0);
        // A request is not sealed again.
        QVERIFY(janela.btnSalvar->isHidden());
        for (int r = 0; r < janela.grdArquivos->rowCount(); ++r)
            if (janela.grdArquivos->item(r, 4)->text() == identificador) linha = r;
        QVERIFY(linha >= 0);
        janela.grdArquivos->setCurrentCell(linha, 0);
        QVERIFY(!janela.btnSalvar->isHidden());

        // The dialog is driven through its fileNameEdit with the full target path. vistas records
        // which windows opened, so exactly one save dialog is expected.
        const QString destino = amb->Caminho("copia/DE_NOVO.QYX");
        QStringList vistas;
        QuandoAbrir(
            "dlgSalvarRescisorio",
            [&](QWidget* j) {
                j->findChild<QLineEdit*>("fileNameEdit")->setText(destino);
                static_cast<QDialog*>(j)->accept();
            },
            &vistas);
        FRoteiro.textos.clear();
        QTest::mouseClick(janela.btnSalvar, Qt::LeftButton);
        QCOMPARE(vistas, QStringList{"dlgSalvarRescisorio"});
        // Exactly one AE0485 message must appear, and it must say the file was saved.
        QVERIFY2(FRoteiro.textos.filter("AE0485").size() == 1, qPrintable(FRoteiro.textos.join('|')));
        QVERIFY(FRoteiro.textos.filter("AE0485").first().contains("salvo"));
        QVERIFY(!DBUtils()->EmTransacao());

        // Only the envelope is left in the folder; the entry and the grid name it.
        QCOMPARE(QDir(amb->Caminho("copia")).entryList(QDir::Files), QStringList{"DE_NOVO.QYX"});
        // The registry and grid column 2 both hold the absolute path with native separators. The
        // grid row is updated in place, without reloading, and the original envelope is still on
        // disk.
        const QString nativo = QDir::toNativeSeparators(QFileInfo(destino).absoluteFilePath());
        QCOMPARE(Valor("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'"),
                 nativo);
        QCOMPARE(janela.grdArquivos->item(linha, 2)->text(), nativo);
        QVERIFY(QFile::exists(envelopeOriginal));

        // The envelope holds the file as registered, for this identifier, and
        // the stamp of the closing.
        TEnvelopadorTVL envelopador(amb->Caminho("libtvlselo.so"));
        QVERIFY2(envelopador.Abrir(amb->Caminho("copia"), "DE_NOVO.QYX", identificador, "GuiaTOLV.QY"),
                 qPrintable(envelopador.CodigoMensagem()));
        QCOMPARE(envelopador.LerCampoSelo("nra"), identificador);
        QCOMPARE(envelopador.LerCampoSelo("tparquivo"), QString("3"));
        QCOMPARE(envelopador.LerCampoSelo("datarecolhimento"),
                 Data("SELECT MIN(DT_RECOLHIMENTO) FROM SVADBG08_GUIA_TOTALIZADORA").toString("dd/MM/yyyy"));
        TArquivo aberto;
        aberto.DefinirNomeArquivo(amb->Caminho("copia/GuiaTOLV.QY"));
        // The unpacked lines must equal the registered ones; the unpacked file is then removed.
        QVERIFY(aberto.AbrirLeitura());
        QCOMPARE(aberto.Linhas(), linhas);
        aberto.Fechar();
        QFile::remove(amb->Caminho("copia/GuiaTOLV.QY"));
    }

    // The same through tolv-cli.
    void salvarArquivoPelaLinhaDeComando() {
        QVERIFY(QDir().mkpath(amb->Caminho("cli")));
        QString saida;
        // Without a destination folder the CLI exits with 2. For the request it exits with 1 and
        // writes nothing; for the termination file it exits with 0 and prints only the envelope
        // path.
        QCOMPARE(Cli({"--pasta", amb->Pasta(), "salvar-arquivo", identificador}), 2);
        QCOMPARE(Cli({"--pasta", amb->Pasta(), "salvar-arquivo", ID_SOLICITACAO, amb->Caminho("cli")}, &saida), 1);
        QVERIFY2(QDir(amb->Caminho("cli")).isEmpty(), qPrintable(saida));
        QVERIFY2(Cli({"--pasta", amb->Pasta(), "salvar-arquivo", identificador, amb->Caminho("cli")}, &saida) == 0,
                 qPrintable(saida));
        // From the CLI the envelope is named GuiaTOLV.QYX, and the registry now points to the cli
        // folder.
        const QString envelope = QDir::toNativeSeparators(QDir(amb->Caminho("cli")).absoluteFilePath("GuiaTOLV.QYX"));
        QCOMPARE(saida.trimmed(), envelope);
        QCOMPARE(QDir(amb->Caminho("cli")).entryList(QDir::Files), QStringList{"GuiaTOLV.QYX"});
        QCOMPARE(Valor("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "'"),
                 envelope);
    }

    void localizarNoRegistro_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("achado"); // "R" the termination file, "S" the request, "" none
        QTest::addColumn<QString>("codigo");
        // Protocols are found in dotted form regardless of letter case. A gap in the protocol
        // gives 0348; an unknown protocol, a non-numeric inscription or text with no label gives
        // 0092.
        QTest::newRow("protocolo") << "PROTOCOLO-ABCDEFGH.12345678.ABCDEFGH.12345678" << "R" << "";
        QTest::newRow("protocolo em minusculas") << "PROTOCOLO-abcdefgh.12345678.abcdefgh.12345678" << "R" << "";
        QTest::newRow("protocolo desconhecido") << "PROTOCOLO-ZZZZZZZZ.12345678.ABCDEFGH.12345678" << "" << "0092";
        QTest::newRow("protocolo com lacuna") << "PROTOCOLO-ABCD  GH.12345678.ABCDEFGH.12345678" << "" << "0348";
        QTest::newRow("inscricao da solicitacao") << "INSCRICAO-11222333000181" << "S" << "";
        QTest::newRow("pis da solicitacao") << "PIS/PASEP-12345678919" << "S" << "";
        QTest::newRow("inscricao desconhecida") << "INSCRICAO-99" << "" << "0092";
        QTest::newRow("inscricao com letra") << "INSCRICAO-1x" << "" << "0092";
        QTest::newRow("sem rotulo") << "ABC" << "" << "0092";
    }
    void localizarNoRegistro() {
        QFETCH(QString, texto);
        QFETCH(QString, achado);
        QFETCH(QString, codigo);
        // c starts as "x", so an expected empty code on a hit proves that Localizar overwrote it.
        QString c = "x";
        const QStringList ids = TProtocolo::Localizar(texto, &c);
        QCOMPARE(c, codigo);
        if (achado.isEmpty()) QVERIFY(ids.isEmpty());
        else QCOMPARE(ids, QStringList{achado == "R" ? identificador : QString(ID_SOLICITACAO)});
    }

    void localizarPelaJanela_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("achado");
        QTest::addColumn<QString>("mensagem");
        // caixa names the field in the search dialog; the protocol is typed there as 32 characters
        // without dots.
        QTest::newRow("inscricao") << "edtInscricao" << "11222333000181" << "S" << "";
        QTest::newRow("pis") << "edtPIS" << "12345678919" << "S" << "";
        QTest::newRow("protocolo") << "medProtocolo" << "ABCDEFGH12345678ABCDEFGH12345678" << "R" << "";
        QTest::newRow("nada") << "edtPIS" << "11111111111" << "" << "AE0092";
        QTest::newRow("protocolo incompleto") << "medProtocolo" << "ABC" << "" << "AE0348";
    }
    void localizarPelaJanela() {
        QFETCH(QString, caixa);
        QFETCH(QString, valor);
        QFETCH(QString, achado);
        QFETCH(QString, mensagem);
        TfrmArquivosEnviadosNv janela;
        QVERIFY(janela.Carregar());
        // Start on the other entry than the one expected.
        janela.grdArquivos->setCurrentCell(0, 0);
        const QString antes = janela.Selecionado();
        // The handler types from position 0 into the chosen field and presses the dialog's own
        // btnLocalizar.
        QuandoAbrir("frmLocalizaProtocolo", [&](QWidget* j) {
            auto* e = j->findChild<QLineEdit*>(caixa);
            e->setFocus();
            e->setCursorPosition(0);
            QTest::keyClicks(e, valor);
            QTest::mouseClick(j->findChild<QPushButton*>("btnLocalizar"), Qt::LeftButton);
        });
        FRoteiro.textos.clear();
        QTest::mouseClick(janela.btnLocalizar, Qt::LeftButton);
        // A miss shows exactly one message with its code; a hit shows none and selects the found
        // entry.
        if (achado.isEmpty()) {
            QVERIFY2(FRoteiro.textos.filter(mensagem).size() == 1, qPrintable(FRoteiro.textos.join('|')));
            QCOMPARE(janela.Selecionado(), antes);
        } else {
            QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
            QCOMPARE(janela.Selecionado(), achado == "R" ? identificador : QString(ID_SOLICITACAO));
        }
    }
};

// Provides main, which builds the application object the windows need and runs the slots in order.
QTEST_MAIN(TesteUiArquivosEnviados)
#include "test_ui_arquivos_enviados.moc"
