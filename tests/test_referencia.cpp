// Reference rows of the delivered database and the demonstration edition of the
// index tables: codes that the rules name, combinations, rates by category,
// business days and the coverage of the payment window.
#include "calc/unTEdicaoDemonstracao.h"
#include "common/TolvTeste.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <algorithm>

namespace {

// Runs the whole statement it is given, so callers pass a complete SELECT COUNT(*), and reads the
// first column of the first row as an integer.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Collects the first column of every row in the order the query returns them, trimmed of
// surrounding blanks, so comparisons with literals such as "4" or a description ignore any padding
// the column carries.
QStringList Textos(const QString& sql) {
    QStringList r;
    auto ds = DBUtils()->AbrirConsulta(sql);
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->Fields(0).AsString().trimmed();
    return r;
}

// Collects the first column of every row as dates, in the order the query gives; where the
// statement has no ORDER BY this is the engine's own reading order, which ConferirCobertura checks
// on purpose.
QVector<QDate> Datas(const QString& sql) {
    QVector<QDate> r;
    auto ds = DBUtils()->AbrirConsulta(sql);
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->Fields(0).AsDate();
    return r;
}

// Quotes a date as an SQL literal, for example QDate(2024, 2, 14) gives '2024-02-14'.
QString Lit(const QDate& d) {
    return "'" + d.toString("yyyy-MM-dd") + "'";
}

// Both ends are included, and the list is empty when de is after ate; the same
// EhDiaUtilDemonstracao rule is what the generated tables are compared against.
QVector<QDate> DiasUteisEntre(const QDate& de, const QDate& ate) {
    QVector<QDate> r;
    for (QDate d = de; d <= ate; d = d.addDays(1))
        if (EhDiaUtilDemonstracao(d))
            r << d;
    return r;
}

// Gives an invalid date unless the pro-rata table holds exactly one edition date, so an empty
// table and a mix of two editions both fail the callers' isValid checks.
QDate EditalCarregado() {
    const QVector<QDate> e = Datas("SELECT DISTINCT DT_EDITAL_PRORATA FROM SVADBT18_INDICE_PRORATA");
    return e.size() == 1 ? e.first() : QDate();
}

// The rate row in force for a category and month, read the way the registry
// reads it: newest competence first, the first one not after the month.
struct TAliquota {
    // Achou stays false, and the three values stay 0, when no row of the category is at or before
    // the month asked.
    bool Achou = false;
    double Taxa = 0, RemuneracaoMinima = 0, SaldoMinimo = 0;
};
// Competences are compared as year * 100 + month, so 02/2003 is 200302; rows come newest first,
// and the first row whose competence is not after the asked month is the one in force.
TAliquota AliquotaEm(int categoria, int ano, int mes) {
    TAliquota r;
    auto ds = DBUtils()->AbrirConsulta(
        QStringLiteral(
            "SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
            "VR_SALDO_RESCISORIO_MINIMO FROM SVADBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = %1 "
            "ORDER BY AA_COMPETENCIA_ALIQUOTA desc, MM_COMPETENCIA_ALIQUOTA desc")
            .arg(categoria));
    // An empty result, or one where every row is later than the month, leaves r with Achou false.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int am = ds->FieldByName("AA_COMPETENCIA_ALIQUOTA").AsInteger() * 100 +
                       ds->FieldByName("MM_COMPETENCIA_ALIQUOTA").AsInteger();
        // For example, asking 2003/01 gives 200301, which skips any row of 200302 and takes the
        // next older one.
        if (am <= ano * 100 + mes) {
            r.Achou = true;
            r.Taxa = ds->FieldByName("PC_ALIQUOTA").AsFloat();
            r.RemuneracaoMinima = ds->FieldByName("VR_REMUNERACAO_MINIMA").AsFloat();
            r.SaldoMinimo = ds->FieldByName("VR_SALDO_RESCISORIO_MINIMO").AsFloat();
            // Rows are ordered newest first, so the first match is the newest competence that is
            // not after the month; reading further would pick an older rate.
            break;
        }
    }
    return r;
}

// Band suffixes of the simplified index columns; every band needs a JAM column and a factor column
// for each of the two classes.
const QStringList BANDAS = {"67", "68", "69", "70", "ATE_0971", "MAIOR_0971"};

// Bands that begin with a digit use the IN_SIMPLIFICADO_ prefix and the two named bands use
// IN_SMPLO_. For example, (1, "67") gives IN_SIMPLIFICADO_1_OPCAO_67 and (2, "ATE_0971") gives
// IN_SMPLO_2_OPCAO_ATE_0971.
QString ColunaSimplificado(int classe, const QString& banda) {
    return banda.startsWith('6') || banda.startsWith('7')
               ? QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_%2").arg(classe).arg(banda)
               : QStringLiteral("IN_SMPLO_%1_OPCAO_%2").arg(classe).arg(banda);
}

