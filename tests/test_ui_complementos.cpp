// The balance complements of a bond in the main window (tab "&Movimento",
// bond node), driven through the widgets: the checks of the screen and of
// "Adicionar Competência" with their codes and focus, competences added in
// two tabs and removed again, each read back from the database with the
// bond's total, and the totals and buttons by movement state.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "registry/ui/uAdicionarCompetencia.h"
#include "registry/ui/uDadosComplementares.h"
#include "store/ui/uCampos.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QHeaderView>

namespace {

// Also keeps whether a transaction was open while each text showed.
class TRoteiro : public TRoteiroJanela {
public:
    // One flag per message, in the order shown: whether DBUtils reported an open transaction at
    // that moment. Entries are appended before the base call, so index i lines up with the i-th
    // text the base records. The tests use this to prove that messages such as the save
    // confirmation appear only after the transaction has ended.
    QList<bool> emTransacao;
    // Records the transaction state, then delegates to the base. The answer returned, for example
    // the one queued in respostas for a question, is whatever the base gives.
    int Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int botoes, int botaoPadrao,
                int ajuda) override {
        emTransacao.append(DBUtils()->EmTransacao());
        return TRoteiroJanela::Dialogo(tipo, titulo, texto, botoes, botaoPadrao, ajuda);
    }
    // Plain message boxes also get a transaction flag, so emTransacao holds one entry per text,
    // whether the text came from a question or a notice.
    void CaixaMensagem(const QString& texto, const QString& titulo, TTipoMensagem tipo) override {
        emTransacao.append(DBUtils()->EmTransacao());
        TRoteiroJanela::CaixaMensagem(texto, titulo, tipo);
    }
};

// Runs a statement with no result set; used for the fixture rows and direct updates.
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// Returns the first column of the first row, trimmed, or a null QString when the query yields no
// rows. It is used to read the stored movement state back as text, for example "0".
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

// WHERE clause that matches exactly the one bond inserted by Dados. The same key is reused against
// the bond, termination and complement tables.
const char* const CHAVE = "NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 11444777000161 AND NU_PIS = 12345678919 "
                          "AND NU_CATEGORIA = 1 AND DT_ADMISSAO_VINCULO = '2010-01-04'";

// Builds the application's TDateTime from a calendar date through QDateParaData.
TDateTime D(int a, int m, int d) { return QDateParaData(QDate(a, m, d)); }

// The responsible party, a company and one bond (option 01/2010, terminated
// 20/06/2018) with its termination data; the index edition of 05/2018 with a
// restatement factor of 0.5 for the competence 03/2018 only.
void Dados(int estado, const QString& movimentacao = "I1", const QString& dissidio = "NULL") {
    // estado goes to IC_ESTADO_MOVIMENTO and movimentacao to CO_MOVIMENTACAO. dissidio is pasted
    // verbatim into the SQL, so it must be NULL or a quoted literal such as '2018-01-10'. Only a
    // non-NULL dissidio also stores VR_DISSIDIO 700.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_ESTADO_MOVIMENTO) VALUES "
        "(1, 11444777000161, 12345678919, 1, '2010-01-04', '" + movimentacao + "', '2018-06-20', '2010-01-04', " +
        QString::number(estado) + ")");
    // Fixed termination amounts drive the expected totals. The balance 1000 plus its JAM 100 gives
    // the base 1.100,00. The six deposit and JAM values 10+20+30+1+2+3 give the 66,00 shown as the
    // TOLV total for closed movements.
    Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_SALDO_RESCISORIO, VR_JAM_SALDO_RESCISORIO, "
        "VR_DEPOSITO_RESCISAO, VR_DEPOSITO_ANTERIOR_RESCISAO, VR_DEPOSITO_AVISO_PREVIO, VR_JAM_RESCISAO, "
        "VR_JAM_ANTERIOR_RESCISAO, VR_JAM_AVISO_PREVIO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', " +
        dissidio + ", " + (dissidio == "NULL" ? "NULL" : "700") + ", 1000, 100, 10, 20, 30, 1, 2, 3)");
    // Clears the index table first, so the single row inserted below is the only edition the
    // screen can find.
    Sql("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
    // Builds the value list after the two leading dates: six "0.5" entries followed by twelve "1"
    // entries, joined with commas into the VALUES clause.
    QStringList v;
    for (int i = 0; i < 6; ++i) v << "0.5";
    for (int i = 0; i < 12; ++i) v << "1";
    Sql("INSERT INTO SVADBT17_INDICE_SIMPLIFICADO VALUES ('2018-05-01', '2018-03-01', " + v.join(", ") + ")");
    // Global dates read by the screen; cleanup resets both to DataVazia, and the "sem data de
    // pagamento" case clears DataPagamento to trigger its check.
    DataEdital = D(2018, 5, 1);
    DataPagamento = D(2018, 7, 2);
}

