// tolv-cli complemento: a bond's balance complements listed, added with the
// screen's checks and removed, each with the bond's total in one transaction;
// refusals with the message and exit code 1, malformed calls with 2.
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace ProcessoTeste;

namespace {

// The WHERE clause of the single bond Dados inserts, used to read its complements and its
// termination row.
const char* const CHAVE = "NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 11444777000161 AND NU_PIS = 12345678919 "
                          "AND NU_CATEGORIA = 1 AND DT_ADMISSAO_VINCULO = '2010-01-04'";
// The same bond key in the form --vinculo takes, with the admission date as dd/MM/yyyy.
const QString VINCULO = QStringLiteral("1:11444777000161:12345678919:1:04/01/2010");

// The first field of the first row, trimmed, or an empty string when there is no row or the field
// is NULL.
QString Texto(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta(sql);
    ds->First();
    return ds->Eof() || ds->Fields(0).IsNull() ? QString() : ds->Fields(0).AsString().trimmed();
}

// The stored complements as "kind:mm/yyyy:deposit".
QStringList Gravados(TAmbienteTeste& amb) {
    QStringList r;
    auto ds = amb.Sessao().AbrirConsulta(
        QString("SELECT NU_COMPLEMENTO, MM_COMPETENCIA, AA_COMPETENCIA, VR_DEPOSITO FROM SVADBG07_COMPLEMENTO_SALDO "
                "WHERE ") + CHAVE + " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA");
    // Ordered by kind, then year, then month; the month is padded to two digits and the deposit
    // has two decimals, so kind 1, month 3, year 2024, 200.04 gives "1:03/2024:200.04".
    for (ds->First(); !ds->Eof(); ds->Next())
        r << QString("%1:%2/%3:%4")
                 .arg(ds->Fields(0).AsInteger())
                 .arg(ds->Fields(1).AsInteger(), 2, 10, QChar('0'))
                 .arg(ds->Fields(2).AsInteger())
                 .arg(ds->Fields(3).AsFloat(), 0, 'f', 2);
    return r;
}

// Dados always inserts the termination row, so -1 here means its total column is NULL, not that
// the row is missing.
double Total(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta(
        QString("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SVADBG06_INFORMACAO_RESCISAO WHERE ") + CHAVE);
    ds->First();
    return ds->Fields(0).IsNull() ? -1 : ds->Fields(0).AsFloat();
}

// A bond terminated in the month after the loaded edition, with an open
// movement; the edition's month itself is due after the edition's following
// month and so is not restated: its deposit is 8 % of the remuneration.
QString Dados(TAmbienteTeste& amb, int estado) {
    auto& bd = amb.Sessao();
    // The latest edition in the prorata index; every date below derives from it, so the test
    // follows whatever edition the database carries, and it needs that table to hold at least one
    // row.
    const QDate edital = bd.AbrirConsulta("SELECT MAX(DT_EDITAL_PRORATA) FROM SVADBT18_INDICE_PRORATA")
                             ->Fields(0)
                             .AsDate();
    // One month plus nine days after the edition: an edition on 2024-03-01 gives a movement on
    // 2024-04-10.
    const QDate movimento = edital.addMonths(1).addDays(9);
    bd.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                   "IC_ESTADO_EMPRESA) VALUES (1, 11444777000161, 'ALFA COMERCIO', 'A')");
    bd.ExecutarSQL("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    // The movement state comes from the caller: recusas passes 2 for the closed bond and 0
    // otherwise, incluidoListadoExcluido passes 1; the option date equals the admission, so
    // 12/2009 falls before the option month.
    bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                   "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, "
                   "IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 'I1', '" +
                   movimento.toString("yyyy-MM-dd") + "', '2010-01-04', " + QString::number(estado) + ")");
    // The termination row starts with no total; adding and removing complements sets it.
    bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                   "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04')");
    // The open movement's payment date, five days after the bond's movement date.
    bd.ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                   "VALUES (1, 11444777000161, '" + movimento.addDays(5).toString("yyyy-MM-dd") + "')");
    // The edition's own month as mm/yyyy: the competence the tests add, and the format Gravados
    // prints.
    return edital.toString("MM/yyyy");
}

} // namespace