// Checks that the loaded edition covers its payment window (fails the test otherwise).
void ConferirCobertura(const QDate& edital) {
    // The window's Inicio and Fim bound the payment dates every check below expects.
    const TJanelaEdicao j = JanelaEdicaoDemonstracao(edital);
    // The window must belong to the very edition it was asked for.
    QCOMPARE(j.Edital, edital);

    // One edition in every table.
    QCOMPARE(Datas("SELECT DISTINCT DT_EDITAL_GUIA FROM SVADBT16_INDICE_GUIA_RESCISORIA"),
             QVector<QDate>{edital});
    // Like the line above, a second edition or an empty table makes the list differ from the
    // single edition.
    QCOMPARE(Datas("SELECT DISTINCT DT_EDITAL_SIMPLIFICADO FROM SVADBT17_INDICE_SIMPLIFICADO"),
             QVector<QDate>{edital});

    // Business days: exactly the weekdays that are not bank holidays, from 1967
    // to at least five years after the edition.
    const QVector<QDate> dias = Datas("SELECT DT_UTIL FROM SVADBT15_DIA_UTIL ORDER BY DT_UTIL");
    // Checked first because first() and last() must not be called on an empty vector.
    QVERIFY(!dias.isEmpty());
    // 1967-01-01 was a holiday, so the first business day of the table is the 2nd.
    QCOMPARE(dias.first(), QDate(1967, 1, 2));
    // The message shows the last date found when the table stops too early.
    QVERIFY2(dias.last() >= edital.addYears(5), qPrintable(dias.last().toString("dd/MM/yyyy")));
    // A whole-list comparison with the computed days catches missing days, extra days, duplicates
    // and wrong order at once.
    QCOMPARE(dias, DiasUteisEntre(QDate(1967, 1, 1), dias.last()));

    // Pro-rata: every business day of the window and nothing else; the first row
    // read without order lies in the edition month (it gives the window).
    const QVector<QDate> pagamentos = DiasUteisEntre(j.Inicio, j.Fim);
    // A window needs at least 15 business days, so a window that is too narrow fails here.
    QVERIFY(pagamentos.size() >= 15);
    // Exactly one pro-rata row per business day of the window: a holiday row or a duplicate row
    // breaks the equality.
    QCOMPARE(Datas("SELECT DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA ORDER BY 1"), pagamentos);
    // Read without ORDER BY on purpose: the first row in the engine's natural order must be the
    // window's first payment date.
    const QVector<QDate> natural = Datas("SELECT DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA");
    QCOMPARE(natural.first(), pagamentos.first());

    // Simplified: every competence from 01/1967 to the edition month.
    QVector<QDate> competencias;
    // The edition date is always day 1, so the loop's <= test includes the edition month itself;
    // for 02/2024 the last competence is 2024-02-01.
    for (QDate k(1967, 1, 1); k <= edital; k = k.addMonths(1))
        competencias << k;
    QCOMPARE(Datas("SELECT DT_COMPETENCIA_SIMPLIFICADO FROM SVADBT17_INDICE_SIMPLIFICADO ORDER BY 1"),
             competencias);

    // Termination guide: every business-day due date of the last ten years up to
    // the collection date, for every collection date of the window.
    QHash<QDate, QSet<QDate>> vencimentosPorPagamento;
    {
        // Groups the guide rows by collection date, each holding the set of its due dates.
        auto ds = DBUtils()->AbrirConsulta("SELECT DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA "
                                           "FROM SVADBT16_INDICE_GUIA_RESCISORIA");
        for (ds->First(); !ds->Eof(); ds->Next())
            vencimentosPorPagamento[ds->Fields(1).AsDate()].insert(ds->Fields(0).AsDate());
    }
    // Each collection date of the table must be a window business day; a missing date gives an
    // empty set below, and that fails the contains check.
    QCOMPARE(vencimentosPorPagamento.size(), pagamentos.size());
    // The ten years are counted back from the edition, not from each payment date, so every
    // payment date covers due dates back to that same start.
    const QDate dezAnos = edital.addYears(-10);
    for (const QDate& p : pagamentos) {
        const QSet<QDate>& achados = vencimentosPorPagamento.value(p);
        // Only business days are due dates, and each one from the ten-year start up to and
        // including the payment date must be present; extra due dates are not rejected here.
        for (const QDate& v : DiasUteisEntre(dezAnos, p))
            QVERIFY2(achados.contains(v), qPrintable("sem índice de guia para " + v.toString("dd/MM/yyyy") +
                                                     " pago em " + p.toString("dd/MM/yyyy")));
    }
}

} // namespace

// The slots are defined out of line below; the slots that read tables open a TAmbienteTeste
// session first, and DomingoDePascoa is checked with no session.
class TestReferencia : public QObject {
    Q_OBJECT

private slots:
    void combinacoesUsamCodigosCadastrados();
    void combinacoesPermitidas_data();
    void combinacoesPermitidas();
    void regrasDeCombinacao();
    void aliquotaVigente_data();
    void aliquotaVigente();
    void aliquotasCobremCadaCategoria();
    void codigosNomeadosPelasRegras_data();
    void codigosNomeadosPelasRegras();
    void versaoAtual();
    void tiposDeArquivoPorDescricao();
    void listasPublicasCarregadas_data();
    void listasPublicasCarregadas();
    void domingoDePascoa_data();
    void domingoDePascoa();
    void diasUteis_data();
    void diasUteis();
    void edicaoCobreJanela_data();
    void edicaoCobreJanela();
    void coeficientesCobremDepositoEJam();
    void edicaoNaTransacaoDoChamador();
    void ferramentaGeraEdicaoDoMesPedido();
};