// Scans the root's children for "ALFA COMERCIO" with at least one child and returns that first
// child, which is the bond node. The responsible company has no bond and is skipped. Returns
// nullptr when the tree is empty or the company is absent, so Abrir then fails its panel check.
TNoArvore* Vinculo() {
    TNoArvore* r = Arvore()->Raiz();
    for (int i = 0; r && i < r->QuantidadeFilhos(); ++i)
        if (r->Filho(i)->Texto == "ALFA COMERCIO" && r->Filho(i)->QuantidadeFilhos() > 0) return r->Filho(i)->Filho(0);
    return nullptr;
}

// One string per grid row, made of the first three cells joined by spaces, for example "01/2018
// 1.000,00 80,00". This lets a whole grid be compared with one QStringList.
QStringList Linhas(TGradeOrdenavel* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i) r << g->Texto(i, 0) + " " + g->Texto(i, 1) + " " + g->Texto(i, 2);
    return r;
}

// The stored complements as "kind:mm/yyyy:remuneration:deposit".
QStringList Gravados() {
    // Rows are ordered by kind, year and month, so comparisons do not depend on storage order. The
    // month is zero-padded to two digits and amounts use two decimals. For example kind 1, month
    // 3, year 2018, 1000 and 120 become "1:03/2018:1000.00:120.00".
    QStringList r;
    auto ds = DBUtils()->AbrirConsulta(QString("SELECT NU_COMPLEMENTO, MM_COMPETENCIA, AA_COMPETENCIA, VR_REMUNERACAO, "
                                               "VR_DEPOSITO FROM SVADBG07_COMPLEMENTO_SALDO WHERE ") +
                                       CHAVE + " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA");
    for (ds->First(); !ds->Eof(); ds->Next())
        r << QString("%1:%2/%3:%4:%5")
                 .arg(ds->Fields(0).AsInteger())
                 .arg(ds->Fields(1).AsInteger(), 2, 10, QChar('0'))
                 .arg(ds->Fields(2).AsInteger())
                 .arg(ds->Fields(3).AsFloat(), 0, 'f', 2)
                 .arg(ds->Fields(4).AsFloat(), 0, 'f', 2);
    return r;
}

// The bond's complement total; -1 when empty.
double TotalGravado() {
    auto ds = DBUtils()->AbrirConsulta(
        QString("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SVADBG06_INFORMACAO_RESCISAO WHERE ") + CHAVE);
    ds->First();
    return ds->Fields(0).IsNull() ? -1 : ds->Fields(0).AsFloat();
}

// The main window on tab "&Movimento" with the bond selected.
TfrmDadosComplementares* Abrir(TfrmPrincipal& w) {
    w.show();
    if (!QTest::qWaitForWindowActive(&w)) return nullptr;
    w.tabArvore->setCurrentIndex(1);
    w.SelecionarNo(Vinculo());
    if (w.pnlDireita->currentWidget() != w.frmDadosComplementares1) return nullptr;
    return w.frmDadosComplementares1;
}

