// Business-day calendar, due-date helpers, the process-wide dates and the
// payment window.
#include "common/TolvTeste.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "calc/unTDiaUtil.h"
#include "calc/unTEdicaoDemonstracao.h"
#include "store/unTUtilitarios.h"

#include <QtTest>

namespace {
// D takes day, month, year, the reverse of QDate's order, so D(6, 7, 2019) is 6 July 2019.
TDateTime D(int d, int m, int a) { return QDateParaData(QDate(a, m, d)); }
// Txt turns both sides of every comparison into dd/MM/yyyy text and DataVazia into "vazia", so a
// failing QCOMPARE prints readable dates and an empty result matches only an empty expectation.
QString Txt(TDateTime d) { return d == DataVazia ? QStringLiteral("vazia") : DataParaQDate(d).toString("dd/MM/yyyy"); }

// The calendar of the tests: every weekday of June to August 2019, except
// Tuesday 16/07/2019, and nothing between 10/08/2019 and 19/08/2019.
void GravarCalendario() {
    // The DELETE and all the inserts run in one transaction, so each call leaves exactly this
    // calendar; vencimentoMensalMarco2018 relies on that to undo the demonstration edition.
    DBUtils()->IniciarTransacao();
    DBUtils()->ExecutarSQL("DELETE FROM SVADBT15_DIA_UTIL");
    // June to August 2019 has 65 weekdays (20 + 23 + 22); dropping 16/07 and the six weekdays
    // 12/08 to 16/08 and 19/08 leaves the 58 rows that ajuste expects from Quantidade.
    for (QDate d(2019, 6, 1); d <= QDate(2019, 8, 31); d = d.addDays(1)) {
        // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
        if (d.dayOfWeek() >= 6) continue;
        if (d == QDate(2019, 7, 16)) continue;
        if (d >= QDate(2019, 8, 10) && d <= QDate(2019, 8, 19)) continue;
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('" + d.toString("yyyy-MM-dd") + "')");
    }
    DBUtils()->Commit();
}
} // namespace