// Checks that each code used in the combination table exists in its code table, and, further down,
// that each category and movement appears in some combination.
void TestReferencia::combinacoesUsamCodigosCadastrados() {
    TAmbienteTeste amb;
    // The table must not be empty, otherwise every NOT EXISTS count below would be 0 by default.
    QVERIFY(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA") > 0);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE NOT EXISTS "
                    "(SELECT 1 FROM SVADBT06_MOTIVO_SAQUE S WHERE S.CO_SAQUE = C.CO_SAQUE)"),
             0);
    QCOMPARE(
        Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE NOT EXISTS "
               "(SELECT 1 FROM SVADBT07_TIPO_MOVIMENTACAO M WHERE M.CO_MOVIMENTACAO = C.CO_MOVIMENTACAO)"),
        0);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE NOT EXISTS "
                    "(SELECT 1 FROM SVADBT04_CATEGORIA_EMPREGADO K WHERE K.NU_CATEGORIA = C.NU_CATEGORIA)"),
             0);
    // Every category and every movement can be used in some combination.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT04_CATEGORIA_EMPREGADO K WHERE NOT EXISTS "
                    "(SELECT 1 FROM SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE C.NU_CATEGORIA = K.NU_CATEGORIA)"),
             0);
    QCOMPARE(
        Contar(
            "SELECT COUNT(*) FROM SVADBT07_TIPO_MOVIMENTACAO M WHERE NOT EXISTS "
            "(SELECT 1 FROM SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE C.CO_MOVIMENTACAO = M.CO_MOVIMENTACAO)"),
        0);
}

// Each row gives a withdrawal code, a movement and a category, and whether that triple must be in
// the combination table.
void TestReferencia::combinacoesPermitidas_data() {
    QTest::addColumn<QString>("saque");
    QTest::addColumn<QString>("movimento");
    QTest::addColumn<int>("categoria");
    QTest::addColumn<bool>("permitida");
    QTest::newRow("I1 sem justa causa") << "01"
                                        << "I1" << 1 << true;
    QTest::newRow("I1 extinção da empresa") << "03"
                                            << "I1" << 1 << true;
    QTest::newRow("I2 culpa recíproca") << "02"
                                        << "I2" << 1 << true;
    QTest::newRow("I3 término do contrato") << "04"
                                            << "I3" << 4 << true;
    QTest::newRow("I4 doméstico") << "01"
                                  << "I4" << 6 << true;
    QTest::newRow("I4 fora do doméstico") << "01"
                                          << "I4" << 1 << false;
    QTest::newRow("I1 doméstico") << "01"
                                  << "I1" << 6 << false;
    QTest::newRow("I5 acordo") << "07"
                               << "I5" << 1 << true;
    QTest::newRow("I5 acordo doméstico") << "07"
                                         << "I5" << 6 << true;
    QTest::newRow("I5 sem o código 07") << "01"
                                        << "I5" << 1 << false;
    QTest::newRow("I6 prazo determinado") << "07"
                                          << "I6" << 4 << true;
    QTest::newRow("I6 fora da categoria 4") << "07"
                                            << "I6" << 1 << false;
    QTest::newRow("07 com I1") << "07"
                               << "I1" << 1 << false;
    QTest::newRow("L falecimento") << "23"
                                   << "L" << 7 << true;
    QTest::newRow("consignado: 02 na categoria 1") << "02"
                                                   << "I2" << 1 << true;
}

// Only the presence of the triple matters: n > 0 is compared with permitida, so duplicate rows
// still count as allowed.
void TestReferencia::combinacoesPermitidas() {
    QFETCH(QString, saque);
    QFETCH(QString, movimento);
    QFETCH(int, categoria);
    QFETCH(bool, permitida);
    TAmbienteTeste amb;
    // The count of the withdrawal check.
    const int n =
        Contar(QStringLiteral("SELECT COUNT(*) AS COUNT_SAQUE FROM SVADBT23_SAQUE_MVMNO_CATEGORIA "
                              "WHERE CO_SAQUE = '%1' AND CO_MOVIMENTACAO = '%2' AND NU_CATEGORIA = %3")
                   .arg(saque, movimento)
                   .arg(categoria));
    QCOMPARE(n > 0, permitida);
}

