// Guide consultation: the kinds of listing, the individual guides and their
// totals, the search by PIS, and the deletion that returns bonds from state 3
// to state 2 when their last processed guide goes.
#include "common/TolvTeste.h"
#include "files/out/unTLayoutRescisorio.h"
#include "guides/unTConsultaGuias.h"

#include <QTest>

namespace {

// Inserts one totalizing guide with a fixed collection date and a total of 1234.56. Processed
// guides get settlement and processing dates, while the others get NULL in both. Text values are
// pasted into the SQL as written.
void Guia(const QString& cb, qint64 inscricao, const QString& razao, const QString& arquivo, bool processada) {
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_GUIA, "
        "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, DT_QUITACAO, DT_PROCESSAMENTO, VR_TOTAL_RECOLHIDO) "
        "VALUES ('" + cb + "', '" + arquivo + "', 1, " + QString::number(inscricao) + ", '" + razao +
        "', '2024-05-10', " + (processada ? "'2024-05-10', '2024-05-12'" : "NULL, NULL") + ", 1234.56)");
}

// The two value columns are taken by position 0 and 5 from ColunasValores, so the test follows
// that list's order. ANA's A1 row gives 100.5 + 20 = 120.5.
void Individual(const QString& cb, qint64 pis, const QString& nome, double v1, double v2) {
    const QStringList c = leiaute_rescisorio::ColunasValores();
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, "
                           "DT_ADMISSAO_GUIA, NO_EMPREGADO, " + c.at(0) + ", " + c.at(5) + ") VALUES ('" + cb + "', " +
                           QString::number(pis) + ", 1, '2020-01-02', '" + nome + "', " + QString::number(v1) + ", " +
                           QString::number(v2) + ")");
}

// Every bond gets type 1, category 1 and admission 2020-01-02, matching the worker rows of the
// guides.
void Vinculo(qint64 inscricao, qint64 pis, int estado) {
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, " +
                           QString::number(inscricao) + ", " + QString::number(pis) + ", 1, '2020-01-02', " +
                           QString::number(estado) + ")");
}

// Returns the state of the first bond found for the registration and PIS.
int Estado(qint64 inscricao, qint64 pis) {
    auto ds = DBUtils()->AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE "
                                       "NU_INSCRICAO = " + QString::number(inscricao) + " AND NU_PIS = " +
                                       QString::number(pis));
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Lists bar codes for a kind with no file filter, since the QString passed is empty, and with the
// protocol flag as given.
QStringList Codigos(const QString& tipo, bool protocolo) {
    TConsultaGuias c;
    c.CarregarGuias(tipo, QString(), protocolo);
    QStringList r;
    for (const auto& g : c.Empresas()) r << g.CodigoBarras;
    return r;
}

// Company A (11111111000191): guide "A1" processed, "A2" processed (file without
// protocol). Company B: "B1" validated, of a file with a protocol code.
// Company C: "C1" validated, file without protocol (listed by nothing but
// "Informativas" without the flag).
void Cenario() {
    // F2's protocol is an empty string, which the protocol filter treats as no protocol.
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO) VALUES ('F1', 'P-1')");
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO) VALUES ('F2', '')");
    Guia("A1", 11111111000191, "ALFA", "F2", true);
    Guia("A2", 11111111000191, "ALFA", "F2", true);
    Guia("B1", 22222222000191, "BETA", "F1", false);
    Guia("C1", 33333333000191, "GAMA", "F2", false);
    Individual("A1", 10000000001, "ANA", 100.5, 20);
    Individual("A1", 10000000002, "BRUNO", 1, 2);
    Individual("A2", 10000000002, "BRUNO", 3, 4);
    Individual("B1", 10000000001, "ANA", 5, 6);
    // Only company A's two workers get bonds, both in state 3.
    Vinculo(11111111000191, 10000000001, 3);
    Vinculo(11111111000191, 10000000002, 3);
}

} // namespace

