// The search window and the filter dialogs, driven by key clicks.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uLocalizaPadrao.h"
#include "app/ui/uLocalizar.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Dados creates three companies: one in state 'R' and two in state 'E', the second of them
// registered under inscription type 2. It also creates one worker with a bond at each 'E' company,
// admitted on 2010-01-04 and 2015-03-02.
void Dados() {
    auto sql = [](const QString& s) { DBUtils()->ExecutarSQL(s); };
    sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'Alfa Comercio', 'E')");
    sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (2, 123456789012, 'ZETA COMERCIO', 'E')");
    sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04')");
    sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO) VALUES (2, 123456789012, 12345678919, 1, '2015-03-02')");
}

} // namespace

class TesteLocalizar : public QObject {
    Q_OBJECT
private slots:
    void init() {
        FRoteiro = TRoteiroJanela();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void chaveCnpjTravaEmpresaERecusaLetras();
    void limitesPorChave_data();
    void limitesPorChave();
    void trocarChaveLimpaEFoca();
    void conteudoEmBrancoPedeConteudo();
    void nomeSemResultadoNaoDevolveNada();
    void nomeEncontraEDevolveLinhaDoCursor();
    void trabalhadorPorPis();
    void filtroDigitoLimpaNome();
    void filtroTextosMarcados_data();
    void filtroTextosMarcados();
    void filtroAlturas();
    void gradeCabeSeusTextos();

private:
    TRoteiroJanela FRoteiro;
};

void TesteLocalizar::chaveCnpjTravaEmpresaERecusaLetras() {
    TfrmLocalizar f;
    f.show();
    QCOMPARE(f.windowTitle(), QString::fromUtf8("Localizar Empresa/Trabalhador"));
    // Trabalhador is picked first so that clicking CNPJ can be seen to force the choice back to
    // Empresa.
    f.cmbProcurar->setCurrentIndex(1);
    f.rbtCNPJ->click();
    QCOMPARE(f.cmbProcurar->currentText(), QString("Empresa"));
    QVERIFY(!f.cmbProcurar->isEnabled());
    // Localizar stays disabled while the content field is empty.
    QVERIFY(!f.btnLocalizar->isEnabled());
    // The CNPJ key keeps only digits: from "11a.b2-2X" only 1, 1, 2, 2 remain, giving "1122".
    QTest::keyClicks(f.edtConteudo, "11a.b2-2X");
    QCOMPARE(f.edtConteudo->text(), QString("1122"));
    QVERIFY(f.btnLocalizar->isEnabled());
    QTest::keyClick(f.edtConteudo, Qt::Key_Backspace);
    QCOMPARE(f.edtConteudo->text(), QString("112"));
    f.rbtPIS->click();
    QCOMPARE(f.cmbProcurar->currentText(), QString("Trabalhador"));
    QVERIFY(!f.cmbProcurar->isEnabled());
    // Only the name key leaves the Empresa/Trabalhador choice free again.
    f.rbtNome->click();
    QVERIFY(f.cmbProcurar->isEnabled());
    QTest::keyClicks(f.edtConteudo, "Ab 1");
    QCOMPARE(f.edtConteudo->text(), QString("Ab 1")); // any character by name
}

// Each row gives a key's radio-button name, the search side (0 for company, 1 for worker) and the
// maximum length of the content: 115, 70, 14, 12 or 11.
void TesteLocalizar::limitesPorChave_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("procurar");
    QTest::addColumn<int>("limite");
    QTest::newRow("nome empresa") << "rbtNome" << 0 << 115;
    QTest::newRow("nome trabalhador") << "rbtNome" << 1 << 70;
    QTest::newRow("cnpj") << "rbtCNPJ" << 0 << 14;
    QTest::newRow("cei") << "rbtCEI" << 0 << 12;
    QTest::newRow("pis") << "rbtPIS" << 1 << 11;
}

void TesteLocalizar::limitesPorChave() {
    QFETCH(QString, chave);
    QFETCH(int, procurar);
    QFETCH(int, limite);
    TfrmLocalizar f;
    f.show();
    f.cmbProcurar->setCurrentIndex(procurar);
    f.findChild<QRadioButton*>(chave)->click();
    // Keys that force a side are paired with that side, so the index stays as set.
    QCOMPARE(f.cmbProcurar->currentIndex(), procurar);
    // 200 sevens are typed, and the field keeps only limite of them.
    QTest::keyClicks(f.edtConteudo, QString(200, '7'));
    QCOMPARE(f.edtConteudo->text().size(), limite);
}