// Types the competence into the dialog when it opens and presses "&Salvar";
// when the dialog stays open, records the field with the focus and cancels.
struct TDigitacao {
    // mes, ano and remuneracao are the texts to enter. abriu records whether the dialog appeared
    // at all. foco stays empty when saving closes the dialog.
    TDigitacao(const QString& m, const QString& a, const QString& r) : mes(m), ano(a), remuneracao(r) {}
    QString mes, ano, remuneracao;
    bool abriu = false;
    QString foco;
};

// Registers a one-time watcher for the dialog's object name; the lambda runs when
// btnNovoComplemento opens the dialog.
void Digitar(TDigitacao* d) {
    QuandoAbrir("frmAdicionarCompetencia", [d](QWidget* janela) {
        auto* f = static_cast<TfrmAdicionarCompetencia*>(janela);
        d->abriu = true;
        // findText returns -1 for a text that is not in the list, including "". qMax(0, …) then
        // falls back to index 0 instead of clearing the selection.
        f->cmbMes->setCurrentIndex(qMax(0, f->cmbMes->findText(d->mes)));
        f->cmbAno->setCurrentIndex(qMax(0, f->cmbAno->findText(d->ano)));
        f->edtRemuneracao->setFocus();
        // Types into the remuneration field, which has just been given focus, then saves.
        QTest::keyClicks(f->edtRemuneracao, d->remuneracao);
        QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
        // The dialog still being visible after "Salvar" means a check rejected the input. The
        // field holding focus names the one at fault, and Cancel closes the modal dialog so the
        // test does not hang.
        if (f->isVisible()) {
            d->foco = f->focusWidget() ? f->focusWidget()->objectName() : QString();
            QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
        }
    });
}

} // namespace

class TesteComplementos : public QObject {
    Q_OBJECT
private slots:
    // A fresh script for every test, so texts, answers and transaction flags never carry over,
    // registered as the UI interface so messages go to it rather than to real dialogs.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    // Unregisters the script and restores the global dates that Dados set, so later tests start
    // without an edition or payment date.
    void cleanup() {
        DefinirInterfaceUsuario(nullptr);
        DataEdital = DataVazia;
        DataPagamento = DataVazia;
    }
    void verificacoes_data();
    void verificacoes();
    void competenciaIncluidaEExcluida();
    void exclusaoPerguntaAntes();
    void totaisPorEstado_data();
    void totaisPorEstado();
    void valorDigitado_data();
    void valorDigitado();
    void estadoSegueComandos();

private:
    TRoteiro FRoteiro;
};

// The code's first two digits follow the tab: 43, 44 and 45 for tabs 0, 1 and 2 (for example "ano
// vazio" on tab 1 expects 440279). abre false means the check fires before the dialog opens, and
// foco is "" when no field is named.
void TesteComplementos::verificacoes_data() {
    QTest::addColumn<QString>("movimentacao");
    QTest::addColumn<QString>("dissidio");
    QTest::addColumn<bool>("semPagamento");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("remuneracao");
    QTest::addColumn<QString>("codigo"); // with the screen's prefix
    QTest::addColumn<bool>("abre");      // the dialog opens
    QTest::addColumn<QString>("foco");   // the dialog's field at fault

    // semPagamento clears DataPagamento after Dados, so the button refuses before opening the
    // dialog.
    QTest::newRow("sem data de pagamento") << "I1" << "NULL" << true << 0 << "05" << "2018" << "1000" << "430062"
                                           << false << "";
    QTest::newRow("movimentacao I3") << "I3" << "NULL" << false << 0 << "05" << "2018" << "1000" << "430489" << false
                                     << "";
    QTest::newRow("data de dissidio") << "I1" << "'2018-01-10'" << false << 1 << "05" << "2018" << "1000" << "440489"
                                      << false << "";
    QTest::newRow("mes vazio") << "I1" << "NULL" << false << 0 << "" << "2018" << "1000" << "430278" << true
                               << "cmbMes";
    QTest::newRow("ano vazio") << "I1" << "NULL" << false << 1 << "05" << "" << "1000" << "440279" << true << "cmbAno";
    QTest::newRow("remuneracao vazia") << "I1" << "NULL" << false << 2 << "05" << "2018" << "" << "450274" << true
                                       << "edtRemuneracao";
    QTest::newRow("remuneracao zero") << "I1" << "NULL" << false << 0 << "05" << "2018" << "0,00" << "430274" << true
                                      << "edtRemuneracao";
    QTest::newRow("antes do mes de opcao") << "I1" << "NULL" << false << 0 << "12" << "2009" << "1000" << "430395"
                                           << true << "cmbMes";
    QTest::newRow("depois do mes de movimentacao") << "I1" << "NULL" << false << 0 << "07" << "2018" << "1000"
                                                   << "430411" << true << "cmbMes";
    // 01/2018 is already stored in kind 1 by the fixture insert, and tab 0 shows kind 1.
    QTest::newRow("competencia ja informada na aba") << "I1" << "NULL" << false << 0 << "01" << "2018" << "500"
                                                     << "430292" << true << "cmbMes";
    // The dialog closes after saving (foco stays ""), yet this message follows, because no index
    // covers 04/2018 in the loaded edition.
    QTest::newRow("indice de atualizacao ausente") << "I1" << "NULL" << false << 0 << "04" << "2018" << "1000"
                                                   << "430372" << true << "";
}

