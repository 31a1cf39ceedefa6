// Balance complements: the deposit (rate, currency changes, restatement), the
// stored rows and totals, and the checks.
#include "common/TolvTeste.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTDiaUtil.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"

#include <QtTest>

namespace {
// Takes day, month and year in that order and passes them to QDate as year, month and day, so D(1,
// 5, 2018) is 1 May 2018.
TDateTime D(int d, int m, int a) { return QDateParaData(QDate(a, m, d)); }
// Holds the same key values that Vinculo writes into the bond and termination rows, so
// CHAVE.Condicao() finds exactly those rows.
const TChaveVinculo CHAVE{1, 11222333000181, 12345678919, 1, D(1, 2, 1965)};

// Inserts one index row for a competence after a fixed first date: six columns get jam, printed
// with up to 15 significant digits, and twelve get 1. The statement names no columns, so its 20
// values must follow the table's column order.
void Simplificado(const QString& competencia, double jam) {
    QStringList v;
    for (int i = 0; i < 6; ++i) v << QString::number(jam, 'g', 15);
    for (int i = 0; i < 12; ++i) v << "1";
    DBUtils()->ExecutarSQL("INSERT INTO SVADBT17_INDICE_SIMPLIFICADO VALUES ('2018-05-01', '" + competencia + "', " +
                           v.join(", ") + ")");
}

// Reads the stored deposit total of the termination row for CHAVE and returns -1 when it is NULL,
// so tests can tell "no total" from a real zero.
double TotalGravado() {
    auto ds = DBUtils()->AbrirConsulta("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SVADBG06_INFORMACAO_RESCISAO WHERE " +
                                       CHAVE.Condicao());
    ds->First();
    return ds->FieldByName("VR_DEPOSITO_CMPLO_SALDO").IsNull() ? -1 : ds->FieldByName("VR_DEPOSITO_CMPLO_SALDO").AsFloat();
}

// Empties the complement, termination and bond tables, then inserts one bond and one termination
// row, so each call starts from a single bond. dissidio is pasted into the SQL as written, so
// callers pass "NULL" or a quoted literal such as "'2018-05-01'". estado goes into
// IC_ESTADO_MOVIMENTO.
void Vinculo(const QString& mov, TDateTime opcao, TDateTime movimento, const QString& dissidio = "NULL", int estado = 0) {
    auto& bd = *DBUtils();
    bd.ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
    bd.ExecutarSQL("DELETE FROM SVADBG06_INFORMACAO_RESCISAO");
    bd.ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO");
    bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_ESTADO_MOVIMENTO) "
                   "VALUES (1, 11222333000181, 12345678919, 1, '1965-02-01', '" + mov + "', " +
                   DatasCalculo::Literal(movimento) + ", " + DatasCalculo::Literal(opcao) + ", " +
                   QString::number(estado) + ")");
    bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, DT_DISSIDIO) VALUES (1, 11222333000181, 12345678919, 1, '1965-02-01', " +
                   dissidio + ")");
}
} // namespace

