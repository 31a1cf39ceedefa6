// Walk-throughs of a new user in the main window (offscreen), through its
// menus, tree, forms and dialogs only: a company and a bond typed from
// nothing, corrected, printed and deleted; the example payroll closed into
// its envelope and its processed guides loaded; the balance request answered
// "Sim" after the import and the balances loaded, consulted and printed.
#include "common/FolhaTeste.h"
#include "common/JanelaTeste.h"
#include "common/OcorrenciaTeste.h"
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAbreMovimento.h"
#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "app/unTConfiguracao.h"
#include "calc/ui/uConsultaSaldo.h"
#include "calc/unDatasProcesso.h"
#include "files/in/unTImportacaoIndice.h"
#include "files/in/ui/uConsultaOcorrenciaChaveIdentificacao.h"
#include "files/out/ui/uArquivosEnviadosNv.h"
#include "files/out/unTArquivo.h"
#include "guides/ui/uConsultaGuias.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/ui/uRelatorios.h"
#include "registry/ui/uEmpresas.h"
#include "registry/ui/uFuncionarios.h"
#include "registry/ui/uSelecionarEmpresas.h"
#include "store/ui/uCampos.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The user's answers by message code; any other question gets its default
// button. Every text shown is kept.
class TRoteiro : public IInterfaceUsuario {
public:
    // Every text passed to Dialogo or CaixaMensagem, in display order. The tests clear it just
    // before an action so that Vistas counts only that action's messages.
    QStringList textos;
    // Keys are matched as substrings of the shown text, not as exact codes. The first key in the
    // map's sorted order that the text contains decides the answer.
    QMap<QString, int> respostas;
    // The text is recorded before the answer is chosen, so answered questions are counted too. A
    // question with no matching key gets ResultadoBotao of its default button.
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        for (auto i = respostas.cbegin(); i != respostas.cend(); ++i)
            if (texto.contains(i.key())) return i.value();
        return ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
    // Counts the texts that contain the code. A text containing the code twice still counts once.
    int Vistas(const QString& codigo) const { return textos.filter(codigo).size(); }
};

// Returns the first column of the first row as trimmed text, or an empty string when the query
// returns no rows.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}
// onde is a table name, optionally followed by a WHERE clause, as in
// "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1".
int Contar(const QString& onde) { return Valor("SELECT COUNT(*) FROM " + onde).toInt(); }

// The model index of the tree row of that text.
QModelIndex Linha(TfrmPrincipal& w, const QString& texto) {
    auto* m = w.tvwArvore->model();
    // The search starts at the first top-level row and descends through all children. It stops at
    // the first exact match of the display text, so with duplicate names the first one in tree
    // order is used.
    const QModelIndexList achados =
        m->match(m->index(0, 0), Qt::DisplayRole, texto, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? QModelIndex() : achados.first();
}

// Clicks the tree row of that text, as the user does; false when it is not there.
bool Clicar(TfrmPrincipal& w, const QString& texto) {
    // The row is scrolled into view first, since visualRect of a row outside the viewport would
    // not be clickable. Success means the click actually made it the current index, not just that
    // the row exists.
    const QModelIndex i = Linha(w, texto);
    if (!i.isValid()) return false;
    w.tvwArvore->scrollTo(i);
    const QRect r = w.tvwArvore->visualRect(i);
    QTest::mouseClick(w.tvwArvore->viewport(), Qt::LeftButton, {}, r.center());
    return w.tvwArvore->currentIndex() == i;
}

void Aba(TfrmPrincipal& w, int aba) {
    // Switches the tree's tab by clicking the centre of the tab, so the handlers that a click
    // triggers run.
    QTest::mouseClick(w.tabArvore, Qt::LeftButton, {}, w.tabArvore->tabRect(aba).center());
}

// A list item by its beginning, a date box by "dd/mm/yyyy", a box by its text.
void Definir(QWidget* w, const QString& valor) {
    // The first item whose text starts with valor is taken. With startsWith, "cmbCategoria=1 "
    // with its trailing space cannot pick an item beginning "10".
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(valor)) {
                c->setCurrentIndex(i);
                return;
            }
        // An editable combo with no matching item takes the value as its edit text; a fixed one
        // fails the test. QFAIL returns only from Definir, so the failure is recorded and the
        // caller carries on.
        if (c->isEditable()) {
            c->setEditText(valor);
            return;
        }
        QFAIL(qPrintable("item " + valor + " of " + w->objectName()));
    } else if (auto* d = qobject_cast<TCaixaData*>(w)) {
        d->DefinirData(QDateParaData(QDate::fromString(valor, "dd/MM/yyyy")));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // The text is typed key by key after clearing, not set with setText, so whatever the edit
        // does in response to typing runs as it would for a user.
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, valor);
    } else {
        QFAIL(qPrintable("field " + w->objectName()));
    }
}

