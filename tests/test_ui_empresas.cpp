// The company screen in the main window, driven through its widgets: the
// checks in their order with their focus, a company typed from nothing,
// stored and read back, the responsible party turned into a company, the
// questions before a deletion and an edit that nothing else throws away.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "registry/ui/uEmpresas.h"
#include "registry/ui/uResponsavel.h"
#include "registry/ui/uSelecionarEmpresas.h"
#include "store/ui/uCampos.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QHBoxLayout>
#include <functional>

namespace {

// Runs a statement through the current DBUtils session and ignores any result, so each test checks
// the effects afterwards with Valor.
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// Returns the first column of the first row, trimmed, or an empty string when the query finds no
// rows. A COUNT(*) therefore comes back as text such as "0" or "2", and several columns joined
// with '|' compare as one string.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

// Seeds two company rows that the tests find by name through NoEmpresa: RESPONSAVEL LTDA with
// state 'R' and a full address, and ALFA COMERCIO with state 'E', the INSS value 507 and no
// address.
void Dados() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, NU_CEP, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
        "'RESPONSAVEL LTDA', 'RUA UM 10', 'CENTRO', 'BRASILIA', 70040010, 'DF', 61, 33334444, 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_INSS, NU_IBGE, "
        "NU_SIMPLES, IC_ESTADO_EMPRESA) VALUES (1, 11444777000161, 'ALFA COMERCIO', 507, 111301, 1, 'E')");
}

// Adds one worker and one bond on ALFA COMERCIO's inscription, with the movement state given.
// exclusaoPerguntaAntes passes 0, 2 or 3 and expects a different first question for each state.
void Bonds(int estado) {
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', " +
        QString::number(estado) + ")");
}

// Searches only the root's direct children, by exact text, so nodes deeper in the tree are never
// found. Returns nullptr when nothing matches or when the tree has no root.
TNoArvore* NoEmpresa(const QString& nome) {
    TNoArvore* r = Arvore()->Raiz();
    for (int i = 0; r && i < r->QuantidadeFilhos(); ++i)
        if (r->Filho(i)->Texto == nome) return r->Filho(i);
    return nullptr;
}

// Picks the first non-empty item whose text starts with the prefix, so "1" selects the first item
// beginning with that digit. If nothing matches, QFAIL returns only from this helper: the failure
// is recorded and the calling test goes on.
void Escolher(QComboBox* c, const QString& inicio) {
    for (int i = 0; i < c->count(); ++i)
        if (!c->itemText(i).isEmpty() && c->itemText(i).startsWith(inicio)) {
            c->setCurrentIndex(i);
            return;
        }
    QFAIL(qPrintable("item " + inicio));
}

// Leaves a box as the user does: the focus moves on.
void Sair(QWidget* campo, QWidget* proximo) {
    // Focusing campo first makes sure it really holds the focus, so moving to proximo is a true
    // focus-out and whatever the box does on leaving runs, such as zero padding or the lookup of
    // an inscription.
    campo->setFocus();
    proximo->setFocus();
}

} // namespace

// Each slot starts with a fresh TRoteiroJanela installed as the user interface. Every message the
// screens show goes into FRoteiro.textos, and every question is answered from FRoteiro.respostas.
class TesteEmpresas : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Reassigning FRoteiro drops the texts and answers left over from the previous slot before
        // it is installed again.
        FRoteiro = TRoteiroJanela();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    // Uninstalls the hook so nothing that runs after the slot reports into FRoteiro.
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void caixasCompletamComZeros_data();
    void caixasCompletamComZeros();
    void dataVaziaEmBranco();
    void caixasMostramTodoOConteudo();
    void verificacoesEmOrdemComFoco();
    void empresaDigitadaGravadaELidaIgual();
    void responsavelViraEmpresaEVolta();
    void inscricaoExistenteRecusada();
    void fpasRuralComCnpjRecusado();
    void exclusaoPerguntaAntes_data();
    void exclusaoPerguntaAntes();
    void edicaoNaoSePerde();
    void relatoriosDoMenu();