// These checks cover the whole table rather than chosen cases: each rule is a count of the rows
// that break it and must be 0.
void TestReferencia::regrasDeCombinacao() {
    TAmbienteTeste amb;
    // I4 belongs to domestic workers (category 6) only, and they never end by I1.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO = 'I4' "
                    "AND NU_CATEGORIA <> 6"),
             0);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO = 'I1' "
                    "AND NU_CATEGORIA = 6"),
             0);
    // The agreement movements go with withdrawal 07 and 07 with them only.
    QCOMPARE(
        Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO IN ('I5', 'I6') "
               "AND CO_SAQUE <> '07'"),
        0);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = '07' "
                    "AND CO_MOVIMENTACAO NOT IN ('I5', 'I6')"),
             0);
    // I6 is the fixed-term contract's (category 4); I5 is open to every category.
    QCOMPARE(
        Textos(
            "SELECT DISTINCT NU_CATEGORIA FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_MOVIMENTACAO = 'I6'"),
        QStringList{"4"});
    // For each category there must be an I5 row with withdrawal 07; a category that has no such
    // row is counted.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT04_CATEGORIA_EMPREGADO K WHERE NOT EXISTS (SELECT 1 FROM "
                    "SVADBT23_SAQUE_MVMNO_CATEGORIA C WHERE C.NU_CATEGORIA = K.NU_CATEGORIA AND "
                    "C.CO_MOVIMENTACAO = 'I5' AND C.CO_SAQUE = '07')"),
             0);
}

// Rows with 0.0 expect the competence to come before the category's first rate row; the other rows
// give the rate in percent.
void TestReferencia::aliquotaVigente_data() {
    QTest::addColumn<int>("categoria");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes");
    QTest::addColumn<double>("taxa"); // 0: no row in force
    QTest::newRow("cat 1 primeira competência") << 1 << 1967 << 1 << 8.0;
    QTest::newRow("cat 1 hoje") << 1 << 2025 << 6 << 8.0;
    QTest::newRow("cat 3 primeira competência") << 3 << 1967 << 1 << 8.0;
    QTest::newRow("cat 4 antes da lei") << 4 << 1997 << 12 << 0.0;
    QTest::newRow("cat 4 primeira competência") << 4 << 1998 << 1 << 2.0;
    QTest::newRow("cat 4 01/2003") << 4 << 2003 << 1 << 2.0;
    QTest::newRow("cat 4 02/2003") << 4 << 2003 << 2 << 8.0;
    QTest::newRow("cat 5 antes de 06/1981") << 5 << 1981 << 5 << 0.0;
    QTest::newRow("cat 5 primeira competência") << 5 << 1981 << 6 << 8.0;
    QTest::newRow("cat 6 antes de 03/2000") << 6 << 2000 << 2 << 0.0;
    QTest::newRow("cat 6 primeira competência") << 6 << 2000 << 3 << 8.0;
    QTest::newRow("cat 7 primeira competência") << 7 << 2000 << 12 << 2.0;
    QTest::newRow("cat 7 hoje") << 7 << 2025 << 6 << 2.0;
}

void TestReferencia::aliquotaVigente() {
    QFETCH(int, categoria);
    QFETCH(int, ano);
    QFETCH(int, mes);
    QFETCH(double, taxa);
    TAmbienteTeste amb;
    const TAliquota a = AliquotaEm(categoria, ano, mes);
    // Finding a row and a positive expected rate must go together, so a 0.0 row also asserts that
    // nothing was found.
    QCOMPARE(a.Achou, taxa > 0);
    QCOMPARE(a.Taxa, taxa);
}

// Walks every month from each category's first competence up to 12/2026, then checks the natural
// order the balance complements rely on.
void TestReferencia::aliquotasCobremCadaCategoria() {
    TAmbienteTeste amb;
    const QStringList categorias = Textos("SELECT NU_CATEGORIA FROM SVADBT04_CATEGORIA_EMPREGADO ORDER BY 1");
    // The exact set of categories is pinned, so adding or removing one has to be reflected here.
    QCOMPARE(categorias, (QStringList{"1", "3", "4", "5", "6", "7"}));
    // From its first competence to today every category has a rate of 2 or 8,
    // and from the real on a positive least remuneration and least balance.
    for (const QString& c : categorias) {
        const int cat = c.toInt();
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT MIN(AA_COMPETENCIA_ALIQUOTA * 100 + MM_COMPETENCIA_ALIQUOTA) FROM "
            "SVADBT14_ALIQUOTA_CALCULO_DPSTO WHERE NU_CATEGORIA = " +
            c);
        ds->First();
        const int primeira = ds->Fields(0).AsInteger();
        // MIN gives the first competence as year * 100 + month; it must not be earlier than
        // 01/1967.
        QVERIFY2(primeira >= 196701, qPrintable(c));
        // Splits the encoded value back into a date, for example 199801 gives year 1998 and month
        // 1; the upper bound is inclusive.
        for (QDate m(primeira / 100, primeira % 100, 1); m <= QDate(2026, 12, 1); m = m.addMonths(1)) {
            const TAliquota a = AliquotaEm(cat, m.year(), m.month());
            // Each month must find a row, so a gap before the first competence is impossible and
            // the rate must be exactly 2 or 8.
            QVERIFY2(a.Achou && (a.Taxa == 2.0 || a.Taxa == 8.0),
                     qPrintable(c + " " + m.toString("MM/yyyy")));
            // From 07/1994 on, the minimum remuneration and the minimum balance must both be
            // positive.
            if (m >= QDate(1994, 7, 1))
                QVERIFY2(a.RemuneracaoMinima > 0 && a.SaldoMinimo > 0, qPrintable(c));
        }
    }
    // The balance complements read the list by category only: within a category
    // the rows must come in ascending competence order.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA * 100 + MM_COMPETENCIA_ALIQUOTA "
        "FROM SVADBT14_ALIQUOTA_CALCULO_DPSTO");
    // Last competence seen per category; value() defaults to 0, so the first row of each category
    // always passes.
    QHash<int, int> ultima;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int cat = ds->Fields(0).AsInteger(), am = ds->Fields(1).AsInteger();
        // Strictly greater, so a repeated competence within a category fails just like a row out
        // of order.
        QVERIFY2(am > ultima.value(cat, 0), qPrintable(QString::number(cat) + " " + QString::number(am)));
        ultima[cat] = am;
    }
}