// Each entry is "objectName=value", split at the first '='. A missing child fails through
// QVERIFY2, which ends this helper only.
void Preencher(QWidget* form, const QStringList& campos) {
    for (const QString& c : campos) {
        const int p = c.indexOf('=');
        QWidget* w = form->findChild<QWidget*>(c.left(p));
        QVERIFY2(w, qPrintable(c));
        Definir(w, c.mid(p + 1));
    }
}

// Once the report preview opens: its "PDF" button saved to that file, then
// "Fechar". The text of the file goes to texto.
void ExportarAoAbrir(const QString& pdf, QString* texto) {
    // The PDF path hook is set only around the button click and cleared right after, so a later
    // preview is not silently saved to this file. The text is extracted from the file before the
    // preview is closed.
    QuandoAbrir("frmQRPreview", [=](QWidget* j) {
        TQReportPreview::DefinirEscolhaPDF([=](QWidget*) { return pdf; });
        QTest::mouseClick(j->findChild<QToolButton*>("btnPDF"), Qt::LeftButton);
        TQReportPreview::DefinirEscolhaPDF({});
        *texto = RelatorioTeste::TextoPdf(pdf);
        QTest::mouseClick(j->findChild<QToolButton*>("btnFechar"), Qt::LeftButton);
    });
}

// Once the file dialog of that name opens: the path typed in its name box and
// accepted (the dialog checks the choice itself).
void EscolherAoAbrir(const QString& dialogo, const QString& caminho, QStringList* vistas) {
    // accept is invoked through the meta-object system rather than closing the dialog, so the
    // dialog's own check of the typed path runs. vistas collects the names of the dialogs that
    // opened, which lets a test compare them against exactly the dialogs it expected.
    QuandoAbrir(
        dialogo,
        [=](QWidget* j) {
            j->findChild<QLineEdit*>("fileNameEdit")->setText(caminho);
            QMetaObject::invokeMethod(j, "accept");
        },
        vistas);
}

// The example payroll with the first payment date of the template's indexes.
QString Exemplo(TAmbienteTeste& amb) {
    // Returns an empty string when the example cannot be read. Only the first line is changed:
    // position 292 gets the earliest DT_RECOLHIMENTO_PRORATA. The result is written into the
    // environment's folder, and that copy's path is returned.
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(ds->Fields(0).AsDate()));
    amb.GravarArquivo("TOLV.RE", linhas);
    return amb.Caminho("TOLV.RE");
}

// The operator's balance file answering a request of every bond: one account
// of 100 reais each; the first account, when given, under another name and
// not matched to the PIS.
QStringList ArquivoSaldo(const QString& outroNome = QString()) {
    using namespace FolhaTeste;
    // Every record starts as 160 zeros with its record type in the first character. The fields are
    // then written over that at fixed positions with Por.
    auto linha = [](QChar t) {
        QString l(160, u'0');
        l[0] = t;
        return l;
    };
    QStringList r;
    QString h = linha(u'0');
    Por(h, 2, "302VADR1");
    // The header takes the inscription from the first company row with state 'R' or 'A', since
    // Valor reads only the first row.
    Por(h, 10, Valor("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')")
                   .rightJustified(14, u'0'));
    Por(h, 24, Txt("NOVRA", 30));
    Por(h, 54, "01122026");
    Por(h, 62, "1" + QString(29, u'0'));
    Por(h, 92, QString(35, u' '));
    r << h;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, T.NO_EMPREGADO FROM "
        "SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
        "ORDER BY V.NU_INSCRICAO, V.NU_PIS");
    // anterior = -1 means no company block is open yet. The loop opens a type-1 company block
    // whenever the inscription changes and closes the previous one first, which only works because
    // the query orders by inscription.
    qint64 anterior = -1;
    int contas = 0, empresas = 0, nEmp = 0, n = 0;
    // Closes a company block with a type-8 record: its account count and a total of 10000 per
    // account. For example, 3 accounts give 0000003 and 30000.
    auto fechar = [&] {
        QString t = linha(u'8');
        Por(t, 16, Num(nEmp, 7));
        Por(t, 23, Num(nEmp * 10000LL, 16));
        r << t;
    };
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const qint64 insc = ds->Fields(0).AsInt64();
        if (insc != anterior) {
            if (anterior >= 0) fechar();
            QString e = linha(u'1');
            Por(e, 16, Txt("EMPRESA", 40));
            Por(e, 56, "01112026");
            Por(e, 64, "01112026");
            Por(e, 72, "1" + Num(insc, 14));
            r << e;
            anterior = insc;
            ++empresas;
            nEmp = 0;
        }
        QString c = linha(u'2');
        // Account numbers run 50000000001, 50000000002 and so on across all companies. n == 1
        // picks out the very first account, the one that may get outroNome.
        Por(c, 16, Num(50000000000LL + ++n, 11));
        Por(c, 27, Txt(n == 1 && !outroNome.isEmpty() ? outroNome : ds->Fields(4).AsString().trimmed(), 40));
        Por(c, 67, Data(ds->Fields(3).AsDate()));
        Por(c, 75, Num(10000, 13));
        Por(c, 88, Num(ds->Fields(2).AsInteger(), 2));
        // PIS situation 2: the account is not matched to the PIS (a name to check).
        const bool outro = n == 1 && !outroNome.isEmpty();
        Por(c, 90, "1" + Num(insc, 14) + Num(ds->Fields(1).AsInt64(), 11) + (outro ? "02" : "01") + "00202410");
        r << c;
        ++nEmp;
        ++contas;
    }
    // Closes the last company's block, which the loop leaves open because no later inscription
    // change triggers it.
    fechar();
    QString f = linha(u'9');
    // The type-9 record carries the company count, the account count, the company count again and
    // the grand total, again 10000 per account.
    Por(f, 2, Num(empresas, 7) + Num(contas, 7) + Num(empresas, 7) + Num(contas * 10000LL, 16));
    r << f;
    // Sequence numbers 1, 2, … are written at position 155 only after every record exists, so the
    // header and the trailers are numbered too.
    for (int i = 0; i < r.size(); ++i) Por(r[i], 155, Num(i + 1, 6));
    return r;
}