void TesteLocalizar::trocarChaveLimpaEFoca() {
    TAmbienteTeste amb;
    Dados();
    TfrmLocalizar f;
    f.show();
    // The window has to be active for the focus checks below to hold.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClicks(f.edtConteudo, "comercio");
    QTest::mouseClick(f.btnLocalizar, Qt::LeftButton);
    // After a search that finds rows, Fechar becomes the default button and focus moves to the
    // grid.
    QCOMPARE(f.grdResultado->rowCount(), 2);
    QVERIFY(f.btnFechar->isDefault());
    QVERIFY(f.grdResultado->hasFocus());
    // Switching to Trabalhador clears the text and the grid, lays out three worker columns, and
    // returns focus and the default role to Localizar, which is disabled because the field is
    // empty.
    f.cmbProcurar->setCurrentIndex(1);
    QCOMPARE(f.edtConteudo->text(), QString());
    QCOMPARE(f.grdResultado->rowCount(), 0);
    QCOMPARE(f.grdResultado->columnCount(), 3);
    QCOMPARE(f.grdResultado->horizontalHeaderItem(2)->text(), QString::fromUtf8("Data Admissão"));
    QVERIFY(f.edtConteudo->hasFocus());
    QVERIFY(f.btnLocalizar->isDefault());
    QVERIFY(!f.btnLocalizar->isEnabled());
}

void TesteLocalizar::conteudoEmBrancoPedeConteudo() {
    TAmbienteTeste amb;
    TfrmLocalizar f;
    f.show();
    // Spaces alone enable the button, yet the search refuses them with message 990405 and returns
    // an empty list.
    QTest::keyClicks(f.edtConteudo, "   ");
    QVERIFY(f.btnLocalizar->isEnabled());
    QTest::mouseClick(f.btnLocalizar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("990405"), qPrintable(FRoteiro.textos[0]));
    QVERIFY(f.Lista().isEmpty());
}

void TesteLocalizar::nomeSemResultadoNaoDevolveNada() {
    TAmbienteTeste amb;
    Dados();
    TfrmLocalizar f;
    f.show();
    QTest::keyClicks(f.edtConteudo, "inexistente");
    // Return triggers Localizar because it is the default button while nothing has been found.
    QTest::keyClick(f.edtConteudo, Qt::Key_Return); // the default button
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("990092"), qPrintable(FRoteiro.textos[0]));
    QCOMPARE(f.grdResultado->rowCount(), 0);
    // With no result the grid keeps the two-column company layout.
    QCOMPARE(f.grdResultado->columnCount(), 2);
    QCOMPARE(f.grdResultado->horizontalHeaderItem(0)->text(), QString::fromUtf8("Razão Social"));
    QTest::mouseClick(f.btnFechar, Qt::LeftButton);
    TItemLocalizado item;
    // Closing with Fechar and no chosen row makes Resultado return false.
    QVERIFY(!f.Resultado(item));
}

void TesteLocalizar::nomeEncontraEDevolveLinhaDoCursor() {
    TAmbienteTeste amb;
    Dados();
    TfrmLocalizar f;
    f.show();
    QTest::keyClicks(f.edtConteudo, "Comerc");
    QTest::keyClick(f.edtConteudo, Qt::Key_Return);
    QVERIFY(FRoteiro.textos.isEmpty());
    QCOMPARE(f.grdResultado->rowCount(), 2); // the responsible party alone is not a company
    QCOMPARE(f.grdResultado->item(0, 0)->text(), QString("Alfa Comercio"));
    // A 14-digit CNPJ is shown with its mask, while the type-2 inscription below is shown
    // unformatted.
    QCOMPARE(f.grdResultado->item(0, 1)->text(), QString("11.444.777/0001-61"));
    QCOMPARE(f.grdResultado->item(1, 1)->text(), QString("123456789012")); // a CEI as stored
    QCOMPARE(f.grdResultado->columnWidth(0), 390);
    // Sorted the other way, the cursor's row is still the one returned.
    f.grdResultado->sortByColumn(0, Qt::DescendingOrder);
    f.grdResultado->setCurrentCell(0, 0);
    QCOMPARE(f.grdResultado->item(0, 0)->text(), QString("ZETA COMERCIO"));
    QTest::keyClick(f.grdResultado, Qt::Key_Return); // Fechar is now the default button
    QVERIFY(!f.isVisible());
    TItemLocalizado item;
    QVERIFY(f.Resultado(item));
    // Tipo 0 is a company; the inscription type and number come from the ZETA row, the one under
    // the cursor after sorting.
    QCOMPARE(item.Tipo, 0);
    QCOMPARE(item.TipoInscricao, 2);
    QCOMPARE(item.Inscricao, qint64(123456789012));
    // By CNPJ.
    TfrmLocalizar g;
    g.show();
    g.rbtCNPJ->click();
    QTest::keyClicks(g.edtConteudo, "11444777000161");
    QTest::keyClick(g.edtConteudo, Qt::Key_Return);
    // An exact CNPJ finds the one company.
    QCOMPARE(g.Lista().size(), 1);
    g.rbtCEI->click();
    QTest::keyClicks(g.edtConteudo, "11444777000161");
    QTest::keyClick(g.edtConteudo, Qt::Key_Return);
    QVERIFY(g.Lista().isEmpty()); // the CEI key looks for inscription type 2
}