// Each row is a count query that must find exactly one row, so a code that is missing and a code
// that appears twice both fail.
void TestReferencia::codigosNomeadosPelasRegras_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("CBO do doméstico")
        << "SELECT COUNT(*) FROM SVADBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'";
    // Each movement must also have a non-empty description.
    for (const char* m : {"I1", "I2", "I3", "I4", "I5", "I6", "L"})
        QTest::newRow(m) << QStringLiteral(
                                "SELECT COUNT(*) FROM SVADBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = "
                                "'%1' AND DE_MOVIMENTACAO <> ''")
                                .arg(m);
    for (const char* s : {"01", "02", "07"})
        QTest::newRow(s)
            << QStringLiteral("SELECT COUNT(*) FROM SVADBT06_MOTIVO_SAQUE WHERE CO_SAQUE = '%1'").arg(s);
    for (const char* f : {"604", "582", "639", "868"})
        QTest::newRow(f) << QStringLiteral("SELECT COUNT(*) FROM SVADBT01_FPAS WHERE NU_INSS = '%1'").arg(f);
    // Simples options 1 to 6 must each exist with a description.
    for (int s = 1; s <= 6; ++s)
        QTest::newRow(qPrintable("Simples " + QString::number(s)))
            << QStringLiteral("SELECT COUNT(*) FROM SVADBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = %1 "
                              "AND DE_SIMPLES <> ''")
                   .arg(s);
    QTest::newRow("categoria 5 sem CTPS")
        << "SELECT COUNT(*) FROM SVADBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = 5 AND IC_CTPS = 'N'";
    QTest::newRow("conta de empresa regular")
        << "SELECT COUNT(*) FROM SVADBT19_TPO_STCO_CONTA_EMPRESA WHERE NU_SITUACAO_CONTA_EMPRESA = 0";
    QTest::newRow("UF do Distrito Federal")
        << "SELECT COUNT(*) FROM SVADBT08_UNIDADE_FEDERACAO WHERE SG_UF = 'DF'";
}

void TestReferencia::codigosNomeadosPelasRegras() {
    QFETCH(QString, sql);
    TAmbienteTeste amb;
    // Exactly 1: zero or duplicate rows fail.
    QCOMPARE(Contar(sql), 1);
}

void TestReferencia::versaoAtual() {
    TAmbienteTeste amb;
    // The newest version row by date is the one checked; on an empty table value(0) gives an empty
    // string and the comparison fails instead of reading past the end.
    QCOMPARE(
        Textos("SELECT CO_VERSAO_SISTEMA FROM SVADBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC")
            .value(0),
        QStringLiteral("3.3.15"));
}

void TestReferencia::tiposDeArquivoPorDescricao() {
    TAmbienteTeste amb;
    // For each file type, the description must be unique and must lead back to its own number,
    // since a file is registered by description.
    for (int tipo : {3, 6, 7, 9}) {
        const QStringList d = Textos("SELECT DE_ARQUIVO FROM SVADBT12_TIPO_ARQUIVO WHERE NU_ARQUIVO = " +
                                     QString::number(tipo));
        QCOMPARE(d.size(), 1);
        QVERIFY(!d.first().isEmpty());
        // A file is registered by its type's description: it must find the type back.
        QCOMPARE(
            Textos("SELECT NU_ARQUIVO FROM SVADBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = '" + d.first() + "'"),
            QStringList{QString::number(tipo)});
    }
}

// Each row gives a table and its exact expected row count.
void TestReferencia::listasPublicasCarregadas_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("linhas");
    QTest::newRow("UF") << "SVADBT08_UNIDADE_FEDERACAO" << 27;
    QTest::newRow("FPAS") << "SVADBT01_FPAS" << 26;
    QTest::newRow("CNAE") << "SVADBT03_ATIVIDADE_CNAE_NIVEL_5" << 1332;
    QTest::newRow("CBO e 005121") << "SVADBT05_OCUPACAO_NIVEL_4" << 2714;
    QTest::newRow("grau de instrução") << "SVADBT09_TIPO_GRAU_INSTRUCAO" << 12;
    QTest::newRow("instituições") << "SVADBT24_INSTITUICAO_CNSGTRA" << 512;
}

