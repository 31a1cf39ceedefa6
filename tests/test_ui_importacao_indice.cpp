// The index import window: the outcome shown with its "TI" message; nothing
// chosen, nothing shown.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/ui/uImportacaoIndice.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QFile>
#include <QTest>

namespace {

// Catalogo returns the trimmed text of system message number numero; First() moves to the single
// matching row, and the number is joined straight into the SQL.
QString Catalogo(int numero) {
    auto ds = DBUtils()->AbrirConsulta("SELECT DE_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = " +
                                       QString::number(numero));
    ds->First();
    return ds->Fields(0).AsString().trimmed();
}

} // namespace

class TesteUiImportacaoIndice : public QObject {
    Q_OBJECT
private slots:
    // Before each test a fresh recorder replaces the previous one and is installed, so texts from
    // one test never count in the next.
    void init() {
        FRoteiro = TRoteiroJanela();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        // cleanup removes the file-choice hook and the interface, so later tests fall back to the
        // real chooser and dialogs.
        DefinirEscolhaArquivoImportacao({});
        DefinirInterfaceUsuario(nullptr);
    }

    void arquivoDanificadoMostraTI0192() {
        TAmbienteTeste amb;
        // The file carries the expected name but is not a zip archive.
        amb.GravarArquivo("IndicesTOLV.zip", {"isto não é um zip"});
        DefinirEscolhaArquivoImportacao([&](QWidget*) { return amb.Caminho("IndicesTOLV.zip"); });
        TfrmImportacaoIndice janela;
        QCOMPARE(janela.windowTitle(), QString::fromUtf8("TOLV Eletrônica"));
        // Selecionar returns the message code, and the one text shown contains catalogue message
        // 192.
        QCOMPARE(janela.Selecionar(), QString("0192"));
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos.first().contains(Catalogo(192)), qPrintable(FRoteiro.textos.first()));
        // The window itself never becomes visible.
        QVERIFY(!janela.isVisible());
    }

    void nadaEscolhidoNadaMostra() {
        TAmbienteTeste amb;
        DefinirEscolhaArquivoImportacao([](QWidget*) { return QString(); });
        TfrmImportacaoIndice janela;
        // "-" is what Selecionar returns when the chooser yields an empty path, and then no
        // message appears.
        QCOMPARE(janela.Selecionar(), QString("-"));
        QVERIFY(FRoteiro.textos.isEmpty());
    }

private:
    TRoteiroJanela FRoteiro;
};

QTEST_MAIN(TesteUiImportacaoIndice)
#include "test_ui_importacao_indice.moc"
