// The three index lookups of the calculation: JAM coefficient, termination-guide
// coefficient and pro-rata coefficient, over rows written by the tests.
#include "common/TolvTeste.h"

#include "calc/unTCalculo.h"
#include "calc/unTDiaUtil.h"
#include "calc/unTEdicaoDemonstracao.h"

#include <QtTest>

namespace {
// Arguments are day, month, year in that order, reordered here for QDate's year, month, day
// constructor.
TDateTime D(int d, int m, int a) { return QDateParaData(QDate(a, m, d)); }
// Renders a date as dd/MM/yyyy, or "vazia" for the empty date, so a failed QCOMPARE shows readable
// dates and two empty dates compare equal by text.
QString Txt(TDateTime d) { return d == DataVazia ? QStringLiteral("vazia") : DataParaQDate(d).toString("dd/MM/yyyy"); }

// Counts the recorded inconsistencies with message 372 for file 3. Tests read it before and after
// a call and check the difference, so records left by earlier cases do not matter.
int Inconsistencias372() {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBG18_INCONSISTENCIA_ARQUIVO "
                                       "WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3");
    ds->First();
    return ds->FieldByName("N").AsInteger();
}

// One simplified row whose columns are distinct: JAM _67 .. _MAIOR_0971 are
// 0.1067, 0.1068, 0.1069, 0.1070, 0.1071, 0.1072; factor class c of _67.._70
// is 1.c67 .. 1.c70, of ATE_0971 1.c71 and of MAIOR_0971 1.c72.
void InserirSimplificado(const QString& edital, const QString& competencia) {
    // Every row inserted here has the same column values; only the edition and competence keys
    // differ, so the key alone decides whether a lookup finds a row.
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
        "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
        "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
        "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_67, "
        "IN_SIMPLIFICADO_2_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, "
        "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, "
        "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES ('" + edital + "', '" + competencia +
        "', 0.1067, 0.1068, 0.1069, 0.1070, 0.1071, 0.1072, 1.167, 1.168, 1.169, 1.170, 1.267, 1.268, 1.269, "
        "1.270, 1.171, 1.271, 1.172, 1.272)");
}
} // namespace