void TesteComplementos::verificacoes() {
    QFETCH(QString, movimentacao);
    QFETCH(QString, dissidio);
    QFETCH(bool, semPagamento);
    QFETCH(int, aba);
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(QString, remuneracao);
    QFETCH(QString, codigo);
    QFETCH(bool, abre);
    QFETCH(QString, foco);

    TAmbienteTeste amb;
    // Movement state 0 here; the bond's stored total column stays NULL because only the complement
    // row is inserted.
    Dados(0, movimentacao, dissidio);
    // One stored competence of the first kind: 01/2018, 1.000,00 at 8 %.
    Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
                "VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 1, 2018, 1, 1000, 80)"));
    if (semPagamento) DataPagamento = DataVazia;
    TfrmPrincipal w;
    TfrmDadosComplementares* f = Abrir(w);
    QVERIFY(f);
    f->pgcComplementos->setCurrentIndex(aba);
    // Snapshot of the stored rows, used to prove that no failing case writes anything.
    const QStringList antes = Gravados();

    TDigitacao d{mes, ano, remuneracao};
    if (abre) Digitar(&d); // (a dialog that never opens leaves no watcher behind)
    FRoteiro.textos.clear();
    // The click may run a modal dialog, so the message is awaited with QTRY instead of being
    // expected at once.
    QTest::mouseClick(f->btnNovoComplemento, Qt::LeftButton);
    QTRY_VERIFY(!FRoteiro.textos.isEmpty());
    QCOMPARE(d.abriu, abre);
    // Exactly one message, and it starts with the expected code; any extra message fails the size
    // check that follows.
    QVERIFY2(FRoteiro.textos.first().startsWith(codigo), qPrintable(FRoteiro.textos.first()));
    QCOMPARE(FRoteiro.textos.size(), 1);
    QCOMPARE(d.foco, foco);
    // For the missing-index case, the first message must have been shown with no open transaction.
    if (codigo.endsWith("0372")) {
        // The competence and the loaded edition are told; nothing of the transaction stays.
        QVERIFY2(FRoteiro.textos.first().contains("04/2018"), qPrintable(FRoteiro.textos.first()));
        QVERIFY(!FRoteiro.emTransacao.first());
    }
    // After any rejection: no transaction left open, nothing stored, the first grid unchanged and
    // no modal dialog still up.
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(Gravados(), antes);
    QCOMPARE(Linhas(f->grdComplementos[0]), QStringList{"01/2018 1.000,00 80,00"});
    QVERIFY(!QApplication::activeModalWidget());
}

