// The worker and bond screen in the main window, driven through its widgets:
// the checks in their order with their focus, a bond typed from nothing,
// stored and read back, the field rules, the questions before a deletion,
// the choice of loaded accounts and an edit that nothing else throws away.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "calc/ui/uSaldoRescisorio.h"
#include "registry/ui/uEmpresas.h"
#include "registry/ui/uFuncionarios.h"
#include "store/ui/uCampos.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Runs one statement through the shared database helper; no result is read.
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// Returns the first field of the first row, trimmed, so padded columns compare equal to plain
// strings. An empty result gives an empty string instead of reading a field.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

// WHERE fragment for the test bond: inscription type 1, company 11444777000161 and PIS
// 12345678919, the PIS that NovoVinculo types. Category and admission date are left out, so counts
// take in rows of any category.
const QString CHAVE = "NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 11444777000161 AND NU_PIS = 12345678919";

// Inserts two companies: one in state 'R' with an address, and one in state 'E' whose name
// NoEmpresa looks for under the root. Every test places its bonds under the second one.
void Dados() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, NU_CEP, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
        "'RESPONSAVEL LTDA', 'RUA UM 10', 'CENTRO', 'BRASILIA', 70040010, 'DF', 61, 33334444, 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_INSS, NU_IBGE, "
        "NU_SIMPLES, IC_ESTADO_EMPRESA) VALUES (1, 11444777000161, 'ALFA COMERCIO', 507, 111301, 1, 'E')");
}

// A stored bond of JOAO DA SILVA, its termination data and, optionally, loaded accounts.
void Vinculo(int estado, bool comContas = false) {
    // The worker has the PIS that NovoVinculo types, so pisExistentePreencheSemPerguntar finds it
    // once the PIS box is left.
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_GRAU_INSTRUCAO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, "
        "DT_NASCIMENTO) VALUES (12345678919, 'JOAO DA SILVA', 7, 1234567, 12345, 1, '1980-05-10')");
    // Inserts a category 1 bond admitted on 2010-01-04, with estado stored as IC_ESTADO_MOVIMENTO.
    // The tests pass 0 for a free bond and 2 or 3 for one the code cannot alter.
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, "
        "QT_HORAS_TRBS_SMNA, DT_MOVIMENTACAO_VINCULO, IC_CONSIGNADO, IC_REPOSICAO_VAGAS) VALUES (1, 11444777000161, "
        "12345678919, 1, '2010-01-04', " +
        QString::number(estado) + ", 'I1', '010105', '01', '2010-01-04', 2, 44, '2024-03-15', 'N', 'N')");
    // With comContas, the balance origin is 'C' with 1000, equal to the first account's balance.
    // Otherwise it is 'E' with 8000, which edtSaldoEmpresa shows as "8.000,00".
    Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
        "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (1, "
        "11444777000161, 12345678919, 1, '2010-01-04', 3000, 3000, 3000, 'N', 0, '" +
        QString(comContas ? "C" : "E") + "', " + (comContas ? "1000" : "8000") + ")");
    if (!comContas) return;
    // Inserts two accounts: 1000 with NU_SITUACAO_PIS 1 and 500 with 2. escolhaDasContas finds the
    // 500 one unmatched, and choosing it raises the box to 1000 + 500 = 1500.
    for (const auto& [numero, pis, saldo] : {std::tuple{"11111111111", 1, "1000"}, std::tuple{"22222222222", 2, "500"}})
        Sql(QString("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                    "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_EMPRESA_NOVRA, "
                    "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (1, 11444777000161, "
                    "12345678919, 1, '2010-01-04', %1, 1, 0, %2, %3)")
                .arg(numero)
                .arg(pis)
                .arg(saldo));
}

// Returns the first child of the root with that text, or nullptr when there is no root or no such
// child.
TNoArvore* NoEmpresa() {
    TNoArvore* r = Arvore()->Raiz();
    for (int i = 0; r && i < r->QuantidadeFilhos(); ++i)
        if (r->Filho(i)->Texto == "ALFA COMERCIO") return r->Filho(i);
    return nullptr;
}

// Bond nodes are children of the company node, found by the worker's name. Returns nullptr when
// either node is absent.
TNoArvore* NoVinculo(const QString& nome) {
    TNoArvore* e = NoEmpresa();
    for (int i = 0; e && i < e->QuantidadeFilhos(); ++i)
        if (e->Filho(i)->Texto == nome) return e->Filho(i);
    return nullptr;
}

// Sets a field as the user leaves it: a list by the beginning of its item
// ("" chooses none), a date box by "dd/mm/yyyy" ("" empties it), a box by
// its text.
void Definir(QWidget* w, const QString& valor) {
    // A list takes the first item whose text starts with the value, so "1 " with its space picks
    // category 1 rather than another item starting with 1. An editable list that holds no such
    // item takes the value as text; any other list fails the test.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (valor.isEmpty()) {
            // Index -1 selects no item. The edit text is cleared as well, since an editable list
            // would otherwise keep its old text.
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(QString());
            return;
        }
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(valor)) {
                c->setCurrentIndex(i);
                return;
            }
        if (c->isEditable()) {
            c->setEditText(valor);
            return;
        }
        // QFAIL returns from this helper only, but the failure still stands for the running test.
        QFAIL(qPrintable("item " + valor + " of " + w->objectName()));
    } else if (auto* d = qobject_cast<TCaixaData*>(w)) {
        // A date box gets the value parsed as dd/MM/yyyy and converted with QDateParaData; an
        // empty value clears it with Limpar.
        if (valor.isEmpty()) d->Limpar();
        else d->DefinirData(QDateParaData(QDate::fromString(valor, "dd/MM/yyyy")));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
    } else {
        QFAIL(qPrintable("field " + w->objectName()));
    }
}

// Each "name=value" of the list, in order.
void Preencher(TfrmFuncionarios* f, const QStringList& campos) {
    // Each entry is split at its first '='. The part before it is looked up among the form's
    // children and the rest goes to Definir. Entries run in list order, so a later one can
    // override or depend on an earlier one.
    for (const QString& c : campos) {
        const int p = c.indexOf('=');
        QWidget* w = f->findChild<QWidget*>(c.left(p));
        QVERIFY2(w, qPrintable(c));
        Definir(w, c.mid(p + 1));
    }
}

// A complete, valid bond of category 1.
const QStringList VALIDO = {
    "edtNome=MARIA DE SOUZA", "medCPF=52998224725", "cmbSexo=2", "cmbGrauInstrucao=7",
    "cmbCategoria=1 ", "cmbCBO=010105", "edtCTPS=7654321", "edtSerie=54321", "dtpNascimento=10/05/1980",
    "dtpAdmissao=04/01/2010", "dtpMovimentacao=15/03/2024", "cmbMovimentacao=I1", "cmbTipoAviso=2",
    "edtHoras=44", "cmbSaque=01", "edtDDDCelular=61", "edtCelular=987654321", "edtRemAnterior=3.000,00",
    "edtRemRescisao=3.000,00", "edtRemAviso=3.000,00", "cmbPensao=N", "edtSaldoEmpresa=8.000,00",
    "edtBanco=001", "edtAgencia=1234", "edtConta=1234567"};

} // namespace

