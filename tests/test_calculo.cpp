// The termination calculation: due dates, competences, indicators, amounts,
// failures and the stored UPDATE, over bonds and index rows written by the tests.
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"

#include "calc/unTCalculo.h"
#include "calc/unTDiaUtil.h"
#include "calc/unTEdicaoDemonstracao.h"
#include "guides/unTRelMemoriaCalculo.h"
#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {
// Takes day, month and year in that order, the reverse of QDate's year-month-day constructor, so
// D(1, 2, 2010) is 1 February 2010.
TDateTime D(int d, int m, int a) { return QDateParaData(QDate(a, m, d)); }
// Produces the text the tests compare due dates against: "vazia" for DataVazia, otherwise
// dd/MM/yyyy. An expected empty due date is therefore written as "vazia" in the data tables.
QString Txt(TDateTime d) { return d == DataVazia ? QStringLiteral("vazia") : DataParaQDate(d).toString("dd/MM/yyyy"); }
// Gives the date as it is spliced into SQL text. Every INSERT and UPDATE built in this file goes
// through it, and the stored UPDATE shows dates as quoted yyyy-MM-dd, for example '2018-03-07'.
QString L(TDateTime d) { return DatasCalculo::Literal(d); }

// A bond with its company and termination record.
struct TCaso {
    // tipo, inscricao, pis, categoria and admissao form the five-part key of the bond. Gravar,
    // Dados, the account rows and the CLI --vinculo argument "1:…:…:1:01/02/2010" all use these
    // same five values.
    int tipo = 1;
    qint64 inscricao = 11222333000181;
    qint64 pis = 12345678919;
    int categoria = 1;
    TDateTime admissao = D(1, 2, 2010);
    TDateTime opcao = D(1, 2, 2010);
    // Movement code of the termination. The tests use I1 to I6 and a lowercase i1, which the
    // indicator rows expect to behave like I1.
    QString mov = "I1";
    TDateTime rescisao = D(28, 3, 2018);
    // Notice code, as the row names use it: 1 for a worked notice, 2 for an indemnified one and 3
    // for absence. The due-date table expects 0 to give the same dates as 1, and 7 to give no due
    // dates at all.
    int aviso = 2;
    int fpas = 507;
    int simples = 1;
    // Agreement date and amount. DataVazia with 0 means the case has no agreement.
    TDateTime dissidio = DataVazia;
    double valorDissidio = 0;
    double remAnterior = 1000;
    double remRescisao = 2000;
    double remAviso = 1500;
    // Balance added to the fine base. With the defaults the on-time base is 5000 + 80 + 160 + 120
    // = 5360, and 40 % of it is the 2144 expected by the "base da multa" row.
    double saldo = 5000;
    // The default is "E". jamDoSaldo and the run test use "C", whose balance gets a JAM of its own
    // from the account's interest-credit date.
    QString origem = "E";
    // Added to the fine base. In jamDoSaldo, 100 turns the 5000 balance into a 5100 base, so the
    // on-time fine deposit is 2040.
    double complemento = 0;
};

// Zero becomes NULL and any other value is written with two decimals. An amount left at 0 is
// therefore stored as absent, never as a literal zero.
QString V(double v) { return v == 0 ? QStringLiteral("NULL") : QString::number(v, 'f', 2); }

// Rebuilds the database with exactly one company, one bond and one termination record for the
// case. The dependent tables are emptied before the company. Coluna and ColunaData select by PIS
// alone, so they rely on this leaving a single matching row.
void Gravar(const TCaso& c) {
    auto& bd = *DBUtils();
    bd.ExecutarSQL("DELETE FROM SVADBG06_INFORMACAO_RESCISAO");
    bd.ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO");
    // Also empties the accounts. A case therefore has only the SVADBG10 rows that a test inserts
    // after calling Gravar.
    bd.ExecutarSQL("DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR");
    bd.ExecutarSQL("DELETE FROM SVADBG02_EMPRESA");
    bd.ExecutarSQL(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, "
                           "NU_INSS, IC_ESTADO_EMPRESA) VALUES (%1, %2, 'EMPRESA', %3, %4, 'E')")
                       .arg(c.tipo).arg(c.inscricao).arg(c.simples).arg(c.fpas));
    // The key values are listed in the order of the column lists of both inserts below. Changing
    // one column list without the other would misalign the values.
    const QString chave = QString("%1, %2, %3, %4, %5").arg(c.tipo).arg(c.inscricao).arg(c.pis).arg(c.categoria).arg(L(c.admissao));
    bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, "
                   "IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", '" + c.mov + "', " + L(c.rescisao) + ", " +
                   L(c.opcao) + ", " + QString::number(c.aviso) + ", 1)");
    // VR_JAM_SALDO_RESCISORIO and VR_DEPOSITO_RESCISAO start as 99.99, a value none of these
    // calculations produce. Tests that read 99.99 back after a failure, a CLI run or a report
    // prove that the calculation stored nothing.
    bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                   "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, "
                   "VR_DEPOSITO_CMPLO_SALDO, VR_JAM_SALDO_RESCISORIO, VR_DEPOSITO_RESCISAO) VALUES (" + chave + ", " +
                   L(c.dissidio) + ", " + V(c.valorDissidio) + ", " + V(c.remAnterior) + ", " + V(c.remRescisao) + ", " +
                   V(c.remAviso) + ", " + V(c.saldo) + ", '" + c.origem + "', " + V(c.complemento) + ", 99.99, 99.99)");
}

// Loads the calculation input for the case's key. A missing bond aborts the whole test run through
// qFatal instead of failing one test. vinculoAusente therefore calls CalcularVinculo with the key
// directly.
TDadosCalculo Dados(const TCaso& c) {
    TDadosCalculo d;
    if (!TCalculo::CarregarDados(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao, d)) qFatal("sem vínculo");
    return d;
}

// Replaces the single row of the payment-opening table. Tests that never call DefinirDataPagamento
// take their payment date from this row: atrasado2018, falhas, datasEspeciais2020 and the CLI runs
// without --data.
void DefinirPagamento(TDateTime p) {
    DBUtils()->ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES (" + L(p) + ")");
}

// Index rows of one edition: the same simplified row for every competence of
// the years given, one pro-rata row, guide rows for the due dates given.
void Indices(TDateTime edital, TDateTime pagamento, double jam, double fator, double atraso2, double atraso1,
             double atrasoMes, const QList<TDateTime>& vencimentos, double guia, double guiaMulta, int anoInicial) {
    auto& bd = *DBUtils();
    // All three index tables are emptied and refilled inside one transaction, committed at the
    // end.
    bd.IniciarTransacao();
    bd.ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
    bd.ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
    bd.ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
    const QString j = QString::number(jam, 'g', 15), f = QString::number(fator, 'g', 15);
    // Writes one simplified row per month, from January of anoInicial up to and including the
    // edition month. For example, anoInicial 2017 with edition 01/05/2018 gives 17 rows, 2017-01
    // to 2018-05. A competence outside that range finds no row.
    for (QDate c(anoInicial, 1, 1); c <= DataParaQDate(edital); c = c.addMonths(1)) {
        QStringList v;
        // Writes six JAM values, then twelve factor values, all equal. classeJurosProRata shows
        // the factors alternating class 1 and class 2 per option column, so here both interest
        // classes get the same factor.
        for (int i = 0; i < 6; ++i) v << j;
        for (int i = 0; i < 12; ++i) v << f;
        bd.ExecutarSQL("INSERT INTO SVADBT17_INDICE_SIMPLIFICADO VALUES (" + L(edital) + ", '" +
                       c.toString("yyyy-MM-dd") + "', " + v.join(", ") + ")");
    }
    // Writes the single pro-rata row: edition, payment date, then the three delay coefficients in
    // parameter order. Any payment date other than pagamento finds no row. That is how the
    // 16/05/2018 runs in linhaDeComando and memoriaDeCalculoFalha fail.
    bd.ExecutarSQL(QString("INSERT INTO SVADBT18_INDICE_PRORATA VALUES (%1, %2, %3, %4, %5)")
                       .arg(L(edital), L(pagamento)).arg(atraso2, 0, 'g', 15).arg(atraso1, 0, 'g', 15).arg(atrasoMes, 0, 'g', 15));
    // Writes one guide row per due date, all with the same payment date. guia fills the plain
    // coefficient and guiaMulta the one read for the fine. The last lookup in
    // indicesPorBlocoComoUmAUm, with multa true, returns 0.55.
    for (TDateTime v : vencimentos)
        bd.ExecutarSQL(QString("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES (%1, %2, %3, %4, %5)")
                           .arg(L(edital), L(v), L(pagamento)).arg(guia, 0, 'g', 15).arg(guiaMulta, 0, 'g', 15));
    bd.Commit();
}

// Expected amounts of one line, in the order Conferir checks them: deposit, JAM, fine,
// contribution, and fine on the contribution.
struct TEsperado {
    double dep, jam, multa, cntro, multaCntro;
};