void TesteComplementos::competenciaIncluidaEExcluida() {
    TAmbienteTeste amb;
    // State 1 (marked); the identity labels show the PIS, company registration number and names
    // formatted from the fixture.
    Dados(1);
    TfrmPrincipal w;
    TfrmDadosComplementares* f = Abrir(w);
    QVERIFY(f);
    QCOMPARE(f->lblPIS->text(), QString("123.45678.91-9"));
    QCOMPARE(f->lblNome->text(), QString("JOAO DA SILVA"));
    QCOMPARE(f->lblInscricao->text(), QString("11.444.777/0001-61"));
    QCOMPARE(f->lblEmpresa->text(), QString("ALFA COMERCIO"));
    // Base balance 1000 + JAM 100 = 1.100,00; with no complements the total equals the base.
    QCOMPARE(f->edtSaldoBase->text(), QString("1.100,00"));
    QCOMPARE(f->edtTotalSaldo->text(), QString("1.100,00"));

    // 03/2018 restated (due 07/04, within the edition): 80,00 + 0,5 x 80,00.
    TDigitacao d1{"03", "2018", "1.000,00"};
    // Kind 1, since tab 0 is current. The deposit is 8 % of 1.000,00 = 80,00, restated by the 0,5
    // factor to 80,00 + 40,00 = 120,00.
    Digitar(&d1);
    QTest::mouseClick(f->btnNovoComplemento, Qt::LeftButton);
    // The first message after saving is the success notice 430078, shown after the transaction
    // ends. The list was fresh from init, so no clear is needed here.
    QTRY_COMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("430078"), qPrintable(FRoteiro.textos[0]));
    QVERIFY(!FRoteiro.emTransacao[0]);
    // 05/2018 (due 07/06, after the edition's following month): no restatement;
    // the same competence in the third tab is another complement.
    for (int aba : {0, 2}) {
        // 2.500,50 at 8 % gives 200,04 without restatement. The expected success code is 430078 on
        // tab 0 and 450078 on tab 2, and the tab must stay where it was.
        f->pgcComplementos->setCurrentIndex(aba);
        TDigitacao d{"05", "2018", "2500,5"};
        Digitar(&d);
        FRoteiro.textos.clear();
        QTest::mouseClick(f->btnNovoComplemento, Qt::LeftButton);
        QTRY_COMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos[0].startsWith(QString::number(43 + aba) + "0078"), qPrintable(FRoteiro.textos[0]));
        QCOMPARE(f->pgcComplementos->currentIndex(), aba);
    }
    QVERIFY(!DBUtils()->EmTransacao());
    // Kind numbers are tab index + 1: tab 0 stores kind 1 and tab 2 stores kind 3. The stored
    // total is 120,00 + 200,04 + 200,04 = 520,08.
    QCOMPARE(Gravados(), (QStringList{"1:03/2018:1000.00:120.00", "1:05/2018:2500.50:200.04",
                                      "3:05/2018:2500.50:200.04"}));
    QCOMPARE(TotalGravado(), 520.08);
    QCOMPARE(Linhas(f->grdComplementos[0]),
             (QStringList{"03/2018 1.000,00 120,00", "05/2018 2.500,50 200,04"}));
    QCOMPARE(Linhas(f->grdComplementos[1]), QStringList{});
    QCOMPARE(Linhas(f->grdComplementos[2]), QStringList{"05/2018 2.500,50 200,04"});
    // Whole titles over the columns; the amounts to the right.
    for (TGradeOrdenavel* g : f->grdComplementos) {
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString titulo = g->horizontalHeaderItem(c)->text();
            QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + 8,
                     qPrintable(titulo));
        }
        for (int r = 0; r < g->rowCount(); ++r) QVERIFY(g->item(r, 2)->textAlignment() & Qt::AlignRight);
    }
    // Per-tab totals: 120,00 + 200,04 = 320,04 on tab 0, nothing on tab 1 and 200,04 on tab 2.
    // Overall 1.100,00 + 520,08 = 1.620,08.
    QCOMPARE(f->edtTotais[0]->text(), QString("320,04"));
    QCOMPARE(f->edtTotais[1]->text(), QString("0,00"));
    QCOMPARE(f->edtTotais[2]->text(), QString("200,04"));
    QCOMPARE(f->edtTotalSaldo->text(), QString("1.620,08"));

    // Read back: another bond and back again shows the same.
    w.SelecionarNo(Arvore()->Raiz());
    w.SelecionarNo(Vinculo());
    QCOMPARE(Linhas(f->grdComplementos[0]),
             (QStringList{"03/2018 1.000,00 120,00", "05/2018 2.500,50 200,04"}));
    QCOMPARE(f->edtTotalSaldo->text(), QString("1.620,08"));

    // Removing 03/2018 from the first tab.
    f->pgcComplementos->setCurrentIndex(0);
    // Row 0 is 03/2018 because the grid lists competences in date order.
    f->grdComplementos[0]->selectRow(0);
    FRoteiro.textos.clear();
    // The queued "yes" answers the removal question.
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    // Two messages: the question 430036, then the notice 430068. The notice is shown with no open
    // transaction.
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY2(FRoteiro.textos[0].startsWith("430036"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("430068"), qPrintable(FRoteiro.textos[1]));
    QVERIFY(!FRoteiro.emTransacao[1]);
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(Gravados(), (QStringList{"1:05/2018:2500.50:200.04", "3:05/2018:2500.50:200.04"}));
    // 520,08 − 120,00 = 400,08 stored; the screen total becomes 1.620,08 − 120,00 = 1.500,08.
    QCOMPARE(TotalGravado(), 400.08);
    QCOMPARE(Linhas(f->grdComplementos[0]), QStringList{"05/2018 2.500,50 200,04"});
    QCOMPARE(f->edtTotais[0]->text(), QString("200,04"));
    QCOMPARE(f->edtTotalSaldo->text(), QString("1.500,08"));

    // The last ones go: the total is empty again.
    for (int aba : {0, 2}) {
        f->pgcComplementos->setCurrentIndex(aba);
        FRoteiro.respostas = {mrYes};
        QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    }
    QCOMPARE(Gravados(), QStringList{});
    // -1 means the total column went back to NULL once no complement remains, and the screen total
    // falls back to the 1.100,00 base.
    QCOMPARE(TotalGravado(), -1.0);
    QCOMPARE(f->edtTotalSaldo->text(), QString("1.100,00"));
}