class TesteFuncionarios : public QObject {
    Q_OBJECT
private slots:
    // A new recorder per test, so respostas and textos both start empty.
    void init() {
        FRoteiro = TRoteiroJanela();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void verificacoesEmOrdemComFoco_data();
    void verificacoesEmOrdemComFoco();
    void vinculoDigitadoGravadoELidoIgual();
    void regrasDosCampos_data();
    void regrasDosCampos();
    void pisExistentePreencheSemPerguntar();
    void consignados();
    void exclusaoPerguntaAntes_data();
    void exclusaoPerguntaAntes();
    void escolhaDasContas();
    void dissidioTiraComplementos();
    void edicaoNaoSePerde();
    void datasDigitadas_data();
    void datasDigitadas();
    void datasSomenteLeituraAoExibir();
    void cabeSemRolagemHorizontal();
    void vinculoFechadoNaoEntraEmEdicao_data();
    void vinculoFechadoNaoEntraEmEdicao();
    void escSaiDaEdicao();

private:
    // The main window with a new bond under ALFA COMERCIO, the PIS typed.
    TfrmFuncionarios* NovoVinculo(TfrmPrincipal& w);
    TRoteiroJanela FRoteiro;
};

// Shows the window and waits until it is active, so later focus moves take effect. It then starts
// a new worker from the company node and checks that the form is shown in include mode; any failed
// step returns nullptr for the caller's QVERIFY.
TfrmFuncionarios* TesteFuncionarios::NovoVinculo(TfrmPrincipal& w) {
    w.show();
    if (!QTest::qWaitForWindowActive(&w)) return nullptr;
    w.SelecionarNo(NoEmpresa());
    w.actNovoTrabalhador->trigger();
    TfrmFuncionarios* f = w.frmFuncionarios1;
    if (w.pnlDireita->currentWidget() != f || f->Modo() != TfrmFuncionarios::mdIncluir) return nullptr;
    // The PIS is typed into the focused box, then focus moves to the name. Leaving the PIS box is
    // the step pisExistentePreencheSemPerguntar relies on to fill a known worker.
    f->medPIS->setFocus();
    QTest::keyClicks(f->medPIS, "12345678919");
    f->edtNome->setFocus();
    return f;
}

void TesteFuncionarios::verificacoesEmOrdemComFoco_data() {
    // Each row breaks VALIDO in one place and names the code of the first text and the field that
    // must get focus. For example, "cpf" types 11111111112 and expects 400038 with focus on
    // medCPF. Rows with two fields set them in the order the rule needs, such as the movement date
    // before code I5.
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("foco");
    QTest::newRow("pis") << QStringList{"medPIS="} << "400109" << "medPIS";
    QTest::newRow("cpf") << QStringList{"medCPF=11111111112"} << "400038" << "medCPF";
    QTest::newRow("categoria") << QStringList{"cmbCategoria="} << "400015" << "cmbCategoria";
    QTest::newRow("I4 fora do doméstico") << QStringList{"cmbMovimentacao=I4"} << "400406" << "cmbMovimentacao";
    QTest::newRow("I5 antes da reforma") << QStringList{"dtpMovimentacao=10/10/2017", "cmbMovimentacao=I5"}
                                         << "400509" << "cmbMovimentacao";
    QTest::newRow("nome") << QStringList{"edtNome="} << "400093" << "edtNome";
    QTest::newRow("sexo") << QStringList{"cmbSexo="} << "400121" << "cmbSexo";
    QTest::newRow("grau") << QStringList{"cmbGrauInstrucao="} << "400071" << "cmbGrauInstrucao";
    QTest::newRow("cbo") << QStringList{"cmbCBO="} << "400017" << "cmbCBO";
    QTest::newRow("ctps") << QStringList{"edtCTPS="} << "400098" << "edtCTPS";
    QTest::newRow("série") << QStringList{"edtSerie="} << "400118" << "edtSerie";
    QTest::newRow("nascimento") << QStringList{"dtpNascimento="} << "400329" << "dtpNascimento";
    QTest::newRow("admissão") << QStringList{"dtpAdmissao="} << "400039" << "dtpAdmissao";
    QTest::newRow("opção") << QStringList{"cmbCategoria=5", "dtpOpcao="} << "400057" << "dtpOpcao";
    QTest::newRow("data da movimentação") << QStringList{"dtpMovimentacao="} << "400050" << "dtpMovimentacao";
    QTest::newRow("movimentação antes da opção")
        << QStringList{"dtpMovimentacao=01/01/2009"} << "400426" << "dtpMovimentacao";
    QTest::newRow("código da movimentação") << QStringList{"cmbMovimentacao="} << "400027" << "cmbMovimentacao";
    QTest::newRow("tipo de aviso") << QStringList{"cmbTipoAviso="} << "400080" << "cmbTipoAviso";
    QTest::newRow("horas") << QStringList{"edtHoras="} << "400111" << "edtHoras";
    QTest::newRow("saque") << QStringList{"cmbSaque="} << "400029" << "cmbSaque";
    QTest::newRow("tomador") << QStringList{"cmbTipoTomador=1", "medTomador=11222333000100"} << "400069"
                             << "medTomador";
    QTest::newRow("banco") << QStringList{"edtBanco=1"} << "400032" << "edtBanco";
    QTest::newRow("agência") << QStringList{"edtAgencia="} << "400022" << "edtAgencia";
    QTest::newRow("aviso indenizado sem valor") << QStringList{"edtRemAviso=0,00"} << "400391" << "edtRemAviso";
    QTest::newRow("percentual da pensão") << QStringList{"cmbPensao=P", "edtPensao=0,00"} << "400183"
                                          << "edtPensao";
    QTest::newRow("celular") << QStringList{"edtCelular="} << "400502" << "edtCelular";
}

void TesteFuncionarios::verificacoesEmOrdemComFoco() {
    QFETCH(QStringList, campos);
    QFETCH(QString, codigo);
    QFETCH(QString, foco);
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    // VALIDO goes first and the row's fields over it, so the field the row breaks is the only one
    // out of rule.
    Preencher(f, VALIDO);
    Preencher(f, campos);
    FRoteiro.textos.clear();
    // Any question asked before the refusal is answered No.
    FRoteiro.respostas = {mrNo};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY(!FRoteiro.textos.isEmpty());
    // The first text, not just any text, must carry the code, so the row also checks that this
    // fault is reported before any other.
    QVERIFY2(FRoteiro.textos.first().startsWith(codigo), qPrintable(FRoteiro.textos.join('\n')));
    QWidget* campo = f->findChild<QWidget*>(foco);
    QVERIFY(campo);
    QWidget* focado = QApplication::focusWidget();
    // Focus may sit inside the field rather than on it, as in the line edit of an editable list.
    // The message gives the expected name and the name of the widget that has focus.
    QVERIFY2(focado == campo || campo->isAncestorOf(focado),
             qPrintable(foco + " / " + (focado ? focado->objectName() : QString("nenhum"))));
    // The tab of the field is shown; nothing was stored and the edit goes on.
    QVERIFY(f->pgcFuncionario->currentWidget()->isAncestorOf(campo));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + CHAVE), QString("0"));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdIncluir);
}

