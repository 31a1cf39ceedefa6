// The occurrence load behind the progress window and the consultation window:
// tabs, deletions in one transaction, printing the selection.
#include "common/OcorrenciaTeste.h"
#include "common/TolvTeste.h"

#include "files/in/ui/uCargaChave.h"
#include "files/in/ui/uConsultaOcorrenciaChaveIdentificacao.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace OcorrenciaTeste;

namespace {

class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int resposta = mrYes;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int botoes, int, int) override {
        textos.append(texto);
        return (botoes & (1 << bSim)) ? resposta : mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

int Contar(const QString& tabela) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

QString Texto(const QString& codigo) {
    TTipoMensagem t = mtInformacao;
    return Utilitarios()->ResolverMensagem(codigo, t);
}

void Carregar(TAmbienteTeste& amb, const QString& id) {
    amb.GravarArquivo(id + ".QY", {Responsavel(id), Empresa(2), Trabalhador(3), Trabalhador(4, "1305641254", "MARIA SOUZA"),
                                   Empresa(5, "67890", "223334440001", "OUTRA EMPRESA"), Trabalhador(6, "1405641254")});
    QVERIFY(CarregarChaveComProgresso(nullptr, amb.Caminho(id + ".QY")));
}

} // namespace

class TesteUiOcorrencia : public QObject {
    Q_OBJECT
private slots:
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        DefinirInterfaceUsuario(nullptr);
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirVisualizacao(nullptr);
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta(nullptr);
    }

    void semOcorrenciasNaoAbre() {
        TAmbienteTeste amb;
        ConsultarOcorrenciasChave(nullptr);
        QCOMPARE(FRoteiro.textos, QStringList{Texto("RE0087")});
    }

    void cargaRecusadaMostra990385() {
        TAmbienteTeste amb;
        QString ruim = Trabalhador(3);
        Por(ruim, 153, "00X3");
        amb.GravarArquivo("R.QY", {Responsavel("X"), Empresa(2), ruim});
        QVERIFY(!CarregarChaveComProgresso(nullptr, amb.Caminho("R.QY")));
        QCOMPARE(FRoteiro.textos, QStringList{Texto("990385")});
        Carregar(amb, "BOM");
        QCOMPARE(FRoteiro.textos.size(), 1); // a good load says nothing
    }

    void abasEImpressao() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        QCOMPARE(j.grdResponsavel->rowCount(), 1);
        QCOMPARE(j.grdResponsavel->item(0, 0)->toolTip(), QString("Acatado"));
        QVERIFY(!j.btnLocalizar->isEnabled());
        // Straight to the workers: refused.
        j.pgcConsulta->setCurrentIndex(2);
        QCOMPARE(j.pgcConsulta->currentIndex(), 0);
        j.pgcConsulta->setCurrentIndex(1);
        QCOMPARE(j.pgcConsulta->currentIndex(), 1);
        QCOMPARE(j.grdEmpresa->rowCount(), 2);
        QVERIFY(j.btnExcluir->isEnabled());
        // Two companies selected: the workers need exactly one.
        j.grdEmpresa->selectAll();
        QVERIFY(j.chkTodasEmpresas->isChecked());
        j.pgcConsulta->setCurrentIndex(2);
        QCOMPARE(j.pgcConsulta->currentIndex(), 1);
        QCOMPARE(FRoteiro.textos.last(), Texto("QY0229"));
        j.chkTodasEmpresas->click();
        QCOMPARE(j.grdEmpresa->selectionModel()->selectedRows().size(), 1);
        j.pgcConsulta->setCurrentIndex(2);
        QCOMPARE(j.pgcConsulta->currentIndex(), 2);
        QCOMPARE(j.grdTrabalhador->rowCount(), 2);
        QVERIFY(!j.btnExcluir->isEnabled());
        // Printing the selected worker only.
        int linhas = -1;
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirVisualizacao(
            [&](TRelOcorrenciaChaveIdentificacao& r) { linhas = r.Dados()->RecordCount(); });
        j.grdTrabalhador->selectRow(1);
        j.btnImprimir->click();
        QCOMPARE(linhas, 1);
        // Searching by name.
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta([](QWidget*, const QString&) { return "maria"; });
        j.grdTrabalhador->selectRow(0);
        j.btnLocalizar->click();
        QCOMPARE(j.grdTrabalhador->item(j.grdTrabalhador->currentRow(), 1)->text(), QString("MARIA SOUZA"));
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta([](QWidget*, const QString&) { return "NINGUEM"; });
        j.btnLocalizar->click();
        QCOMPARE(FRoteiro.textos.last(), Texto("QY0092"));
    }

    void excluirEmpresaDepoisTodas() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        Carregar(amb, "B");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        j.grdResponsavel->selectRow(0);
        j.pgcConsulta->setCurrentIndex(1);
        j.grdEmpresa->selectRow(0);
        // "No": nothing goes.
        FRoteiro.resposta = mrNo;
        j.btnExcluir->click();
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 4);
        FRoteiro.resposta = mrYes;
        j.btnExcluir->click();
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 3);
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO"), 4);
        QCOMPARE(j.grdEmpresa->rowCount(), 1);
        QVERIFY(!amb.Sessao().EmTransacao());
        // Every company: the responsible row goes too.
        j.chkTodasEmpresas->click();
        j.btnExcluir->click();
        QCOMPARE(j.pgcConsulta->currentIndex(), 0);
        QCOMPARE(Contar("SVADBG19_RESPONSAVEL_HMLGO"), 1);
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 2);
        QCOMPARE(j.grdResponsavel->rowCount(), 1);
    }

    void falhaNaExclusaoDesfazTudo() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA 'falha simulada'");
        amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA FOR SVADBG19_RESPONSAVEL_HMLGO BEFORE DELETE AS "
                                 "BEGIN EXCEPTION E_FALHA; END");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        j.btnExcluir->click();
        QVERIFY(FRoteiro.textos.last().startsWith(Texto("QY0144")));
        // The workers and companies deleted before the failure came back.
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO"), 3);
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 2);
        QVERIFY(!amb.Sessao().EmTransacao());
        QCOMPARE(j.grdResponsavel->rowCount(), 1);
    }

    void excluirUltimoResponsavelFecha() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        j.show();
        j.btnExcluir->click();
        QCOMPARE(Contar("SVADBG19_RESPONSAVEL_HMLGO") + Contar("SVADBG20_EMPRESA_HMLGO") +
                     Contar("SVADBG21_EMPREGADO_HMLGO"),
                 0);
        QVERIFY(!j.isVisible());
        QCOMPARE(j.result(), int(QDialog::Accepted));
    }

private:
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiOcorrencia)
#include "test_ui_ocorrencia.moc"
