// The occurrence load behind the progress window and the consultation window:
// tabs, deletions in one transaction, printing the selection.
#include "common/OcorrenciaTeste.h"
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "files/in/ui/uCargaChave.h"
#include "guides/ui/uCargaGuias.h"
#include "files/in/ui/uConsultaOcorrenciaChaveIdentificacao.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace OcorrenciaTeste;

namespace {

// Scripted user interface for the consultation tests. A dialog whose button set includes bit bSim
// gets resposta (Yes unless a test sets No); every other dialog gets mrOk, and all texts are
// recorded in order.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int resposta = mrYes;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int botoes, int, int) override {
        textos.append(texto);
        // For example, with resposta set to mrNo a deletion confirmation refuses the deletion,
        // while an informative dialog still returns mrOk.
        return (botoes & (1 << bSim)) ? resposta : mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// The argument is appended after "FROM", so it may include a WHERE clause as well as a table.
int Contar(const QString& tabela) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Resolves a message code to the text the windows show, so the expected texts follow the message
// table.
QString Texto(const QString& codigo) {
    TTipoMensagem t = mtInformacao;
    return Utilitarios()->ResolverMensagem(codigo, t);
}

// Writes "<id>.QY" with one responsible, a first company with two workers (one of them MARIA
// SOUZA) and OUTRA EMPRESA with one worker, then loads it. A failing QVERIFY here returns only
// from this helper, and the calling test goes on.
void Carregar(TAmbienteTeste& amb, const QString& id) {
    amb.GravarArquivo(id + ".QY", {Responsavel(id), Empresa(2), Trabalhador(3), Trabalhador(4, "1305641254", "MARIA SOUZA"),
                                   Empresa(5, "67890", "223334440001", "OUTRA EMPRESA"), Trabalhador(6, "1405641254")});
    QVERIFY(CarregarChaveComProgresso(nullptr, amb.Caminho(id + ".QY")));
}

} // namespace