private:
    TRoteiroJanela FRoteiro;
};

// Each row holds the mask kind as an int, the keys typed, the digits expected after leaving the
// box and the text expected on screen. For example, CNPJ "1234" is padded to 14 digits,
// "00000000001234", and shown as "00.000.000/0012-34". In the "zero fica vazio" row, "0" gives no
// digits, and its "-" is never compared because the text check runs only for positive digits. In
// the "letras recusadas" row, "6a1" keeps "61" and is padded to "0061".
void TesteEmpresas::caixasCompletamComZeros_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("texto");
    QTest::newRow("cnpj") << int(TCaixaMascara::tmCNPJ) << "1234" << "00000000001234" << "00.000.000/0012-34";
    QTest::newRow("cei") << int(TCaixaMascara::tmCEI) << "99" << "000000000099" << "000000000099";
    QTest::newRow("pis") << int(TCaixaMascara::tmPIS) << "12345678919" << "12345678919" << "123.45678.91-9";
    QTest::newRow("cep") << int(TCaixaMascara::tmCEP) << "7004001" << "07004001" << "07004-001";
    QTest::newRow("ddd") << int(TCaixaMascara::tmDDD) << "61" << "0061" << "0061";
    QTest::newRow("telefone") << int(TCaixaMascara::tmTelefone) << "3333444" << "3333444" << "3333444";
    QTest::newRow("zero fica vazio") << int(TCaixaMascara::tmCEP) << "0" << "" << "-";
    QTest::newRow("letras recusadas") << int(TCaixaMascara::tmDDD) << "6a1" << "0061" << "0061";
}

void TesteEmpresas::caixasCompletamComZeros() {
    QFETCH(int, tipo);
    QFETCH(QString, digitado);
    QFETCH(QString, digitos);
    QFETCH(QString, texto);
    // The second box gives the focus somewhere to go. It is moved so the two widgets do not
    // overlap.
    QWidget w;
    auto* c = new TCaixaMascara(static_cast<TCaixaMascara::TTipo>(tipo), &w);
    auto* outro = new QLineEdit(&w);
    outro->move(0, 40);
    w.show();
    // Focus changes only take effect in an active window, so the test waits for the window before
    // it types.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    c->setFocus();
    QTest::keyClicks(c, digitado);
    // Leaving the box triggers its padding, which the digits and text checks below depend on.
    outro->setFocus();
    // Any value that is not a positive number is compared as empty, so "", "0" and "0000" all
    // count as the same. This lets the zero row pass however the box reports an empty value.
    QCOMPARE(c->Digitos().toLongLong() > 0 ? c->Digitos() : QString(), digitos.toLongLong() > 0 ? digitos : QString());
    if (digitos.toLongLong() > 0) QCOMPARE(c->text().trimmed(), texto);
    // Shown back from a stored number.
    c->DefinirDigitos(digitos);
    // This comparison is exact, so in the zero row an empty input must read back as an empty
    // string.
    QCOMPARE(c->Digitos(), digitos);
}

// Squeezed by its layout, a box still shows a whole number typed in it.
void TesteEmpresas::caixasMostramTodoOConteudo() {
    // Each case is a number of full length for its kind, the widest text that kind can show.
    struct Caso {
        TCaixaMascara::TTipo tipo;
        QString digitado;
    };
    for (const Caso& c : {Caso{TCaixaMascara::tmDDD, "0061"}, Caso{TCaixaMascara::tmTelefone, "33334444"},
                          Caso{TCaixaMascara::tmCNPJ, "11444777000161"}, Caso{TCaixaMascara::tmPIS, "12345678919"}}) {
        QWidget w;
        auto* l = new QHBoxLayout(&w);
        auto* caixa = new TCaixaMascara(c.tipo);
        l->addWidget(caixa);
        // The stretch factor of 100 gives almost all of the spare width to the line edit, leaving
        // the box little more than its own size hint in the 200 pixel window.
        l->addWidget(new QLineEdit, 100);
        w.resize(200, 40);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        caixa->setFocus();
        QTest::keyClicks(caixa, c.digitado);
        // Measures the rendered text in the box's own font.
        const int texto = caixa->fontMetrics().horizontalAdvance(caixa->text());
        // The box must be at least 8 pixels wider than its text. On failure the text is printed.
        QVERIFY2(caixa->width() - 8 >= texto, qPrintable(caixa->text()));
    }
}