class TesteDiaUtil : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // One environment serves the whole class, and the calendar is written only after it exists, so
    // every test below sees these 58 rows unless it changes them and puts them back.
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        GravarCalendario();
    }
    void cleanupTestCase() { amb.reset(); }

    // anterior and posterior are what DiaUtilAnterior and DiaUtilPosterior return, and ajusteAtras
    // and ajusteFrente are what AjustarDiaUtil returns backward (false) and forward (true).
    void ajuste_data() {
        QTest::addColumn<TDateTime>("data");
        QTest::addColumn<TDateTime>("anterior");
        QTest::addColumn<TDateTime>("posterior");
        QTest::addColumn<TDateTime>("ajusteAtras");
        QTest::addColumn<TDateTime>("ajusteFrente");
        QTest::newRow("dia util fica") << D(3, 7, 2019) << D(3, 7, 2019) << D(3, 7, 2019) << D(3, 7, 2019) << D(3, 7, 2019);
        QTest::newRow("sabado") << D(6, 7, 2019) << D(5, 7, 2019) << D(8, 7, 2019) << D(5, 7, 2019) << D(8, 7, 2019);
        QTest::newRow("feriado terca") << D(16, 7, 2019) << D(15, 7, 2019) << D(17, 7, 2019) << D(15, 7, 2019) << D(17, 7, 2019);
        // 10/08 to 19/08 has no row: from 18/08 backward the nearest is 09/08
        // (nine days), forward 20/08 (two days).
        QTest::newRow("lacuna atras") << D(18, 8, 2019) << DataVazia << D(20, 8, 2019) << D(18, 8, 2019) << D(20, 8, 2019);
        // From 11/08 forward the nearest is 20/08 (nine days); backward 09/08.
        QTest::newRow("lacuna frente") << D(11, 8, 2019) << D(9, 8, 2019) << DataVazia << D(9, 8, 2019) << D(11, 8, 2019);
        // Rows 58 and 59 bracket the search limit: from 16/08 the search reaches 09/08 seven days
        // back, but from 17/08 it would need eight days and returns empty.
        QTest::newRow("sete dias exatos") << D(17, 8, 2019) << DataVazia << D(20, 8, 2019) << D(17, 8, 2019) << D(20, 8, 2019);
        QTest::newRow("16/08 volta sete") << D(16, 8, 2019) << D(9, 8, 2019) << D(20, 8, 2019) << D(9, 8, 2019) << D(20, 8, 2019);
        // 20/09 is 21 days after the last row (30/08), so both searches return empty while
        // AjustarDiaUtil returns the date unchanged.
        QTest::newRow("depois do fim") << D(20, 9, 2019) << DataVazia << DataVazia << D(20, 9, 2019) << D(20, 9, 2019);
        // 01/09 is two days after 30/08, so the backward search finds it; nothing lies ahead, so
        // the forward adjustment keeps 01/09.
        QTest::newRow("fim de semana final") << D(1, 9, 2019) << D(30, 8, 2019) << DataVazia << D(30, 8, 2019) << D(1, 9, 2019);
        // 03/06 is the first row, 14 days ahead, so the forward search also comes up empty here.
        QTest::newRow("antes do inicio") << D(20, 5, 2019) << DataVazia << DataVazia << D(20, 5, 2019) << D(20, 5, 2019);
        QTest::newRow("data vazia") << DataVazia << DataVazia << DataVazia << DataVazia << DataVazia;
    }
    void ajuste() {
        QFETCH(TDateTime, data);
        QFETCH(TDateTime, anterior);
        QFETCH(TDateTime, posterior);
        QFETCH(TDateTime, ajusteAtras);
        QFETCH(TDateTime, ajusteFrente);
        // The calendar object is built directly here, without any TCalculo, unlike the free
        // AjustarDiaUtil calls below.
        TDiaUtil cal(true);
        QCOMPARE(cal.Quantidade(), 58);
        // A positive DATA value shows the dataset is positioned on a loaded row right after
        // construction.
        QCOMPARE(cal.DataSet().FieldByName("DATA").AsDateTime() > 0, true);
        QCOMPARE(Txt(cal.DiaUtilAnterior(data)), Txt(anterior));
        QCOMPARE(Txt(cal.DiaUtilPosterior(data)), Txt(posterior));
        // Unlike DiaUtilAnterior and DiaUtilPosterior, AjustarDiaUtil falls back to the input date
        // when the search in its direction finds nothing, as the gap rows show.
        QCOMPARE(Txt(AjustarDiaUtil(false, data)), Txt(ajusteAtras));
        QCOMPARE(Txt(AjustarDiaUtil(true, data)), Txt(ajusteFrente));
    }

    // The due date is the 7th of the month after the competence, moved back to the business day
    // before when the 7th is not in the calendar; the day within the competence month plays no
    // part.
    void vencimentoMensal_data() {
        QTest::addColumn<TDateTime>("competencia");
        QTest::addColumn<TDateTime>("vencimento");
        // 07/07/2019 is a Sunday: back to Friday 05/07.
        QTest::newRow("junho dia 1") << D(1, 6, 2019) << D(5, 7, 2019);
        QTest::newRow("junho dia 30") << D(30, 6, 2019) << D(5, 7, 2019);
        // The competence falls in May, before the calendar starts; 07/06/2019 is a Friday and is
        // in the table.
        QTest::newRow("maio") << D(15, 5, 2019) << D(7, 6, 2019);
        // 07/08/2019 is a Wednesday.
        QTest::newRow("julho") << D(31, 7, 2019) << D(7, 8, 2019);
        // Beyond the calendar the 7th stays as it is.
        QTest::newRow("fora do calendario") << D(10, 12, 2019) << D(7, 1, 2020);
    }
    void vencimentoMensal() {
        QFETCH(TDateTime, competencia);
        QFETCH(TDateTime, vencimento);
        QCOMPARE(Txt(VencimentoMensal(competencia)), Txt(vencimento));
    }

    // Every day of March 2018 gives the same due date, so only the month counts.
    void vencimentoMensalMarco2018() {
        // With the demonstration calendar: 07/04/2018 is a Saturday.
        GerarEdicaoDemonstracao(amb->Sessao(), QDate(2018, 5, 1));
        for (int dia = 1; dia <= 31; ++dia) QCOMPARE(Txt(VencimentoMensal(D(dia, 3, 2018))), QString("06/04/2018"));
        // The demonstration edition replaces the calendar, so the test calendar is written back
        // for the tests that follow.
        GravarCalendario();
    }

    // A payment on the 10th or later belongs to the edition of the 1st of the same month; a
    // payment up to the 9th belongs to the month before, across the year as well (01/01/2020 gives
    // 01/12/2019).
    void edital_data() {
        QTest::addColumn<TDateTime>("pagamento");
        QTest::addColumn<TDateTime>("edital");
        QTest::newRow("dia 9") << D(9, 5, 2018) << D(1, 4, 2018);
        QTest::newRow("dia 10") << D(10, 5, 2018) << D(1, 5, 2018);
        QTest::newRow("dia 31") << D(31, 5, 2018) << D(1, 5, 2018);
        QTest::newRow("janeiro dia 1") << D(1, 1, 2020) << D(1, 12, 2019);
        QTest::newRow("vazia") << DataVazia << DataVazia;
    }
    void edital() {
        QFETCH(TDateTime, pagamento);
        QFETCH(TDateTime, edital);
        QCOMPARE(Txt(EditalDoPagamento(pagamento)), Txt(edital));
    }

    void calendarioCompartilhado() {
        // No engine exists yet, so there is no shared calendar.
        QVERIFY(DiaUtilAtual() == nullptr);
        {
            TCalculo externo;
            // Creating the first engine makes the calendar available through DiaUtilAtual.
            TDiaUtil* primeiro = DiaUtilAtual();
            QVERIFY(primeiro != nullptr);
            {
                // A nested engine (the details window inside a simulation)
                // shares the same calendar.
                TCalculo interno;
                QCOMPARE(DiaUtilAtual(), primeiro);
            }
            // The inner engine is gone; the calendar stays for the outer one.
            QCOMPARE(DiaUtilAtual(), primeiro);
            // AjustarDiaUtil uses the shared calendar: Saturday 06/07 moves back to 05/07.
            QCOMPARE(Txt(AjustarDiaUtil(false, D(6, 7, 2019))), QString("05/07/2019"));
        }
        // Destroying the last engine clears the shared calendar again.
        QVERIFY(DiaUtilAtual() == nullptr);
    }

    void instantaneoDoCalendario() {
        // An engine works on the calendar as it was when the first engine was
        // created; a later engine run sees the current table.
        TCalculo motor;
        // The row is added after the engine exists, so the adjustment below still treats 06/07 as
        // a non-business day.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('2019-07-06')");
        QCOMPARE(Txt(AjustarDiaUtil(false, D(6, 7, 2019))), QString("05/07/2019"));
        // The extra row is removed so that later tests see the original 58 rows.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT15_DIA_UTIL WHERE DT_UTIL = '2019-07-06'");
    }

    void datasDoProcesso() {
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
        // With both tables emptied, loading gives empty dates, the window text is empty and no
        // date falls in a window.
        CarregarDataEdital();
        CarregarDataPagamento();
        QCOMPARE(DataEdital, DataVazia);
        QCOMPARE(DataPagamento, DataVazia);
        QCOMPARE(Utilitarios()->TextoJanelaPagamento(false), QString());
        QVERIFY(!Utilitarios()->DataNaJanelaPagamento(D(15, 5, 2018)));

        DBUtils()->ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                               "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2018-05-01', "
                               "'2018-05-15', 0.1, 0.09, 0.08)");
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2018-05-15')");
        // Only the edition date is reloaded here; DataPagamento changes only through
        // RecarregarMovimento below.
        CarregarDataEdital();
        QCOMPARE(Txt(DataEdital), QString("01/05/2018"));
        // With the edition on 01/05/2018, the window runs from the 10th of that month to the 9th
        // of the next, both ends included, as the four boundary checks below confirm.
        QCOMPARE(Utilitarios()->TextoJanelaPagamento(true), QString::fromUtf8("10/05/2018 à 09/06/2018"));
        QCOMPARE(Utilitarios()->TextoJanelaPagamento(false), QString("(entre 10/05/2018 e 09/06/2018)"));
        QVERIFY(!Utilitarios()->DataNaJanelaPagamento(D(9, 5, 2018)));
        QVERIFY(Utilitarios()->DataNaJanelaPagamento(D(10, 5, 2018)));
        QVERIFY(Utilitarios()->DataNaJanelaPagamento(D(9, 6, 2018)));
        QVERIFY(!Utilitarios()->DataNaJanelaPagamento(D(10, 6, 2018)));

        // RecarregarMovimento reloads the payment date and then runs the
        // tree step the shell installed, with the flag.
        int chamadas = 0;
        bool flag = false;
        // The callback captures locals by reference, so it is replaced with an empty function
        // before they go out of scope.
        DefinirRecargaArvore([&](bool arvore) { ++chamadas; flag = arvore; });
        RecarregarMovimento(true);
        QCOMPARE(Txt(DataPagamento), QString("15/05/2018"));
        QCOMPARE(chamadas, 1);
        QVERIFY(flag);
        DefinirRecargaArvore({});
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
        // With the callback cleared, the reload still empties DataPagamento but the count stays at
        // 1.
        RecarregarMovimento(false);
        QCOMPARE(DataPagamento, DataVazia);
        QCOMPARE(chamadas, 1);
    }

    void ehDiaUtil() {
        QVERIFY(Utilitarios()->EhDiaUtil(D(5, 7, 2019)));
        QVERIFY(!Utilitarios()->EhDiaUtil(D(6, 7, 2019)));
        // An empty date is never a business day.
        QVERIFY(!Utilitarios()->EhDiaUtil(DataVazia));
    }

    void literais() {
        QCOMPARE(DatasCalculo::Literal(D(5, 7, 2019)), QString("'2019-07-05'"));
        QCOMPARE(DatasCalculo::Literal(DataVazia), QString("NULL"));
        // Zero is treated like DataVazia and gives NULL.
        QCOMPARE(DatasCalculo::Literal(0), QString("NULL"));
    }
};

QTEST_GUILESS_MAIN(TesteDiaUtil)
#include "test_diautil.moc"