void TesteFuncionarios::vinculoDigitadoGravadoELidoIgual() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    // The company label shows the inscription with its mask, followed by the company name.
    QCOMPARE(f->lblEmpresa->text(), QString("11.444.777/0001-61 - ALFA COMERCIO"));
    QVERIFY(w.EmEdicao());
    // Typed as the user does.
    QTest::keyClicks(f->edtNome, "MARIA DE SOUZA");
    // The CPF box is masked. Focus first, then the cursor goes home, so the typed digits fill the
    // mask from its start.
    f->medCPF->setFocus();
    f->medCPF->home(false);
    QTest::keyClicks(f->medCPF, "52998224725");
    Preencher(f, {"cmbSexo=2", "cmbGrauInstrucao=7", "cmbCategoria=1 ", "cmbCBO=010105"});
    QTest::keyClicks(f->edtCTPS, "7654321");
    QTest::keyClicks(f->edtSerie, "54321");
    Preencher(f, {"dtpNascimento=10/05/1980", "dtpAdmissao=04/01/2010", "dtpMovimentacao=15/03/2024",
                  "cmbMovimentacao=I1", "cmbTipoAviso=2", "cmbSaque=01"});
    // Category 1: the option date follows the admission and is locked.
    QCOMPARE(f->dtpOpcao->text(), QString("04/01/2010"));
    QVERIFY(!f->dtpOpcao->isEnabled());
    QTest::keyClicks(f->edtHoras, "44");
    QTest::keyClicks(f->edtDDDCelular, "61");
    QTest::keyClicks(f->edtCelular, "987654321");
    // The money boxes are on tab 1. Each is cleared before typing, and "3.000,50" is later read
    // back from the database as 3000.50.
    f->pgcFuncionario->setCurrentIndex(1);
    for (QLineEdit* e : {f->edtRemAnterior, f->edtRemRescisao, f->edtRemAviso}) {
        e->clear();
        QTest::keyClicks(e, "3.000,50");
    }
    f->edtSaldoEmpresa->clear();
    QTest::keyClicks(f->edtSaldoEmpresa, "8.000,00");
    // Pension kind V relabels the pension box "Valor:", and the amount 150,00 goes into it.
    Preencher(f, {"cmbPensao=V"});
    QCOMPARE(f->lblPensao->text(), QString("Valor:"));
    f->edtPensao->clear();
    QTest::keyClicks(f->edtPensao, "150,00");
    QTest::keyClicks(f->edtBanco, "001");
    QTest::keyClicks(f->edtAgencia, "1234");
    QTest::keyClicks(f->edtConta, "1234567");
    Preencher(f, {"cmbTipoTomador=1", "medTomador=11222333000181"});
    FRoteiro.textos.clear();
    // Saving shows one question, 400146, answered Yes, and then 400078. The form goes back to
    // display mode and the main window leaves edit mode.
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.size() == 2, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY2(FRoteiro.textos[0].startsWith("400146"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("400078"), qPrintable(FRoteiro.textos[1]));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdExibir);
    QVERIFY(!w.EmEdicao());
    // Each query joins the stored columns with '|' into one value, so a single comparison checks
    // them all; the worker row, for example, ends "|1980-05-10|61|987654321".
    QCOMPARE(Valor("SELECT NO_EMPREGADO || '|' || NU_INSCRICAO_CPF || '|' || IC_SEXO || '|' || NU_GRAU_INSTRUCAO || "
                   "'|' || NU_CTPS || '|' || NU_SERIE_CTPS || '|' || DT_NASCIMENTO || '|' || NU_DDD_CELULAR || '|' || "
                   "NU_TEL_CELULAR FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919"),
             QString("MARIA DE SOUZA|52998224725|2|7|7654321|54321|1980-05-10|61|987654321"));
    // COALESCE shows the unset notice start as '-'. The last field, 0, is IC_ESTADO_MOVIMENTO of
    // the new bond.
    QCOMPARE(Valor("SELECT CO_MOVIMENTACAO || '|' || CO_CBO || '|' || CO_SAQUE || '|' || DT_OPCAO || '|' || "
                   "IC_AVISO_PREVIO || '|' || COALESCE(DT_INICIO_AVISO_PRVO, '-') || '|' || QT_HORAS_TRBS_SMNA || "
                   "'|' || DT_MOVIMENTACAO_VINCULO || '|' || NU_BANCO_CONTA || '|' || NU_AGENCIA_CONTA || '|' || "
                   "NU_CONTA_BANCARIA || '|' || IC_CONSIGNADO || '|' || IC_REPOSICAO_VAGAS || '|' || "
                   "NU_TIPO_INSO_TMDR || '|' || NU_INSCRICAO_TMDR || '|' || IC_ESTADO_MOVIMENTO "
                   "FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " +
                   CHAVE + " AND NU_CATEGORIA = 1 AND DT_ADMISSAO_VINCULO = '2010-01-04'"),
             QString("I1|010105|01|2010-01-04|2|-|44|2024-03-15|001|1234|1234567|N|N|1|11222333000181|0"));
    // The money columns are cast to two decimals, so a stored 3000.5 reads "3000.50".
    QCOMPARE(Valor("SELECT CAST(VR_REMUNERACAO_ANTERIOR_RSCSO AS NUMERIC(15, 2)) || '|' || "
                   "CAST(VR_REMUNERACAO_RESCISAO AS NUMERIC(15, 2)) || '|' || CAST(VR_AVISO_PREVIO AS NUMERIC(15, 2)) "
                   "|| '|' || IC_TIPO_PNSO_ALMNA || '|' || CAST(VR_PENSAO_ALMNA AS NUMERIC(15, 2)) || '|' || "
                   "IC_ORIGEM_SALDO_RESCISORIO || '|' || CAST(VR_SALDO_RESCISORIO AS NUMERIC(15, 2)) FROM SVADBG06_INFORMACAO_RESCISAO WHERE " +
                   CHAVE),
             QString("3000.50|3000.50|3000.50|V|150.00|E|8000.00"));
    // In the tree under its company, selected, and shown back as typed.
    TNoArvore* no = NoVinculo("MARIA DE SOUZA");
    QVERIFY(no);
    QCOMPARE(w.NoSelecionado(), no);
    // Selecting away and back reloads the form from what was stored, not from what was typed.
    w.SelecionarNo(NoEmpresa());
    w.SelecionarNo(no);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    // In display, PIS 12345678919 is shown masked as "123.45678.91-9" and CPF 52998224725 as
    // "529.982.247-25".
    QCOMPARE(f->medPIS->text(), QString("123.45678.91-9"));
    QCOMPARE(f->medCPF->text(), QString("529.982.247-25"));
    QCOMPARE(f->edtNome->text(), QString("MARIA DE SOUZA"));
    QVERIFY(f->cmbSexo->currentText().startsWith("2"));
    QVERIFY(f->cmbGrauInstrucao->currentText().startsWith("7"));
    QVERIFY(f->cmbCategoria->currentText().startsWith("1"));
    QCOMPARE(f->cmbCBO->currentText(), QString("010105"));
    QCOMPARE(f->edtCTPS->text(), QString("7654321"));
    QCOMPARE(f->edtSerie->text(), QString("54321"));
    QCOMPARE(f->dtpNascimento->text(), QString("10/05/1980"));
    QCOMPARE(f->dtpAdmissao->text(), QString("04/01/2010"));
    QCOMPARE(f->dtpOpcao->text(), QString("04/01/2010"));
    QCOMPARE(f->dtpMovimentacao->text(), QString("15/03/2024"));
    QVERIFY(f->cmbMovimentacao->currentText().startsWith("I1 - "));
    QVERIFY(f->cmbTipoAviso->currentText().startsWith("2"));
    QVERIFY(f->dtpAviso->Vazia());
    QCOMPARE(f->edtHoras->text(), QString("44"));
    QVERIFY(f->cmbSaque->currentText().startsWith("01- "));
    QCOMPARE(f->cmbConsignado->currentText(), QString::fromUtf8("Não"));
    QCOMPARE(f->edtDDDCelular->text(), QString("61"));
    QCOMPARE(f->edtCelular->text(), QString("987654321"));
    QCOMPARE(f->edtRemAnterior->text(), QString("3.000,50"));
    QCOMPARE(f->edtRemRescisao->text(), QString("3.000,50"));
    QCOMPARE(f->edtRemAviso->text(), QString("3.000,50"));
    QCOMPARE(f->cmbPensao->currentText(), QString("Valor"));
    QCOMPARE(f->edtPensao->text(), QString("150,00"));
    QCOMPARE(f->edtSaldoEmpresa->text(), QString("8.000,00"));
    // No accounts were chosen, so the operator balance box reads 0,00.
    QCOMPARE(f->edtSaldoNovra->text(), QString("0,00"));
    QCOMPARE(f->edtBanco->text(), QString("001"));
    QCOMPARE(f->edtAgencia->text(), QString("1234"));
    QCOMPARE(f->edtConta->text(), QString("1234567"));
    QCOMPARE(f->cmbTipoTomador->currentText(), QString("1 - CNPJ"));
    QCOMPARE(f->medTomador->Digitos(), QString("11222333000181"));
    QVERIFY(!f->edtNome->isEnabled());

    // Corrected: the node takes the new name; the key stays locked.
    w.actAlterar->trigger();
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    // In alteration, PIS, category, admission and option date stay locked, while the occurrence
    // button is on.
    QVERIFY(!f->medPIS->isEnabled() && !f->cmbCategoria->isEnabled() && !f->dtpAdmissao->isEnabled() &&
            !f->dtpOpcao->isEnabled());
    QVERIFY(f->btnOcorrenciaSaldo->isEnabled());
    // QTRY_COMPARE keeps processing events until focus lands on the name box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->edtNome));
    f->edtNome->setText("MARIA DE SOUZA LIMA");
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    // The alteration shows question 400147, answered Yes, and then 400001.
    QVERIFY2(FRoteiro.textos.size() == 2, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY2(FRoteiro.textos[0].startsWith("400147"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("400001"), qPrintable(FRoteiro.textos[1]));
    QCOMPARE(no->Texto, QString("MARIA DE SOUZA LIMA"));
    QCOMPARE(Valor("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919"),
             QString("MARIA DE SOUZA LIMA"));
    // A change of name leaves the stored balance at 8000.00.
    QCOMPARE(Valor("SELECT CAST(VR_SALDO_RESCISORIO AS NUMERIC(15, 2)) || '' FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + CHAVE), QString("8000.00"));

    // The same bond again, from the company's own button: refused with the
    // worker's code, nothing stored twice.
    w.SelecionarNo(NoEmpresa());
    // The company panel's own button opens the same form in include mode.
    QTest::mouseClick(w.frmEmpresas1->btnNovoTrabalhador, Qt::LeftButton);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdIncluir);
    f->medPIS->setFocus();
    QTest::keyClicks(f->medPIS, "12345678919");
    f->edtNome->setFocus();
    Preencher(f, VALIDO);
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    // The last text starts with "Vínculo já cadastrado". The count stays 1 and the form stays in
    // include mode.
    QVERIFY2(FRoteiro.textos.last().startsWith(QString::fromUtf8("Vínculo já cadastrado")),
             qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdIncluir);
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + CHAVE), QString("1"));
    // Cancel leaves edit mode, and the selection returns to the company.
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    QVERIFY(!w.EmEdicao());
    QCOMPARE(w.NoSelecionado(), NoEmpresa());
}