class TesteIndices : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // Runs once before all cases, in one transaction: empties the five tables, then writes the
    // fixture rows and commits. Only Monday to Friday are inserted as working days (dayOfWeek 6
    // and 7 are skipped), with no holidays. So 07/04/2018 (Saturday) and 11/01 and 12/01/2020
    // (Saturday, Sunday) are the non-working dates the guide tests rely on.
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        auto& bd = *DBUtils();
        bd.IniciarTransacao();
        for (const char* t : {"SVADBT15_DIA_UTIL", "SVADBT16_INDICE_GUIA_RESCISORIA", "SVADBT17_INDICE_SIMPLIFICADO",
                              "SVADBT18_INDICE_PRORATA", "SVADBG18_INCONSISTENCIA_ARQUIVO"})
            bd.ExecutarSQL(QString("DELETE FROM ") + t);
        // Weekdays of April 2018 and January 2020.
        for (QDate d(2018, 4, 1); d <= QDate(2018, 4, 30); d = d.addDays(1))
            if (d.dayOfWeek() < 6) bd.ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL VALUES ('" + d.toString("yyyy-MM-dd") + "')");
        for (QDate d(2020, 1, 1); d <= QDate(2020, 1, 31); d = d.addDays(1))
            if (d.dayOfWeek() < 6) bd.ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL VALUES ('" + d.toString("yyyy-MM-dd") + "')");
        // Edition 05/2018 gets simplified rows only for competences 02/2018 and 03/1988.
        // Competence 01/2018 has no row, which the "no row" JAM and pro-rata cases use.
        InserirSimplificado("2018-05-01", "2018-02-01");
        InserirSimplificado("2018-05-01", "1988-03-01");
        // Pro-rata rows are keyed by edition and payment date. The tests read the first value as
        // the two-months-or-more index, the second as the one-month index and the third as the
        // same-month index. Payments on 15/05, 08/06 and 04/06 exercise the factor-class rules;
        // 16/05 has no row.
        bd.ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA VALUES ('2018-05-01', '2018-05-15', 0.0987654321, 0.085, 0.082)");
        bd.ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA VALUES ('2018-05-01', '2018-06-08', 0.09, 0.085, 0.082)");
        bd.ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA VALUES ('2018-05-01', '2018-06-04', 0.09, 0.085, 0.082)");
        // Guide rows: due date Friday 06/04/2018 for payment 15/05/2018.
        bd.ExecutarSQL("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES ('2018-05-01', '2018-04-06', '2018-05-15', 0.091, 0.55)");
        // The special dates of January 2020.
        bd.ExecutarSQL("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES ('2020-01-01', '2020-01-13', '2020-01-14', 0.081, 0.41)");
        // With the row above, the two January 2020 rows give a fine of 0.41 for due date 13/01 and
        // 0.31 for due date 10/01. The special-date cases select between them.
        bd.ExecutarSQL("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES ('2020-01-01', '2020-01-10', '2020-01-13', 0.071, 0.31)");
        bd.Commit();
    }
    void cleanupTestCase() { amb.reset(); }

    // Boundaries of the option-date suffix. Up to 31/12/1966, and the empty date, give no suffix.
    // Each year 1967 to 1970 gives its own suffix. In 1971, 22/09 is the last "_ATE_0971" day, and
    // from 23/09/1971 on every date is "_MAIOR_0971".
    void sufixoOpcao_data() {
        QTest::addColumn<TDateTime>("opcao");
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("1966") << D(31, 12, 1966) << "";
        QTest::newRow("vazia") << DataVazia << "";
        QTest::newRow("1967") << D(1, 1, 1967) << "_67";
        QTest::newRow("1968") << D(5, 6, 1968) << "_68";
        QTest::newRow("1969") << D(5, 6, 1969) << "_69";
        QTest::newRow("1970") << D(31, 12, 1970) << "_70";
        QTest::newRow("15/05/1971") << D(15, 5, 1971) << "_ATE_0971";
        QTest::newRow("22/09/1971") << D(22, 9, 1971) << "_ATE_0971";
        QTest::newRow("23/09/1971") << D(23, 9, 1971) << "_MAIOR_0971";
        QTest::newRow("2010") << D(1, 2, 2010) << "_MAIOR_0971";
    }
    void sufixoOpcao() {
        QFETCH(TDateTime, opcao);
        QFETCH(QString, sufixo);
        QCOMPARE(TCalculo::SufixoOpcao(opcao), sufixo);
    }

    // Category 1 reads the JAM column chosen by the option suffix (0.1067..0.1072 in the fixture).
    // Category 2 always reads the MAIOR_0971 column, even without an option. Category 1 with no
    // suffix returns -1.
    void coeficienteJAM_data() {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<TDateTime>("opcao");
        QTest::addColumn<double>("coeficiente");
        QTest::newRow("67") << 1 << D(1, 3, 1967) << 0.1067;
        QTest::newRow("68") << 1 << D(1, 3, 1968) << 0.1068;
        QTest::newRow("69") << 1 << D(1, 3, 1969) << 0.1069;
        QTest::newRow("70") << 1 << D(1, 3, 1970) << 0.1070;
        QTest::newRow("ate 0971") << 1 << D(15, 5, 1971) << 0.1071;
        QTest::newRow("maior 0971") << 1 << D(23, 9, 1971) << 0.1072;
        QTest::newRow("categoria 2 sempre maior") << 2 << D(1, 3, 1967) << 0.1072;
        QTest::newRow("categoria 2 sem opcao") << 2 << DataVazia << 0.1072;
        QTest::newRow("antes de 1967") << 1 << D(1, 3, 1966) << -1.0;
        QTest::newRow("sem opcao") << 1 << DataVazia << -1.0;
    }
    void coeficienteJAM() {
        QFETCH(int, categoria);
        QFETCH(TDateTime, opcao);
        QFETCH(double, coeficiente);
        // Each case uses competence 01/02/2018, which has a row, so the count must not change even
        // when the result is -1 for lack of an option.
        const int antes = Inconsistencias372();
        QCOMPARE(TCalculo::CoeficienteJAM(categoria, D(1, 2, 2018), opcao, D(1, 5, 2018)), coeficiente);
        QCOMPARE(Inconsistencias372(), antes); // the row exists: nothing recorded
    }

    void coeficienteJAMSemLinha() {
        const int antes = Inconsistencias372();
        // Competence 01/01/2018 has no simplified row for edition 01/05/2018, so the result is -1
        // and one 372 record is added.
        QCOMPARE(TCalculo::CoeficienteJAM(1, D(1, 1, 2018), D(1, 2, 2010), D(1, 5, 2018)), -1.0);
        QCOMPARE(Inconsistencias372(), antes + 1);
        // An empty date is written NULL: no row, one more record, no error.
        QCOMPARE(TCalculo::CoeficienteJAM(1, DataVazia, D(1, 2, 2010), D(1, 5, 2018)), -1.0);
        // An empty edition date also finds no row and adds a record; three calls give three
        // records in total.
        QCOMPARE(TCalculo::CoeficienteJAM(1, D(1, 2, 2018), D(1, 2, 2010), DataVazia), -1.0);
        QCOMPARE(Inconsistencias372(), antes + 3);
    }

    void guiaRescisoria() {
        // Saturday 07/04/2018 is looked up as Friday 06/04/2018.
        TDateTime venc = D(7, 4, 2018);
        bool achou = false;
        // The first argument selects the column: false returns the index (0.091), true returns the
        // fine (0.55) from the same row. The pointer reports whether a row was found.
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(false, D(1, 5, 2018), venc, D(15, 5, 2018), D(28, 3, 2018), &achou), 0.091);
        QVERIFY(achou);
        QCOMPARE(Txt(venc), QString("07/04/2018")); // the caller's date is not adjusted
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(true, D(1, 5, 2018), venc, D(15, 5, 2018), D(28, 3, 2018), &achou), 0.55);
        // Another payment date: no row.
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(false, D(1, 5, 2018), venc, D(16, 5, 2018), D(28, 3, 2018), &achou), 0.0);
        QVERIFY(!achou);
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(true, D(1, 5, 2018), venc, D(16, 5, 2018), D(28, 3, 2018), &achou), 0.0);
    }

    void guiaRescisoriaDatasEspeciais_data() {
        QTest::addColumn<TDateTime>("rescisao");
        QTest::addColumn<TDateTime>("vencimento");
        QTest::addColumn<TDateTime>("pagamento");
        QTest::addColumn<double>("multa");
        QTest::addColumn<TDateTime>("vencimentoDepois");
        // Terminations on 01/01 and 02/01/2020 paid on 13/01/2020 look up due
        // 13/01/2020 and payment 14/01/2020.
        QTest::newRow("02/01/2020") << D(2, 1, 2020) << D(12, 1, 2020) << D(13, 1, 2020) << 0.41 << D(13, 1, 2020);
        // A Saturday due date (11/01) for termination on 01/01/2020 also ends up looked up, and
        // written back, as 13/01 with payment 14/01.
        QTest::newRow("01/01/2020") << D(1, 1, 2020) << D(11, 1, 2020) << D(13, 1, 2020) << 0.41 << D(13, 1, 2020);
        // Another termination date: due 12/01 (Sunday) goes back to 10/01.
        QTest::newRow("03/01/2020") << D(3, 1, 2020) << D(12, 1, 2020) << D(13, 1, 2020) << 0.31 << D(12, 1, 2020);
    }
    void guiaRescisoriaDatasEspeciais() {
        QFETCH(TDateTime, rescisao);
        QFETCH(TDateTime, vencimento);
        QFETCH(TDateTime, pagamento);
        QFETCH(double, multa);
        QFETCH(TDateTime, vencimentoDepois);
        // The call takes the due date as a variable it may rewrite, so a copy is passed and
        // compared afterwards with the expected date.
        TDateTime v = vencimento;
        // The true flag selects the fine column under edition 01/01/2020.
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(true, D(1, 1, 2020), v, pagamento, rescisao), multa);
        QCOMPARE(Txt(v), Txt(vencimentoDepois));
    }

    void proRata_data() {
        QTest::addColumn<TDateTime>("competenciaIndice");
        QTest::addColumn<TDateTime>("pagamento");
        QTest::addColumn<TDateTime>("competencia");
        QTest::addColumn<TDateTime>("opcao");
        QTest::addColumn<double>("indice");
        // Same month as the edition: IN_ATRASO_MES alone.
        QTest::newRow("mes") << D(1, 5, 2018) << D(15, 5, 2018) << D(1, 5, 2018) << D(1, 2, 2010) << 0.082;
        QTest::newRow("um mes") << D(1, 4, 2018) << D(15, 5, 2018) << D(1, 4, 2018) << D(1, 2, 2010) << 0.085;
        // Two or more months: 0.0987654321 x 1.172 (class 1, MAIOR_0971) =
        // 0.11575308642..., cut to 9 decimals.
        QTest::newRow("dois meses") << D(1, 2, 2018) << D(15, 5, 2018) << D(1, 3, 2018) << D(1, 2, 2010) << 0.115753086;
        // With option 1968 the factor is 1.168: 0.0987654321 x 1.168 = 0.1153580246..., which is
        // cut to 0.115358024. Rounding would give ...025, so this case shows that digits are cut,
        // not rounded.
        QTest::newRow("opcao 1968") << D(1, 2, 2018) << D(15, 5, 2018) << D(1, 3, 2018) << D(1, 2, 1968) << 0.115358024;
        // Option before 1967 keeps the factor at 1.
        QTest::newRow("opcao 1966") << D(1, 2, 2018) << D(15, 5, 2018) << D(1, 3, 2018) << D(1, 2, 1966) << 0.098765432;
        // Payment on day 8 or 9: class 2 (0.09 x 1.272).
        QTest::newRow("dia 8 classe 2") << D(1, 2, 2018) << D(8, 6, 2018) << D(1, 3, 2018) << D(1, 2, 2010) << 0.11448;
        // Days 1 to 7: class 1 from 09/1989 on, class 2 before.
        QTest::newRow("dia 4 classe 1") << D(1, 2, 2018) << D(4, 6, 2018) << D(1, 3, 2018) << D(1, 2, 2010) << 0.10548;
        // Competence 03/1988 is before 09/1989, so class 2 applies even on day 4: 0.09 x 1.272 =
        // 0.11448.
        QTest::newRow("dia 4 antes 1989") << D(1, 3, 1988) << D(4, 6, 2018) << D(1, 3, 1988) << D(1, 2, 2010) << 0.11448;
        // No simplified row: factor 0.
        QTest::newRow("sem simplificado") << D(1, 1, 2018) << D(15, 5, 2018) << D(1, 1, 2018) << D(1, 2, 2010) << 0.0;
        // No pro-rata row: 0.
        QTest::newRow("sem linha") << D(1, 2, 2018) << D(16, 5, 2018) << D(1, 2, 2018) << D(1, 2, 2010) << 0.0;
        // Competence after the edition: 0.
        QTest::newRow("competencia futura") << D(1, 6, 2018) << D(15, 5, 2018) << D(1, 6, 2018) << D(1, 2, 2010) << 0.0;
    }
    void proRata() {
        QFETCH(TDateTime, competenciaIndice);
        QFETCH(TDateTime, pagamento);
        QFETCH(TDateTime, competencia);
        QFETCH(TDateTime, opcao);
        QFETCH(double, indice);
        // The edition is fixed at 01/05/2018, the key of every pro-rata row in the fixture.
        const double r = TCalculo::IndiceProRata(competenciaIndice, pagamento, competencia, opcao, D(1, 5, 2018));
        // A tolerance is used instead of an exact compare because of the floating-point products.
        // A failure prints the result with 17 significant digits.
        QVERIFY2(qAbs(r - indice) < 1e-12, qPrintable(QString::number(r, 'g', 17)));
    }

    // Declared last, so QtTest runs it after the other cases, and whatever the generated edition
    // writes cannot change their expected values. Only signs are checked, and the JAM coefficient
    // only for being non-negative.
    void edicaoDemonstracao() {
        // The demonstration edition gives every late lookup a positive value.
        GerarEdicaoDemonstracao(amb->Sessao(), QDate(2018, 5, 1));
        TCalculo motor;
        // The due date is derived from competence 03/2018 by VencimentoMensal rather than written
        // out.
        TDateTime v = VencimentoMensal(D(1, 3, 2018));
        bool achou = false;
        QVERIFY(TCalculo::IndiceGuiaRescisoria(false, D(1, 5, 2018), v, D(15, 5, 2018), D(10, 3, 2018), &achou) > 0);
        QVERIFY(achou);
        QVERIFY(TCalculo::IndiceProRata(D(1, 2, 2018), D(15, 5, 2018), D(1, 2, 2018), D(1, 2, 2010), D(1, 5, 2018)) > 0);
        QVERIFY(TCalculo::CoeficienteJAM(1, D(1, 2, 2018), D(1, 2, 2010), D(1, 5, 2018)) >= 0);
    }
};

// Generates a main that runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TesteIndices)
#include "test_indices.moc"