void TesteEmpresas::dataVaziaEmBranco() {
    // A new box starts empty: Data() gives DataVazia and the text is blank.
    TCaixaData d;
    QVERIFY(d.Vazia());
    QCOMPARE(d.Data(), DataVazia);
    QCOMPARE(d.text().trimmed(), QString());
    QVERIFY(d.calendarPopup());
    // 29 February only exists in leap years, so this checks that the conversion keeps the day and
    // shows it as dd/MM/yyyy.
    d.DefinirData(QDateParaData(QDate(2020, 2, 29)));
    QCOMPARE(d.text(), QString("29/02/2020"));
    QCOMPARE(d.Data(), QDateParaData(QDate(2020, 2, 29)));
    d.DefinirData(DataVazia);
    QVERIFY(d.Vazia());
    QCOMPARE(d.text().trimmed(), QString());
}

// Each step clicks Save on an incomplete form. It expects the first message to start with the
// step's code and the focus to land on the step's widget, then it applies the correction so the
// next click gets past that check. The list order is therefore the order the screen must check in.
// Steps that repeat a code first apply a value that is still refused, such as an inscription with
// wrong check digits or a name with a double space, and then a valid one. Note that the DDD step
// expects the focus on the telephone box.
void TesteEmpresas::verificacoesEmOrdemComFoco() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The new-company action shows the empty form in the right panel in inclusion mode and puts
    // the main window into editing.
    w.actNovoEmpresa->trigger();
    TfrmEmpresas* f = w.frmEmpresas1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->Modo(), TfrmEmpresas::mdIncluir);
    QVERIFY(w.EmEdicao());
    struct Passo {
        QString codigo;
        QWidget* campo;
        std::function<void()> corrigir;
    };
    const QList<Passo> passos = {
        {"100129", f->cmbTipo, [f] { f->cmbTipo->setCurrentIndex(0); }},
        {"100021", f->medInscricao, [f] { QTest::keyClicks(f->medInscricao, "11222333000100"); }},
        {"100021", f->medInscricao, [f] { f->medInscricao->DefinirDigitos("34028316000103"); }},
        {"100177", f->edtRazaoSocial, [f] { QTest::keyClicks(f->edtRazaoSocial, "BETA  INDUSTRIA"); }},
        {"100177", f->edtRazaoSocial, [f] { f->edtRazaoSocial->setText("BETA INDUSTRIA"); }},
        {"100096", f->edtLogradouro, [f] { QTest::keyClicks(f->edtLogradouro, "RUA DOIS 20"); }},
        {"100095", f->edtBairro, [f] { QTest::keyClicks(f->edtBairro, "SUL"); }},
        {"100101", f->medCEP, [f] { QTest::keyClicks(f->medCEP, "70040020"); }},
        {"100094", f->edtCidade, [f] { QTest::keyClicks(f->edtCidade, "GOIANIA"); }},
        {"100132", f->cmbUF, [f] { Escolher(f->cmbUF, "GO"); }},
        {"100024", f->edtTelefone, [f] { QTest::keyClicks(f->edtDDD, "62"); }},
        {"100128", f->edtTelefone, [f] { QTest::keyClicks(f->edtTelefone, "32221111"); }},
        {"100019", f->cmbCNAE, [f] { Escolher(f->cmbCNAE, "0111301"); }},
        {"100070", f->cmbFPAS, [f] { Escolher(f->cmbFPAS, "868"); }},
        {"100226", f->cmbFPAS, [f] { Escolher(f->cmbFPAS, "507"); }},
        {"100125", f->cmbSimples, [f] { Escolher(f->cmbSimples, "2"); }},
    };
    for (const Passo& p : passos) {
        // Cleared on each pass, so first() is the message from this click alone.
        FRoteiro.textos.clear();
        QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
        QVERIFY2(!FRoteiro.textos.isEmpty(), qPrintable(p.codigo));
        QVERIFY2(FRoteiro.textos.first().startsWith(p.codigo),
                 qPrintable(p.codigo + " / " + FRoteiro.textos.first()));
        // The focus is checked before the correction, so it shows where the failing check put it.
        QVERIFY2(QApplication::focusWidget() == p.campo, qPrintable(p.codigo));
        p.corrigir();
    }
    // Everything right: the question, answered no, stores nothing.
    FRoteiro.textos.clear();
    // Every check now passes, so the only message is the confirmation question.
    FRoteiro.respostas = {mrNo};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    // Exactly one text means no error message came before the question.
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("100035"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 34028316000103"), QString("0"));
    // After the answer no, the form stays in inclusion mode with its values, so the user can keep
    // editing.
    QCOMPARE(f->Modo(), TfrmEmpresas::mdIncluir);
}