void TesteFuncionarios::regrasDosCampos_data() {
    QTest::addColumn<QStringList>("campos");
    // In the expected list, "name=text" compares the shown text, and "name:enabled" or
    // "name:disabled" compares the state. For example, category "1 " with admission 10/10/1990
    // makes the option box show 10/10/1990 and lock; with 10/10/1987 it stays empty and locked;
    // with category 5 it stays empty and editable.
    QTest::addColumn<QStringList>("esperado"); // "name=text" or "name:enabled" / "name:disabled"
    QTest::newRow("admissão depois de 1988 vira opção")
        << QStringList{"cmbCategoria=1 ", "dtpAdmissao=10/10/1990"}
        << QStringList{"dtpOpcao=10/10/1990", "dtpOpcao:disabled"};
    QTest::newRow("admissão antes de 1988 não") << QStringList{"cmbCategoria=1 ", "dtpAdmissao=10/10/1987"}
                                                << QStringList{"dtpOpcao=", "dtpOpcao:disabled"};
    QTest::newRow("outra categoria libera a opção")
        << QStringList{"cmbCategoria=5", "dtpAdmissao=10/10/1990"} << QStringList{"dtpOpcao=", "dtpOpcao:enabled"};
    QTest::newRow("doméstico fixa o CBO") << QStringList{"cmbCBO=010105", "cmbCategoria=6"}
                                          << QStringList{"cmbCBO=005121", "cmbCBO:disabled"};
    QTest::newRow("diretor sem carteira")
        << QStringList{"edtCTPS=1234567", "edtSerie=12345", "cmbCategoria=5"}
        << QStringList{"edtCTPS=", "edtCTPS:disabled", "edtSerie=", "cmbTipoAviso=3 - Ausência/Dispensa",
                       "cmbTipoAviso:disabled", "dtpDissidio:disabled", "edtDissidio:disabled"};
    // The fields are set in order: category 5 empties CTPS and series, and going back to "1 "
    // brings 1234567 and 12345 back.
    QTest::newRow("carteira volta com outra categoria")
        << QStringList{"edtCTPS=1234567", "edtSerie=12345", "cmbCategoria=5", "cmbCategoria=1 "}
        << QStringList{"edtCTPS=1234567", "edtSerie=12345", "edtCTPS:enabled"};
    QTest::newRow("aviso indenizado") << QStringList{"dtpAviso=01/03/2024", "cmbTipoAviso=2"}
                                      << QStringList{"dtpAviso=", "dtpAviso:disabled", "edtRemAviso:enabled"};
    QTest::newRow("aviso trabalhado") << QStringList{"edtRemAviso=100,00", "cmbTipoAviso=1"}
                                      << QStringList{"edtRemAviso=0,00", "edtRemAviso:disabled", "dtpAviso:enabled"};
    QTest::newRow("admissão e rescisão no mesmo mês")
        << QStringList{"edtRemAnterior=100,00", "dtpAdmissao=04/03/2024", "dtpMovimentacao=20/03/2024"}
        << QStringList{"edtRemAnterior=0,00", "edtRemAnterior:disabled"};
    QTest::newRow("sem pensão") << QStringList{"cmbPensao=P", "edtPensao=5,00", "cmbPensao=N"}
                                << QStringList{"edtPensao=0,00", "edtPensao:disabled"};
    QTest::newRow("percentual") << QStringList{"cmbPensao=P"} << QStringList{"lblPensao=Percentual:", "edtPensao:enabled"};
    // The consigned rows differ only in movement date (13/07/2016 against 14/07/2016) or in
    // category 4. Only the later date under category 1 leaves the list enabled.
    QTest::newRow("consignado antes da lei")
        << QStringList{"cmbCategoria=1 ", "dtpMovimentacao=13/07/2016", "cmbMovimentacao=I2", "cmbSaque=02"}
        << QStringList{"cmbConsignado=Não", "cmbConsignado:disabled"};
    QTest::newRow("consignado depois da lei")
        << QStringList{"cmbCategoria=1 ", "dtpMovimentacao=14/07/2016", "cmbMovimentacao=I2", "cmbSaque=02"}
        << QStringList{"cmbConsignado:enabled"};
    QTest::newRow("consignado fora da categoria 1")
        << QStringList{"cmbCategoria=4", "dtpMovimentacao=14/07/2016", "cmbMovimentacao=I2", "cmbSaque=02"}
        << QStringList{"cmbConsignado:disabled"};
}