// Each slot creates its own TAmbienteTeste before building the scenario.
class TesteConsultaGuias : public QObject {
    Q_OBJECT
private slots:
    // The protocol flag drops C1 but keeps A1 and A2, even though those come from F2 as well. The
    // flag therefore removes only unprocessed guides of files without a protocol.
    void tipos_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("protocolo");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("processadas") << GUIAS_PROCESSADAS << true << QStringList{"A1", "A2"};
        QTest::newRow("informativas com protocolo") << GUIAS_INFORMATIVAS << true << QStringList{"B1"};
        QTest::newRow("informativas") << GUIAS_INFORMATIVAS << false << QStringList{"B1", "C1"};
        QTest::newRow("todas com protocolo") << "" << true << QStringList{"A1", "A2", "B1"};
        QTest::newRow("todas") << "" << false << QStringList{"A1", "A2", "B1", "C1"};
    }
    // The codes are sorted before comparing, so listing order is not part of this check.
    void tipos() {
        QFETCH(QString, tipo);
        QFETCH(bool, protocolo);
        QFETCH(QStringList, codigos);
        TAmbienteTeste amb;
        Cenario();
        QStringList r = Codigos(tipo, protocolo);
        r.sort();
        QCOMPARE(r, codigos);
    }

    // CarregarGuias returns the number of guides loaded, here 2 for processed guides of F2. Chave
    // joins PIS, admission date and category: "10000000001" + "2020-01-02" + "1". Workers sorted
    // by name descending put BRUNO first.
    void linhas() {
        TAmbienteTeste amb;
        Cenario();
        TConsultaGuias c;
        QCOMPARE(c.CarregarGuias(GUIAS_PROCESSADAS, "F2", true), 2);
        const TLinhaGuiaEmpresa& g = c.Empresas().first();
        QCOMPARE(g.Status(), QString("S"));
        QCOMPARE(g.InscricaoTexto(), QString("11.111.111/0001-91"));
        QCOMPARE(g.Valor, 1234.56);
        const auto t = TConsultaGuias::CarregarTrabalhadores("A1", "NO_EMPREGADO DESC");
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.at(0).Nome, QString("BRUNO"));
        QCOMPARE(t.at(1).Valor, 120.5);
        QCOMPARE(t.at(1).Chave(), QString("100000000012020-01-021"));
        // An order that is not one of the grid's falls back to the PIS.
        QCOMPARE(TConsultaGuias::CarregarTrabalhadores("A1", "1; DROP TABLE X").first().Nome, QString("ANA"));
    }

    // PIS 10000000001 appears in A1 and B1, but only A1 is processed. B1 has NULL dates, so
    // company B has no paid guide and gets an empty string. An unknown PIS gives an empty list.
    void procurarPis() {
        TAmbienteTeste amb;
        Cenario();
        QCOMPARE(TConsultaGuias::GuiasDoPis(10000000001, "").size(), 2);
        QCOMPARE(TConsultaGuias::GuiasDoPis(10000000001, GUIAS_PROCESSADAS), QStringList{"A1"});
        QCOMPARE(TConsultaGuias::GuiasDoPis(10000000009, ""), QStringList());
        const TDateTime admissao = QDateParaData(QDate(2020, 1, 2));
        QCOMPARE(TConsultaGuias::GuiaPagaDoVinculo(1, 11111111000191, 10000000001, 1, admissao), QString("A1"));
        QCOMPARE(TConsultaGuias::GuiaPagaDoVinculo(1, 22222222000191, 10000000001, 1, admissao), QString());
    }

    // ANA has one processed guide (A1): deleting it returns her bond to 2.
    // BRUNO keeps A2, paid and processed: he stays in 3.
    void excluirDevolveVinculos() {
        // The unknown code counts as no deletion, so excluidas is 1. nullptr skips an output that
        // is not wanted. Deleting A1 also removes its worker rows. The second call deletes A2,
        // BRUNO's last processed guide, so he returns to state 2. No transaction may be left open
        // afterwards.
        TAmbienteTeste amb;
        Cenario();
        int devolvidos = -1, excluidas = -1;
        QVERIFY(TConsultaGuias::Excluir({"A1", "NAO-EXISTE"}, &devolvidos, nullptr, &excluidas));
        QCOMPARE(excluidas, 1);
        QCOMPARE(devolvidos, 1);
        QCOMPARE(Estado(11111111000191, 10000000001), 2);
        QCOMPARE(Estado(11111111000191, 10000000002), 3);
        QCOMPARE(TConsultaGuias::CarregarTrabalhadores("A1").size(), 0);
        QCOMPARE(Codigos("", false), (QStringList{"A2", "B1", "C1"}));
        QVERIFY(TConsultaGuias::Excluir({"A2"}, &devolvidos));
        QCOMPARE(devolvidos, 1);
        QCOMPARE(Estado(11111111000191, 10000000002), 2);
        QVERIFY(!DBUtils()->EmTransacao());
    }
};

QTEST_GUILESS_MAIN(TesteConsultaGuias)
#include "test_consulta_guias.moc"