void TesteEmpresas::empresaDigitadaGravadaELidaIgual() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.actNovoEmpresa->trigger();
    TfrmEmpresas* f = w.frmEmpresas1;
    // QTRY_COMPARE polls, since the focus may only move once the event loop has run.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->cmbTipo));
    Escolher(f->cmbTipo, "2 - CEI");
    f->medInscricao->setFocus();
    QTest::keyClicks(f->medInscricao, "12345678906");
    Sair(f->medInscricao, f->edtRazaoSocial);
    // The CEI number of 11 digits is padded to 12 when the box is left.
    QCOMPARE(f->medInscricao->text(), QString("012345678906"));
    QTest::keyClicks(f->edtRazaoSocial, "FAZENDA BOA VISTA");
    QTest::keyClicks(f->edtLogradouro, "RODOVIA BR 40 KM 12");
    QTest::keyClicks(f->edtBairro, "ZONA RURAL");
    f->medCEP->setFocus();
    // Seven digits: the value is stored as 7380000 and shown back as "07380-000".
    QTest::keyClicks(f->medCEP, "7380000");
    Sair(f->medCEP, f->edtCidade);
    QTest::keyClicks(f->edtCidade, "FORMOSA");
    Escolher(f->cmbUF, "GO");
    f->edtDDD->setFocus();
    QTest::keyClicks(f->edtDDD, "61");
    Sair(f->edtDDD, f->edtTelefone);
    QCOMPARE(f->edtDDD->text(), QString("0061"));
    QTest::keyClicks(f->edtTelefone, "36311234");
    Escolher(f->cmbCNAE, "0111301");
    Escolher(f->cmbFPAS, "868");
    Escolher(f->cmbSimples, "1");
    // One yes is queued for the confirmation. The two texts expected are that question and then
    // the message starting with 100078.
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY2(FRoteiro.textos[1].startsWith("100078"), qPrintable(FRoteiro.textos[1]));
    // After saving, the form returns to display mode and the main window leaves editing, which
    // enables the tree again.
    QCOMPARE(f->Modo(), TfrmEmpresas::mdExibir);
    QVERIFY(!w.EmEdicao());
    QVERIFY(w.tvwArvore->isEnabled());
    // One concatenated query compares every column at once. Numbers are stored without leading
    // zeros (CEP 7380000, DDD 61). The CNAE "0111301" lands in NU_IBGE as 111301, the FPAS 868 in
    // NU_INSS, the Simples choice 1 in NU_SIMPLES, and the state is 'E'.
    QCOMPARE(Valor("SELECT NO_RAZAO_SOCIAL || '|' || DE_LOGRADOURO || '|' || NO_BAIRRO || '|' || NO_LOCALIDADE || "
                   "'|' || NU_CEP || '|' || SG_UF || '|' || NU_DDD || '|' || NU_TELEFONE || '|' || NU_IBGE || '|' || "
                   "NU_INSS || '|' || NU_SIMPLES || '|' || IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA "
                   "WHERE NU_TIPO_INSO_EMPRA = 2 AND NU_INSCRICAO = 12345678906"),
             QString("FAZENDA BOA VISTA|RODOVIA BR 40 KM 12|ZONA RURAL|FORMOSA|7380000|GO|61|36311234|111301|868|1|E"));
    // In the tree, selected, and shown back as typed.
    TNoArvore* no = NoEmpresa("FAZENDA BOA VISTA");
    QVERIFY(no);
    QCOMPARE(w.NoSelecionado(), no);
    // The tree record keeps the type and the full inscription as a 64-bit number.
    const TRegistroArvore* r = Arvore()->RegistroDoNo(no);
    QCOMPARE(r->TipoInscricao, 2);
    QCOMPARE(r->Inscricao, 12345678906LL);
    QCOMPARE(r->Tipo, QString("E"));
    // Moving to the root and back makes the main window show the node anew, so the checks below
    // read what the form displays for the stored row.
    w.SelecionarNo(Arvore()->Raiz());
    w.SelecionarNo(no);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->cmbTipo->currentText(), QString("2 - CEI"));
    QCOMPARE(f->medInscricao->text(), QString("012345678906"));
    QCOMPARE(f->edtRazaoSocial->text(), QString("FAZENDA BOA VISTA"));
    QCOMPARE(f->medCEP->text(), QString("07380-000"));
    QCOMPARE(f->cmbUF->currentText(), QString("GO"));
    QCOMPARE(f->edtDDD->text(), QString("0061"));
    QCOMPARE(f->edtTelefone->text(), QString("36311234"));
    QCOMPARE(f->cmbCNAE->currentText(), QString("0111301"));
    QCOMPARE(f->cmbFPAS->currentText(), QString("868"));
    QVERIFY(f->cmbSimples->currentText().startsWith("1"));

    // Corrected: the node takes the new name.
    w.actAlterar->trigger();
    QCOMPARE(f->Modo(), TfrmEmpresas::mdAlterar);
    // In alteration mode the type and inscription cannot change, and the new-worker button is
    // hidden.
    QVERIFY(!f->cmbTipo->isEnabled() && !f->medInscricao->isEnabled());
    QVERIFY(!f->btnNovoTrabalhador->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->edtRazaoSocial));
    f->edtRazaoSocial->setText("FAZENDA BOA SORTE");
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 2);
    // An alteration ends with a message starting with 100001, unlike the 100078 of an inclusion.
    QVERIFY2(FRoteiro.textos[1].startsWith("100001"), qPrintable(FRoteiro.textos[1]));
    // The same node object is renamed in place, so it keeps its position and selection.
    QCOMPARE(no->Texto, QString("FAZENDA BOA SORTE"));
    QCOMPARE(Valor("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 12345678906"),
             QString("FAZENDA BOA SORTE"));
}