void TesteFuncionarios::regrasDosCampos() {
    QFETCH(QStringList, campos);
    QFETCH(QStringList, esperado);
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    Preencher(f, campos);
    for (const QString& e : esperado) {
        // Each entry is split at its first '=' or ':'. A ':' entry checks only the enabled state.
        // An '=' entry reads the text by widget kind: a list's current text, a date box's text (""
        // when empty), a box's text or a label's text.
        const int p = e.indexOf(QRegularExpression("[=:]"));
        QWidget* campo = f->findChild<QWidget*>(e.left(p));
        QVERIFY2(campo, qPrintable(e));
        const QString valor = e.mid(p + 1);
        if (e.at(p) == ':') {
            QVERIFY2(campo->isEnabled() == (valor == "enabled"), qPrintable(e));
            continue;
        }
        QString texto;
        if (auto* c = qobject_cast<QComboBox*>(campo)) texto = c->currentText();
        else if (auto* d = qobject_cast<TCaixaData*>(campo)) texto = d->Vazia() ? QString() : d->text();
        else if (auto* l = qobject_cast<QLineEdit*>(campo)) texto = l->text();
        else if (auto* r = qobject_cast<QLabel*>(campo)) texto = r->text();
        QVERIFY2(texto == valor, qPrintable(e + " / " + texto));
    }
}