// The example payroll imported from "Importar Folha", the balance request
// answered as given.
bool ImportarExemplo(TfrmPrincipal& w, TAmbienteTeste& amb, TRoteiro& roteiro, int respostaSaldo) {
    // The answer to 990075 is set only while the import runs, then removed so later questions get
    // their defaults. Success needs exactly the payroll dialog to open and 990074 and 990075 to
    // show once each.
    const QString arquivo = Exemplo(amb);
    QStringList vistas;
    EscolherAoAbrir("dlgArquivoFolha", arquivo, &vistas);
    roteiro.respostas["990075"] = respostaSaldo;
    w.actImportarFolha->trigger();
    roteiro.respostas.remove("990075");
    return vistas == QStringList{"dlgArquivoFolha"} && roteiro.Vistas("990074") == 1 &&
           roteiro.Vistas("990075") == 1;
}

} // namespace

class TesteAceitacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // What the program installs at its start.
        InstalarRelatorios();
    }
    // The script is reset so that each test starts with no recorded texts and no answers, then
    // installed as the user interface. cleanup detaches it and clears the PDF hook, so a failing
    // test leaves neither behind.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        DefinirInterfaceUsuario(nullptr);
        TQReportPreview::DefinirEscolhaPDF({});
    }
    void cadastroDigitadoCorrigidoImpressoEExcluido();
    void folhaFechadaEGuiasProcessadas();
    void solicitacaoDeSaldoCarregadaConsultadaEImpressa();
    void ocorrenciasCarregadasListadasImpressasEExcluidas();
    void indicesCarregadosMudamAJanelaDoSobre();

private:
    // The script is a member, so the pointer given to DefinirInterfaceUsuario stays valid from
    // init to cleanup.
    TRoteiro FRoteiro;
};