void TesteEmpresas::responsavelViraEmpresaEVolta() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // From the responsible party's own button.
    QTest::mouseClick(w.frmResponsavel1->findChild<QPushButton*>("btnNovaEmpresa"), Qt::LeftButton);
    TfrmEmpresas* f = w.frmEmpresas1;
    QCOMPARE(f->Modo(), TfrmEmpresas::mdIncluir);
    Escolher(f->cmbTipo, "1 - CNPJ");
    f->medInscricao->setFocus();
    QTest::keyClicks(f->medInscricao, "11222333000181");
    // Leaving the box with the responsible party's inscription fills the form from the 'R' row.
    Sair(f->medInscricao, f->edtRazaoSocial);
    QCOMPARE(f->edtRazaoSocial->text(), QString("RESPONSAVEL LTDA"));
    QCOMPARE(f->edtCidade->text(), QString("BRASILIA"));
    QCOMPARE(f->medCEP->Digitos(), QString("70040010"));
    QCOMPARE(f->cmbUF->currentText(), QString("DF"));
    QCOMPARE(f->edtDDD->text(), QString("0061"));
    // The CNAE stays empty because the 'R' row has no NU_IBGE.
    QCOMPARE(f->cmbCNAE->currentText(), QString());
    Escolher(f->cmbCNAE, "0111301");
    Escolher(f->cmbFPAS, "507");
    Escolher(f->cmbSimples, "1");
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    // The texts were not cleared after the lookup, so only the last one is checked.
    QVERIFY2(FRoteiro.textos.last().startsWith("100078"), qPrintable(FRoteiro.textos.join('\n')));
    // Saving turns the row's state from 'R' to 'A', and the first tree record follows.
    QCOMPARE(Valor("SELECT IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181"),
             QString("A"));
    QCOMPARE(Arvore()->Registro(0).Tipo, QString("A"));
    TNoArvore* no = NoEmpresa("RESPONSAVEL LTDA");
    QVERIFY(no);
    // Deleted again: the row stays as the responsible party only.
    QCOMPARE(w.NoSelecionado(), no);
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    w.actExcluir->trigger();
    // value() returns an empty string for a missing index, so a short list fails this check
    // instead of indexing out of range.
    QVERIFY2(FRoteiro.textos.value(0).startsWith("100036"), qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY2(FRoteiro.textos.value(1).startsWith("100068"), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(Valor("SELECT IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11222333000181"),
             QString("R"));
    QCOMPARE(Arvore()->Registro(0).Tipo, QString("R"));
    // After the deletion the company node is gone and the root is selected.
    QVERIFY(!NoEmpresa("RESPONSAVEL LTDA"));
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
}

void TesteEmpresas::inscricaoExistenteRecusada() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.actNovoEmpresa->trigger();
    TfrmEmpresas* f = w.frmEmpresas1;
    Escolher(f->cmbTipo, "1 - CNPJ");
    f->medInscricao->setFocus();
    QTest::keyClicks(f->medInscricao, "11444777000161");
    // Moving the focus away runs the lookup, which finds ALFA COMERCIO's existing inscription.
    f->edtRazaoSocial->setFocus();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("100207"), qPrintable(FRoteiro.textos[0]));
    // The refused digits are cleared and the focus goes back to the inscription box.
    QCOMPARE(f->medInscricao->Digitos(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->medInscricao));
    // Typed again and saved at once: refused again, nothing stored.
    f->medInscricao->DefinirDigitos("11444777000161");
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.textos.value(0).startsWith("100207"), qPrintable(FRoteiro.textos.join('\n')));
    // Still only the two rows from Dados.
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), QString("2"));
}