void TesteFuncionarios::pisExistentePreencheSemPerguntar() {
    TAmbienteTeste amb;
    Dados();
    // A stored bond in state 0 already has the PIS that NovoVinculo types, and then leaves the
    // box.
    Vinculo(0);
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    // Nothing typed: filled without a question.
    QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(f->edtNome->text(), QString("JOAO DA SILVA"));
    QCOMPARE(f->edtCTPS->text(), QString("1234567"));
    QCOMPARE(f->dtpNascimento->text(), QString("10/05/1980"));
    QVERIFY(f->cmbSexo->currentText().startsWith("1"));
    // Filling from the stored worker leaves the category unselected, at index -1.
    QCOMPARE(f->cmbCategoria->currentIndex(), -1);
    // Something typed: the question first; No keeps what was typed.
    f->edtNome->setText("OUTRO NOME");
    f->medPIS->clear();
    f->medPIS->setFocus();
    QTest::keyClicks(f->medPIS, "12345678919");
    FRoteiro.respostas = {mrNo};
    // Moving focus out of the PIS box raises the question, recorded as one text starting with
    // 400453.
    f->edtCTPS->setFocus();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("400453"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(f->edtNome->text(), QString("OUTRO NOME"));
}

void TesteFuncionarios::consignados() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    Preencher(f, VALIDO);
    // Saque 02, movement I2 and "Sim" enable tab 2 and its include button.
    Preencher(f, {"cmbSaque=02", "cmbMovimentacao=I2", "cmbConsignado=Sim"});
    QVERIFY(f->pgcFuncionario->isTabEnabled(2));
    QVERIFY(f->btnIncluirConsig->isEnabled());
    struct Caso {
        QString instituicao, contrato, data, codigo;
    };
    // The cases run in order against the same form. Only {"00001", "123", "01022020"} raises no
    // text and adds a row; each other case must raise exactly its one code. For example,
    // "31022020" and the short "0102" both give 400516.
    const QList<Caso> casos = {
        {"", "", "", "400517"},
        {"", "123", "01022020", "400491"},
        {"00001", "", "01022020", "400490"},
        {"00001", "7777", "01022020", "400490"},
        {"00001", "123", "31022020", "400516"},
        {"00001", "123", "0102", "400516"},
        {"00001", "123", "01022020", ""},
        {"00001", "123", "05052021", "400515"},
    };
    for (const Caso& c : casos) {
        FRoteiro.textos.clear();
        Definir(f->cmbInstituicao, c.instituicao);
        f->edtContrato->setText(c.contrato);
        f->medDataContrato->clear();
        f->medDataContrato->setFocus();
        f->medDataContrato->home(false);
        // The date digits are typed into the cleared masked box from its start.
        QTest::keyClicks(f->medDataContrato, c.data);
        QTest::mouseClick(f->btnIncluirConsig, Qt::LeftButton);
        if (c.codigo.isEmpty()) {
            QVERIFY2(FRoteiro.textos.isEmpty(), qPrintable(FRoteiro.textos.join('\n')));
        } else {
            QVERIFY2(FRoteiro.textos.size() == 1 && FRoteiro.textos[0].startsWith(c.codigo),
                     qPrintable(c.codigo + ": " + FRoteiro.textos.join('\n')));
        }
    }
    // After all the cases there is a single row, showing its date as 01/02/2020.
    QCOMPARE(f->grdConsigAdicionada->rowCount(), 1);
    QCOMPARE(f->grdConsigAdicionada->Texto(0, 2), QString("01/02/2020"));
    // Without the CPF the loans are refused.
    f->medCPF->clear();
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.first().startsWith("400499"), qPrintable(FRoteiro.textos.join('\n')));
    // With the CPF back and the answer Yes, the last text is 400078, and the loan is stored with
    // date 2020-02-01.
    f->medCPF->setText("52998224725");
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.last().startsWith("400078"), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(Valor("SELECT CO_INSTITUICAO_CNSGTRA || '|' || NU_CONTRATO || '|' || DT_NU_CONTRATO FROM "
                   "SVADBG22_EMPREGADO_CNSGTRA WHERE " +
                   CHAVE),
             QString("00001|123|2020-02-01"));
    QCOMPARE(f->grdConsigAdicionada->rowCount(), 1);
    // Removing asks first.
    w.actAlterar->trigger();
    f->pgcFuncionario->setCurrentIndex(2);
    f->grdConsigAdicionada->setCurrentCell(0, 0);
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnExcluirConsig, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.value(0).startsWith("400036"), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(f->grdConsigAdicionada->rowCount(), 0);
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnExcluirConsig, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.value(0).startsWith("400290"), qPrintable(FRoteiro.textos.join('\n')));
    // Cancelar leaves the alteration without saving.
    f->Cancelar();
}

void TesteFuncionarios::exclusaoPerguntaAntes_data() {
    // A bond in state 0 is asked about with 400036; states 2 and 3 with 400445.
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("pergunta");
    QTest::newRow("fora do movimento") << 0 << "400036";
    QTest::newRow("fechado") << 2 << "400445";
    QTest::newRow("guia carregada") << 3 << "400445";
}

void TesteFuncionarios::exclusaoPerguntaAntes() {
    QFETCH(int, estado);
    QFETCH(QString, pergunta);
    TAmbienteTeste amb;
    Dados();
    Vinculo(estado);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TNoArvore* no = NoVinculo("JOAO DA SILVA");
    QVERIFY(no);
    w.SelecionarNo(no);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmFuncionarios1));
    QCOMPARE(w.frmFuncionarios1->edtNome->text(), QString("JOAO DA SILVA"));
    // No: nothing goes.
    FRoteiro.respostas = {mrNo};
    // The toolbar action asks once. With No, nothing is removed and the node is still the same
    // object.
    w.actExcluir->trigger();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith(pergunta), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + CHAVE), QString("1"));
    QCOMPARE(NoVinculo("JOAO DA SILVA"), no);
    // Yes: the bond, its data and its worker go, and so does the node.
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    // The second try uses the panel button: the question, then 400068. The rows go from all three
    // tables, the node is removed, and both the selection and the right pane move to the company.
    QTest::mouseClick(w.frmFuncionarios1->btnExcluir, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY2(FRoteiro.textos[1].startsWith("400068"), qPrintable(FRoteiro.textos[1]));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + CHAVE), QString("0"));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + CHAVE), QString("0"));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919"), QString("0"));
    QVERIFY(!NoVinculo("JOAO DA SILVA"));
    QCOMPARE(w.NoSelecionado(), NoEmpresa());
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmEmpresas1));
}

void TesteFuncionarios::escolhaDasContas() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0, true);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    // The stored 'C' balance of 1000 is shown as 1.000,00. In alteration the "..." button is on
    // and the company balance box is off.
    QCOMPARE(f->edtSaldoNovra->text(), QString("1.000,00"));
    w.actAlterar->trigger();
    QVERIFY(f->btnFinsResc->isEnabled());
    QVERIFY(!f->edtSaldoEmpresa->isEnabled());
    // The matched account cannot be chosen; the unmatched one is added.
    QStringList vistas;
    QuandoAbrir(
        "frmSaldoRecisorio",
        [this](QWidget* j) {
            auto* s = static_cast<TfrmSaldoRecisorio*>(j);
            QCOMPARE(s->grdContas->rowCount(), 2);
            // Column 0 "SIM" marks the matched account. The loop stores each row's index in batida
            // or naoBatida.
            int batida = -1, naoBatida = -1;
            for (int r = 0; r < 2; ++r) (s->grdContas->Texto(r, 0) == "SIM" ? batida : naoBatida) = r;
            QCOMPARE(s->grdContas->Texto(naoBatida, 1), QString("22222222222"));
            QCOMPARE(s->grdContas->Texto(naoBatida, 2), QString("500,00"));
            // Selecting with no row chosen reports 400290. Choosing the matched row reports 400287
            // at once, before any click; after that, the unmatched row is chosen and selected.
            QTest::mouseClick(s->btnSelecionar, Qt::LeftButton);
            QVERIFY(FRoteiro.textos.last().startsWith("400290"));
            s->grdContas->selectRow(batida);
            QVERIFY(FRoteiro.textos.last().startsWith("400287"));
            s->grdContas->selectRow(naoBatida);
            QTest::mouseClick(s->btnSelecionar, Qt::LeftButton);
        },
        &vistas);
    // Saving while the box differs from the accounts asks first; No goes on
    // to the alteration question, and No there keeps the edit.
    FRoteiro.textos.clear();
    // Two No answers are queued for the two questions, 400414 and then 400147, and the form stays
    // in alteration.
    FRoteiro.respostas = {mrNo, mrNo};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY2(FRoteiro.textos[0].startsWith("400414"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("400147"), qPrintable(FRoteiro.textos[1]));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    FRoteiro.textos.clear();
    f->pgcFuncionario->setCurrentIndex(1);
    // Only this click opens the account window, whose handler above runs now. The box becomes
    // 1.000,00 + 500,00 = 1.500,00.
    QTest::mouseClick(f->btnFinsResc, Qt::LeftButton);
    QCOMPARE(vistas, QStringList{"frmSaldoRecisorio"});
    QCOMPARE(f->edtSaldoNovra->text(), QString("1.500,00"));
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.value(0).startsWith("400147"), qPrintable(FRoteiro.textos.join('\n')));
    // Saving with Yes stores origin 'C' and 1500.00.
    QCOMPARE(Valor("SELECT IC_ORIGEM_SALDO_RESCISORIO || '|' || CAST(VR_SALDO_RESCISORIO AS NUMERIC(15, 2)) FROM "
                   "SVADBG06_INFORMACAO_RESCISAO WHERE " +
                   CHAVE),
             QString("C|1500.00"));
}