// amb lives for the whole test case: it is created in initTestCase and reset in cleanupTestCase.
class TesteComplemento : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // Creates the environment before any database call. The bond inserted at the end has option
    // 15/02/1975 and movement 20/04/2018, and these dates bound the competences that the
    // competencia rows accept.
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        auto& bd = *DBUtils();
        bd.ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
        bd.ExecutarSQL("DELETE FROM SVADBG18_INCONSISTENCIA_ARQUIVO");
        // An 8 % rate from 1960 for category 1, so that 1966 has a rate too.
        bd.ExecutarSQL("INSERT INTO SVADBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                       "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA) VALUES (1, 1960, 1, 8)");
        // JAM is 0 for 01/1980 and 01/1966, 0.0001 for 06/1994, 0.5 for 07/1994 and 0.25 for
        // 03/2018. No row exists for 04/2018 or 05/2018, and the deposit rows rely on that gap.
        Simplificado("1980-01-01", 0);
        Simplificado("1966-01-01", 0);
        Simplificado("1994-06-01", 0.0001);
        Simplificado("1994-07-01", 0.5);
        Simplificado("2018-03-01", 0.25);
        // DataEdital is a global that the deposit calculation reads. semEdicao clears it for a
        // moment, and cleanupTestCase empties it again.
        DataEdital = D(1, 5, 2018);
        Vinculo("I1", D(15, 2, 1975), D(20, 4, 2018));
    }
    void cleanupTestCase() {
        DataEdital = DataVazia;
        amb.reset();
    }

    // The order check packs each competence as ano * 100 + mes, so 1960/01 becomes 196001 and
    // months compare correctly within a year. A size above 2 means rates exist beyond the single
    // one inserted in initTestCase.
    void aliquotas() {
        TComplementoSaldo c;
        // Read ordered by category, each category by competence.
        const auto& a = c.Aliquotas();
        QVERIFY(a.size() > 2);
        QCOMPARE(a.front().categoria, 1);
        QCOMPARE(a.front().ano, 1960);
        for (size_t i = 1; i < a.size(); ++i)
            if (a[i].categoria == a[i - 1].categoria) QVERIFY(a[i].ano * 100 + a[i].mes >= a[i - 1].ano * 100 + a[i - 1].mes);
    }

    // Each row gives a competence, a pay and the expected deposit, with -1 meaning the deposit
    // cannot be computed. At 8 %, 06/1994 gives 2750000 x 0.08 = 220000.00 and 220000.00 x 0.0001
    // = 22.00. For 03/2018 the total is 8.07 + 2.01 = 10.08.
    void deposito_data() {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<double>("remuneracao");
        QTest::addColumn<double>("deposito");
        // 8.8e11 / 1000 three times and / 2750: 0.32; no restatement (JAM 0).
        QTest::newRow("01/1980") << "01" << "1980" << 1.1e13 << 0.32;
        // The first change starts at 196701: 1966 is divided twice by 1000 and by 2750.
        QTest::newRow("01/1966") << "01" << "1966" << 1.1e10 << 0.32;
        // 220000.00 / 2750 = 80.00, restated on the unconverted base: + 22.00.
        QTest::newRow("06/1994") << "06" << "1994" << 2750000.0 << 102.0;
        // No change from 07/1994: 80.00 + 0.5 x 80.00.
        QTest::newRow("07/1994") << "07" << "1994" << 1000.0 << 120.0;
        // Truncated: 100.99 x 8 % = 8.07; restated 0.25 x 8.07 = 2.0175 -> 2.01.
        QTest::newRow("03/2018 truncado") << "03" << "2018" << 100.99 << 10.08;
        // Due in June 2018: its 10th is after 01/06/2018, no restatement.
        QTest::newRow("05/2018 sem correcao") << "05" << "2018" << 1000.0 << 80.0;
        // Due in May 2018 without an index row: cannot be computed.
        QTest::newRow("04/2018 sem indice") << "04" << "2018" << 1000.0 << -1.0;
        // A month outside 1 to 12 also yields -1 rather than a deposit.
        QTest::newRow("mes invalido") << "13" << "2018" << 1000.0 << -1.0;
    }
    // Every row uses kind "1" and the CHAVE bond. The result is compared within 1e-9, and on
    // failure the value is printed with six decimals.
    void deposito() {
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(double, remuneracao);
        QFETCH(double, deposito);
        TComplementoSaldo c;
        c.DefinirChave(CHAVE);
        c.Mes = mes;
        c.Ano = ano;
        c.Complemento = "1";
        c.Remuneracao = remuneracao;
        const double r = c.CalcularDeposito();
        QVERIFY2(qAbs(r - deposito) < 1e-9, qPrintable(QString::number(r, 'f', 6)));
    }

    // Even 03/2018, which has an index row, yields -1 once DataEdital is empty. The old date is
    // put back afterwards so the later slots again compute against 01/05/2018.
    void semEdicao() {
        const TDateTime e = DataEdital;
        DataEdital = DataVazia;
        TComplementoSaldo c;
        c.DefinirChave(CHAVE);
        c.Mes = "03"; c.Ano = "2018"; c.Remuneracao = 1000;
        QCOMPARE(c.CalcularDeposito(), -1.0);
        DataEdital = e;
    }

    // Uses the deposit rows end to end: 03/2018 stores 10.08, 05/2018 of kind "2" stores 80.00,
    // and 04/2018 is refused because it has no index row.
    void incluirListarExcluir() {
        Vinculo("I1", D(15, 2, 1975), D(20, 4, 2018));
        TComplementoSaldo c;
        QVERIFY(c.ListarPorVinculo(CHAVE));
        QCOMPARE(c.Quantidade(), 1); // the bond without complements: one empty row
        QCOMPARE(c.Complemento, QString());
        QVERIFY(!TComplementoSaldo::ExisteComplemento(CHAVE));

        c.DefinirChave(CHAVE);
        c.Complemento = "1"; c.Mes = "03"; c.Ano = "2018"; c.Remuneracao = 100.99;
        QVERIFY(c.Incluir());
        QCOMPARE(c.Deposito, 10.08);
        c.Complemento = "2"; c.Mes = "05"; c.Ano = "2018"; c.Remuneracao = 1000;
        QVERIFY(c.Incluir());
        c.Complemento = "1"; c.Mes = "04"; c.Ano = "2018"; c.Remuneracao = 1000;
        // Code 0372 is the refusal for the competence that CalcularDeposito rates -1.
        QVERIFY(!c.Incluir());
        QCOMPARE(c.CodigoMensagem(), QString("0372"));
        // The same competence twice in one kind is refused by the database.
        c.Complemento = "1"; c.Mes = "03"; c.Ano = "2018"; c.Remuneracao = 100.99;
        QVERIFY(!c.Incluir());
        QCOMPARE(c.CodigoMensagem(), QString("0144"));
        // Only the two accepted rows are summed: 10.08 + 80.00 = 90.08.
        QVERIFY(c.AtualizarTotal());
        QCOMPARE(TotalGravado(), 90.08);
        QVERIFY(TComplementoSaldo::ExisteComplemento(CHAVE));

        // After listing by bond, the current row is the first one, kind "1" 03/2018. Listing by
        // complement "2" moves it to the 05/2018 row.
        QVERIFY(c.ListarPorVinculo(CHAVE));
        QCOMPARE(c.Quantidade(), 2);
        QCOMPARE(c.Complemento, QString("1"));
        QCOMPARE(c.Mes, QString("03"));
        QCOMPARE(c.Deposito, 10.08);
        QVERIFY(c.ListarPorComplemento(CHAVE, "2"));
        QCOMPARE(c.Quantidade(), 1);
        QCOMPARE(c.Ano, QString("2018"));
        QCOMPARE(c.Mes, QString("05"));

        // Delete one, with the total.
        QVERIFY(c.Excluir(false, true));
        // Removing the 80.00 row leaves 90.08 - 80.00 = 10.08. The next call, with true as its
        // first argument, leaves no complement for the bond.
        QCOMPARE(TotalGravado(), 10.08);
        QVERIFY(c.Excluir(true, true));
        QCOMPARE(TotalGravado(), -1.0); // the sum of nothing is NULL
        QVERIFY(!TComplementoSaldo::ExisteComplemento(CHAVE));
    }

    // The raw row is inserted without its deposit being computed. Its last value, 1, is the stored
    // deposit that recalculation either replaces or keeps.
    void recalcularEAtualizarTotais() {
        Vinculo("I1", D(15, 2, 1975), D(20, 4, 2018), "NULL", 1);
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO VALUES (1, 11222333000181, 12345678919, 1, "
                               "'1965-02-01', 3, 2018, 3, 1000, 1)");
        TComplementoSaldo c;
        // With -1 in every argument, the row of this state-1 bond is recalculated from a pay of
        // 1000: 1000 x 8 % = 80.00.
        QVERIFY(c.RecalcularTodos(-1, -1, -1));
        // 80.00 + 0.25 x 80.00.
        auto ds = DBUtils()->AbrirConsulta("SELECT VR_DEPOSITO FROM SVADBG07_COMPLEMENTO_SALDO");
        ds->First();
        QCOMPARE(ds->FieldByName("VR_DEPOSITO").AsFloat(), 100.0);
        QVERIFY(TComplementoSaldo::AtualizarTotais(-1, -1, -1, -1, DataVazia));
        QCOMPARE(TotalGravado(), 100.0);
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
        // Once the complements are deleted, updating only the rows that match 1 and 11222333000181
        // sets the total back to NULL, which TotalGravado reports as -1.
        QVERIFY(TComplementoSaldo::AtualizarTotais(1, 11222333000181, -1, -1, DataVazia));
        QCOMPARE(TotalGravado(), -1.0);
        // Bonds of a closed movement are left alone.
        Vinculo("I1", D(15, 2, 1975), D(20, 4, 2018), "NULL", 2);
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO VALUES (1, 11222333000181, 12345678919, 1, "
                               "'1965-02-01', 3, 2018, 3, 1000, 1)");
        // The call still reports success for the state-2 bond, but the stored deposit stays 1.
        QVERIFY(c.RecalcularTodos(-1, -1, -1));
        ds = DBUtils()->AbrirConsulta("SELECT VR_DEPOSITO FROM SVADBG07_COMPLEMENTO_SALDO");
        ds->First();
        QCOMPARE(ds->FieldByName("VR_DEPOSITO").AsFloat(), 1.0);
    }

    // Only movement I1 with no dissidio date is allowed. Both a different movement code and a
    // dissidio date produce refusal 0489.
    void permitido_data() {
        QTest::addColumn<QString>("mov");
        QTest::addColumn<QString>("dissidio");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("I1") << "I1" << "NULL" << true;
        QTest::newRow("I3") << "I3" << "NULL" << false;
        QTest::newRow("dissidio") << "I1" << "'2018-05-01'" << false;
    }
    // When the bond is allowed, the message code must stay empty, not just the result be true.
    void permitido() {
        QFETCH(QString, mov);
        QFETCH(QString, dissidio);
        QFETCH(bool, permitido);
        Vinculo(mov, D(15, 2, 1975), D(20, 4, 2018), dissidio);
        TComplementoSaldo c;
        c.DefinirChave(CHAVE);
        QCOMPARE(c.ValidarPermitido(), permitido);
        QCOMPARE(c.CodigoMensagem(), permitido ? QString() : QString("0489"));
    }

    // Both ends of the range are inclusive: 02/1975, the option month, and 04/2018, the movement
    // month, pass. An empty month passes even without permitirVazio, while "00"/"0" passes only
    // with it. A one-digit "5" is judged like "05".
    void competencia_data() {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<bool>("permitirVazio");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("vazio") << "" << "2018" << false << "";
        QTest::newRow("zeros permitidos") << "00" << "0" << true << "";
        QTest::newRow("zeros") << "00" << "0" << false << "0034";
        QTest::newRow("mes 13") << "13" << "2018" << false << "0034";
        QTest::newRow("ano curto") << "01" << "980" << false << "0034";
        QTest::newRow("ano letras") << "01" << "19a0" << false << "0034";
        QTest::newRow("1966") << "12" << "1966" << false << "0102";
        QTest::newRow("antes da opcao") << "01" << "1975" << false << "0395";
        QTest::newRow("mes da opcao") << "02" << "1975" << false << "";
        QTest::newRow("mes da movimentacao") << "04" << "2018" << false << "";
        QTest::newRow("depois da movimentacao") << "05" << "2018" << false << "0411";
        QTest::newRow("mes de um digito") << "5" << "2018" << false << "0411";
    }
    // The bond is rebuilt for each row, and validation must return true exactly when no code is
    // expected.
    void competencia() {
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(bool, permitirVazio);
        QFETCH(QString, codigo);
        Vinculo("I1", D(15, 2, 1975), D(20, 4, 2018));
        TComplementoSaldo c;
        c.DefinirChave(CHAVE);
        c.Mes = mes;
        c.Ano = ano;
        QCOMPARE(c.ValidarCompetencia(permitirVazio), codigo.isEmpty());
        QCOMPARE(c.CodigoMensagem(), codigo);
    }

    // "00"/"0" counts as no competence, so a pay with it gives 0355. A competence with zero pay
    // gives 0356, and the test passes only when both are given or both are empty.
    void remuneracao_data() {
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("sem competencia com valor") << "00" << "0" << 10.0 << "0355";
        QTest::newRow("competencia sem valor") << "03" << "2018" << 0.0 << "0356";
        QTest::newRow("completo") << "03" << "2018" << 10.0 << "";
        QTest::newRow("tudo vazio") << "" << "" << 0.0 << "";
    }
    // No key is set here; only Mes, Ano and Remuneracao are filled before validating.
    void remuneracao() {
        QFETCH(QString, mes);
        QFETCH(QString, ano);
        QFETCH(double, valor);
        QFETCH(QString, codigo);
        TComplementoSaldo c;
        c.Mes = mes;
        c.Ano = ano;
        c.Remuneracao = valor;
        QCOMPARE(c.ValidarRemuneracao(), codigo.isEmpty());
        QCOMPARE(c.CodigoMensagem(), codigo);
    }
};

// Generates a main that runs the slots without a GUI application. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TesteComplemento)
#include "test_complemento.moc"
