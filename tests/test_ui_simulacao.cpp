// The simulation window over a large movement: the worker page lists its rows
// through a model, sorts by the column whose arrow is shown, and its key and
// amount columns are wide enough for their formatted content.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "calc/ui/uSimulaMovimento.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Every test builds this many workers, and the first test checks that both the grid and its model
// report exactly this row count.
const int LINHAS = 50000;

// The fixed seed 7 gives the same rows on every run, so a failing sort or width check repeats with
// the same data.
std::vector<TTrabalhadorSimulado> Trabalhadores() {
    std::vector<TTrabalhadorSimulado> v;
    QRandomGenerator g(7);
    for (int i = 0; i < LINHAS; ++i) {
        TTrabalhadorSimulado t;
        t.Tipo_Inscricao = 1;
        t.Nu_Inscricao = 11444777000161;
        // The PIS is 10000000000 plus a multiple of 100 plus i % 100, so it always has eleven
        // digits; a draw of 5 for row 42 gives 10000000500 + 42 = 10000000542.
        t.Nu_pis = QString::number(10000000000LL + g.bounded(89999999) * 100 + i % 100);
        t.NomeTrabalhador = QString("TRABALHADOR %1").arg(g.bounded(100000));
        t.Dt_admissao = QDateParaData(QDate(1990, 1, 1).addDays(g.bounded(12000)));
        // bounded(99999999) / 100.0 stays between 0 and 999999.98, so the 987654321.98 put into
        // row 123 below is strictly the largest amount in the list.
        t.Val_Tot_Rec = g.bounded(99999999) / 100.0;
        v.push_back(t);
    }
    // One of the largest amount.
    v[123].Val_Tot_Rec = 987654321.98;
    return v;
}

} // namespace

class TesteUiSimulacao : public QObject {
    Q_OBJECT
private slots:
    // A click and then a double-click on the company row must switch the page control to the
    // worker page, index 1, loaded with every generated worker.
    void cinquentaMilLinhasPorModelo() {
        TfrmSimulaMovimento w({{1, 11444777000161, "ALFA COMERCIO", 1234567.89}}, Trabalhadores());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The click goes to the centre of the cell in column 1 of the only company row.
        const QRect r = w.grdEmpresa->visualItemRect(w.grdEmpresa->item(0, 1));
        QTest::mouseClick(w.grdEmpresa->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w.grdEmpresa->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w.pgcSimulacao->currentIndex(), 1);
        QCOMPARE(w.grdTrabalhador->rowCount(), LINHAS);
        // Both the grid's own count and its model's count must hold all rows, so the worker list
        // is backed by a model.
        QCOMPARE(w.grdTrabalhador->model()->rowCount(), LINHAS);
        // No widget grid with an item per row.
        for (QTableWidget* t : w.findChildren<QTableWidget*>()) QVERIFY(t->rowCount() < 10);
        // The company's inscription 11444777000161 is shown with the CNPJ mask.
        QCOMPARE(w.edtInscricao->text(), QString("11.444.777/0001-61"));
    }