void TesteFuncionarios::dissidioTiraComplementos() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0);
    // Adds one complement with a deposit of 160, and the termination data is updated to carry the
    // same 160.
    Sql("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) VALUES "
        "(1, 11444777000161, 12345678919, 1, '2010-01-04', 1, 2023, 5, 2000, 160)");
    Sql("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 160 WHERE " + CHAVE);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QCOMPARE(f->edtSaldoEmpresa->text(), QString("8.000,00"));
    w.actAlterar->trigger();
    // No loaded account carries an occurrence: the report says so and opens nothing.
    QVERIFY(f->btnOcorrenciaSaldo->isEnabled());
    QTest::mouseClick(f->btnOcorrenciaSaldo, Qt::LeftButton);
    // Exactly one text is recorded, so the occurrence report opened no window.
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("400419"), qPrintable(FRoteiro.textos[0]));
    FRoteiro.textos.clear();
    // Sets an agreement date and 5.000,00, and zeroes the company balance and both remunerations.
    Preencher(f, {"dtpDissidio=01/04/2024", "edtDissidio=5.000,00", "edtSaldoEmpresa=0,00", "edtRemAnterior=0,00",
                  "edtRemRescisao=0,00"});
    // With an agreement the operator's box is 0 and "..." is off.
    QCOMPARE(f->edtSaldoNovra->text(), QString("0,00"));
    QVERIFY(!f->btnFinsResc->isEnabled());
    // With No the answer is 400371. The form stays in alteration and the complement is still
    // stored.
    FRoteiro.respostas = {mrNo};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("400371"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + CHAVE), QString("1"));
    FRoteiro.textos.clear();
    // With Yes the question is followed by 400001. The complement is removed and the deposit
    // becomes 0 (COALESCE reads null as 0); the agreement is stored and the origin is 'N'.
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.size() == 2 && FRoteiro.textos[1].startsWith("400001"),
             qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + CHAVE), QString("0"));
    QCOMPARE(Valor("SELECT CAST(COALESCE(VR_DEPOSITO_CMPLO_SALDO, 0) AS INTEGER) || '|' || CAST(VR_DISSIDIO AS NUMERIC(15, 2)) || "
                   "'|' || DT_DISSIDIO || '|' || IC_ORIGEM_SALDO_RESCISORIO FROM SVADBG06_INFORMACAO_RESCISAO WHERE " +
                   CHAVE),
             QString("0|5000.00|2024-04-01|N"));
}

void TesteFuncionarios::edicaoNaoSePerde() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TNoArvore* no = NoVinculo("JOAO DA SILVA");
    w.SelecionarNo(no);
    TfrmFuncionarios* f = w.frmFuncionarios1;
    // The screen fits the right-hand side without pushing the tree aside.
    QVERIFY(f->minimumSizeHint().width() <= w.pnlDireita->width());
    // The tree keeps at least 200 pixels beside the form.
    QVERIFY(w.tvwArvore->width() >= 200);
    w.actAlterar->trigger();
    f->edtNome->setText("JOAO DA SILVA SAURO");
    // The tree, its tabs and the other commands are locked meanwhile.
    QVERIFY(!w.tvwArvore->isEnabled());
    QVERIFY(!w.tabArvore->isEnabled());
    QVERIFY(!w.mnuRelatorios->menuAction()->isEnabled());
    // Clicks on the first tree row and on tab 1 while locked change nothing: the tab stays 0 and
    // the selection and right pane are unchanged.
    const QRect r = w.tvwArvore->visualRect(w.tvwArvore->model()->index(0, 0));
    QTest::mouseClick(w.tvwArvore->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(w.tabArvore, Qt::LeftButton, {}, w.tabArvore->tabRect(1).center());
    QCOMPARE(w.tabArvore->currentIndex(), 0);
    QCOMPARE(w.NoSelecionado(), no);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    // Its own tabs move freely and keep what was typed.
    f->pgcFuncionario->setCurrentIndex(1);
    f->pgcFuncionario->setCurrentIndex(0);
    QCOMPARE(f->edtNome->text(), QString("JOAO DA SILVA SAURO"));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    // No dialog was raised through any of these steps.
    QVERIFY(FRoteiro.textos.isEmpty());
    // Cancel unlocks the tree, puts back the stored name and disables the name box again.
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    QVERIFY(w.tvwArvore->isEnabled());
    QCOMPARE(f->edtNome->text(), QString("JOAO DA SILVA"));
    QVERIFY(!f->edtNome->isEnabled());
}

void TesteFuncionarios::datasDigitadas_data() {
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    // Six date boxes get four rows each: 8 digits shown with slashes, the leap day 29/02/1992, the
    // last day of a year, and "3112" without a year, which leaves the box empty after Tab.
    for (const char* c : {"dtpNascimento", "dtpAdmissao", "dtpOpcao", "dtpMovimentacao", "dtpAviso", "dtpDissidio"}) {
        QTest::addRow("%s inteira", c) << c << "01021990" << "01/02/1990";
        QTest::addRow("%s 29 de fevereiro", c) << c << "29021992" << "29/02/1992";
        QTest::addRow("%s fim de ano", c) << c << "31121999" << "31/12/1999";
        QTest::addRow("%s sem ano", c) << c << "3112" << "";
    }
}