void TestReferencia::listasPublicasCarregadas() {
    QFETCH(QString, tabela);
    QFETCH(int, linhas);
    TAmbienteTeste amb;
    QCOMPARE(Contar("SELECT COUNT(*) FROM " + tabela), linhas);
    // The institution codes are also checked for a length of exactly 5 characters, and one known
    // code for its name.
    if (tabela == "SVADBT24_INSTITUICAO_CNSGTRA") {
        QCOMPARE(
            Contar(
                "SELECT COUNT(*) FROM SVADBT24_INSTITUICAO_CNSGTRA WHERE CHAR_LENGTH(CO_INSTITUICAO_CNSGTRA) "
                "<> 5"),
            0);
        QCOMPARE(Textos("SELECT DE_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA "
                        "WHERE CO_INSTITUICAO_CNSGTRA = '00001'"),
                 QStringList{"Banco do Brasil S.A."});
    }
    // The literal is not quoted, so it is compared as the number 111301 and the leading zero has
    // no effect.
    if (tabela == "SVADBT03_ATIVIDADE_CNAE_NIVEL_5")
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 0111301"), 1);
}

// Known Easter Sundays across the whole range used, from 1967 to 2038.
void TestReferencia::domingoDePascoa_data() {
    QTest::addColumn<QDate>("pascoa");
    QTest::newRow("1967") << QDate(1967, 3, 26);
    QTest::newRow("2000") << QDate(2000, 4, 23);
    QTest::newRow("2019") << QDate(2019, 4, 21);
    QTest::newRow("2024") << QDate(2024, 3, 31);
    QTest::newRow("2025") << QDate(2025, 4, 20);
    QTest::newRow("2038") << QDate(2038, 4, 25);
}

void TestReferencia::domingoDePascoa() {
    QFETCH(QDate, pascoa);
    // Only the year is passed in; the full date must come back.
    QCOMPARE(DomingoDePascoa(pascoa.year()), pascoa);
}

// Fixed, movable and weekend dates; 20/11 is a business day before 2024 and a holiday from 2024
// on.
void TestReferencia::diasUteis_data() {
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("util");
    QTest::newRow("Natal") << QDate(2023, 12, 25) << false;
    QTest::newRow("dia seguinte ao Natal") << QDate(2023, 12, 26) << true;
    QTest::newRow("Ano-Novo") << QDate(2024, 1, 1) << false;
    QTest::newRow("segunda de Carnaval 2024") << QDate(2024, 2, 12) << false;
    QTest::newRow("terça de Carnaval 2024") << QDate(2024, 2, 13) << false;
    QTest::newRow("quarta de Cinzas 2024") << QDate(2024, 2, 14) << true;
    QTest::newRow("Sexta-Feira Santa 2024") << QDate(2024, 3, 29) << false;
    QTest::newRow("Tiradentes") << QDate(2023, 4, 21) << false;
    QTest::newRow("Dia do Trabalho") << QDate(2024, 5, 1) << false;
    QTest::newRow("Corpus Christi 2024") << QDate(2024, 5, 30) << false;
    QTest::newRow("Independência") << QDate(2023, 9, 7) << false;
    QTest::newRow("Aparecida") << QDate(2023, 10, 12) << false;
    QTest::newRow("Finados") << QDate(2023, 11, 2) << false;
    QTest::newRow("República") << QDate(2023, 11, 15) << false;
    QTest::newRow("20/11 antes de 2024") << QDate(2023, 11, 20) << true;
    QTest::newRow("Consciência Negra 2024") << QDate(2024, 11, 20) << false;
    QTest::newRow("Consciência Negra 2025") << QDate(2025, 11, 20) << false;
    QTest::newRow("sábado") << QDate(2024, 2, 17) << false;
    QTest::newRow("domingo") << QDate(2024, 2, 18) << false;
    QTest::newRow("sexta comum") << QDate(2019, 7, 5) << true;
    QTest::newRow("primeiro dia útil de 1967") << QDate(1967, 1, 2) << true;
}

void TestReferencia::diasUteis() {
    QFETCH(QDate, data);
    QFETCH(bool, util);
    // The rule is checked first, with no database; the session is opened only after that.
    QCOMPARE(EhDiaUtilDemonstracao(data), util);
    TAmbienteTeste amb;
    // The business-day table of the delivered database answers the same.
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT15_DIA_UTIL WHERE DT_UTIL = " + Lit(data)), util ? 1 : 0);
}

void TestReferencia::edicaoCobreJanela_data() {
    // An invalid date means the delivered edition is checked without generating a new one.
    QTest::addColumn<QDate>("mes"); // invalid: the edition delivered in the template database
    QTest::newRow("edição do banco entregue") << QDate();
    QTest::newRow("02/2024 (Carnaval na janela)") << QDate(2024, 2, 1);
    QTest::newRow("12/2023 (janela na virada do ano)") << QDate(2023, 12, 15);
}