void TesteAceitacao::cadastroDigitadoCorrigidoImpressoEExcluido() {
    // The environment is local to the test. Because w is declared after amb, the window is
    // destroyed before the environment it uses.
    TAmbienteTeste amb;
    // The responsible party alone, as the first run leaves it.
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
        "NO_LOCALIDADE, NU_CEP, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, "
        "'RESPONSAVEL LTDA', 'RUA UM 10', 'CENTRO', 'BRASILIA', 70040010, 'DF', 61, 33334444, 'R')");
    CarregarDataEdital();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Before typing, the root row of the tree has no children.
    QCOMPARE(w.tvwArvore->model()->rowCount(w.tvwArvore->model()->index(0, 0)), 0);

    // "Novo > Empresa": the company typed.
    w.actNovoEmpresa->trigger();
    TfrmEmpresas* e = w.frmEmpresas1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(e));
    Preencher(e, {"cmbTipo=1 - CNPJ"});
    e->medInscricao->setFocus();
    QTest::keyClicks(e->medInscricao, "11444777000161");
    e->edtRazaoSocial->setFocus();
    QTest::keyClicks(e->edtRazaoSocial, "ALFA COMERCIO");
    Preencher(e, {"edtLogradouro=AVENIDA BRASIL 2000", "edtBairro=JARDIM AMERICA", "medCEP=01430000",
                  "edtCidade=SAO PAULO", "cmbUF=SP", "edtDDD=11", "edtTelefone=30304040", "cmbCNAE=0111301",
                  "cmbFPAS=507", "cmbSimples=1"});
    QTest::mouseClick(e->btnSalvar, Qt::LeftButton);
    // On failure, every text shown is joined into the message, so the actual dialog text can be
    // read in the test log.
    QVERIFY2(FRoteiro.Vistas("100078") == 1, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY(!w.EmEdicao());
    QVERIFY(Linha(w, "ALFA COMERCIO").isValid());
    // The FPAS picked as "507" is stored in NU_INSS.
    QCOMPARE(Valor("SELECT NO_RAZAO_SOCIAL || '|' || NU_INSS || '|' || SG_UF FROM SVADBG02_EMPRESA "
                   "WHERE NU_INSCRICAO = 11444777000161"),
             QString("ALFA COMERCIO|507|SP"));

    // From the company's node, "Novo > Trabalhador": the worker, the bond and
    // its termination data.
    QVERIFY(Clicar(w, "ALFA COMERCIO"));
    QVERIFY(w.actNovoTrabalhador->isEnabled());
    w.actNovoTrabalhador->trigger();
    TfrmFuncionarios* f = w.frmFuncionarios1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(f));
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdIncluir);
    f->medPIS->setFocus();
    QTest::keyClicks(f->medPIS, "12345678919");
    f->edtNome->setFocus();
    QTest::keyClicks(f->edtNome, "MARIA DE SOUZA");
    // The trailing space in "cmbCategoria=1 " keeps the prefix match on category 1.
    Preencher(f, {"medCPF=52998224725", "cmbSexo=2", "cmbGrauInstrucao=7", "cmbCategoria=1 ", "cmbCBO=010105",
                  "edtCTPS=7654321", "edtSerie=54321", "dtpNascimento=10/05/1980", "dtpAdmissao=04/01/2010",
                  "dtpMovimentacao=15/03/2024", "cmbMovimentacao=I1", "cmbTipoAviso=2", "edtHoras=44",
                  "cmbSaque=01"});
    // Page 1 of pgcFuncionario is shown before its fields are filled, as a user would have to
    // switch to it.
    f->pgcFuncionario->setCurrentIndex(1);
    Preencher(f, {"edtRemAnterior=3.000,00", "edtRemRescisao=3.000,00", "edtRemAviso=3.000,00", "cmbPensao=N",
                  "edtSaldoEmpresa=8.000,00", "edtBanco=001", "edtAgencia=1234", "edtConta=1234567"});
    // The texts are cleared right before saving, so 400078 is counted only for this save.
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.Vistas("400078") == 1, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY(!w.EmEdicao());
    // Both in the tree: the bond under its company.
    const QModelIndex bond = Linha(w, "MARIA DE SOUZA");
    QVERIFY(bond.isValid());
    QCOMPARE(bond.parent().data().toString(), QString("ALFA COMERCIO"));
    // The balance typed as "8.000,00" in Brazilian format is stored as 8000.00, and the movement
    // chosen as I1 is stored on the bond.
    QCOMPARE(Valor("SELECT CAST(R.VR_SALDO_RESCISORIO AS NUMERIC(15, 2)) || '|' || V.CO_MOVIMENTACAO FROM "
                   "SVADBG06_INFORMACAO_RESCISAO R JOIN SVADBG04_VINCULO_EMPREGATICIO V ON V.NU_PIS = R.NU_PIS "
                   "WHERE R.NU_PIS = 12345678919"),
             QString("8000.00|I1"));

    // Corrected: "Alterar" on the bond's node, a new name.
    QVERIFY(Clicar(w, "MARIA DE SOUZA"));
    w.actAlterar->trigger();
    QCOMPARE(f->Modo(), TfrmFuncionarios::mdAlterar);
    Preencher(f, {"edtNome=MARIA DE SOUZA LIMA"});
    FRoteiro.textos.clear();
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY2(FRoteiro.Vistas("400001") == 1, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY(Linha(w, "MARIA DE SOUZA LIMA").isValid());
    // The old name's row is gone, so the tree relabels the node rather than adding a second one.
    QVERIFY(!Linha(w, "MARIA DE SOUZA").isValid());
    QCOMPARE(Valor("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919"),
             QString("MARIA DE SOUZA LIMA"));

    // The three registry reports from the "Relatórios" menu.
    QString texto;
    ExportarAoAbrir(amb.Caminho("empresas.pdf"), &texto);
    w.actRelEmpresa->trigger();
    QVERIFY2(texto.contains("ALFA COMERCIO"), qPrintable(texto));
    texto.clear();
    QStringList vistas;
    // Both dialog handlers are registered before the menu is triggered. The selection dialog
    // checks all companies, prints and is rejected. Printing opens the worker report dialog, whose
    // print opens the preview that ExportarAoAbrir handles. vistas must list the two dialogs in
    // that order.
    QuandoAbrir(
        "frmSelecionarEmpresas",
        [](QWidget* j) {
            auto* s = static_cast<TfrmSelecionarEmpresas*>(j);
            s->chkTodas->setChecked(true);
            QTest::mouseClick(s->btnImprimir, Qt::LeftButton);
            s->reject();
        },
        &vistas);
    QuandoAbrir(
        "frmRelTrabalhadores",
        [](QWidget* j) {
            QTest::mouseClick(static_cast<TfrmRelTrabalhadores*>(j)->btnImprimir, Qt::LeftButton);
            static_cast<QDialog*>(j)->reject();
        },
        &vistas);
    ExportarAoAbrir(amb.Caminho("trabalhadores.pdf"), &texto);
    w.actRelTrabalhador->trigger();
    QCOMPARE(vistas, (QStringList{"frmSelecionarEmpresas", "frmRelTrabalhadores"}));
    QVERIFY2(texto.contains("MARIA DE SOUZA LIMA") && texto.contains("ALFA COMERCIO"), qPrintable(texto));
    // No confirmed registration change yet: the report says so and opens nothing.
    FRoteiro.textos.clear();
    w.actRelAlteracao->trigger();
    // With no confirmed registration change, only message RE0086 appears.
    QVERIFY2(FRoteiro.Vistas("RE0086") == 1, qPrintable(FRoteiro.textos.join('\n')));

    // Deleted, each asked first: the bond, then the company.
    QVERIFY(Clicar(w, "MARIA DE SOUZA LIMA"));
    FRoteiro.textos.clear();
    w.actExcluir->trigger();
    // Both codes must appear once per deletion. respostas has no entry for either, so each
    // question gets its default button, and the test relies on that default letting the deletion
    // go ahead.
    QVERIFY2(FRoteiro.Vistas("400036") == 1 && FRoteiro.Vistas("400068") == 1,
             qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY(!Linha(w, "MARIA DE SOUZA LIMA").isValid());
    QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO"), 0);
    QVERIFY(Clicar(w, "ALFA COMERCIO"));
    FRoteiro.textos.clear();
    w.actExcluir->trigger();
    QVERIFY2(FRoteiro.Vistas("100036") == 1 && FRoteiro.Vistas("100068") == 1,
             qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY(!Linha(w, "ALFA COMERCIO").isValid());
    // Only the responsible party's company row is left, and deleting the bond also removed its
    // worker row.
    QCOMPARE(Contar("SVADBG02_EMPRESA"), 1);
    QCOMPARE(Contar("SVADBG03_EMPREGADO"), 0);
}

void TesteAceitacao::folhaFechadaEGuiasProcessadas() {
    TAmbienteTeste amb;
    CarregarDataEdital();
    // The library is copied into the environment's folder and an envio folder is created before
    // the window opens, since closing the payroll writes its envelope there.
    QVERIFY(QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"),
                        amb.Caminho("libtvlselo.so")));
    QVERIFY(QDir().mkpath(amb.Caminho("envio")));
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The balance request is answered with mrNo, so no request envelope is made in this
    // walk-through.
    QVERIFY2(ImportarExemplo(w, amb, FRoteiro, mrNo), qPrintable(FRoteiro.textos.join('\n')));
    const int vinculos = Contar("SVADBG04_VINCULO_EMPREGATICIO");
    QCOMPARE(vinculos, 7);
    QCOMPARE(w.tvwArvore->model()->rowCount(w.tvwArvore->model()->index(0, 0)), 3);

    // "Movimento": every bond marked from the root, then the closing.
    Aba(w, 1);
    QCOMPARE(w.tabArvore->currentIndex(), 1);
    // The root row is clicked by its own display text, so marking starts from the whole tree.
    QVERIFY(Clicar(w, w.tvwArvore->model()->index(0, 0).data().toString()));
    w.actMarcarTodos->trigger();
    QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), vinculos);
    TfrmAbreMovimento* m = w.frmAbreMovimento1;
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(m));
    QVERIFY(m->btnFechamento->isEnabled());
    QStringList vistas;
    QuandoAbrir("frmDeclaracaoCiencia",
                [](QWidget* j) {
                    j->findChild<QCheckBox*>("chkDeclaracao")->setChecked(true);
                },
                &vistas);
    // Which dialog opens depends on the configuration: a folder choice when
    // SelecionaArquivoTramvel is "N", otherwise a save-file dialog. The path given matches the
    // kind of dialog.
    const bool pasta = Configuracao().SelecionaArquivoTramvel == "N";
    const QString dialogo = pasta ? "dlgPastaRescisorio" : "dlgSalvarRescisorio";
    EscolherAoAbrir(dialogo, amb.Caminho(pasta ? "envio" : "envio/GuiaTOLV.QYX"), &vistas);
    FRoteiro.textos.clear();
    QTest::mouseClick(m->btnFechamento, Qt::LeftButton);
    QCOMPARE(vistas, (QStringList{"frmDeclaracaoCiencia", dialogo}));
    QVERIFY2(FRoteiro.Vistas("990245") == 1, qPrintable(FRoteiro.textos.join('\n')));
    // The envelope in the folder; the file, its guides and its register entry stored.
    const QStringList envelopes = QDir(amb.Caminho("envio")).entryList(QDir::Files);
    QCOMPARE(envelopes, QStringList{"GuiaTOLV.QYX"});
    QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
    QVERIFY(Contar("SVADBG08_GUIA_TOTALIZADORA") > 0);
    QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), vinculos);

    // "Arquivos Gerados para Envio": the register lists the file.
    QString listado;
    int linhas = -1;
    QuandoAbrir("frmArquivosEnviadosNv", [&](QWidget* j) {
        auto* c = static_cast<TfrmArquivosEnviadosNv*>(j);
        linhas = c->grdArquivos->rowCount();
        if (linhas > 0) listado = c->grdArquivos->item(0, 2)->text();
        QTest::mouseClick(c->btnFechar, Qt::LeftButton);
    });
    w.actArquivosGerados->trigger();
    QCOMPARE(linhas, 1);
    QVERIFY2(listado.endsWith("GuiaTOLV.QYX"), qPrintable(listado));

    // The operator's processed-guides file for that output, loaded from the menu.
    QStringList retorno;
    // The return file is built from the lines stored in SVADBG14_OCORRENCIA_GUIA, in line order.
    // On lines starting with "10", QString::replace counts from 0, so characters 260 to 283 are
    // overwritten with a fixed 24-character text.
    auto gravadas = DBUtils()->AbrirConsulta("SELECT DE_LINHA_ARQUIVO FROM SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
    for (gravadas->First(); !gravadas->Eof(); gravadas->Next()) {
        QString l = gravadas->Fields(0).AsString();
        if (l.startsWith("10")) l.replace(260, 24, "104012341506202616062026");
        retorno << l;
    }
    QVERIFY(!retorno.isEmpty());
    amb.GravarArquivo("RETORNO.QY", retorno);
    vistas.clear();
    EscolherAoAbrir("dlgArquivoGuias", amb.Caminho("RETORNO.QY"), &vistas);
    FRoteiro.textos.clear();
    w.actCargaGuias->trigger();
    QCOMPARE(vistas, QStringList{"dlgArquivoGuias"});
    QVERIFY2(FRoteiro.Vistas("990074") == 1, qPrintable(FRoteiro.textos.join('\n')));
    // After the load every bond is at movement state 3, and the tree's marks agree.
    QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), vinculos);
    QCOMPARE(Arvore()->ContarMarcas(3, 3), vinculos);

    // "Imprimir Guia Processada" on a bond of the tree: the paid guide.
    const QString nome = Valor("SELECT FIRST 1 T.NO_EMPREGADO FROM SVADBG03_EMPREGADO T ORDER BY T.NO_EMPREGADO");
    Aba(w, 0);
    QVERIFY(Clicar(w, nome));
    QVERIFY(w.actImprimirGuia->isEnabled());
    QString guia;
    ExportarAoAbrir(amb.Caminho("guia.pdf"), &guia);
    FRoteiro.textos.clear();
    w.actImprimirGuia->trigger();
    QVERIFY2(!guia.isEmpty(), qPrintable(FRoteiro.textos.join('\n')));

    // "Guias > Por Guias", the processed ones: found, printed, then deleted
    // (asked first); the bonds go back to closed.
    const int guias = Contar("SVADBG08_GUIA_TOTALIZADORA");
    int listadas = -1, restantes = -1;
    QString impressas;
    vistas.clear();
    QuandoAbrir(
        "frmSelecaoGuias",
        [](QWidget* j) {
            auto* s = static_cast<TfrmSelecaoGuias*>(j);
            s->rbProcessadas->setChecked(true);
            QTest::mouseClick(s->btnConsultar, Qt::LeftButton);
            QTest::mouseClick(s->btnFechar, Qt::LeftButton);
        },
        &vistas);
    QuandoAbrir(
        "frmConsultaGuiasTotal",
        [&](QWidget* j) {
            auto* c = static_cast<TfrmConsultaGuiasTotal*>(j);
            listadas = c->grdEmpresas->rowCount();
            c->pgcGuias->setCurrentIndex(0);
            c->chkSelecionarTodas->click();
            ExportarAoAbrir(amb.Caminho("guias.pdf"), &impressas);
            QTest::mouseClick(c->btnImprimir, Qt::LeftButton);
            // Yes to QY0430 is set only around the delete click, so only that question is answered
            // Yes.
            FRoteiro.respostas["QY0430"] = mrYes;
            QTest::mouseClick(c->btnExcluir, Qt::LeftButton);
            FRoteiro.respostas.remove("QY0430");
            restantes = c->grdEmpresas->rowCount();
            QTest::mouseClick(c->btnFechar, Qt::LeftButton);
        },
        &vistas);
    FRoteiro.textos.clear();
    w.actGuiasPorGuias->trigger();
    QCOMPARE(vistas, (QStringList{"frmSelecaoGuias", "frmConsultaGuiasTotal"}));
    QCOMPARE(listadas, guias);
    QVERIFY2(!impressas.isEmpty(), qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY2(FRoteiro.Vistas("QY0430") == 1, qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(restantes, 0);
    QCOMPARE(Contar("SVADBG08_GUIA_TOTALIZADORA"), 0);
    // Deleting the processed guides returns every bond to state 2, in the database and in the
    // tree's marks.
    QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), vinculos);
    QCOMPARE(Arvore()->ContarMarcas(2, 2), vinculos);
}

