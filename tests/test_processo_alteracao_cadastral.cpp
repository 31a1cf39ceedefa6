// tolv-cli alteracao-cadastral: the pending name changes listed, and the two
// answers of the tree's change node (adopt the operator's name, confirm the
// change), each in one transaction; refusals leave everything as it was.
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace ProcessoTeste;

namespace {

// The bond key in the form --vinculo takes: the five key fields of the bond row that Dados
// inserts, in its column order, joined by colons, with the admission date written dd/MM/yyyy
// instead of the SQL '2010-01-04'.
const QString VINCULO = QStringLiteral("1:11444777000161:12345678919:1:04/01/2010");

// The worker with bonds in two companies; the first bond has two operator
// accounts, one with the registry's name and one (502) with another name and
// a pending name change.
void Dados(TAmbienteTeste& amb, const QString& nomeOperador) {
    // Every row goes in through the session of the environment whose folder is later handed to the
    // CLI with --pasta.
    auto& bd = amb.Sessao();
    bd.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                   "IC_ESTADO_EMPRESA) VALUES (1, 11444777000161, 'ALFA COMERCIO', 'A')");
    // The second company and its 2015 bond get no operator account and no pending change, so the
    // single data line that listar expects shows they are left out.
    bd.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                   "IC_ESTADO_EMPRESA) VALUES (1, 22333444000172, 'BETA INDUSTRIA', 'E')");
    bd.ExecutarSQL("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    for (const char* v : {"(1, 11444777000161, 12345678919, 1, '2010-01-04', 0)",
                          "(1, 22333444000172, 12345678919, 1, '2015-03-02', 0)"})
        bd.ExecutarSQL(QString("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES ") + v);
    // Account 501 carries the registry's name and account 502 carries nomeOperador; the case rows
    // vary only that name.
    for (const QString& c : {QString("'JOAO DA SILVA', '501', 1"), "'" + nomeOperador + "', '502', 2"})
        bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, "
                       "NU_SITUACAO_CONTA_EMPREGADO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', " +
                       c + ")");
    // The single pending change points at account 502 through its last column, holds the
    // operator's name and starts with 'N' in IC_CONFIRMACAO.
    bd.ExecutarSQL("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                   "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 406, '" +
                   nomeOperador + "', 'N', '502')");
}

// Reads the worker's registry name, trimmed before comparison; it reads the first row without
// checking, since Dados always inserts this worker.
QString Nome(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919");
    ds->First();
    return ds->Fields(0).AsString().trimmed();
}

// Every change row as "account:confirmation", ordered by account, so an empty list means the row
// was removed and "502:S" means it was confirmed.
QStringList Alteracoes(TAmbienteTeste& amb) {
    QStringList r;
    auto ds = amb.Sessao().AbrirConsulta("SELECT NU_EMPREGADO_NOVRA_ALT_CDSTL, IC_CONFIRMACAO FROM "
                                         "SVADBG05_ALTERACAO_CADASTRAL ORDER BY NU_EMPREGADO_NOVRA_ALT_CDSTL");
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->Fields(0).AsString().trimmed() + ":" + ds->Fields(1).AsString().trimmed();
    return r;
}

} // namespace

class TesteProcessoAlteracaoCadastral : public QObject {
    Q_OBJECT
private slots:
    // Only checks that the general help gives the syntax shared by both answers.
    void ajuda() {
        QVERIFY(Cli({"--help"}).saida.contains("alteracao-cadastral adotar|confirmar --vinculo CHAVE --conta NUMERO"));
    }

    // Only the first company's bond has a pending change, so listar must print the header and one
    // line with the registry name beside the operator's and account 502.
    void listar() {
        TAmbienteTeste amb;
        Dados(amb, "JOAO SILVA");
        const Resultado r = Cli({"--pasta", amb.Pasta(), "alteracao-cadastral", "listar"});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.saida, QString("tipo;inscricao;pis;categoria;admissao;nome_cadastro;nome_operador;conta\n"
                                  "1;11444777000161;12345678919;1;04/01/2010;JOAO DA SILVA;JOAO SILVA;502\n"));
    }

    // Each row gives the operator name put on account 502, the subcommand arguments, the exit
    // code, a text to find, and the registry name and change rows expected afterwards.
    void respostas_data() {
        QTest::addColumn<QString>("nomeOperador");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto"); // in the output (0) or the error (1, 2)
        QTest::addColumn<QString>("nomeFinal");
        QTest::addColumn<QStringList>("alteracoes");
        const QStringList adotar{"adotar", "--vinculo", VINCULO, "--conta", "502"};
        const QStringList confirmar{"confirmar", "--vinculo", VINCULO, "--conta", "502"};
        // Adopting makes the operator's name the registry name and removes the change row; the
        // output carries the PIS and the new name.
        QTest::newRow("adotar") << "JOAO SILVA" << adotar << 0 << "12345678919;JOAO SILVA" << "JOAO SILVA"
                                << QStringList{};
        // A name with a digit is refused with exit 1; both the registry name and the pending row
        // stay as Dados left them, so nothing of the answer was kept.
        QTest::newRow("adotar nome recusado") << "JOAO 2 SILVA" << adotar << 1 << "990093" << "JOAO DA SILVA"
                                              << QStringList{"502:N"};
        // Confirming keeps the registry name and only turns the row's flag from N to S.
        QTest::newRow("confirmar") << "JOAO SILVA" << confirmar << 0 << "12345678919;502;S" << "JOAO DA SILVA"
                                   << QStringList{"502:S"};
        // Account 501 has no pending change, so confirming it finds nothing and leaves 502's row
        // untouched.
        QTest::newRow("conta sem alteracao") << "JOAO SILVA"
                                             << QStringList{"confirmar", "--vinculo", VINCULO, "--conta", "501"} << 1
                                             << "pendente não encontrada" << "JOAO DA SILVA" << QStringList{"502:N"};
        // Without --conta the call is malformed: exit 2 with the usage text, before the database
        // is touched.
        QTest::newRow("sem conta") << "JOAO SILVA" << QStringList{"adotar", "--vinculo", VINCULO} << 2 << "uso:"
                                   << "JOAO DA SILVA" << QStringList{"502:N"};
    }

    // Each row starts from a fresh environment, so one case's writes cannot reach another.
    void respostas() {
        QFETCH(QString, nomeOperador);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QFETCH(QString, nomeFinal);
        QFETCH(QStringList, alteracoes);
        TAmbienteTeste amb;
        Dados(amb, nomeOperador);
        const Resultado r = Cli(QStringList{"--pasta", amb.Pasta(), "alteracao-cadastral"} + args);
        QCOMPARE(r.codigo, codigo);
        // The text is looked for in standard output on success and in standard error otherwise;
        // both streams go into the failure message.
        QVERIFY2((codigo == 0 ? r.saida : r.erro).contains(texto), qPrintable(r.saida + r.erro));
        QCOMPARE(Nome(amb), nomeFinal);
        QCOMPARE(Alteracoes(amb), alteracoes);
    }
};

QTEST_MAIN(TesteProcessoAlteracaoCadastral)
#include "test_processo_alteracao_cadastral.moc"