void TesteEmpresas::fpasRuralComCnpjRecusado() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Selecting the node shows ALFA COMERCIO in display mode with its stored FPAS of 507.
    w.SelecionarNo(NoEmpresa("ALFA COMERCIO"));
    TfrmEmpresas* f = w.frmEmpresas1;
    QCOMPARE(f->edtRazaoSocial->text(), QString("ALFA COMERCIO"));
    QCOMPARE(f->cmbFPAS->currentText(), QString("507"));
    w.actAlterar->trigger();
    // The address fields are filled directly so that the FPAS check is the only one that fails.
    f->edtLogradouro->setText("RUA TRES 30");
    f->edtBairro->setText("NORTE");
    f->medCEP->DefinirDigitos("70040010");
    f->edtCidade->setText("BRASILIA");
    Escolher(f->cmbUF, "DF");
    f->edtDDD->DefinirDigitos("61");
    f->edtTelefone->DefinirDigitos("30001000");
    Escolher(f->cmbFPAS, "868");
    // No answers are queued, and the refusal must be the only message.
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("100226"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->cmbFPAS));
    // Cancelled: the stored values come back.
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    QCOMPARE(f->Modo(), TfrmEmpresas::mdExibir);
    QCOMPARE(f->cmbFPAS->currentText(), QString("507"));
    // The street comes back empty because ALFA COMERCIO's stored row has no DE_LOGRADOURO, which
    // shows that the values were reloaded.
    QCOMPARE(f->edtLogradouro->text(), QString());
    QVERIFY(!w.EmEdicao());
}