class TesteProcessoComplemento : public QObject {
    Q_OBJECT
private slots:
    void ajuda() {
        // The subcommand's own help exits 0 and gives incluir's syntax; the general help also
        // lists excluir.
        const Resultado r = Cli({"complemento", "--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("complemento incluir --vinculo CHAVE --tipo 1|2|3 --competencia mm/aaaa"));
        QVERIFY(Cli({"--help"}).saida.contains("complemento excluir --vinculo CHAVE"));
    }

    void incluidoListadoExcluido() {
        TAmbienteTeste amb;
        const QString competencia = Dados(amb, 1);
        const QString pasta = amb.Pasta();
        auto cli = [&](const QStringList& a) { return Cli(QStringList{"--pasta", pasta, "complemento"} + a); };

        // 8 % of 2500.50 is 200.04: the deposit, and also the bond's total, as it is the first
        // complement.
        Resultado r = cli({"incluir", "--vinculo", VINCULO, "--tipo", "1", "--competencia", competencia,
                           "--remuneracao", "2500.50"});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(r.saida, "tipo;competencia;remuneracao;deposito;total\n1;" + competencia + ";2500.50;200.04;200.04\n");
        // The same competence in another kind is another complement.
        r = cli({"incluir", "--vinculo", VINCULO, "--tipo", "3", "--competencia", competencia, "--remuneracao",
                 "1000"});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        // Kind 3 with 1000 gives 80.00; the bond's total becomes 200.04 + 80.00 = 280.04.
        QCOMPARE(Gravados(amb), (QStringList{"1:" + competencia + ":200.04", "3:" + competencia + ":80.00"}));
        QCOMPARE(Total(amb), 280.04);

        r = cli({"listar", "--vinculo", VINCULO});
        QCOMPARE(r.codigo, 0);
        // listar adds the remuneration, printed with two decimals ("1000.00"), and closes with a
        // TOTAL line.
        QCOMPARE(r.saida, "tipo;competencia;remuneracao;deposito\n1;" + competencia + ";2500.50;200.04\n3;" +
                              competencia + ";1000.00;80.00\nTOTAL;280.04\n");

        // Removing kind 1 prints the new total 80.00, kind 3's deposit alone.
        r = cli({"excluir", "--vinculo", VINCULO, "--tipo", "1", "--competencia", competencia});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(r.saida, "tipo;competencia;total\n1;" + competencia + ";80.00\n");
        QCOMPARE(Gravados(amb), QStringList{"3:" + competencia + ":80.00"});
        QCOMPARE(Total(amb), 80.0);
        r = cli({"excluir", "--vinculo", VINCULO, "--tipo", "3", "--competencia", competencia});
        QCOMPARE(r.codigo, 0);
        // Removing the last complement leaves the total NULL, which Total reads as -1.
        QCOMPARE(Total(amb), -1.0);
    }

    // Each row gives the movement state for Dados, the arguments, the exit code and a text the
    // error must hold; every row runs against one existing complement of kind 2 in 01/2018 that
    // must survive.
    void recusas_data() {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        const QString v = VINCULO;
        // Kind 2 in 01/2018 is the complement recusas inserts before the call.
        QTest::newRow("ja informada") << 0
                                      << QStringList{"incluir", "--vinculo", v, "--tipo", "2", "--competencia",
                                                     "01/2018", "--remuneracao", "10"}
                                      << 1 << "Competência já informada.";
        // 12/2009 comes before the month of the option date, 2010-01-04.
        QTest::newRow("antes da opcao") << 0
                                        << QStringList{"incluir", "--vinculo", v, "--tipo", "1", "--competencia",
                                                       "12/2009", "--remuneracao", "10"}
                                        << 1 << "Competência anterior ao mês da data de opção.";
        // State 2 passed to Dados makes the bond closed, so even a removal is refused.
        QTest::newRow("vinculo fechado") << 2
                                         << QStringList{"excluir", "--vinculo", v, "--tipo", "2", "--competencia",
                                                        "01/2018"}
                                         << 1 << "Vínculo fechado";
        // Only kind 2 exists in 01/2018, so kind 1 is not found.
        QTest::newRow("competencia ausente") << 0
                                             << QStringList{"excluir", "--vinculo", v, "--tipo", "1",
                                                            "--competencia", "01/2018"}
                                             << 1 << "Competência não encontrada";
        // PIS 1 in the key matches no bond, so even listar is refused.
        QTest::newRow("vinculo ausente") << 0 << QStringList{"listar", "--vinculo", "1:11444777000161:1:1:04/01/2010"}
                                         << 1 << "Vínculo não encontrado";
        // Kind 4 lies outside 1|2|3 and is a usage error, exit 2, not a refusal.
        QTest::newRow("tipo invalido") << 0
                                       << QStringList{"excluir", "--vinculo", v, "--tipo", "4", "--competencia",
                                                      "01/2018"}
                                       << 2 << "uso:";
        // A decimal comma makes the call malformed; the value is taken only with a point.
        QTest::newRow("valor com virgula") << 0
                                           << QStringList{"incluir", "--vinculo", v, "--tipo", "1",
                                                          "--competencia", "01/2018", "--remuneracao", "10,5"}
                                           << 2 << "uso:";
        // An unknown subcommand is a usage error as well.
        QTest::newRow("subcomando") << 0 << QStringList{"alterar"} << 2 << "uso:";
    }

    void recusas() {
        QFETCH(int, estado);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        TAmbienteTeste amb;
        Dados(amb, estado);
        // The one complement every case must leave in place.
        amb.Sessao().ExecutarSQL(
            "INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
            "VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 2, 2018, 1, 1000, 80)");
        const Resultado r = Cli(QStringList{"--pasta", amb.Pasta(), "complemento"} + args);
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.erro.contains(erro), qPrintable(r.erro));
        QCOMPARE(Gravados(amb), QStringList{"2:01/2018:80.00"});
        // Counting the whole table also catches a row written under another key.
        QCOMPARE(Texto(amb, "SELECT COUNT(*) FROM SVADBG07_COMPLEMENTO_SALDO"), QString("1"));
    }
};

QTEST_MAIN(TesteProcessoComplemento)
#include "test_processo_complemento.moc"