class TesteUiOcorrencia : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function; a fresh TRoteiro resets the texts and sets resposta
    // back to Yes.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    // Clears every hook after each test so a callback capturing a finished test's locals is never
    // called again.
    void cleanup() {
        DefinirInterfaceUsuario(nullptr);
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirVisualizacao(nullptr);
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta(nullptr);
    }

    void semOcorrenciasNaoAbre() {
        TAmbienteTeste amb;
        // With nothing loaded the consultation does not open and RE0087 is the only text.
        ConsultarOcorrenciasChave(nullptr);
        QCOMPARE(FRoteiro.textos, QStringList{Texto("RE0087")});
    }

    void cargaRecusadaMostra990385() {
        TAmbienteTeste amb;
        QString ruim = Trabalhador(3);
        // Putting "00X3" at position 153 of a worker line makes the load be refused.
        Por(ruim, 153, "00X3");
        amb.GravarArquivo("R.QY", {Responsavel("X"), Empresa(2), ruim});
        QVERIFY(!CarregarChaveComProgresso(nullptr, amb.Caminho("R.QY")));
        QCOMPARE(FRoteiro.textos, QStringList{Texto("990385")});
        Carregar(amb, "BOM");
        // A load that succeeds adds no text, so the count stays at the one refusal message.
        QCOMPARE(FRoteiro.textos.size(), 1); // a good load says nothing
    }

    // Covers the tab rules of the consultation window, printing the selected workers and searching
    // by name.
    void abasEImpressao() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        QCOMPARE(j.grdResponsavel->rowCount(), 1);
        // The tooltip of the responsible row shows its status, "Acatado".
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
        // Clicking the box unticks it and leaves a single company selected, which is enough to
        // open the workers.
        j.chkTodasEmpresas->click();
        QCOMPARE(j.grdEmpresa->selectionModel()->selectedRows().size(), 1);
        j.pgcConsulta->setCurrentIndex(2);
        QCOMPARE(j.pgcConsulta->currentIndex(), 2);
        QCOMPARE(j.grdTrabalhador->rowCount(), 2);
        // Excluir is off on the workers tab.
        QVERIFY(!j.btnExcluir->isEnabled());
        // Printing the selected worker only.
        int linhas = -1;
        // DefinirVisualizacao replaces the preview with a callback that receives the report; here
        // it counts the report's records.
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirVisualizacao(
            [&](TRelOcorrenciaChaveIdentificacao& r) { linhas = r.Dados()->RecordCount(); });
        j.grdTrabalhador->selectRow(1);
        j.btnImprimir->click();
        // Only the selected worker is printed: one record.
        QCOMPARE(linhas, 1);
        // Searching by name.
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta([](QWidget*, const QString&) { return "NOME-MARIA"; });
        j.grdTrabalhador->selectRow(0);
        j.btnLocalizar->click();
        // A match moves the current row to the worker found.
        QCOMPARE(j.grdTrabalhador->item(j.grdTrabalhador->currentRow(), 1)->text(), QString("MARIA SOUZA"));
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta([](QWidget*, const QString&) { return "NOME-NINGUEM"; });
        j.btnLocalizar->click();
        // A name with no match gives QY0092.
        QCOMPARE(FRoteiro.textos.last(), Texto("QY0092"));
    }

    // "&Localizar": the company dialog on "Empresa" (inscription, CNPJ form
    // first, then as typed; or part of the name), the worker dialog on
    // "Trabalhador" (part of the name; or a PIS, which moves to the company of
    // the chosen responsible where that worker stands).
    void localizar_data() {
        // Each row names the tab, the answer given to the prompt, the caption expected, the
        // company and worker expected selected, and whether a match exists.
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("dialogo");  // caption the search asked with
        QTest::addColumn<QString>("empresa");  // company row expected selected ("" = unchanged)
        QTest::addColumn<QString>("trabalhador"); // worker name expected selected ("" = none)
        QTest::addColumn<bool>("achou");
        QTest::newRow("cnpj") << 1 << "INSCRICAO-" + Cnpj("223334440001") << "Localizar Empresa" << "OUTRA EMPRESA"
                              << "" << true;
        QTest::newRow("cnpj desconhecido") << 1 << "INSCRICAO-11222333000181" << "Localizar Empresa" << "" << ""
                                           << false;
        QTest::newRow("razao") << 1 << "RAZAO-OUTRA" << "Localizar Empresa" << "OUTRA EMPRESA" << "" << true;
        QTest::newRow("razao desconhecida") << 1 << "RAZAO-NENHUMA" << "Localizar Empresa" << "" << "" << false;
        QTest::newRow("nome") << 2 << "NOME-MARIA" << "Localizar Trabalhador" << "EMPRESA MODELO" << "MARIA SOUZA"
                              << true;
        // A PIS standing under OUTRA EMPRESA moves the company selection there while the tab stays
        // on the workers.
        QTest::newRow("pis de outra empresa") << 2 << "PIS/PASEP-" + Pis("1405641254") << "Localizar Trabalhador"
                                              << "OUTRA EMPRESA" << "JOAO DA SILVA" << true;
        QTest::newRow("pis da mesma empresa") << 2 << "PIS/PASEP-" + Pis("1305641254") << "Localizar Trabalhador"
                                              << "EMPRESA MODELO" << "MARIA SOUZA" << true;
        QTest::newRow("pis desconhecido") << 2 << "PIS/PASEP-" + Pis("1505641254") << "Localizar Trabalhador"
                                          << "EMPRESA MODELO" << "" << false;
    }
    // Starts on EMPRESA MODELO (and its workers for tab 2), answers the prompt with the row's
    // search, then checks the caption asked, the tab, the messages and the selections.
    void localizar() {
        QFETCH(int, aba);
        QFETCH(QString, busca);
        QFETCH(QString, dialogo);
        QFETCH(QString, empresa);
        QFETCH(QString, trabalhador);
        QFETCH(bool, achou);
        TAmbienteTeste amb;
        Carregar(amb, "A");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        j.pgcConsulta->setCurrentIndex(1);
        QCOMPARE(j.grdEmpresa->rowCount(), 2);
        // Start on the first company (and its workers).
        int modelo = j.grdEmpresa->item(0, 1)->text() == "EMPRESA MODELO" ? 0 : 1;
        j.grdEmpresa->selectRow(modelo);
        if (aba == 2) {
            j.pgcConsulta->setCurrentIndex(2);
            QCOMPARE(j.pgcConsulta->currentIndex(), 2);
            QCOMPARE(j.grdTrabalhador->rowCount(), 2);
        }
        QString perguntado;
        // The hook records the caption asked, so each row can check which dialog the search used.
        TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta([&](QWidget*, const QString& c) {
            perguntado = c;
            return busca;
        });
        FRoteiro.textos.clear();
        j.btnLocalizar->click();
        QCOMPARE(perguntado, dialogo);
        // The tab never changes, even when the match lies under another company.
        QCOMPARE(j.pgcConsulta->currentIndex(), aba);
        if (!achou) {
            // An unfound search shows QY0092 alone and leaves nothing else to check.
            QCOMPARE(FRoteiro.textos, QStringList{Texto("QY0092")});
            return;
        }
        QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
        // A match leaves exactly one company selected, the one named in the row.
        const auto empresas = j.grdEmpresa->selectionModel()->selectedRows();
        QCOMPARE(empresas.size(), 1);
        QCOMPARE(j.grdEmpresa->item(empresas.first().row(), 1)->text(), empresa);
        if (!trabalhador.isEmpty()) {
            const auto sel = j.grdTrabalhador->selectionModel()->selectedRows();
            QCOMPARE(sel.size(), 1);
            QCOMPARE(j.grdTrabalhador->item(sel.first().row(), 1)->text(), trabalhador);
            // lblEmpresa names the company whose workers are listed.
            QVERIFY(j.lblEmpresa->text().contains(empresa));
        }
    }

    // The company filter dialog itself: typing the inscription and searching.
    void localizarPeloDialogo() {
        TAmbienteTeste amb;
        Carregar(amb, "A");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        j.pgcConsulta->setCurrentIndex(1);
        QuandoAbrir("frmLocalizaEmpresa", [](QWidget* d) {
            auto* e = d->findChild<QLineEdit*>("edtInscricao");
            // On the company tab the dialog hides its PIS box.
            QVERIFY(!d->findChild<QLineEdit*>("edtPIS")->isVisibleTo(d));
            QTest::keyClicks(e, Cnpj("223334440001"));
            QTest::mouseClick(d->findChild<QPushButton*>("btnLocalizar"), Qt::LeftButton);
        });
        FRoteiro.textos.clear();
        j.btnLocalizar->click();
        // Typing the CNPJ and searching selects OUTRA EMPRESA without any message.
        QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('|')));
        QCOMPARE(j.grdEmpresa->item(j.grdEmpresa->currentRow(), 1)->text(), QString("OUTRA EMPRESA"));
    }

    // A rejected-resend file chosen in "Carga > Guias Processadas": with
    // refusals the window offers their report; without, the load's success.
    void reenvioRejeitadoPelaCargaDeGuias() {
        TAmbienteTeste amb;
        // A file refused on resend: with resposta set to No the report offer is declined, 990209
        // is the only text and one inconsistency row with NU_ARQUIVO 5 and NU_MENSAGEM 456 is
        // written.
        amb.GravarArquivo("R.QY", Reenvio({"00", "01"}, QString(30, u'9')));
        FRoteiro.resposta = mrNo;
        QVERIFY(CarregarGuiasComProgresso(nullptr, amb.Caminho("R.QY")));
        QCOMPARE(FRoteiro.textos, QStringList{Texto("990209")});
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 AND NU_MENSAGEM = 456"), 1);
        FRoteiro.textos.clear();
        // A file the load accepts answers with 990074 alone.
        amb.GravarArquivo("A.QY", Reenvio({"00"}, QString(30, u'9')));
        QVERIFY(CarregarGuiasComProgresso(nullptr, amb.Caminho("A.QY")));
        QCOMPARE(FRoteiro.textos, QStringList{Texto("990074")});
    }

    // Two loads give two responsibles with two companies and three workers each, so counts start
    // at four companies and six workers.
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
        // With the answer No nothing is deleted.
        j.btnExcluir->click();
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 4);
        FRoteiro.resposta = mrYes;
        j.btnExcluir->click();
        // With Yes one company goes with its workers: four companies become three and six workers
        // become four, the grid drops to one row, and no transaction is left open.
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
        // A trigger that raises an exception on every responsible delete makes the last step of
        // the deletion fail.
        amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA 'falha simulada'");
        amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA FOR SVADBG19_RESPONSAVEL_HMLGO BEFORE DELETE AS "
                                 "BEGIN EXCEPTION E_FALHA; END");
        TfrmConsultaOcorrenciaChaveIdentificacao j;
        QVERIFY(j.Carregar());
        // Excluir on the responsible tab deletes workers, companies and then the responsible in
        // one transaction; the failure shows a text starting with QY0144 and rolls back, so three
        // workers and two companies are back.
        j.btnExcluir->click();
        QVERIFY(FRoteiro.textos.last().startsWith(Texto("QY0144")));
        // The workers and companies deleted before the failure came back.
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO"), 3);
        QCOMPARE(Contar("SVADBG20_EMPRESA_HMLGO"), 2);
        // The failed transaction is closed and the grid still lists the responsible.
        QVERIFY(!amb.Sessao().EmTransacao());
        QCOMPARE(j.grdResponsavel->rowCount(), 1);
    }

    // Deleting the only responsible empties the three tables and closes the window as accepted;
    // show() is needed for the visibility check to mean anything.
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