void TesteComplementos::exclusaoPerguntaAntes() {
    TAmbienteTeste amb;
    Dados(0);
    // The stored competence is kind 2, so it appears only on tab 1 and tab 0 is empty.
    Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
                "VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 2, 2018, 1, 1000, 80)"));
    TfrmPrincipal w;
    TfrmDadosComplementares* f = Abrir(w);
    QVERIFY(f);
    // An empty grid: nothing to remove.
    f->pgcComplementos->setCurrentIndex(0);
    FRoteiro.textos.clear();
    // On an empty grid the only message is 430290; no removal question is asked.
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("430290"), qPrintable(FRoteiro.textos[0]));
    // "No" keeps the row.
    f->pgcComplementos->setCurrentIndex(1);
    FRoteiro.textos.clear();
    // "No" to question 440036 leaves the stored row and the grid row in place.
    FRoteiro.respostas = {mrNo};
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("440036"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(Gravados(), QStringList{"2:01/2018:1000.00:80.00"});
    QCOMPARE(f->grdComplementos[1]->rowCount(), 1);
    // "&Cancelar" in the dialog stores nothing.
    QuandoAbrir("frmAdicionarCompetencia", [](QWidget* j) {
        QTest::mouseClick(static_cast<TfrmAdicionarCompetencia*>(j)->btnCancelar, Qt::LeftButton);
    });
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnNovoComplemento, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos, QStringList{});
    QCOMPARE(Gravados(), QStringList{"2:01/2018:1000.00:80.00"});
}