// Checks the five amounts of a line to within 0.0001. Each failure message names the line code and
// gives the actual value to four decimals.
void Conferir(const TLinhaCalculo& l, const TEsperado& e) {
    const QString id = QString::number(l.codigo);
    QVERIFY2(qAbs(l.deposito - e.dep) < 0.0001, qPrintable(id + " depósito " + QString::number(l.deposito, 'f', 4)));
    QVERIFY2(qAbs(l.jam - e.jam) < 0.0001, qPrintable(id + " JAM " + QString::number(l.jam, 'f', 4)));
    QVERIFY2(qAbs(l.multa - e.multa) < 0.0001, qPrintable(id + " multa " + QString::number(l.multa, 'f', 4)));
    QVERIFY2(qAbs(l.contribuicao - e.cntro) < 0.0001, qPrintable(id + " contribuição " + QString::number(l.contribuicao, 'f', 4)));
    QVERIFY2(qAbs(l.multaContribuicao - e.multaCntro) < 0.0001,
             qPrintable(id + " multa contribuição " + QString::number(l.multaContribuicao, 'f', 4)));
}

// Reads one numeric column of the termination record by PIS. NULL maps to -12345, so a stored NULL
// never matches an expected amount, not even 0. It reads the first row without checking that one
// exists.
double Coluna(const TCaso& c, const QString& coluna) {
    auto ds = DBUtils()->AbrirConsulta("SELECT " + coluna + " FROM SVADBG06_INFORMACAO_RESCISAO WHERE NU_PIS = " +
                                       QString::number(c.pis));
    ds->First();
    return ds->FieldByName(coluna).IsNull() ? -12345 : ds->FieldByName(coluna).AsFloat();
}
// Does the same lookup for a date column, giving "NULL" when the column is empty and otherwise
// Txt's dd/MM/yyyy.
QString ColunaData(const TCaso& c, const QString& coluna) {
    auto ds = DBUtils()->AbrirConsulta("SELECT " + coluna + " FROM SVADBG06_INFORMACAO_RESCISAO WHERE NU_PIS = " +
                                       QString::number(c.pis));
    ds->First();
    return ds->FieldByName(coluna).IsNull() ? QStringLiteral("NULL") : Txt(ds->FieldByName(coluna).AsDateTime());
}
} // namespace

// Registers TCaso with Qt's meta-type system, which QTest::addColumn<TCaso> and QFETCH(TCaso, …)
// need.
Q_DECLARE_METATYPE(TCaso)