void TestReferencia::edicaoCobreJanela() {
    QFETCH(QDate, mes);
    TAmbienteTeste amb;
    QDate edital = EditalCarregado();
    QVERIFY(edital.isValid());
    // Editions are always dated on the first day of the month.
    QCOMPARE(edital.day(), 1);
    if (mes.isValid()) {
        QElapsedTimer t;
        t.start();
        // Generates the edition of the given month in place of the loaded one; the time is logged
        // and must stay under 30 seconds.
        GerarEdicaoDemonstracao(*DBUtils(), mes);
        const qint64 ms = t.elapsed();
        qInfo("edição de demonstração de %s gerada em %lld ms", qPrintable(mes.toString("MM/yyyy")), ms);
        QVERIFY2(ms < 30000, qPrintable(QString::number(ms)));
        // No transaction was open before the call, and none is left open after it;
        // edicaoNaTransacaoDoChamador covers a transaction the caller has open.
        QVERIFY(!DBUtils()->EmTransacao());
        edital = EditalCarregado();
        // The edition is dated on day 1 of the month asked, so 2023-12-15 gives 2023-12-01.
        QCOMPARE(edital, QDate(mes.year(), mes.month(), 1));
    }
    ConferirCobertura(edital);
    // The first failure inside ConferirCobertura stops only that helper, so this return keeps the
    // extra checks from running on a broken edition.
    if (QTest::currentTestFailed())
        return;
    // For 02/2024 the two Carnival days must have no pro-rata row and Ash Wednesday must have one.
    if (mes == QDate(2024, 2, 1)) {
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA IN "
                        "('2024-02-12', '2024-02-13')"),
                 0);
        QCOMPARE(
            Contar(
                "SELECT COUNT(*) FROM SVADBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = '2024-02-14'"),
            1);
    }
}

// Every late line is owed at least its deposit plus its JAM: the coefficients of
// the edition never make a late amount negative.
void TestReferencia::coeficientesCobremDepositoEJam() {
    TAmbienteTeste amb;
    // Each check below uses the 02/2024 edition generated here.
    const QDate E(2024, 2, 1);
    GerarEdicaoDemonstracao(*DBUtils(), E);

    // One simplified row per competence, with its JAM and the two class factors, each keyed by
    // band.
    struct TLinhaSimplificado {
        QHash<QString, double> Jam, Fator1, Fator2;
    };
    QHash<QDate, TLinhaSimplificado> simplificado;
    {
        auto ds = DBUtils()->AbrirConsulta("SELECT * FROM SVADBT17_INDICE_SIMPLIFICADO");
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TLinhaSimplificado l;
            for (const QString& b : BANDAS) {
                l.Jam[b] = ds->FieldByName("IN_JAM_OPCAO_" + b).AsFloat();
                l.Fator1[b] = ds->FieldByName(ColunaSimplificado(1, b)).AsFloat();
                l.Fator2[b] = ds->FieldByName(ColunaSimplificado(2, b)).AsFloat();
                // JAM may be 0 but never negative; the class 1 factor must be above 1 and the
                // class 2 factor at least as large as class 1.
                QVERIFY(l.Jam[b] >= 0);
                QVERIFY(l.Fator1[b] > 1.0 && l.Fator2[b] >= l.Fator1[b]);
            }
            simplificado.insert(ds->FieldByName("DT_COMPETENCIA_SIMPLIFICADO").AsDate(), l);
        }
    }
    // The largest JAM among the bands of a competence; a competence with no row gives empty hashes
    // and so 0.
    auto maiorJam = [&](const QDate& k) {
        double m = 0;
        for (const QString& b : BANDAS)
            m = std::max(m, simplificado.value(k).Jam.value(b));
        return m;
    };
    // Older competences are restated more.
    QVERIFY(simplificado.value(QDate(2010, 1, 1)).Fator1["MAIOR_0971"] >
            simplificado.value(QDate(2020, 1, 1)).Fator1["MAIOR_0971"]);
    // Within 2010 the lowest band carries more JAM than the highest band.
    QVERIFY(simplificado.value(QDate(2010, 1, 1)).Jam["67"] >
            simplificado.value(QDate(2010, 1, 1)).Jam["MAIOR_0971"]);

    // Pro-rata: in the month (no JAM), one month (JAM of up to two months), two or
    // more months (times the simplified factor of the line's own band).
    auto pr = DBUtils()->AbrirConsulta("SELECT * FROM SVADBT18_INDICE_PRORATA");
    // 0.08 matches the 8 percent rate: each delay index must cover at least the deposit, and
    // beyond that the JAM.
    for (pr->First(); !pr->Eof(); pr->Next()) {
        const double doisMeses = pr->FieldByName("IN_ATRASO_2_MESES").AsFloat();
        QVERIFY(pr->FieldByName("IN_ATRASO_MES").AsFloat() > 0.08);
        // For one month late, the JAM is taken from the competence two months before the edition,
        // which is 12/2023 for this edition.
        QVERIFY(pr->FieldByName("IN_ATRASO_1_MES").AsFloat() > 0.08 * (1.0 + maiorJam(E.addMonths(-2))));
        // Each pro-rata row is tested against each competence and band, both with the band's own
        // JAM and with the JAM of the highest band.
        for (auto it = simplificado.cbegin(); it != simplificado.cend(); ++it)
            for (const QString& b : BANDAS) {
                QVERIFY(doisMeses * it->Fator1.value(b) > 0.08 * (1.0 + it->Jam.value(b)));
                QVERIFY(doisMeses * it->Fator1.value(b) > 0.08 * (1.0 + it->Jam.value("MAIOR_0971")));
            }
    }

    // Guide: the index competence of a line lies at most two months before its due
    // date; the fine carries the contribution for due dates up to 10/01/2020.
    auto g = DBUtils()->AbrirConsulta("SELECT DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, "
                                      "VR_INDICE_MULTA_RESCISORIA FROM SVADBT16_INDICE_GUIA_RESCISORIA");
    // Counts the rows read, so that the table's size can be checked after the loop.
    int linhas = 0;
    for (g->First(); !g->Eof(); g->Next(), ++linhas) {
        const QDate v = g->Fields(0).AsDate();
        const double indice = g->Fields(2).AsFloat(), multa = g->Fields(3).AsFloat();
        double jam = 0;
        // m runs over 0, 1 and 2: the due date's month and the two before it, keeping the largest
        // JAM.
        for (int m = 0; m <= 2; ++m)
            jam = std::max(jam, maiorJam(QDate(v.year(), v.month(), 1).addMonths(-m)));
        // The fine rate is 0.5 for due dates up to 10/01/2020 and 0.4 after that date.
        const double taxaMulta = v <= QDate(2020, 1, 10) ? 0.5 : 0.4;
        // Each row is bounded on both sides; the first row out of range ends the test and shows
        // its two dates and both values.
        if (!(indice > 0.08 * (1.0 + jam) && indice < 0.3 && multa > taxaMulta * (1.0 + jam) &&
              multa < taxaMulta * 3.0))
            QFAIL(qPrintable(QString("%1 / %2: %3 %4")
                                 .arg(v.toString("dd/MM/yyyy"), g->Fields(1).AsDate().toString("dd/MM/yyyy"))
                                 .arg(indice)
                                 .arg(multa)));
    }
    // The table must hold more than 40000 rows, so a partial table fails even when each of its
    // rows passes.
    QVERIFY(linhas > 40000);
    // A later payment of the same due date costs more.
    auto crescente =
        DBUtils()->AbrirConsulta("SELECT VR_INDICE FROM SVADBT16_INDICE_GUIA_RESCISORIA WHERE "
                                 "DT_VENCIMENTO = '2023-03-07' ORDER BY DT_RCLTO_INDICE_RESCISORIA");
    // anterior starts at 0, so the first value must be positive and each later one strictly
    // larger.
    double anterior = 0;
    for (crescente->First(); !crescente->Eof(); crescente->Next()) {
        QVERIFY(crescente->Fields(0).AsFloat() > anterior);
        anterior = crescente->Fields(0).AsFloat();
    }
}