void TesteComplementos::totaisPorEstado_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("dissidio");
    QTest::addColumn<QString>("saldoBase");
    QTest::addColumn<bool>("tolv");        // "Total Depósito + JAM da TOLV:" shown
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("edita");       // adding and removing enabled
    QTest::addColumn<bool>("simula");
    // Balance 1.000 + JAM 100, complements 80, the termination file's lines 66.
    QTest::newRow("fora do movimento") << 0 << "NULL" << "1.100,00" << false << "1.180,00" << true << false;
    QTest::newRow("marcado") << 1 << "NULL" << "1.100,00" << false << "1.180,00" << true << true;
    QTest::newRow("diferenca de dissidio") << 1 << "'2018-01-10'" << "700,00" << false << "780,00" << true << true;
    QTest::newRow("fechado") << 2 << "NULL" << "1.100,00" << true << "1.246,00" << false << false;
    QTest::newRow("guia carregada") << 3 << "NULL" << "1.100,00" << true << "1.246,00" << false << false;
}

void TesteComplementos::totaisPorEstado() {
    QFETCH(int, estado);
    QFETCH(QString, dissidio);
    QFETCH(QString, saldoBase);
    QFETCH(bool, tolv);
    QFETCH(QString, total);
    QFETCH(bool, edita);
    QFETCH(bool, simula);
    TAmbienteTeste amb;
    Dados(estado, "I1", dissidio);
    // Kind 3 complement, so it shows on the third tab as 80,00.
    Sql(QString("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
                "VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 3, 2018, 1, 1000, 80)"));
    // The direct inserts bypass the screen, so the bond's stored total is set by hand to match the
    // complement row.
    Sql(QString("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 80 WHERE ") + CHAVE);
    TfrmPrincipal w;
    TfrmDadosComplementares* f = Abrir(w);
    QVERIFY(f);
    QCOMPARE(f->edtSaldoBase->text(), saldoBase);
    // The TOLV total and the correction label are shown in exclusive alternation.
    QCOMPARE(f->edtTotalTOLV->isVisible(), tolv);
    QCOMPARE(f->lblCorrecao->isVisible(), !tolv);
    if (tolv) QCOMPARE(f->edtTotalTOLV->text(), QString("66,00"));
    QCOMPARE(f->edtTotalSaldo->text(), total);
    QCOMPARE(f->edtTotais[2]->text(), QString("80,00"));
    QCOMPARE(f->btnNovoComplemento->isEnabled(), edita);
    QCOMPARE(f->btnExcluir->isEnabled(), edita);
    QCOMPARE(f->btnSimulacao->isEnabled(), simula);
    QCOMPARE(f->grdComplementos[0]->horizontalHeaderItem(2)->text(), QString("Valor VADR Trabalhador"));
}

void TesteComplementos::valorDigitado_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    // Thousands separated by '.', decimals by ','. An empty text and a lone comma both read as
    // zero.
    QTest::newRow("com milhar e decimais") << "1.234,56" << 1234.56;
    QTest::newRow("sem milhar") << "1234,5" << 1234.5;
    QTest::newRow("inteiro") << "800" << 800.0;
    QTest::newRow("vazio") << "" << 0.0;
    QTest::newRow("so virgula") << "," << 0.0;
}

void TesteComplementos::valorDigitado() {
    QFETCH(QString, texto);
    QFETCH(double, valor);
    // LerValor is static, so it is checked without opening the dialog.
    QCOMPARE(TfrmAdicionarCompetencia::LerValor(texto), valor);
}

void TesteComplementos::estadoSegueComandos() {
    // Unmarking the bond from the tree's commands: the screen shown follows.
    TAmbienteTeste amb;
    // State 1, so the unmark command is enabled and simulation is available.
    Dados(1);
    TfrmPrincipal w;
    TfrmDadosComplementares* f = Abrir(w);
    QVERIFY(f);
    QVERIFY(f->btnSimulacao->isEnabled());
    QVERIFY(w.actDesmarcar->isEnabled());
    w.actDesmarcar->trigger();
    // The stored state becomes 0, and the frame stays shown with its buttons updated: simulation
    // off and adding still on, as in the state-0 row of totaisPorEstado.
    QCOMPARE(Valor(QString("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE ") + CHAVE),
             QString("0"));
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QVERIFY(!f->btnSimulacao->isEnabled());
    QVERIFY(f->btnNovoComplemento->isEnabled());
}

QTEST_MAIN(TesteComplementos)
#include "test_ui_complementos.moc"