    // A click on the PIS header sorts as its arrow says, both ways.
    void pisOrdenaComoASeta() {
        // The company amount here is 10; this test only looks at the worker page.
        TfrmSimulaMovimento w({{1, 11444777000161, "ALFA COMERCIO", 10}}, Trabalhadores());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTabBar* abas = w.pgcSimulacao->tabBar();
        // Here the worker page is opened by clicking tab 1 instead of double-clicking the company
        // row.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QCOMPARE(w.pgcSimulacao->currentIndex(), 1);
        QHeaderView* h = w.grdTrabalhador->horizontalHeader();
        // Checks that the rows follow the order the header arrow shows on column 0. It compares
        // row i-1 with row i for i = 1, 98, 195 and so on, after stripping the mask's dots and
        // dash so each PIS compares as an integer: "100.00000.54-2" becomes 10000000542.
        auto conferir = [&] {
            QVERIFY(h->isSortIndicatorShown());
            QCOMPARE(h->sortIndicatorSection(), 0);
            const bool crescente = h->sortIndicatorOrder() == Qt::AscendingOrder;
            for (int i = 1; i < w.grdTrabalhador->rowCount(); i += 97) {
                const qint64 a = QString(w.grdTrabalhador->Texto(i - 1, 0)).remove('.').remove('-').toLongLong();
                const qint64 b = QString(w.grdTrabalhador->Texto(i, 0)).remove('.').remove('-').toLongLong();
                QVERIFY2(crescente ? a <= b : a >= b, qPrintable(QString("%1 %2 linha %3").arg(a).arg(b).arg(i)));
            }
        };
        // Before any click the PIS column must already show an ascending arrow and be sorted that
        // way.
        conferir();
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
        // Ten pixels into section 0 at half the header height lands on the PIS title whatever its
        // width.
        const QPoint pis(h->sectionViewportPosition(0) + 10, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, pis);
        // Each click on the same section flips the order, and the rows must follow each time.
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        conferir();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, pis);
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
        conferir();
        // By amount, the largest last.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 10, h->height() / 2));
        QCOMPARE(h->sortIndicatorSection(), 3);
        const Qt::SortOrder o = h->sortIndicatorOrder();
        // With an ascending arrow the largest amount is the last row; with a descending arrow it
        // is row 0. Either way that row must be worker 123, shown as 987.654.321,98.
        const int ultima = o == Qt::AscendingOrder ? w.grdTrabalhador->rowCount() - 1 : 0;
        QCOMPARE(w.grdTrabalhador->Texto(ultima, 3), QString("987.654.321,98"));
    }

    // Key and amount columns hold their formatted content and title; amounts
    // are right-aligned; the name takes the spare width.
    void colunasCabemNoConteudo() {
        // The company amount is the largest used, so its formatted text is the widest an amount
        // cell needs here.
        TfrmSimulaMovimento w({{1, 11444777000161, "ALFA COMERCIO", 987654321.98}}, Trabalhadores());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QFontMetrics fe = w.grdEmpresa->fontMetrics();
        // Columns 0, 2 and 3 must fit both their cell text plus a 6-pixel margin and their header
        // title.
        for (int c : {0, 2, 3}) {
            const QString texto = w.grdEmpresa->item(0, c)->text();
            QVERIFY2(w.grdEmpresa->columnWidth(c) >= fe.horizontalAdvance(texto) + 6, qPrintable(texto));
            const QString titulo = w.grdEmpresa->horizontalHeaderItem(c)->text();
            QVERIFY2(w.grdEmpresa->columnWidth(c) >= w.grdEmpresa->horizontalHeader()->fontMetrics().horizontalAdvance(titulo),
                     qPrintable(titulo));
        }
        // The amount cell of the company grid is right-aligned.
        QVERIFY(w.grdEmpresa->item(0, 3)->textAlignment() & Qt::AlignRight);
        QTabBar* abas = w.pgcSimulacao->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        TGradeSimulacao* g = w.grdTrabalhador;
        const QFontMetrics ft = g->fontMetrics();
        // Row 123 holds the largest amount, so its amount text is the widest the worker grid's
        // column 3 must fit.
        for (int c : {0, 2, 3}) {
            const QString texto = g->Texto(123, c);
            QVERIFY2(g->columnWidth(c) >= ft.horizontalAdvance(texto) + 6, qPrintable(texto));
        }
        // In the worker grid the alignment comes from the model's TextAlignmentRole, not from an
        // item.
        QVERIFY(g->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        // The name column, which takes the spare width, ends up wider than the PIS column.
        QVERIFY(g->columnWidth(1) > g->columnWidth(0));
    }
};

// QTEST_MAIN creates a full QApplication, which the shown window needs.
QTEST_MAIN(TesteUiSimulacao)
#include "test_ui_simulacao.moc"