void TesteAceitacao::solicitacaoDeSaldoCarregadaConsultadaEImpressa() {
    TAmbienteTeste amb;
    CarregarDataEdital();
    QVERIFY(QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"),
                        amb.Caminho("libtvlselo.so")));
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // "Sim" to the request: its place asked, the sealed request left there.
    const QString pedido = QDir(amb.Caminho("Arquivos/Solicitacao de Saldo")).filePath("SolicitacaoIS.QYX");
    QStringList vistas;
    EscolherAoAbrir("dlgEnvelope", pedido, &vistas);
    QVERIFY2(ImportarExemplo(w, amb, FRoteiro, mrYes), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(vistas, QStringList{"dlgEnvelope"});
    QVERIFY2(QFile::exists(pedido), qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), 1);
    const int vinculos = Contar("SVADBG04_VINCULO_EMPREGATICIO");

    // The operator's answer, loaded from "Valor para Fins Rescisórios".
    const QString primeiro = Valor(
        "SELECT FIRST 1 T.NO_EMPREGADO FROM SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG03_EMPREGADO T "
        "ON T.NU_PIS = V.NU_PIS ORDER BY V.NU_INSCRICAO, V.NU_PIS");
    // The balance file is built after the import, so its accounts follow the bonds just stored,
    // one per bond. Its first account carries the other name.
    amb.GravarArquivo("SALDO.TXT", ArquivoSaldo("NOME DO OPERADOR DIFERENTE"));
    vistas.clear();
    EscolherAoAbrir("dlgArquivoSaldo", amb.Caminho("SALDO.TXT"), &vistas);
    FRoteiro.textos.clear();
    w.actCargaSaldo->trigger();
    QCOMPARE(vistas, QStringList{"dlgArquivoSaldo"});
    QVERIFY2(!FRoteiro.textos.filter(QString::fromUtf8("Processamento do arquivo de saldo rescisório concluído")).isEmpty(),
             qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos);

    // The operator's other name shows under the bond; the user keeps the
    // registry's name ("Sim") and the change is confirmed and printed.
    const QModelIndex mudanca = Linha(w, "NOME DO OPERADOR DIFERENTE");
    QVERIFY(mudanca.isValid());
    // The new name appears as a child of the first bond in inscription and PIS order. That is the
    // order ArquivoSaldo writes, so that bond is the one whose account got the other name.
    QCOMPARE(mudanca.parent().data().toString(), primeiro);
    FRoteiro.textos.clear();
    FRoteiro.respostas["990301"] = mrYes;
    // The bond is clicked and then its child row. The handling may run later from the event loop,
    // so QTRY waits for 990301 to show once and for the window to stop being locked before the
    // answer is removed.
    QVERIFY(Clicar(w, primeiro));
    Clicar(w, "NOME DO OPERADOR DIFERENTE");
    QTRY_COMPARE(FRoteiro.Vistas("990301"), 1);
    QTRY_VERIFY(!w.Travada());
    FRoteiro.respostas.remove("990301");
    QVERIFY(!Linha(w, "NOME DO OPERADOR DIFERENTE").isValid());
    // The kept name leaves exactly one confirmed registration change.
    QCOMPARE(Contar("SVADBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'S'"), 1);
    QString alteracoes;
    ExportarAoAbrir(amb.Caminho("alteracoes.pdf"), &alteracoes);
    w.actRelAlteracao->trigger();
    QVERIFY2(alteracoes.contains(primeiro), qPrintable(alteracoes));

    // "Saldo Rescisório": the companies and their workers, the first company printed.
    int empresas = -1, trabalhadores = -1;
    QString texto, nomeEmpresa;
    ExportarAoAbrir(amb.Caminho("saldo.pdf"), &texto);
    // The worker count is read on page 1 after company 0 is selected on page 0. The handler
    // returns to page 0 and reselects before printing, so the report covers the first company.
    QuandoAbrir("frmConsultaSaldoCarregadoIS", [&](QWidget* j) {
        auto* c = static_cast<TfrmConsultaSaldoCarregadoIS*>(j);
        empresas = c->grdEmpresa->rowCount();
        c->pgcSaldo->setCurrentIndex(0);
        c->grdEmpresa->selectRow(0);
        nomeEmpresa = c->grdEmpresa->item(0, 1) ? c->grdEmpresa->item(0, 1)->text() : QString();
        c->pgcSaldo->setCurrentIndex(1);
        trabalhadores = c->grdTrabalhador->rowCount();
        c->pgcSaldo->setCurrentIndex(0);
        c->grdEmpresa->selectRow(0);
        QTest::mouseClick(c->btnImprimir, Qt::LeftButton);
        QTest::mouseClick(c->btnFechar, Qt::LeftButton);
    });
    w.actSaldoRescisorio->trigger();
    QCOMPARE(empresas, 3);
    QVERIFY(trabalhadores > 0);
    // The printed report shows the 100-reais balance in Brazilian format, "100,00".
    QVERIFY2(texto.contains("100,00"), qPrintable(texto));
}