void TesteLocalizar::trabalhadorPorPis() {
    TAmbienteTeste amb;
    Dados();
    TfrmLocalizar f;
    f.show();
    f.rbtPIS->click();
    QTest::keyClicks(f.edtConteudo, "12345678919");
    QTest::keyClick(f.edtConteudo, Qt::Key_Return);
    QCOMPARE(f.grdResultado->rowCount(), 2); // one row per bond
    // The PIS is shown masked as 123.45678.91-9.
    QCOMPARE(f.grdResultado->item(0, 1)->text(), QString("123.45678.91-9"));
    // The second bond's admission date, 2015-03-02, is shown as dd/MM/yyyy.
    QCOMPARE(f.grdResultado->item(1, 2)->text(), QString("02/03/2015"));
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QPoint p = f.grdResultado->visualItemRect(f.grdResultado->item(1, 0)).center();
    QTest::mouseClick(f.grdResultado->viewport(), Qt::LeftButton, {}, p);
    // The click makes row 1 current, and the double-click closes the window with that row as the
    // result.
    QTest::mouseDClick(f.grdResultado->viewport(), Qt::LeftButton, {}, p);
    QVERIFY(!f.isVisible());
    TItemLocalizado item;
    QVERIFY(f.Resultado(item));
    QCOMPARE(item.Tipo, 1);
    QCOMPARE(item.PIS, qint64(12345678919));
    QCOMPARE(item.Categoria, 1);
    QCOMPARE(DataParaQDate(item.DataAdmissao), QDate(2015, 3, 2));
    // The result carries the inscription of the company in the chosen bond, the type-2 one.
    QCOMPARE(item.Inscricao, qint64(123456789012));
}

void TesteLocalizar::filtroDigitoLimpaNome() {
    // The constructor argument changes the dialog's height, as filtroAlturas checks.
    TfrmLocalizaEmpresa f(3);
    f.show();
    QCOMPARE(f.windowTitle(), QString("Localizar Empresa"));
    QVERIFY(!f.btnLocalizar->isEnabled());
    QTest::keyClicks(f.edtNome, "alfa");
    QVERIFY(f.btnLocalizar->isEnabled());
    QTest::keyClicks(f.edtInscricao, "x");
    QCOMPARE(f.edtInscricao->text(), QString()); // letters refused
    QCOMPARE(f.edtNome->text(), QString("alfa")); // a refused key changes nothing
    // The fields are exclusive: an accepted character in one clears the others, while a refused
    // letter changes nothing.
    QTest::keyClicks(f.edtInscricao, "1");
    QCOMPARE(f.edtNome->text(), QString());
    QCOMPARE(f.edtInscricao->text(), QString("1"));
    QTest::keyClicks(f.edtNome, "b");
    QCOMPARE(f.edtInscricao->text(), QString());
    QTest::keyClicks(f.edtPIS, "9a9");
    QCOMPARE(f.edtPIS->text(), QString("99"));
    QCOMPARE(f.edtNome->text(), QString());
    QTest::mouseClick(f.btnFechar, Qt::LeftButton);
    // Closing with Fechar leaves no search and an empty search text.
    QVERIFY(!f.Pesquisar());
    QCOMPARE(f.TextoBusca(), QString());
}