// Every date box of the form takes the digits typed, in an empty box and over
// a selected date, and empties with Delete.
void TesteFuncionarios::datasDigitadas() {
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    TfrmFuncionarios* f = NovoVinculo(w);
    QVERIFY(f);
    auto* d = f->findChild<TCaixaData*>(caixa);
    QVERIFY(d);
    // To the page of the box, as a click on its tab.
    for (int i = 0; i < f->pgcFuncionario->count(); ++i)
        if (f->pgcFuncionario->widget(i)->isAncestorOf(d)) {
            QTabBar* abas = f->pgcFuncionario->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
        }
    // In a new bond, each date box must be visible, enabled and empty before typing.
    QVERIFY(d->isVisible());
    QVERIFY(d->isEnabled());
    QVERIFY(d->Vazia());
    // Clicks 8 pixels from the left edge at mid height, then QTRY waits until the box has focus.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(8, d->height() / 2));
    QTRY_VERIFY(d->hasFocus());
    QTest::keyClicks(d, digitado);
    // Tab leaves the box. The shown text is compared, with an empty box read as "".
    QTest::keyClick(d, Qt::Key_Tab);
    QVERIFY(!d->hasFocus());
    QCOMPARE(d->Vazia() ? QString() : d->text(), esperado);
    if (esperado.isEmpty()) return;
    // For a valid date, the stored value must match the parsed date as well as the text.
    QCOMPARE(d->Data(), QDateParaData(QDate::fromString(esperado, "dd/MM/yyyy")));
    // Over the whole date selected, another one.
    d->setFocus();
    // Ctrl+A selects the whole date, and the digits typed over it replace it.
    QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d, "15081985");
    QTest::keyClick(d, Qt::Key_Tab);
    QCOMPARE(d->text(), QString("15/08/1985"));
    // Delete over the whole date empties the box.
    d->setFocus();
    QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
    // Delete over the selection, then Tab, leaves the box empty with Data() equal to DataVazia.
    QTest::keyClick(d, Qt::Key_Delete);
    QTest::keyClick(d, Qt::Key_Tab);
    QVERIFY(d->Vazia());
    QCOMPARE(d->Data(), DataVazia);
}

// A bond only shown cannot have its dates typed over.
void TesteFuncionarios::datasSomenteLeituraAoExibir() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdExibir);
    // In display, every date box on every page is disabled, and digits typed into it leave its
    // text as it was.
    for (TCaixaData* d : f->findChildren<TCaixaData*>()) {
        QVERIFY2(!d->isEnabled(), qPrintable(d->objectName()));
        const QString antes = d->text();
        QTest::keyClicks(d, "01021990");
        QCOMPARE(d->text(), antes);
    }
    QCOMPARE(f->dtpNascimento->text(), QString("10/05/1980"));
}

// At the window's smallest size no page of the form scrolls sideways.
void TesteFuncionarios::cabeSemRolagemHorizontal() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // After showing, the window is exactly TfrmPrincipal::LARGURA by TfrmPrincipal::ALTURA.
    QCOMPARE(w.size(), QSize(TfrmPrincipal::LARGURA, TfrmPrincipal::ALTURA));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QTabBar* abas = f->pgcFuncionario->tabBar();
    for (int i = 0; i < f->pgcFuncionario->count(); ++i) {
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
        QCOMPARE(f->pgcFuncionario->currentIndex(), i);
        // Each page is a scroll area. processEvents lets the layout settle before the scroll bar
        // is read, and a maximum of 0 means no horizontal scrolling. The message gives the tab,
        // the content's minimum width and the viewport width.
        auto* r = qobject_cast<QScrollArea*>(f->pgcFuncionario->currentWidget());
        QVERIFY(r);
        QApplication::processEvents();
        QVERIFY2(r->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QString("%1: %2 > %3")
                                .arg(f->pgcFuncionario->tabText(i))
                                .arg(r->widget()->minimumSizeHint().width())
                                .arg(r->viewport()->width())));
    }
    // The buttons at the bottom are inside the window.
    for (QPushButton* b : {f->btnSalvar, f->btnCancelar, f->btnAlterar})
        QVERIFY(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())));
}

void TesteFuncionarios::vinculoFechadoNaoEntraEmEdicao_data() {
    // State 0 can be altered; states 2 and 3 cannot.
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("alteravel");
    QTest::newRow("livre") << 0 << true;
    QTest::newRow("fechado") << 2 << false;
    QTest::newRow("processado") << 3 << false;
}

// A closed bond is edited neither from the tool bar nor F8 nor the panel's
// own button; it can still be deleted.
void TesteFuncionarios::vinculoFechadoNaoEntraEmEdicao() {
    QFETCH(int, estado);
    QFETCH(bool, alteravel);
    TAmbienteTeste amb;
    Dados();
    Vinculo(estado);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    // The action and the panel button follow the state, while delete stays enabled in every state.
    QCOMPARE(w.actAlterar->isEnabled(), alteravel);
    QCOMPARE(f->btnAlterar->isEnabled(), alteravel);
    QVERIFY(f->btnExcluir->isEnabled());
    // Clicking the button changes the mode only when the bond can be altered; cancel then restores
    // display mode.
    QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
    QCOMPARE(f->Modo() == TfrmFuncionarios::mdAlterar, alteravel);
    if (alteravel) {
        QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
        QCOMPARE(f->Modo(), TfrmFuncionarios::mdExibir);
    }
    // F8 pressed with focus on the tree gives the same outcome, and no step raises any text.
    w.tvwArvore->setFocus();
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(f->Modo() == TfrmFuncionarios::mdAlterar, alteravel);
    QVERIFY(FRoteiro.textos.isEmpty());
}

// Esc leaves the edit: at once when nothing changed, after a question
// otherwise (No stays, Yes drops what was typed).
void TesteFuncionarios::escSaiDaEdicao() {
    TAmbienteTeste amb;
    Dados();
    Vinculo(0);
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.SelecionarNo(NoVinculo("JOAO DA SILVA"));
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    // qWait(10) lets focus settle before Esc is sent to whichever widget has it.
    QTest::qWait(10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdExibir);
    QVERIFY(FRoteiro.textos.isEmpty());
    QVERIFY(w.tvwArvore->isEnabled());

    QTest::mouseClick(f->btnAlterar, Qt::LeftButton);
    QTest::qWait(10);
    f->edtNome->setFocus();
    QTest::keyClick(f->edtNome, Qt::Key_End);
    QTest::keyClicks(f->edtNome, " SAURO");
    // After text is added to the name, Esc answered No records one text and keeps both the
    // alteration and the typed name.
    FRoteiro.respostas = {mrNo};
    QTest::keyClick(f->edtNome, Qt::Key_Escape);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    QCOMPARE(f->edtNome->text(), QString("JOAO DA SILVA SAURO"));
    // Esc answered Yes records a second text, returns to display mode and restores the stored
    // name.
    FRoteiro.respostas = {mrYes};
    QTest::keyClick(f->edtNome, Qt::Key_Escape);
    QCOMPARE(FRoteiro.textos.size(), 2);
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdExibir);
    QCOMPARE(f->edtNome->text(), QString("JOAO DA SILVA"));
}

QTEST_MAIN(TesteFuncionarios)
#include "test_ui_funcionarios.moc"