void TesteAceitacao::ocorrenciasCarregadasListadasImpressasEExcluidas() {
    TAmbienteTeste amb;
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                           "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Nothing loaded yet: the consultation says so.
    w.actOcorrenciaChave->trigger();
    // With no occurrence file loaded, the consultation shows only RE0087.
    QVERIFY2(FRoteiro.Vistas("RE0087") == 1, qPrintable(FRoteiro.textos.join('\n')));

    // The operator's occurrence file, loaded from the "Carga" menu.
    using namespace OcorrenciaTeste;
    amb.GravarArquivo("OCORRENCIA.QY", {Responsavel("LOTE0001"), Empresa(2), Trabalhador(3),
                                        Trabalhador(4, "1305641254", "MARIA SOUZA")});
    QStringList vistas;
    EscolherAoAbrir("dlgArquivoChave", amb.Caminho("OCORRENCIA.QY"), &vistas);
    FRoteiro.textos.clear();
    w.actCargaChave->trigger();
    QCOMPARE(vistas, QStringList{"dlgArquivoChave"});
    // A clean load must not show 990385.
    QVERIFY2(FRoteiro.Vistas("990385") == 0, qPrintable(FRoteiro.textos.join('\n')));

    // Listed, printed, then deleted (asked first); nothing left closes the window.
    int responsaveis = -1, empresas = -1, trabalhadores = -1, restantes = -1;
    bool aberta = true;
    QString texto;
    QuandoAbrir("frmConsultaOcorrenciaChaveIdentificacao", [&](QWidget* j) {
        auto* c = static_cast<TfrmConsultaOcorrenciaChaveIdentificacao*>(j);
        responsaveis = c->grdResponsavel->rowCount();
        c->grdResponsavel->selectRow(0);
        c->pgcConsulta->setCurrentIndex(1);
        empresas = c->grdEmpresa->rowCount();
        c->grdEmpresa->selectRow(0);
        c->pgcConsulta->setCurrentIndex(2);
        trabalhadores = c->grdTrabalhador->rowCount();
        c->pgcConsulta->setCurrentIndex(0);
        c->grdResponsavel->selectRow(0);
        ExportarAoAbrir(amb.Caminho("ocorrencias.pdf"), &texto);
        QTest::mouseClick(c->btnImprimir, Qt::LeftButton);
        FRoteiro.respostas["QY0036"] = mrYes;
        QTest::mouseClick(c->btnExcluir, Qt::LeftButton);
        FRoteiro.respostas.remove("QY0036");
        // After deleting everything no responsible party is left. The window may already have
        // closed itself, so reject is called only if it is still visible.
        restantes = c->grdResponsavel->rowCount();
        aberta = c->isVisible();
        if (aberta) c->reject();
    });
    w.actOcorrenciaChave->trigger();
    QCOMPARE(responsaveis, 1);
    QCOMPARE(empresas, 1);
    QCOMPARE(trabalhadores, 2);
    QVERIFY2(texto.contains("MARIA SOUZA") && texto.contains("JOAO DA SILVA"), qPrintable(texto));
    QVERIFY2(FRoteiro.Vistas("QY0036") == 1, qPrintable(FRoteiro.textos.join('\n')));
    QCOMPARE(restantes, 0);
    QVERIFY(!aberta);
    FRoteiro.textos.clear();
    // Once the deletion is done, the consultation again reports that nothing is loaded.
    w.actOcorrenciaChave->trigger();
    QVERIFY2(FRoteiro.Vistas("RE0087") == 1, qPrintable(FRoteiro.textos.join('\n')));
}