// Each row names the dialog (E company, T worker, P protocol), the field, the typed text and the
// expected search text, "KEY-VALUE". Names come out upper-case, and the 32-character protocol is
// split into four groups of 8 with dots.
void TesteLocalizar::filtroTextosMarcados_data() {
    QTest::addColumn<QString>("dialogo");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("empresa inscricao") << "E" << "edtInscricao" << "11444777000161" << "INSCRICAO-11444777000161";
    QTest::newRow("empresa nome") << "E" << "edtNome" << "alfa ltda" << "RAZAO-ALFA LTDA";
    QTest::newRow("empresa pis") << "E" << "edtPIS" << "12345678919" << "PIS/PASEP-12345678919";
    QTest::newRow("trabalhador pis") << "T" << "edtInscricao" << "12345678919" << "PIS/PASEP-12345678919";
    QTest::newRow("trabalhador nome") << "T" << "edtNome" << "joao" << "NOME-JOAO";
    QTest::newRow("protocolo") << "P" << "medProtocolo" << "ABCD1234EFGH5678IJKL9012MNOP3456"
                               << "PROTOCOLO-ABCD1234.EFGH5678.IJKL9012.MNOP3456";
    QTest::newRow("protocolo vazio usa inscricao") << "P" << "edtInscricao" << "123" << "INSCRICAO-123";
}

void TesteLocalizar::filtroTextosMarcados() {
    QFETCH(QString, dialogo);
    QFETCH(QString, caixa);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // Each concrete dialog is held through its base class and deleted when the slot ends.
    std::unique_ptr<TfrmLocalizaPadrao> f;
    if (dialogo == "E") f = std::make_unique<TfrmLocalizaEmpresa>(3);
    else if (dialogo == "T") f = std::make_unique<TfrmLocalizaTrabalhador>();
    else f = std::make_unique<TfrmLocalizaProtocolo>(3);
    f->show();
    auto* e = f->findChild<QLineEdit*>(caixa);
    QVERIFY(e);
    e->setFocus();
    // The cursor starts at position 0 so that typing into a masked field fills it from the start.
    e->setCursorPosition(0);
    QTest::keyClicks(e, texto);
    QVERIFY(f->btnLocalizar->isEnabled());
    QTest::mouseClick(f->btnLocalizar, Qt::LeftButton);
    QVERIFY(f->Pesquisar());
    QCOMPARE(f->TextoBusca(), esperado);
}

void TesteLocalizar::filtroAlturas() {
    // The company dialog's height grows with its argument: 107, 146 and 187; protocol dialog 3
    // gives 186.
    QCOMPARE(TfrmLocalizaEmpresa(1).height(), 107);
    QCOMPARE(TfrmLocalizaEmpresa(2).height(), 146);
    QCOMPARE(TfrmLocalizaEmpresa(3).height(), 187);
    QCOMPARE(TfrmLocalizaProtocolo(2).height(), 146);
    QCOMPARE(TfrmLocalizaProtocolo(3).height(), 186);
    TfrmLocalizaProtocolo p(2);
    p.show();
    QVERIFY(!p.btnLocalizar->isEnabled()); // the empty mask counts as empty
    // With argument 2 the protocol dialog hides its PIS field.
    QVERIFY(p.edtPIS->isHidden());
}

void TesteLocalizar::gradeCabeSeusTextos() {
    // Every column holds its title and its widest formatted value; one line
    // of text per row.
    TfrmLocalizar f;
    f.show();
    QTableWidget* g = f.grdResultado;
    // cabe compares a column's width with the larger of its title in the bold header font and the
    // sample in the grid font, plus 12 px; for example, a 70 px title and a 120 px sample need 132
    // px.
    auto cabe = [g](int coluna, const QString& exemplo) {
        QFont negrito = g->horizontalHeader()->font();
        negrito.setBold(true);
        const QString titulo = g->horizontalHeaderItem(coluna)->text();
        const int preciso = std::max(QFontMetrics(negrito).horizontalAdvance(titulo),
                                     g->fontMetrics().horizontalAdvance(exemplo)) + 12;
        return g->columnWidth(coluna) >= preciso;
    };
    f.cmbProcurar->setCurrentIndex(0);
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QString::fromUtf8("Inscrição"));
    QVERIFY(cabe(1, "00.000.000/0000-00"));
    QVERIFY(g->columnWidth(0) >= 390);
    f.cmbProcurar->setCurrentIndex(1);
    QCOMPARE(g->horizontalHeaderItem(2)->text(), QString::fromUtf8("Data Admissão"));
    QVERIFY(cabe(1, "000.00000.00-0"));
    QVERIFY(cabe(2, "00/00/0000"));
    QVERIFY(g->columnWidth(0) >= 290);
    // The default row height may exceed the font height by at most 8 px; on failure the message
    // shows the actual size.
    QVERIFY2(g->verticalHeader()->defaultSectionSize() <= g->fontMetrics().height() + 8,
             qPrintable(QString::number(g->verticalHeader()->defaultSectionSize())));
}

QTEST_MAIN(TesteLocalizar)
#include "test_ui_localizar.moc"