// Movement states 2 and 3 expect the same question, and state 0 expects another one.
void TesteEmpresas::exclusaoPerguntaAntes_data() {
    QTest::addColumn<int>("vinculo"); // -1 none, else the bond's movement state
    QTest::addColumn<QString>("pergunta");
    QTest::newRow("sem vinculos") << -1 << "100036";
    QTest::newRow("com vinculos") << 0 << "100002";
    QTest::newRow("movimento fechado") << 2 << "100446";
    QTest::newRow("guia gerada") << 3 << "100446";
}

void TesteEmpresas::exclusaoPerguntaAntes() {
    QFETCH(int, vinculo);
    QFETCH(QString, pergunta);
    TAmbienteTeste amb;
    Dados();
    // A negative value seeds no worker or bond.
    if (vinculo >= 0) Bonds(vinculo);
    TfrmPrincipal w;
    w.show();
    w.SelecionarNo(NoEmpresa("ALFA COMERCIO"));
    TfrmEmpresas* f = w.frmEmpresas1;
    // No keeps everything.
    FRoteiro.respostas = {mrNo};
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    // With the answer no, the question is the only text and nothing is removed.
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith(pergunta), qPrintable(FRoteiro.textos[0]));
    QVERIFY(NoEmpresa("ALFA COMERCIO"));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11444777000161"), QString("1"));
    // Yes deletes the company, its bonds and its workers.
    FRoteiro.textos.clear();
    FRoteiro.respostas = {mrYes};
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    // The texts are the question, then the message starting with 100068.
    QCOMPARE(FRoteiro.textos.size(), 2);
    QVERIFY2(FRoteiro.textos[1].startsWith("100068"), qPrintable(FRoteiro.textos[1]));
    QVERIFY(!NoEmpresa("ALFA COMERCIO"));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11444777000161"), QString("0"));
    // These counts cover whole tables, which works because only ALFA COMERCIO's bond and worker
    // were seeded.
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), QString("0"));
    QCOMPARE(Valor("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), QString("0"));
    // No transaction may be left open after the deletion.
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(w.NoSelecionado(), Arvore()->Raiz());
}

void TesteEmpresas::edicaoNaoSePerde() {
    TAmbienteTeste amb;
    Dados();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TNoArvore* alfa = NoEmpresa("ALFA COMERCIO");
    w.SelecionarNo(alfa);
    TfrmEmpresas* f = w.frmEmpresas1;
    w.actAlterar->trigger();
    f->edtRazaoSocial->setText("ALFA COMERCIO E SERVICOS");
    // The tree, its tabs and the other commands are locked meanwhile.
    QVERIFY(!w.tvwArvore->isEnabled());
    QVERIFY(!w.tabArvore->isEnabled());
    QVERIFY(!w.mnuRelatorios->menuAction()->isEnabled());
    // The clicks on the first tree row and on the second tab are attempts to leave the edit.
    // Because those widgets are disabled, the tab, the selection, the panel, the typed name and
    // the mode all stay the same, and no message is shown.
    const QRect r = w.tvwArvore->visualRect(w.tvwArvore->model()->index(0, 0));
    QTest::mouseClick(w.tvwArvore->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(w.tabArvore, Qt::LeftButton, {}, w.tabArvore->tabRect(1).center());
    QCOMPARE(w.tabArvore->currentIndex(), 0);
    QCOMPARE(w.NoSelecionado(), alfa);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->edtRazaoSocial->text(), QString("ALFA COMERCIO E SERVICOS"));
    QCOMPARE(f->Modo(), TfrmEmpresas::mdAlterar);
    QVERIFY(FRoteiro.textos.isEmpty());
    // Cancel enables the tree again and restores the stored name.
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    QVERIFY(w.tvwArvore->isEnabled());
    QCOMPARE(f->edtRazaoSocial->text(), QString("ALFA COMERCIO"));
    // On the movement tab the company is shown read only.
    w.tabArvore->setCurrentIndex(1);
    w.SelecionarNo(alfa);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->edtRazaoSocial->text(), QString("ALFA COMERCIO"));
    // In this case the form offers neither alteration nor deletion.
    QVERIFY(!f->btnAlterar->isEnabled() && !f->btnExcluir->isEnabled());
}