// Inside a transaction the caller has open, the generator leaves it open, so a rollback must bring
// back both the old edition and the old business-day table.
void TestReferencia::edicaoNaTransacaoDoChamador() {
    TAmbienteTeste amb;
    const QDate original = EditalCarregado();
    // The business-day count is taken before the transaction, so the rollback can be checked
    // against it.
    const int dias = Contar("SELECT COUNT(*) FROM SVADBT15_DIA_UTIL");
    DBUtils()->IniciarTransacao();
    GerarEdicaoDemonstracao(*DBUtils(), QDate(2019, 7, 1));
    QVERIFY(DBUtils()->EmTransacao());
    QCOMPARE(EditalCarregado(), QDate(2019, 7, 1));
    DBUtils()->Rollback();
    QCOMPARE(EditalCarregado(), original);
    QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBT15_DIA_UTIL"), dias);
}

void TestReferencia::ferramentaGeraEdicaoDoMesPedido() {
    TAmbienteTeste amb(false);
    const QString ferramenta = TAmbienteTeste::PastaRuntime() + "/tolv-criabd";
    const QString fontes = TAmbienteTeste::PastaFontes() + "/sql/";
    const QString destino = amb.Caminho("novo/TOLV.FDB");

    // A month of 13 must end the tool with exit code 2, and no database file may be created.
    QProcess invalido;
    invalido.start(ferramenta, {"--saida", destino, "--edicao-demonstracao", "2024-13", fontes + "schema"});
    QVERIFY(invalido.waitForFinished(60000));
    QCOMPARE(invalido.exitCode(), 2);
    QVERIFY(!QFile::exists(destino));

    QProcess p;
    p.start(ferramenta,
            {"--saida", destino, "--edicao-demonstracao", "2023-12", fontes + "schema", fontes + "dados"});
    QVERIFY(p.waitForFinished(120000));
    // On failure, the tool's standard error is shown.
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    TIbxUtils novo;
    novo.DefinirCaminho(destino);
    novo.DefinirUsuario(USUARIO_BANCO);
    novo.DefinirSenha(SENHA_BANCO);
    novo.Conectar();
    // Points the shared helpers such as EditalCarregado at the new database for a single read.
    DefinirDBUtils(&novo);
    const QDate edital = EditalCarregado();
    // The session is put back before the comparison, because a failing QCOMPARE returns at once
    // and would leave the helpers pointing at the local connection after it is gone.
    DefinirDBUtils(&amb.Sessao());
    novo.Desconectar();
    QCOMPARE(edital, QDate(2023, 12, 1));
}

QTEST_GUILESS_MAIN(TestReferencia)
#include "test_referencia.moc"