class TesteCalculo : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() {
        // The environment lives for the whole run and is released in cleanupTestCase.
        amb = std::make_unique<TAmbienteTeste>();
        // The demonstration calendar (weekdays without the national bank
        // holidays) from 1967 on; its index rows are replaced per test.
        GerarEdicaoDemonstracao(amb->Sessao(), QDate(2018, 5, 1));
    }
    // Releases the environment before the test application exits.
    void cleanupTestCase() { amb.reset(); }

    // ---------------------------------------------------- index lookups
    void indicesPorBlocoComoUmAUm() {
        // Read by block (the whole edition at the first lookup) or row by row,
        // every lookup gives the same value and the same "found".
        const TDateTime edital = D(1, 5, 2018), pagamento = D(15, 5, 2018);
        // Edition 05/2018, with simplified rows from 01/2016 and guide rows for 06/04/2018 and
        // 09/03/2018.
        Indices(edital, pagamento, 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018), D(9, 3, 2018)}, 0.09, 0.55, 2016);
        // Gives competence 03/2017 values unlike every other row, so a lookup that returned a
        // neighbouring row would differ.
        DBUtils()->ExecutarSQL("UPDATE SVADBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_MAIOR_0971 = 0.02, "
                               "IN_SMPLO_2_OPCAO_MAIOR_0971 = 1.5 WHERE DT_COMPETENCIA_SIMPLIFICADO = '2017-03-01'");
        // Leaves a guide row present but with a NULL coefficient, so both lookup paths are
        // compared on that case too.
        DBUtils()->ExecutarSQL("UPDATE SVADBT16_INDICE_GUIA_RESCISORIA SET VR_INDICE = NULL WHERE "
                               "DT_VENCIMENTO = '2018-03-09'");
        TCacheIndices cache;
        const TDateTime opcao = D(1, 1, 1990);
        // Each cached lookup is compared with a call that takes no cache. The second pass checks
        // that rows served from the cache still match a fresh read.
        for (int vez = 0; vez < 2; ++vez) { // the second time from the kept rows
            // Competences 12/2015 (before anoInicial), 06/2018 (after the edition) and DataVazia
            // have no row. Edition 04/2018 and DataVazia are not loaded. Misses are therefore
            // compared along with hits.
            for (TDateTime competencia : {D(1, 3, 2017), D(1, 1, 2016), D(1, 12, 2015), D(1, 6, 2018), DataVazia})
                for (TDateTime e : {edital, D(1, 4, 2018), DataVazia}) {
                    QCOMPARE(TCalculo::CoeficienteJAM(1, competencia, opcao, e, &cache),
                             TCalculo::CoeficienteJAM(1, competencia, opcao, e));
                    QCOMPARE(TCalculo::IndiceProRata(competencia, pagamento, D(1, 1, 2017), opcao, e, &cache),
                             TCalculo::IndiceProRata(competencia, pagamento, D(1, 1, 2017), opcao, e));
                }
            // Due date 10/04/2018 and payment 16/05/2018 have no guide row. They check that "not
            // found" and the value returned with it agree between the two paths.
            for (TDateTime venc : {D(6, 4, 2018), D(9, 3, 2018), D(10, 4, 2018), DataVazia})
                for (TDateTime pag : {pagamento, D(16, 5, 2018), DataVazia})
                    for (bool multa : {false, true}) {
                        // The due date is passed by reference and the lookup may move it, as
                        // guiaDatasEspeciais2020 shows. Each path gets its own copy, and the two
                        // resulting dates must be equal.
                        TDateTime v1 = venc, v2 = venc;
                        bool achou1 = false, achou2 = false;
                        const double a = TCalculo::IndiceGuiaRescisoria(multa, edital, v1, pag, D(1, 3, 2018), &achou1,
                                                                        &cache);
                        const double b =
                            TCalculo::IndiceGuiaRescisoria(multa, edital, v2, pag, D(1, 3, 2018), &achou2);
                        QCOMPARE(a, b);
                        QCOMPARE(achou1, achou2);
                        QCOMPARE(v1, v2);
                    }
        }
        bool achou = false;
        TDateTime v = D(6, 4, 2018);
        // With multa true the lookup returns guiaMulta (0.55), not guia (0.09).
        QCOMPARE(TCalculo::IndiceGuiaRescisoria(true, edital, v, pagamento, D(1, 3, 2018), &achou, &cache), 0.55);
        QVERIFY(achou);
    }

    // ---------------------------------------------------------- due dates
    void vencimentos_data() {
        // Each row reuses the case left by the row before it and changes only the fields it sets.
        // The agreement fields must therefore be reset before later rows, as is done before "aviso
        // desconhecido".
        QTest::addColumn<TCaso>("caso");
        QTest::addColumn<QString>("v406");
        QTest::addColumn<QString>("v407");
        QTest::addColumn<QString>("v408");
        QTest::addColumn<QString>("v400");
        TCaso c;
        c.rescisao = D(20, 3, 2015); c.aviso = 2;
        // Worked example: an indemnified termination on 20/03/2015 plus ten days is 30/03/2015,
        // the date expected for 407, 408 and 400. Likewise 28/03/2018 plus ten days is 07/04/2018.
        QTest::newRow("indenizado antes 2017") << c << "06/03/2015" << "30/03/2015" << "30/03/2015" << "30/03/2015";
        c.rescisao = D(28, 3, 2018); c.aviso = 2;
        QTest::newRow("indenizado depois 2017") << c << "07/03/2018" << "07/04/2018" << "07/04/2018" << "07/04/2018";
        c.rescisao = D(30, 3, 2015); c.aviso = 3;
        // With notice code 3 the fine line (400) is expected two days after 407 and 408:
        // 09/04/2015 against 07/04/2015.
        QTest::newRow("ausencia antes, outro mes") << c << "06/03/2015" << "07/04/2015" << "07/04/2015" << "09/04/2015";
        c.rescisao = D(30, 5, 2018); c.aviso = 3;
        QTest::newRow("ausencia depois, sem ajuste") << c << "07/05/2018" << "07/06/2018" << "07/06/2018" << "09/06/2018";
        c.rescisao = D(4, 3, 2016); c.aviso = 1;
        QTest::newRow("trabalhado dia 4") << c << "07/03/2016" << "07/03/2016" << "07/03/2016" << "07/03/2016";
        c.rescisao = D(6, 3, 2015); c.aviso = 1;
        QTest::newRow("trabalhado dia 6 volta") << c << "06/03/2015" << "09/03/2015" << "09/03/2015" << "09/03/2015";
        c.rescisao = D(6, 3, 2015); c.aviso = 0;
        // Notice code 0 must give exactly the dates of the worked-notice row above it.
        QTest::newRow("aviso 0 como 1") << c << "06/03/2015" << "09/03/2015" << "09/03/2015" << "09/03/2015";
        c.rescisao = D(28, 4, 2018); c.aviso = 1;
        QTest::newRow("trabalhado depois 2017") << c << "06/04/2018" << "07/05/2018" << "08/05/2018" << "08/05/2018";
        c.rescisao = D(3, 5, 2018); c.aviso = 1;
        QTest::newRow("trabalhado dia 3 depois 2017") << c << "13/05/2018" << "13/05/2018" << "13/05/2018" << "13/05/2018";
        c.rescisao = D(10, 11, 2017); c.aviso = 2;
        QTest::newRow("vespera da reforma") << c << "07/11/2017" << "20/11/2017" << "20/11/2017" << "20/11/2017";
        c.rescisao = D(11, 11, 2017); c.aviso = 2;
        QTest::newRow("dia da reforma") << c << "07/11/2017" << "21/11/2017" << "21/11/2017" << "21/11/2017";
        c.rescisao = D(12, 11, 2017); c.aviso = 2;
        QTest::newRow("dia seguinte a reforma") << c << "07/11/2017" << "22/11/2017" << "22/11/2017" << "22/11/2017";
        // Worked notice around the reform: the next business day before it,
        // ten days after it (11/11/2017 is a Saturday).
        c.rescisao = D(10, 11, 2017); c.aviso = 1;
        QTest::newRow("trabalhado vespera da reforma") << c << "07/11/2017" << "13/11/2017" << "13/11/2017" << "13/11/2017";
        c.rescisao = D(11, 11, 2017); c.aviso = 1;
        QTest::newRow("trabalhado dia da reforma") << c << "07/11/2017" << "21/11/2017" << "21/11/2017" << "21/11/2017";
        c.rescisao = D(12, 11, 2017); c.aviso = 1;
        QTest::newRow("trabalhado dia seguinte a reforma") << c << "07/11/2017" << "22/11/2017" << "22/11/2017" << "22/11/2017";
        c.rescisao = D(10, 1, 2018); c.aviso = 2; c.dissidio = D(15, 2, 2018); c.valorDissidio = 800;
        // An agreement dated 15/02/2018 moves all four due dates to 07/03/2018, although the
        // termination was on 10/01/2018.
        QTest::newRow("dissidio posterior") << c << "07/03/2018" << "07/03/2018" << "07/03/2018" << "07/03/2018";
        c.dissidio = DataVazia; c.valorDissidio = 0;
        c.rescisao = D(28, 3, 2018); c.aviso = 7;
        // Notice code 7 leaves every due date empty. vencimentos accepts a failed calculation only
        // for this row.
        QTest::newRow("aviso desconhecido") << c << "vazia" << "vazia" << "vazia" << "vazia";
    }
    void vencimentos() {
        QFETCH(TCaso, caso);
        QFETCH(QString, v406);
        QFETCH(QString, v407);
        QFETCH(QString, v408);
        QFETCH(QString, v400);
        Gravar(caso);
        TCalculo motor;
        // Paid long before: every line is on time and needs no index.
        motor.DefinirDataPagamento(D(1, 1, 2014));
        // The result is checked after the dates, because the notice-7 row may fail and its dates
        // must still be empty.
        const bool ok = motor.CalcularVinculo(Dados(caso));
        QCOMPARE(Txt(motor.Linha(406).vencimento), v406);
        QCOMPARE(Txt(motor.Linha(407).vencimento), v407);
        QCOMPARE(Txt(motor.Linha(408).vencimento), v408);
        QCOMPARE(Txt(motor.Linha(400).vencimento), v400);
        QVERIFY(ok || caso.aviso == 7);
    }

    void competenciasDissidio() {
        TCaso c;
        // Only the agreement has value. The zero remunerations and balance are written as NULL by
        // Gravar.
        c.rescisao = D(10, 1, 2018); c.dissidio = D(15, 2, 2018); c.valorDissidio = 800; c.remAnterior = 0;
        c.remRescisao = 0; c.remAviso = 0; c.saldo = 0;
        Gravar(c);
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2014));
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        QCOMPARE(Txt(motor.Linha(406).competencia), QString("01/01/2018"));
        QCOMPARE(Txt(motor.Linha(407).competencia), QString("01/02/2018"));
        QCOMPARE(Txt(motor.Linha(400).competencia), QString("01/02/2018"));
        // The fine base is the agreement difference alone: 40 % of 800.
        QCOMPARE(motor.Linha(400).deposito, 320.0);
        QCOMPARE(motor.BaseMultaRescisoria(), 800.0);
        // Lines without base lose their due date.
        QCOMPARE(Txt(motor.Linha(406).vencimento), QString("vazia"));
        QCOMPARE(Txt(motor.Linha(400).vencimento), QString("07/03/2018"));
        // The agreement stores the balance JAM as 0.
        QVERIFY(motor.ComandoGravacao(Dados(c)).contains(" VR_JAM_SALDO_RESCISORIO = 0, "));
    }

    // ------------------------------------------------------- indicators
    void indicadores_data() {
        QTest::addColumn<TCaso>("caso");
        QTest::addColumn<QString>("i406");
        QTest::addColumn<QString>("i407");
        QTest::addColumn<QString>("i400");
        TCaso c;
        c.rescisao = D(20, 3, 2005);
        // Every later row copies this 2005 case. The rows with tipo 2 also change the bond key,
        // which Gravar and Dados both follow.
        QTest::newRow("contribui") << c << "S" << "S" << "S";
        { TCaso x = c; x.fpas = 868; x.tipo = 2; QTest::newRow("fpas 868") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.categoria = 6; QTest::newRow("categoria 6") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.simples = 5; QTest::newRow("simples 5") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.simples = 6; QTest::newRow("simples 6") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.simples = 2; QTest::newRow("simples 2") << x << "N" << "N" << "S"; }
        { TCaso x = c; x.fpas = 604; x.tipo = 2; x.simples = 1; QTest::newRow("604 CEI simples 1") << x << "N" << "N" << "S"; }
        { TCaso x = c; x.fpas = 604; x.tipo = 2; x.simples = 3; QTest::newRow("604 CEI simples 3") << x << "S" << "S" << "S"; }
        { TCaso x = c; x.fpas = 604; x.tipo = 1; x.simples = 3; QTest::newRow("604 CNPJ simples 3") << x << "S" << "S" << "S"; }
        { TCaso x = c; x.fpas = 604; x.tipo = 1; x.simples = 4; QTest::newRow("604 CNPJ simples 4") << x << "N" << "N" << "S"; }
        { TCaso x = c; x.rescisao = D(20, 12, 2001); QTest::newRow("antes de 2002") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.rescisao = D(15, 1, 2002); QTest::newRow("janeiro 2002") << x << "N" << "S" << "S"; }
        // The fine contributes from terminations on 01/01/2002; the deposits by competence.
        { TCaso x = c; x.rescisao = D(31, 12, 2001); QTest::newRow("31/12/2001") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.rescisao = D(1, 1, 2002); QTest::newRow("01/01/2002") << x << "N" << "S" << "S"; }
        { TCaso x = c; x.rescisao = D(2, 1, 2002); QTest::newRow("02/01/2002") << x << "N" << "S" << "S"; }
        { TCaso x = c; x.rescisao = D(31, 12, 2006); QTest::newRow("31/12/2006") << x << "S" << "S" << "S"; }
        { TCaso x = c; x.rescisao = D(1, 1, 2007); QTest::newRow("01/01/2007") << x << "S" << "N" << "S"; }
        { TCaso x = c; x.rescisao = D(15, 1, 2007); QTest::newRow("janeiro 2007") << x << "S" << "N" << "S"; }
        { TCaso x = c; x.mov = "I2"; QTest::newRow("I2") << x << "S" << "S" << "N"; }
        { TCaso x = c; x.mov = "i1"; QTest::newRow("i1 minusculo") << x << "S" << "S" << "S"; }
        { TCaso x = c; x.mov = "I5"; QTest::newRow("I5") << x << "N" << "N" << "N"; }
        { TCaso x = c; x.mov = "I6"; QTest::newRow("I6") << x << "N" << "N" << "N"; }
    }
    void indicadores() {
        QFETCH(TCaso, caso);
        QFETCH(QString, i406);
        QFETCH(QString, i407);
        QFETCH(QString, i400);
        Gravar(caso);
        TCalculo motor;
        // A payment on 01/01/2000 is before every termination in the table, so every line is on
        // time.
        motor.DefinirDataPagamento(D(1, 1, 2000));
        QVERIFY(motor.CalcularVinculo(Dados(caso)));
        QCOMPARE(motor.Linha(406).indicadorContribuicao, i406);
        QCOMPARE(motor.Linha(407).indicadorContribuicao, i407);
        QCOMPARE(motor.Linha(408).indicadorContribuicao, i407);
        QCOMPARE(motor.Linha(400).indicadorContribuicao, i400);
        // On time: the contribution exists exactly when it applies.
        QCOMPARE(motor.Linha(406).contribuicao > 0, i406 == "S");
        // The 2020 condition matches the end of the fine's contribution tested in pontuais. Every
        // row in this table is from 2001 to 2007.
        QCOMPARE(motor.Linha(400).contribuicao > 0, i400 == "S" && caso.rescisao < D(1, 1, 2020));
        QCOMPARE(motor.Linha(406).indicadorPontual, QString("S"));
    }

    // ------------------------------------------------- on-time amounts
    void pontuais_data() {
        QTest::addColumn<TCaso>("caso");
        QTest::addColumn<int>("linha");
        QTest::addColumn<double>("deposito");
        QTest::addColumn<double>("contribuicao");
        TCaso c;
        // The rows below copy this 2005 case. Category 1 pays 8 % and 0.5 %: 80.00 and 5.00 on a
        // base of 1000.
        c.rescisao = D(20, 3, 2005);
        { TCaso x = c; x.remAnterior = 1000; QTest::newRow("categoria 1 base 1000") << x << 406 << 80.0 << 5.0; }
        { TCaso x = c; x.categoria = 7; x.remAnterior = 1234.56; x.admissao = x.opcao = D(1, 2, 2004);
          // Category 7 at 2 %: 1234.56 × 0.02 = 24.6912, expected as 24.69. The contribution is
          // 1234.56 × 0.005 = 6.1728, expected as 6.17.
          QTest::newRow("categoria 7 base 1234,56") << x << 406 << 24.69 << 6.17; }
        { TCaso x = c; x.categoria = 4; x.remAnterior = 1000; x.rescisao = D(20, 2, 2003);
          // Category 4 pays 2 % up to competence 01/2003, giving 20.00, and 8 % after it. The 407
          // row with termination 02/2003 therefore expects 80.00.
          QTest::newRow("categoria 4 ate 01/2003") << x << 406 << 20.0 << 5.0; }
        { TCaso x = c; x.categoria = 4; x.remRescisao = 1000; x.rescisao = D(20, 2, 2003);
          QTest::newRow("categoria 4 depois de 01/2003") << x << 407 << 80.0 << 5.0; }
        { TCaso x = c; x.categoria = 4; x.remAnterior = 1000; x.rescisao = D(20, 1, 2003);
          QTest::newRow("categoria 4 em 12/2002") << x << 406 << 20.0 << 5.0; }
        { TCaso x = c; x.categoria = 4; x.remRescisao = 1000; x.rescisao = D(20, 1, 2003);
          QTest::newRow("categoria 4 em 01/2003") << x << 407 << 20.0 << 5.0; }
        { TCaso x = c; x.rescisao = D(20, 3, 2018); x.remAnterior = 100.99;
          // 100.99 × 8 % = 8.0792, expected as 8.07, which is truncated rather than rounded to
          // 8.08. In 2018 the deposit carries no contribution.
          QTest::newRow("truncamento 100,99 a 8%") << x << 406 << 8.07 << 0.0; }
        { TCaso x = c; x.rescisao = D(15, 12, 2019); x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          // 40 % of 10000 is 4000. The fine's 10 % contribution is 1000.
          QTest::newRow("multa I1 2019") << x << 400 << 4000.0 << 1000.0; }
        { TCaso x = c; x.rescisao = D(15, 1, 2020); x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          QTest::newRow("multa I1 2020") << x << 400 << 4000.0 << 0.0; }
        // The fine's contribution ends with terminations from 01/01/2020.
        for (const TDateTime t : {D(31, 12, 2019), D(1, 1, 2020), D(2, 1, 2020)}) {
            TCaso x = c; x.rescisao = t; x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
            // The row name is built with Txt so each boundary date gets a distinct name.
            QTest::newRow(qPrintable("multa I1 " + Txt(t))) << x << 400 << 4000.0 << (t < D(1, 1, 2020) ? 1000.0 : 0.0);
        }
        { TCaso x = c; x.rescisao = D(15, 12, 2019); x.mov = "I2"; x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          // I2 and I5 pay 20 % and I4 pays 40 %, all without contribution. I3 has no fine, and
          // pontuais also expects it to have no due date.
          QTest::newRow("multa I2 20%") << x << 400 << 2000.0 << 0.0; }
        { TCaso x = c; x.rescisao = D(15, 12, 2019); x.mov = "I5"; x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          QTest::newRow("multa I5 20%") << x << 400 << 2000.0 << 0.0; }
        { TCaso x = c; x.rescisao = D(15, 12, 2019); x.mov = "I4"; x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          QTest::newRow("multa I4 40%") << x << 400 << 4000.0 << 0.0; }
        { TCaso x = c; x.rescisao = D(15, 12, 2019); x.mov = "I3"; x.saldo = 10000; x.remAnterior = x.remRescisao = x.remAviso = 0;
          QTest::newRow("I3 sem multa") << x << 400 << 0.0 << 0.0; }
        // The fine base adds the deposits of the other lines: 5000 + 80 + 160 + 120.
        { TCaso x = c; x.rescisao = D(20, 3, 2018); QTest::newRow("base da multa") << x << 400 << 2144.0 << 536.0; }
    }
    void pontuais() {
        QFETCH(TCaso, caso);
        QFETCH(int, linha);
        QFETCH(double, deposito);
        QFETCH(double, contribuicao);
        Gravar(caso);
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2000));
        QVERIFY(motor.CalcularVinculo(Dados(caso)));
        // This is a reference into the engine, valid while motor lives.
        const TLinhaCalculo& l = motor.Linha(linha);
        QCOMPARE(l.deposito, deposito);
        QVERIFY2(qAbs(l.contribuicao - contribuicao) < 1e-9, qPrintable(QString::number(l.contribuicao, 'f', 6)));
        // On time, so no line carries JAM, a fine or a fine on the contribution.
        QCOMPARE(l.jam, 0.0);
        QCOMPARE(l.multa, 0.0);
        QCOMPARE(l.multaContribuicao, 0.0);
        if (caso.mov == "I3") QCOMPARE(Txt(l.vencimento), QString("vazia"));
    }

    // -------------------------------------------------------- late lines
    void atrasado2018() {
        // Termination 28/03/2018 with indemnified notice, paid 15/05/2018
        // (edition 05/2018); every line late; contributions do not apply to
        // the deposits (after 2006) and apply to the fine (I1 before 2020).
        TCaso c;
        Gravar(c);
        // Simplified rows start in 01/2017, and the only guide due date is 06/04/2018.
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        // Competence 03/2018 uses its own JAM and factor.
        DBUtils()->ExecutarSQL("UPDATE SVADBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_MAIOR_0971 = 0.008, "
                               "IN_SMPLO_1_OPCAO_MAIOR_0971 = 1.005 WHERE DT_COMPETENCIA_SIMPLIFICADO = '2018-03-01'");
        DefinirPagamento(D(15, 5, 2018));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        // Success comes with error code 0.
        QCOMPARE(motor.CodigoErro(), 0);
        for (int cod : {406, 407, 408, 400}) QCOMPARE(motor.Linha(cod).indicadorPontual, QString("N"));
        Conferir(motor.Linha(406), {80.00, 0.96, 9.94, 0, 0});
        Conferir(motor.Linha(407), {160.00, 1.28, 19.62, 0, 0});
        Conferir(motor.Linha(408), {120.00, 0.96, 14.71, 0, 0});
        // Worked numbers: the base is 5000 + 80 + 160 + 120 plus the JAMs 0.96, 1.28 and 0.96,
        // which makes 5363.20. 40 % of it is 2145.28, its 10 % contribution is 536.32, and 10 % of
        // that is 53.63. The 407 JAM is 160 × 0.008 because of the updated competence.
        Conferir(motor.Linha(400), {2145.28, 17.16, 197.37, 536.32, 53.63});
        QCOMPARE(motor.BaseMultaRescisoria(), 5363.20);
        // The line totals 90.90 + 180.90 + 135.67 + 2949.76 add up to 3357.23. memoriaDeCalculo
        // expects the same figures in the report.
        QVERIFY(qAbs(motor.TotalRecolhimento() - 3357.23) < 1e-6);

        // Stored with one UPDATE; the total is returned.
        const TDadosCalculo d = Dados(c);
        // Computes again and stores the result with the single UPDATE, returning the total to
        // collect.
        const double total = motor.CalcularEGravar(&d);
        QVERIFY(qAbs(total - 3357.23) < 1e-6);
        QCOMPARE(ColunaData(c, "DT_DEVIDA_ANTERIOR_RESCISAO"), QString("07/03/2018"));
        QCOMPARE(ColunaData(c, "DT_DEVIDA_MULTA_RESCISORIA"), QString("07/04/2018"));
        QCOMPARE(Coluna(c, "VR_MULTA_CNTRO_MULTA_RESCISORIA"), 53.63);
        QCOMPARE(Coluna(c, "VR_MULTA_ANTERIOR_RESCISAO"), 9.94);
        // Reading 0 instead of the 99.99 written by Gravar shows that the UPDATE replaced the
        // row's values.
        QCOMPARE(Coluna(c, "VR_JAM_SALDO_RESCISORIO"), 0.0);
        QCOMPARE(Coluna(c, "VR_DEPOSITO_RESCISAO"), 160.0);
    }

    void atrasado2005ComContribuicao() {
        // Termination 20/03/2005, indemnified, paid 16/05/2005: formula B in
        // total mode for the deposits (406 by pro-rata, 407 by the guide
        // because its due date is before the regular one), rate mode for the
        // fine; line 408 without base.
        TCaso c;
        c.rescisao = D(20, 3, 2005);
        c.remAviso = 0;
        Gravar(c);
        Indices(D(1, 5, 2005), D(16, 5, 2005), 0.01, 1.02, 0.1, 0.09, 0.085, {D(30, 3, 2005)}, 0.1, 0.6, 2004);
        DefinirPagamento(D(16, 5, 2005));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        Conferir(motor.Linha(406), {80.00, 0.80, 21.20, 5.00, 1.37});
        Conferir(motor.Linha(407), {160.00, 1.60, 38.40, 10.00, 2.50});
        Conferir(motor.Linha(408), {0, 0, 0, 0, 0});
        QCOMPARE(Txt(motor.Linha(408).vencimento), QString("vazia"));
        // Worked numbers: the base is 5000 + 80 + 160 + 0.80 + 1.60 = 5242.40. 40 % gives 2096.96
        // and 10 % gives 524.24. The JAM 2096.96 × 0.01 = 20.9696 is expected as 20.96.
        Conferir(motor.Linha(400), {2096.96, 20.96, 398.44, 524.24, 104.84});
    }

    void multaAtrasada2020_data() {
        QTest::addColumn<QString>("mov");
        QTest::addColumn<double>("deposito");
        QTest::addColumn<double>("multa");
        // From 2020 the late fine of an I1 termination carries no contribution
        // (formula B0): late fine = U - (deposit + JAM). No JAM (edition minus
        // two months is before the competence): U = 450.00; deposit 400.00.
        QTest::newRow("I1 sem contribuição") << "I1" << 400.00 << 50.00;
        // Formula D for an I2 fine: U = t2(base x I x z) = t2(1000 x 0.45 x 0.5) = 225.00; deposit 200.00.
        QTest::newRow("I2") << "I2" << 200.00 << 25.00;
    }

    void multaAtrasada2020() {
        QFETCH(QString, mov);
        QFETCH(double, deposito);
        QFETCH(double, multa);
        TCaso c;
        c.mov = mov;
        c.rescisao = D(20, 1, 2020);
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 1000;
        Gravar(c);
        // Due 30/01/2020 (T+10), paid 14/02/2020 (edition 02/2020).
        Indices(D(1, 2, 2020), D(14, 2, 2020), 0.01, 1.0, 0.1, 0.1, 0.1, {D(30, 1, 2020), D(7, 1, 2020)}, 0.1, 0.45, 2019);
        DefinirPagamento(D(14, 2, 2020));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        // The expected deposit is 40 % of the 1000 balance for I1 (400) and 20 % for I2 (200).
        Conferir(motor.Linha(400), {deposito, 0, multa, 0, 0});
    }

    // The late fine of an I2 termination restates with 40 % of the guide
    // coefficient up to 31/12/2019 and 50 % from 01/01/2020 (formula D):
    // base 1000, coefficient 0.6, deposit 200. Terminations on 01/01 and
    // 02/01/2020 look the coefficient up with the due date 13/01/2020.
    void multaAtrasadaViradaDe2020_data() {
        // For 31/12/2019: the JAM is 200 × 0.01 = 2.00, and the fine is 240 − 200 − 2 = 38.00. For
        // the January rows the fine is 300 − 200 = 100.00.
        QTest::addColumn<TDateTime>("rescisao");
        QTest::addColumn<double>("jam");
        QTest::addColumn<double>("multa");
        // Competence 12/2019 is restated (edition 02/2020): JAM 2.00; U = 240.00.
        QTest::newRow("31/12/2019") << D(31, 12, 2019) << 2.00 << 38.00;
        // U = 300.00, no JAM.
        QTest::newRow("01/01/2020") << D(1, 1, 2020) << 0.0 << 100.00;
        QTest::newRow("02/01/2020") << D(2, 1, 2020) << 0.0 << 100.00;
    }
    void multaAtrasadaViradaDe2020() {
        QFETCH(TDateTime, rescisao);
        QFETCH(double, jam);
        QFETCH(double, multa);
        TCaso c;
        c.mov = "I2";
        c.rescisao = rescisao;
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 1000;
        Gravar(c);
        // 10/01/2020 is 31/12/2019 plus ten days, and 13/01/2020 is the due date used for lookup
        // in January. Both rows carry the fine coefficient 0.6.
        Indices(D(1, 2, 2020), D(14, 2, 2020), 0.01, 1.0, 0.1, 0.1, 0.1, {D(10, 1, 2020), D(13, 1, 2020)}, 0.1, 0.6, 2019);
        DefinirPagamento(D(14, 2, 2020));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        Conferir(motor.Linha(400), {200.00, jam, multa, 0, 0});
    }

    // Late fine of an I5 termination: restated only for terminations from the
    // labour reform (11/11/2017) on; before it the line has no formula.
    void multaAtrasadaI5Reforma_data() {
        QTest::addColumn<TDateTime>("rescisao");
        QTest::addColumn<bool>("comMulta");
        QTest::newRow("10/11/2017") << D(10, 11, 2017) << false;
        QTest::newRow("11/11/2017") << D(11, 11, 2017) << true;
        QTest::newRow("12/11/2017") << D(12, 11, 2017) << true;
    }
    void multaAtrasadaI5Reforma() {
        QFETCH(TDateTime, rescisao);
        QFETCH(bool, comMulta);
        TCaso c;
        c.mov = "I5";
        c.rescisao = rescisao;
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 1000;
        Gravar(c);
        // A JAM of 0 keeps the expected fine free of JAM. The guide rows are the three termination
        // dates plus ten days.
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.0, 1.0, 0.1, 0.1, 0.1,
                {D(20, 11, 2017), D(21, 11, 2017), D(22, 11, 2017)}, 0.1, 0.6, 2017);
        DefinirPagamento(D(15, 5, 2018));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        // The line counts as late even in the row that expects no fine.
        QCOMPARE(motor.Linha(400).indicadorPontual, QString("N"));
        if (comMulta) // U = 1000 x 0.6 x 0.4 = 240.00; deposit 200.00.
            Conferir(motor.Linha(400), {200.00, 0, 40.00, 0, 0});
        else
            Conferir(motor.Linha(400), {0, 0, 0, 0, 0});
    }

    // The option-date classes of the JAM and simplified columns.
    void sufixoOpcao_data() {
        // The rows sit on both sides of each class boundary. An empty option date gives the same
        // empty suffix as a date before 1967.
        QTest::addColumn<TDateTime>("opcao");
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("31/12/1966") << D(31, 12, 1966) << "";
        QTest::newRow("01/01/1967") << D(1, 1, 1967) << "_67";
        QTest::newRow("31/12/1967") << D(31, 12, 1967) << "_67";
        QTest::newRow("01/01/1968") << D(1, 1, 1968) << "_68";
        QTest::newRow("31/12/1970") << D(31, 12, 1970) << "_70";
        QTest::newRow("01/01/1971") << D(1, 1, 1971) << "_ATE_0971";
        QTest::newRow("22/09/1971") << D(22, 9, 1971) << "_ATE_0971";
        QTest::newRow("23/09/1971") << D(23, 9, 1971) << "_MAIOR_0971";
        QTest::newRow("24/09/1971") << D(24, 9, 1971) << "_MAIOR_0971";
        QTest::newRow("vazia") << DataVazia << "";
    }
    void sufixoOpcao() {
        QFETCH(TDateTime, opcao);
        QFETCH(QString, sufixo);
        // Pure function with no database access.
        QCOMPARE(TCalculo::SufixoOpcao(opcao), sufixo);
    }

    // The guide coefficient of terminations on 01/01 and 02/01/2020 is looked
    // up with the due date 13/01/2020, and a payment on 13/01/2020 with 14/01.
    void guiaDatasEspeciais2020_data() {
        QTest::addColumn<TDateTime>("rescisao");
        QTest::addColumn<TDateTime>("pagamento");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<double>("indice");
        // Worked example: a termination on 31/12/2019 keeps venc at 12/01/2020 but gets
        // coefficient 1, the row keyed 10/01/2020 and 13/01/2020. 01/01 and 02/01/2020 move venc
        // to 13/01 and look the payment up as 14/01, which gives 2. A payment on 12/01 gives 4.
        QTest::newRow("rescisao 31/12/2019") << D(31, 12, 2019) << D(13, 1, 2020) << "12/01/2020" << 1.0;
        QTest::newRow("rescisao 01/01/2020") << D(1, 1, 2020) << D(13, 1, 2020) << "13/01/2020" << 2.0;
        QTest::newRow("rescisao 02/01/2020") << D(2, 1, 2020) << D(13, 1, 2020) << "13/01/2020" << 2.0;
        QTest::newRow("rescisao 03/01/2020") << D(3, 1, 2020) << D(13, 1, 2020) << "12/01/2020" << 1.0;
        QTest::newRow("pagamento 12/01/2020") << D(1, 1, 2020) << D(12, 1, 2020) << "13/01/2020" << 4.0;
        QTest::newRow("pagamento 14/01/2020") << D(1, 1, 2020) << D(14, 1, 2020) << "13/01/2020" << 2.0;
    }
    void guiaDatasEspeciais2020() {
        QFETCH(TDateTime, rescisao);
        QFETCH(TDateTime, pagamento);
        QFETCH(QString, vencimento);
        QFETCH(double, indice);
        auto& bd = *DBUtils();
        // Only the guide rows are replaced, because this lookup reads no bond tables.
        bd.ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
        // (due date looked up, payment looked up) -> a coefficient naming the pair.
        const QList<std::tuple<TDateTime, TDateTime, int>> linhas{{D(10, 1, 2020), D(13, 1, 2020), 1},
                                                                  {D(13, 1, 2020), D(14, 1, 2020), 2},
                                                                  {D(13, 1, 2020), D(13, 1, 2020), 3},
                                                                  {D(13, 1, 2020), D(12, 1, 2020), 4},
                                                                  {D(10, 1, 2020), D(12, 1, 2020), 5}};
        // Row 3 (13/01 paid 13/01) and row 5 (10/01 paid 12/01) are never the expected answer.
        // They check that those pairings are not chosen.
        for (const auto& [v, p, i] : linhas)
            bd.ExecutarSQL(QString("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES (%1, %2, %3, %4, 0)")
                               .arg(L(D(1, 1, 2020)), L(v), L(p)).arg(i));
        // The engine object is built only so the calendar is available to the static lookup below.
        TCalculo motor; // holds the business-day calendar
        TDateTime venc = D(12, 1, 2020); // a Sunday: looked up on the business day before
        bool encontrado = false;
        // venc starts on Sunday 12/01/2020. The expected vencimento column shows whether the
        // lookup left it there or moved it to 13/01.
        const double r = TCalculo::IndiceGuiaRescisoria(false, D(1, 1, 2020), venc, pagamento, rescisao, &encontrado);
        QVERIFY(encontrado);
        QCOMPARE(r, indice);
        QCOMPARE(Txt(venc), vencimento);
    }

    // The interest class of the simplified factor: payments on days 1 to 7
    // take class 2 for competences before 09/1989, days 8 and 9 always
    // class 2, later days class 1.
    void classeJurosProRata_data() {
        QTest::addColumn<TDateTime>("pagamento");
        QTest::addColumn<TDateTime>("competencia");
        QTest::addColumn<double>("fator");
        QTest::newRow("dia 7, 08/1989") << D(7, 1, 2020) << D(1, 8, 1989) << 1.2;
        QTest::newRow("dia 7, 09/1989") << D(7, 1, 2020) << D(1, 9, 1989) << 1.1;
        QTest::newRow("dia 7, 10/1989") << D(7, 1, 2020) << D(1, 10, 1989) << 1.1;
        QTest::newRow("dia 8") << D(8, 1, 2020) << D(1, 9, 1989) << 1.2;
        QTest::newRow("dia 9") << D(9, 1, 2020) << D(1, 9, 1989) << 1.2;
        QTest::newRow("dia 10") << D(10, 1, 2020) << D(1, 8, 1989) << 1.1;
    }
    void classeJurosProRata() {
        QFETCH(TDateTime, pagamento);
        QFETCH(TDateTime, competencia);
        QFETCH(double, fator);
        auto& bd = *DBUtils();
        bd.ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
        bd.ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
        QStringList v;
        for (int i = 0; i < 6; ++i) v << "0";
        // Each option column gets 1.1 for class 1 and 1.2 for class 2, so the result names the
        // class that was chosen.
        for (int i = 0; i < 6; ++i) v << "1.1" << "1.2"; // class 1, class 2 of each option column
        bd.ExecutarSQL("INSERT INTO SVADBT17_INDICE_SIMPLIFICADO VALUES ('2020-01-01', '2000-01-01', " + v.join(", ") + ")");
        // All three pro-rata coefficients are 1, so the result equals the simplified factor alone.
        bd.ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA VALUES ('2020-01-01', " + L(pagamento) + ", 1, 1, 1)");
        // The option date 01/01/1980 selects the _MAIOR_0971 columns. The data row's competence is
        // passed as the third argument, and the simplified row is the single 2000-01-01 one.
        const double r = TCalculo::IndiceProRata(D(1, 1, 2000), pagamento, competencia, D(1, 1, 1980), D(1, 1, 2020));
        QCOMPARE(r, fator);
    }

    void jamDoSaldo() {
        // A balance loaded from the operator is restated from the month
        // before its interest-credit date.
        TCaso c;
        // A balance with origin "C" is restated through the account's interest-credit date,
        // inserted below as 10/03/2018.
        c.origem = "C";
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 5000;
        c.complemento = 100;
        Gravar(c);
        DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                       "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, "
                                       "NU_SITUACAO_CONTA_EMPREGADO, DT_CREDITO_JUROS) VALUES (%1, %2, %3, %4, %5, "
                                       "'1', 1, '2018-03-10')")
                                   .arg(c.tipo).arg(c.inscricao).arg(c.pis).arg(c.categoria).arg(L(c.admissao)));
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.0, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2018)); // on time, edition 12/2017
        // 201803 is not before 201712: no restatement.
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        QCOMPARE(motor.JamSaldo(), 0.0);
        // On time: 40 % of 5000 + 100 is 2040.
        QCOMPARE(motor.Linha(400).deposito, 2040.0);
        motor.DefinirDataPagamento(D(15, 5, 2018));
        // Restated with the JAM of 02/2018 (0.012): 60.00; base 5160.00.
        const TDadosCalculo d = Dados(c);
        QVERIFY(motor.CalcularVinculo(d));
        // Worked numbers: 5000 × 0.012 = 60.00. The fine base then becomes 5000 + 100 + 60 =
        // 5160.00.
        QCOMPARE(motor.JamSaldo(), 60.0);
        QVERIFY(motor.ComandoGravacao(d).contains(" VR_JAM_SALDO_RESCISORIO = 60.00,"));
        // Without the simplified row the bond fails (nothing computed).
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2018-02-01'");
        // The engine keeps the rows it has read; forgotten, the lookup fails.
        QVERIFY(motor.CalcularVinculo(d));
        motor.LimparCacheIndices();
        QVERIFY(!motor.CalcularVinculo(d));
        // A missing simplified row reports code 0, like the "sem simplificado" failure scenario.
        QCOMPARE(motor.CodigoErro(), 0);
        QCOMPARE(motor.CalcularEGravar(&d), -1.0);
        // The failed CalcularEGravar stored nothing, so the value written by Gravar remains.
        QCOMPARE(Coluna(c, "VR_JAM_SALDO_RESCISORIO"), 99.99);
    }

    // A run of many bonds reads the accounts' interest-credit dates at once:
    // the same date, hence the same balance JAM, as the lookup of one bond.
    void creditoJurosDeUmaRodada() {
        TCaso c;
        c.origem = "C";
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 5000;
        Gravar(c);
        auto& bd = *DBUtils();
        // Adds 70 more bonds with PIS c.pis + 10, + 20, … + 700, all distinct from the first
        // bond's PIS.
        for (int i = 1; i <= 70; ++i) {
            const QString chave = QString("%1, %2, %3, %4, %5").arg(c.tipo).arg(c.inscricao).arg(c.pis + i * 10)
                                      .arg(c.categoria).arg(L(c.admissao));
            bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, "
                           "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", 'I1', " + L(c.rescisao) +
                           ", " + L(c.opcao) + ", 2, 1)");
            bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO) VALUES (" +
                           chave + ", 5000, 'C')");
            // Accounts: a closed one (situation 3, first by number) is never the one read.
            if (i % 5 == 0)
                bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, "
                               "DT_CREDITO_JUROS) VALUES (" + chave + ", '0', 3, '2016-01-10')");
            // Account '1' exists for every i not divisible by 7. Its situation is NULL for odd i
            // and 1 for even i, and its credit date is 10/10/2017 for multiples of 3 and
            // 10/03/2018 otherwise. i = 35 and 70 have only the closed account; other multiples of
            // 7 have none.
            if (i % 7 != 0)
                bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, "
                               "DT_CREDITO_JUROS) VALUES (" + chave + ", '1', " + (i % 2 ? "NULL" : "1") + ", " +
                               (i % 3 ? "'2018-03-10'" : "'2017-10-10'") + ")");
        }
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.0, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        const std::vector<TDadosCalculo> lista = TCalculo::ListarDados(QString());
        // The bond from Gravar plus the 70 added here.
        QCOMPARE(lista.size(), size_t(71));
        TCalculo motor;
        motor.DefinirDataPagamento(D(15, 5, 2018));
        QSet<double> jams;
        for (const TDadosCalculo& d : lista) {
            QVERIFY(d.creditoJuros.has_value());
            QVERIFY(motor.CalcularVinculo(d));
            const double daRodada = motor.JamSaldo();
            // The same bond computed through the key, which reads its own input instead of using
            // the listed one.
            QVERIFY(motor.CalcularVinculo(d.tipoInscricao, d.inscricao, d.pis, d.categoria, d.admissao));
            QCOMPARE(daRodada, motor.JamSaldo());
            // The credit date read for the whole run must equal the one-bond lookup.
            QCOMPARE(*d.creditoJuros, TCalculo::CreditoJurosConta(d));
            jams.insert(daRodada);
        }
        // The two credit dates must yield at least two distinct JAM values, so equal results
        // cannot come from a constant.
        QVERIFY(jams.size() >= 2);
    }

    // ---------------------------------------------------------- failures
    void falhas_data() {
        QTest::addColumn<QString>("cenario");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("ultimaLinha"); // the line that failed
        // The expected codes are 372 for a zero pro-rata coefficient and for a zero fine
        // coefficient, and 475 for the negative case. The other scenarios expect code 0.
        QTest::newRow("sem pro-rata") << "prorata" << 372 << 406;
        QTest::newRow("sem guia mensal") << "guia" << 0 << 406;
        QTest::newRow("sem multa na guia") << "multa" << 372 << 400;
        QTest::newRow("sem simplificado") << "jam" << 0 << 407;
        QTest::newRow("opcao antes de 1967") << "opcao" << 0 << 406;
        QTest::newRow("valor negativo") << "negativo" << 475 << 406;
        QTest::newRow("falha na 407") << "l407" << 0 << 407;
    }
    void falhas() {
        QFETCH(QString, cenario);
        QFETCH(int, codigo);
        QFETCH(int, ultimaLinha);
        // 20/03/2015 with indemnified notice, paid 15/05/2015 (edition 05/2015).
        // Line 406: due 06/03/2015 = regular due date, pro-rata; lines 407/408:
        // due 30/03/2015 before the regular 07/04/2015, guide; fine: guide.
        TCaso c;
        c.rescisao = D(20, 3, 2015);
        if (cenario == "opcao") c.opcao = D(1, 1, 1966);
        Gravar(c);
        // The prorata scenario sets all three pro-rata coefficients to 0.
        double atraso = cenario == "prorata" ? 0 : 0.1;
        if (cenario == "negativo") atraso = 0.05; // U below deposit + JAM
        QList<TDateTime> venc = {D(30, 3, 2015)};
        // The multa scenario sets the guide's fine coefficient to 0 while keeping the guide row.
        Indices(D(1, 5, 2015), D(15, 5, 2015), 0.01, 1.0, atraso, atraso, atraso, venc, 0.1,
                cenario == "multa" ? 0.0 : 0.6, 2014);
        if (cenario == "guia") {
            // 406 through the guide: its due date before the regular one.
            DBUtils()->ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
            // Gravar replaces the bond tables only, so the index rows written above stay.
            c.aviso = 1; c.rescisao = D(2, 3, 2015); // 406 due 03/03/2015, regular 06/03/2015
            Gravar(c);
        }
        // Removes competence 03/2015, which is needed by 407 but not by 406.
        if (cenario == "jam") DBUtils()->ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2015-03-01'");
        // 406 goes through the pro-rata row and succeeds, so the failure is expected at 407.
        if (cenario == "l407") DBUtils()->ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
        DefinirPagamento(D(15, 5, 2015));
        const TDadosCalculo d = Dados(c);
        TCalculo motor;
        QVERIFY(!motor.CalcularVinculo(d));
        QCOMPARE(motor.CodigoErro(), codigo);
        QVERIFY(!motor.Linha(ultimaLinha).sucesso);
        // The lines after the failed one were not computed.
        bool depois = false;
        // Assumes Linhas() returns the lines in calculation order, so every line after the failed
        // one must be untouched.
        for (const TLinhaCalculo& l : motor.Linhas()) {
            if (depois) {
                QVERIFY(!l.sucesso);
                QCOMPARE(l.deposito, 0.0);
            }
            if (l.codigo == ultimaLinha) depois = true;
        }
        // Nothing is written.
        QCOMPARE(motor.CalcularEGravar(&d), -1.0);
        // Both columns still hold Gravar's 99.99.
        QCOMPARE(Coluna(c, "VR_DEPOSITO_RESCISAO"), 99.99);
        QCOMPARE(Coluna(c, "VR_JAM_SALDO_RESCISORIO"), 99.99);
    }

    void objetoVinculo() {
        // Through the registry objects the same inputs give the same result,
        // and the stored values are reloaded into the termination object.
        TCaso c;
        c.fpas = 507; c.rescisao = D(20, 3, 2005);
        Gravar(c);
        TVinculo v;
        QVERIFY(v.CarregarPorChave({c.tipo, c.inscricao, c.pis, c.categoria, c.admissao}));
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2000));
        QVERIFY(motor.CalcularVinculo(&v));
        // 0.5 % of 1000 on a 2005 termination, as in pontuais.
        QCOMPARE(motor.Linha(406).contribuicao, 5.0);
        const double total = motor.CalcularEGravar(&v);
        QVERIFY(total > 0);
        QCOMPARE(v.Rescisao()->Anterior.deposito, 80.0);
        QVERIFY(!motor.CalcularVinculo(static_cast<TVinculo*>(nullptr)));
        QCOMPARE(motor.CalcularEGravar(static_cast<TVinculo*>(nullptr)), -1.0);
    }

    void vinculoAusente() {
        TCalculo motor;
        // No bond with this key was written, so calculation fails and storing returns -1.
        QVERIFY(!motor.CalcularVinculo(9, 1, 2, 3, D(1, 1, 2001)));
        QCOMPARE(motor.CalcularEGravar(9, 1, 2, 3, D(1, 1, 2001)), -1.0);
        QCOMPARE(motor.CalcularEGravar(static_cast<const TDadosCalculo*>(nullptr)), -1.0);
    }

    void semRemuneracaoAnterior() {
        // A bond without previous-month remuneration stores NULL as the due
        // date of line 406 and zero amounts.
        TCaso c;
        // Written as NULL by V.
        c.remAnterior = 0;
        Gravar(c);
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2018));
        const TDadosCalculo d = Dados(c);
        const double total = motor.CalcularEGravar(&d);
        QVERIFY(total > 0);
        QCOMPARE(ColunaData(c, "DT_DEVIDA_ANTERIOR_RESCISAO"), QString("NULL"));
        // 0.0 and not -12345, so a zero amount was stored even though the due date is NULL.
        QCOMPARE(Coluna(c, "VR_DEPOSITO_ANTERIOR_RESCISAO"), 0.0);
        QCOMPARE(ColunaData(c, "DT_DEVIDA_RESCISAO"), QString("07/04/2018"));
    }

    void datasEspeciais2020() {
        // Termination 02/01/2020 paid 13/01/2020: the fine (due 12/01/2020,
        // a Sunday) looks its coefficient up with due 13/01 and payment
        // 14/01; the stored due date stays 12/01/2020.
        TCaso c;
        c.rescisao = D(2, 1, 2020);
        c.remAnterior = c.remRescisao = c.remAviso = 0;
        c.saldo = 1000;
        Gravar(c);
        // Edition 01/2020. The rows for 10/01 and 07/01 carry the fine coefficient 0.3.
        Indices(D(1, 1, 2020), D(13, 1, 2020), 0.0, 1.0, 0.1, 0.1, 0.1, {D(10, 1, 2020), D(7, 1, 2020)}, 0.1, 0.3, 2019);
        // Adds the row for due date 13/01 with payment 14/01, carrying fine coefficient 0.45. The
        // expected 50.00 shows this row was used.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA VALUES ('2020-01-01', '2020-01-13', "
                               "'2020-01-14', 0.1, 0.45)");
        DefinirPagamento(D(13, 1, 2020));
        TCalculo motor;
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        QCOMPARE(Txt(motor.Linha(400).vencimento), QString("12/01/2020"));
        // 0.45 (not 0.3): U = 450.00, deposit 400.00, late fine 50.00 (B0).
        Conferir(motor.Linha(400), {400.00, 0.0, 50.00, 0, 0});
    }

    void comandoGravacao() {
        TCaso c;
        Gravar(c);
        TCalculo motor;
        motor.DefinirDataPagamento(D(1, 1, 2018));
        const TDadosCalculo d = Dados(c);
        QVERIFY(motor.CalcularVinculo(d));
        const QString sql = motor.ComandoGravacao(d);
        // These checks compare exact spacing, so any change to the command's padding or column
        // order fails them.
        QVERIFY(sql.startsWith(" UPDATE SVADBG06_INFORMACAO_RESCISAO  SET  VR_JAM_SALDO_RESCISORIO = 0.00,"));
        QVERIFY(sql.contains("   DT_DEVIDA_ANTERIOR_RESCISAO     = '2018-03-07',"));
        QVERIFY(sql.contains("   VR_DEPOSITO_ANTERIOR_RESCISAO   = 80.00,"));
        QVERIFY(sql.contains("   VR_MULTA_CNTRO_ANTERIOR_RSCSO= 0.00,"));
        QVERIFY(sql.contains("   VR_MULTA_CNTRO_MULTA_RESCISORIA = 0.00 WHERE NU_TIPO_INSO_EMPRA  = 1"));
        QVERIFY(sql.endsWith("  AND  DT_ADMISSAO_VINCULO = '2010-02-01'"));
        // The exact comma count fails if a column assignment is added or removed.
        QCOMPARE(sql.count(','), 1 + 23);
    }

    void linhaDeComando() {
        // tolv-cli calcular prints the four lines of each bond and stores nothing.
        const QString cli = QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli");
        // Skips when the command-line tool was not built next to the runtime.
        if (!QFileInfo::exists(cli)) QSKIP("tolv-cli não construído");
        TCaso c;
        Gravar(c);
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        DBUtils()->ExecutarSQL("UPDATE SVADBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_MAIOR_0971 = 0.008, "
                               "IN_SMPLO_1_OPCAO_MAIOR_0971 = 1.005 WHERE DT_COMPETENCIA_SIMPLIFICADO = '2018-03-01'");
        DefinirPagamento(D(15, 5, 2018));
        QProcess p;
        p.start(cli, {"--pasta", amb->Pasta(), "calcular"});
        // Waits up to 60 seconds for the process.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // One header line plus the four lines of the single bond.
        QCOMPARE(linhas.size(), 5);
        QVERIFY(linhas.at(0).startsWith("TIPO;INSCRICAO;PIS;CATEGORIA;ADMISSAO;LINHA;VENCIMENTO;DEPOSITO;JAM;MULTA;"));
        // The same figures as atrasado2018, followed by base 5363.20, total 3357.23, code 0 and
        // OK.
        QCOMPARE(linhas.at(1), QString("1;11222333000181;12345678919;1;01/02/2010;406;07/03/2018;80.00;0.96;9.94;0.00;"
                                       "0.00;0.00;5363.20;3357.23;0;OK"));
        QCOMPARE(linhas.at(4), QString("1;11222333000181;12345678919;1;01/02/2010;400;07/04/2018;2145.28;17.16;197.37;"
                                       "536.32;53.63;0.00;5363.20;3357.23;0;OK"));
        QCOMPARE(Coluna(c, "VR_DEPOSITO_RESCISAO"), 99.99);
        // Another date: outside the edition, the first line fails with 372.
        p.start(cli, {"--pasta", amb->Pasta(), "calcular", "--data", "16/05/2018", "--vinculo",
                      "1:11222333000181:12345678919:1:01/02/2010"});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(";406;07/03/2018;0.00;0.00;0.00;0.00;0.00;0.00;5000.00;0.00;372;FALHA"));
    }

    void memoriaDeCalculo() {
        // The memory of calculation of the 2018 late case: every figure of the
        // four lines, the index rows with their tables and dates, the formulas
        // with their numbers, and totals that add up; nothing is stored.
        const QString cli = QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli");
        if (!QFileInfo::exists(cli)) QSKIP("tolv-cli não construído");
        TCaso c;
        Gravar(c);
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        DBUtils()->ExecutarSQL("UPDATE SVADBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_MAIOR_0971 = 0.008, "
                               "IN_SMPLO_1_OPCAO_MAIOR_0971 = 1.005 WHERE DT_COMPETENCIA_SIMPLIFICADO = '2018-03-01'");
        DefinirPagamento(D(15, 5, 2018));
        const QString vinculo = "1:11222333000181:12345678919:1:01/02/2010";
        // Without --data the payment date comes from DefinirPagamento. With --data it is the same
        // date, so both runs expect the same text.
        for (const QStringList& data : {QStringList{}, QStringList{"--data", "15/05/2018"}}) {
            const QString pdf = amb->Caminho("memoria.pdf");
            // Removes the old PDF so a failed run cannot pass on a file left by the previous
            // iteration.
            QFile::remove(pdf);
            const RelatorioTeste::Resultado r = RelatorioTeste::Cli(
                QStringList{"--pasta", amb->Pasta(), "relatorio", "memoria-calculo", "--vinculo", vinculo} + data +
                QStringList{"--pdf", pdf});
            QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
            QVERIFY(RelatorioTeste::PaginasPdf(pdf) >= 1);
            const QString t = RelatorioTeste::TextoPdf(pdf);
            const QStringList esperados = {
                QString::fromUtf8("MEMÓRIA DE CÁLCULO"), "11.222.333/0001-81", "123.45678.91-9", "15/05/2018",
                QString::fromUtf8("LINHA 406 - DEPÓSITO DO MÊS ANTERIOR À RESCISÃO"),
                QString::fromUtf8("LINHA 400 - MULTA RESCISÓRIA"), "07/03/2018", "07/04/2018",
                // index rows: tables, columns, the dates that select them, values
                "SVADBT16_INDICE_GUIA_RESCISORIA.VR_INDICE_MULTA_RESCISORIA", "SVADBT18_INDICE_PRORATA",
                "SVADBT17_INDICE_SIMPLIFICADO.IN_JAM_OPCAO_MAIOR_0971", "competência 01/03/2018", "0,55", "0,008",
                "1,005", "0,012",
                // formulas with their figures
                QString::fromUtf8("T2(1.000,00 × 8%)"), QString::fromUtf8("T2(2.000,00 × 8%)"),
                // amounts of the four lines and their totals
                "80,00", "0,96", "9,94", "160,00", "1,28", "19,62", "120,00", "14,71", "2.145,28", "17,16", "197,37",
                "536,32", "53,63", "5.363,20", "90,90", "180,90", "135,67", "2.949,76", "3.357,23"};
            for (const QString& s : esperados) QVERIFY2(t.contains(s), qPrintable(s + "\n---\n" + t));
            // The totals of the lines add up to the total to collect.
            QRegularExpression re("Total da linha (40[0678])\\s+([0-9.]+,[0-9]{2})");
            double soma = 0;
            int n = 0;
            for (auto it = re.globalMatch(t); it.hasNext(); ++n)
                soma += it.next().captured(2).remove('.').replace(',', '.').toDouble();
            QCOMPARE(n, 4);
            QVERIFY2(qAbs(soma - 3357.23) < 0.001, qPrintable(QString::number(soma, 'f', 2)));
            QVERIFY(QRegularExpression("Total a recolher.*3\\.357,23").match(t).hasMatch());
        }
        // Nothing was stored by the calculation.
        QCOMPARE(Coluna(c, "VR_DEPOSITO_RESCISAO"), 99.99);
        // An unknown bond: failure with its message; a wrong key: usage.
        const QString pdf = amb->Caminho("nada.pdf");
        RelatorioTeste::Resultado r = RelatorioTeste::Cli({"--pasta", amb->Pasta(), "relatorio", "memoria-calculo",
                                                           "--vinculo", "1:11222333000181:999:1:01/02/2010", "--pdf", pdf});
        // An unknown PIS (999) exits with 1 and writes no PDF.
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains(QString::fromUtf8("Vínculo não encontrado")), qPrintable(r.erro));
        QVERIFY(!QFile::exists(pdf));
        r = RelatorioTeste::Cli({"--pasta", amb->Pasta(), "relatorio", "memoria-calculo", "--vinculo", "1:2", "--pdf", pdf});
        // A two-part key exits with 2.
        QCOMPARE(r.codigo, 2);
    }

    void rastroNaoMudaResultados() {
        // The same bond with and without the trace: the same amounts; the
        // index rows are kept only with it.
        TCaso c;
        Gravar(c);
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        DefinirPagamento(D(15, 5, 2018));
        TCalculo sem, com;
        // Only com records the trace; the amounts of both engines must still agree.
        com.DefinirRastro(true);
        QVERIFY(sem.CalcularVinculo(Dados(c)));
        QVERIFY(com.CalcularVinculo(Dados(c)));
        for (int cod : {406, 407, 408, 400}) {
            const TLinhaCalculo& a = sem.Linha(cod);
            Conferir(com.Linha(cod), {a.deposito, a.jam, a.multa, a.contribuicao, a.multaContribuicao});
            QCOMPARE(com.Linha(cod).vencimento, a.vencimento);
            QVERIFY(sem.RastroLinha(cod).indices.isEmpty());
            QVERIFY(!com.RastroLinha(cod).indices.isEmpty());
            // The late coefficient is the same with or without the trace.
            QCOMPARE(com.RastroLinha(cod).coeficienteAtraso, sem.RastroLinha(cod).coeficienteAtraso);
        }
        QCOMPARE(com.TotalRecolhimento(), sem.TotalRecolhimento());
    }

    void memoriaDeCalculoFalha() {
        // A date outside the loaded edition: the memory shows where the
        // calculation stopped and its error, without totals.
        TCaso c;
        Gravar(c);
        Indices(D(1, 5, 2018), D(15, 5, 2018), 0.012, 1.01, 0.09, 0.085, 0.082, {D(6, 4, 2018)}, 0.09, 0.55, 2017);
        TRelMemoriaCalculo rel;
        // 16/05/2018 has no pro-rata row. Loading still succeeds; only the calculation is
        // incomplete.
        QVERIFY(rel.Carregar(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao, D(16, 5, 2018)));
        QVERIFY(!rel.CalculoCompleto());
        QVERIFY(rel.Preparar() >= 1);
        QStringList textos;
        for (const TPaginaRelatorio& p : rel.PaginasPreparadas()) textos += p.Textos();
        QVERIFY(textos.contains(QString::fromUtf8("Cálculo interrompido")));
        QVERIFY(textos.contains(QString::fromUtf8("Cálculo não concluído")));
        QVERIFY(textos.contains(QString::fromUtf8("NÃO ENCONTRADO")));
        QVERIFY(!textos.contains(QString::fromUtf8("Total a recolher")));
    }

    void coeficientesEPercentuais_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("coeficiente");
        QTest::addColumn<QString>("percentual");
        QTest::newRow("8%") << 0.08 << "0,08" << "8%";
        QTest::newRow("8,5%") << 0.085 << "0,085" << "8,5%";
        QTest::newRow("escala") << 1.0625 << "1,0625" << "106,25%";
        // Up to nine decimals are kept in both forms.
        QTest::newRow("nove casas") << 1.012345678 << "1,012345678" << "101,2345678%";
        // Zero is printed as "0" and "0%", with no decimal part.
        QTest::newRow("zero") << 0.0 << "0" << "0%";
    }
    void coeficientesEPercentuais() {
        QFETCH(double, valor);
        QFETCH(QString, coeficiente);
        QFETCH(QString, percentual);
        QCOMPARE(TRelMemoriaCalculo::Coeficiente(valor), coeficiente);
        QCOMPARE(TRelMemoriaCalculo::Percentual(valor), percentual);
    }

    void edicaoDemonstracao() {
        // The demonstration edition computes late bonds without failures.
        GerarEdicaoDemonstracao(amb->Sessao(), QDate(2018, 5, 1));
        TCaso c;
        Gravar(c);
        TCalculo motor;
        motor.DefinirDataPagamento(D(15, 5, 2018));
        QVERIFY(motor.CalcularVinculo(Dados(c)));
        QVERIFY(motor.TotalRecolhimento() > 0);
        // A payment on 15/05/2018 makes every line late.
        for (const TLinhaCalculo& l : motor.Linhas()) QCOMPARE(l.indicadorPontual, QString("N"));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TesteCalculo)
#include "test_calculo.moc"