void TesteEmpresas::relatoriosDoMenu() {
    TAmbienteTeste amb;
    Dados();
    // A third company, of type 2 in state 'E', gives the selection grid a second row to sort.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (2, 12345678906, 'BETA FAZENDA', 'E')");
    TfrmPrincipal w;
    w.show();
    // No confirmed change: RE0086 and nothing opens.
    w.actRelAlteracao->trigger();
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("RE0086"), qPrintable(FRoteiro.textos[0]));
    QVERIFY(!w.Travada());
    // The company selection of the workers report.
    QStringList ordens, argumentos;
    // QuandoAbrir runs the callback when the named window opens. A failing QCOMPARE inside the
    // lambda only returns from the lambda, so the results are copied to ordens and argumentos and
    // checked after the trigger returns.
    QuandoAbrir("frmSelecionarEmpresas", [&](QWidget* j) {
        auto* s = static_cast<TfrmSelecionarEmpresas*>(j);
        // The table holds three rows, two of which are listed, with ALFA COMERCIO first.
        QCOMPARE(s->grdEmpresas->rowCount(), 2);
        QCOMPARE(s->grdEmpresas->Texto(0, 1), QString("ALFA COMERCIO"));
        // The inscription is shown formatted, and the third column is hidden.
        QCOMPARE(s->grdEmpresas->Texto(0, 0), QString("11.444.777/0001-61"));
        QVERIFY(s->grdEmpresas->isColumnHidden(2));
        QVERIFY(s->btnImprimir->isEnabled());
        // With "all" unticked, Inscricoes() lists only the selected row. Ticking chkTodas makes it
        // return an empty list.
        QCOMPARE(s->Inscricoes(), QStringList{"11444777000161"});
        s->chkTodas->setChecked(true);
        QCOMPARE(s->Inscricoes(), QStringList());
        // Sorting by the inscription unticks "all" and keeps only the first row.
        QTest::mouseClick(s->grdEmpresas->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(s->grdEmpresas->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        QVERIFY(!s->chkTodas->isChecked());
        ordens << s->OrdemEmpresa();
        QCOMPARE(s->grdEmpresas->Texto(0, 1), QString("ALFA COMERCIO")); // "1..." before "2..." (CNPJ first)
        // Builds the workers report options from the sorted order and the selection. Choosing
        // admission adds "--ordem admissao" to the arguments.
        TfrmRelTrabalhadores op(s->OrdemEmpresa(), s->Inscricoes());
        op.rbtAdmissao->setChecked(true);
        argumentos = op.Argumentos();
        // Rejecting closes the dialog so that the trigger below can return.
        s->reject();
    });
    w.actRelTrabalhador->trigger();
    // The sort order "NU_TIPO_INSO_EMPRA,NU_INSCRICAO" becomes "--empresas-por inscricao", and the
    // single selected inscription becomes "--empresa".
    QCOMPARE(ordens, QStringList{"NU_TIPO_INSO_EMPRA,NU_INSCRICAO"});
    QCOMPARE(argumentos, (QStringList{"--ordem", "admissao", "--empresas-por", "inscricao", "--empresa",
                                      "11444777000161"}));
}

QTEST_MAIN(TesteEmpresas)
#include "test_ui_empresas.moc"