void TesteAceitacao::indicesCarregadosMudamAJanelaDoSobre() {
    TAmbienteTeste amb;
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                           "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    CarregarDataEdital();
    CarregarDataPagamento();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Opens "Sobre", reads lblVigencia and closes it with OK, returning the label text.
    auto vigencia = [&] {
        QString texto;
        QuandoAbrir("frmSobre", [&](QWidget* j) {
            texto = j->findChild<QLabel*>("lblVigencia")->text();
            QTest::mouseClick(j->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        w.actSobre->trigger();
        return texto;
    };
    const QString antes = vigencia();
    QVERIFY(!antes.isEmpty());

    // The index archive of a new edition, loaded from "Carga > Índices do VADR".
    QString erro;
    // An index archive for an edition dated 2031-05-01 is generated in the environment's folder.
    // On failure the path is empty and erro says why.
    const QString arquivo = GerarArquivoIndicesDemonstracao(QDate(2031, 5, 1), amb.Pasta(), &erro);
    QVERIFY2(!arquivo.isEmpty(), qPrintable(erro));
    QVERIFY(QFileInfo(arquivo).isFile());
    QStringList vistas;
    EscolherAoAbrir("dlgAbrir", arquivo, &vistas);
    FRoteiro.textos.clear();
    w.actCargaIndices->trigger();
    QCOMPARE(vistas, QStringList{"dlgAbrir"});
    QVERIFY2(FRoteiro.Vistas("TI0074") == 1, qPrintable(FRoteiro.textos.join('\n')));
    // "Sobre" shows the new edition's payment window.
    const QString depois = vigencia();
    // The label must change and mention 2031, showing that it is read from the indexes just
    // loaded.
    QVERIFY2(depois != antes && depois.contains("/2031"), qPrintable(antes + " -> " + depois));
}

QTEST_MAIN(TesteAceitacao)
#include "test_ui_aceitacao.moc"
