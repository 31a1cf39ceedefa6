// The guide consultation windows: the worker page needs exactly one company
// row, the worker grid, the deletion after its question, the filter window's
// messages.
#include "common/TolvTeste.h"
#include "guides/ui/uConsultaGuias.h"
#include "store/unTInterfaceUsuario.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int Dialogo(TTipoMensagem tipo, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        return tipo == mtConfirmacao ? mrYes : ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

void Guia(const QString& cb, qint64 inscricao, const QString& razao) {
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) "
        "VALUES ('" + cb + "', 'F', 1, " + QString::number(inscricao) + ", '" + razao +
        "', '2024-05-10', '2024-05-10', '2024-05-12', 10)");
    for (int i = 1; i <= 3; ++i)
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, "
                               "DT_ADMISSAO_GUIA, NO_EMPREGADO) VALUES ('" + cb + "', " + QString::number(10000000000 + i) +
                               ", 1, '2020-01-02', 'T" + QString::number(i) + "')");
}

} // namespace

class TesteUiConsultaGuias : public QObject {
    Q_OBJECT
private slots:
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
        QVERIFY(!w.btnExcluir->isEnabled());
        w.pgcGuias->setCurrentIndex(0);
        QVERIFY(w.btnExcluir->isEnabled());
        // Deleting the first guide after the question.
        FRoteiro.textos.clear();
        w.grdEmpresas->selectRow(0);
        w.Excluir();
        QCOMPARE(FRoteiro.textos.size(), 1);
        QCOMPARE(w.grdEmpresas->rowCount(), 1);
        QCOMPARE(w.CodigosSelecionados(), QStringList{"B1"});
    }

    void filtroSemEscolhaENadaListado() {
        TAmbienteTeste amb;
        TfrmSelecaoGuias f;
        f.Consultar();
        QCOMPARE(FRoteiro.textos.size(), 1); // 0264
        f.rbProcessadas->setChecked(true);
        f.Consultar();
        QCOMPARE(FRoteiro.textos.size(), 2); // 0087
        QVERIFY(FRoteiro.textos.at(0) != FRoteiro.textos.at(1));
    }

private:
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiConsultaGuias)
#include "test_ui_consulta_guias.moc"
