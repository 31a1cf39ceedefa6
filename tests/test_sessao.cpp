// The SQL session: autocommit discipline, datasets, the SQL log, the lock shared
// by two threads and the failures a caller must see.
#include "common/TolvTeste.h"

#include "store/unTAmbiente.h"
#include "store/unTUtilitarios.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <cstring>
#include <QThread>

namespace {

// Builds "SELECT COUNT(*) AS N FROM <tabela>" and adds " WHERE <onde>" only when a condition is
// given. For example, Contar(bd, "T", "A = 1") runs "SELECT COUNT(*) AS N FROM T WHERE A = 1". It
// then reads the N alias on the first row. Both arguments are pasted into the SQL text as they
// are.
int Contar(TIbxUtils& bd, const QString& tabela, const QString& onde = QString()) {
    auto ds = bd.AbrirConsulta("SELECT COUNT(*) AS N FROM " + tabela + (onde.isEmpty() ? QString() : " WHERE " + onde));
    return ds->FieldByName("N").AsInteger();
}

// Builds a literal INSERT with type 1 and state 'E', doubling each single quote in the name, so
// D'Ávila is sent as 'D''Ávila'. Two calls with the same inscricao give the same key, which the
// failure tests use to force an error.
QString InserirEmpresa(qint64 inscricao, const QString& nome = "EMPRESA") {
    return QStringLiteral("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                          "IC_ESTADO_EMPRESA) VALUES (1, %1, '%2', 'E')")
        .arg(inscricao)
        .arg(QString(nome).replace("'", "''"));
}

// Turns a calendar date into the TDateTime that the parameter and literal helpers take, for the
// data rows below.
TDateTime D(int a, int m, int d) { return QDateParaData(QDate(a, m, d)); }

} // namespace

// Each slot builds its own TAmbienteTeste. The expected counts show that every test relies on
// SVADBG02_EMPRESA starting empty.
class TesteSessao : public QObject {
    Q_OBJECT
private slots:
    // In each pair, the _data slot supplies the rows and the slot of the same name reads them with
    // QFETCH, running once per row.
    void linhasAfetadas_data();
    void linhasAfetadas();
    void autocommitForaDeTransacao();
    void transacaoDoChamadorNaoComita();
    void falhaForaDeTransacaoNaoDeixaTransacao();
    void falhaDentroDaTransacaoMantemTransacao();
    void consultaVaziaDevolveDataSetVazio();
    void tiposDeColuna();
    void textoAcentuadoIdaEVolta();
    void logDesligadoNaoGrava();
    void logGravaSucessoEErro();
    void logQueNaoPodeSerGravadoFalhaSemDeixarNada();
    void comandoComTransacaoPropriaSobreviveAoRollback();
    void rollbackDeOutraThreadEsperaOComando();
    void bancoInexistenteOuCorrompido_data();
    void bancoInexistenteOuCorrompido();
    void desconectarDesfazTransacao();
    void consultaDeReferenciaNaTransacao();
    void preparadoTiposIdaEVolta();
    void preparadoGravaOMesmoQueOLiteral_data();
    void preparadoGravaOMesmoQueOLiteral();
    void preparadoUmaVezPorTexto();
    void preparadoFalhaComoExecutarSQL();
    void preparadoDepoisDeCancelar();
    void preparadoNaoImpedeMudarEstrutura();
    void preparadoNoLog();
};

// Each row pairs a statement with the count ExecutarSQL should return once rows 1, 2 and 3 exist:
// "< 4" matches all three, IN (1, 2) matches two, and SELECT and DDL give -1.
void TesteSessao::linhasAfetadas_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("esperado");
    QTest::newRow("insert") << InserirEmpresa(99) << 1;
    QTest::newRow("update sem linha") << "UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X' WHERE NU_INSCRICAO = -5" << 0;
    QTest::newRow("update de tres") << "UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X' WHERE NU_INSCRICAO < 4" << 3;
    QTest::newRow("delete de dois") << "DELETE FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO IN (1, 2)" << 2;
    QTest::newRow("select") << "SELECT * FROM SVADBG02_EMPRESA" << -1;
    QTest::newRow("ddl") << "CREATE TABLE TESTE_DDL (A INTEGER)" << -1;
}

void TesteSessao::linhasAfetadas() {
    QFETCH(QString, sql);
    QFETCH(int, esperado);
    TAmbienteTeste amb;
    // Seeds inscricoes 1 to 3 before every row, so the expected counts above are taken against
    // exactly these three rows.
    for (int i = 1; i <= 3; ++i) amb.Sessao().ExecutarSQL(InserirEmpresa(i));
    QCOMPARE(amb.Sessao().ExecutarSQL(sql), esperado);
    // Even the SELECT and CREATE rows must leave no open transaction behind.
    QVERIFY(!amb.Sessao().EmTransacao());
}

void TesteSessao::autocommitForaDeTransacao() {
    TAmbienteTeste amb;
    amb.Sessao().ExecutarSQL(InserirEmpresa(10));
    QVERIFY(!amb.Sessao().EmTransacao());
    // A second connection sees the row: it was committed.
    TIbxUtils outra;
    outra.DefinirCaminho(amb.CaminhoBanco());
    outra.DefinirUsuario(USUARIO_BANCO);
    outra.DefinirSenha(SENHA_BANCO);
    outra.Conectar();
    QCOMPARE(Contar(outra, "SVADBG02_EMPRESA"), 1);
}

void TesteSessao::transacaoDoChamadorNaoComita() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    // After an explicit IniciarTransacao, ExecutarSQL stops committing on its own. The same
    // session still sees its uncommitted row (count 1), and Rollback drops it (count 0).
    bd.IniciarTransacao();
    bd.ExecutarSQL(InserirEmpresa(1));
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 1);
    QVERIFY(bd.EmTransacao());
    bd.Rollback();
    QVERIFY(!bd.EmTransacao());
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 0);

    // The commit path: the row inserted inside the transaction stays after Commit.
    bd.IniciarTransacao();
    bd.ExecutarSQL(InserirEmpresa(2));
    bd.Commit();
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 1);
}

void TesteSessao::falhaForaDeTransacaoNaoDeixaTransacao() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    bd.ExecutarSQL(InserirEmpresa(1));
    // The second insert of key 1 fails. UltimoErro stays set after the exception, and either the
    // constraint name or the word "violation" is accepted in the engine's message.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarSQL(InserirEmpresa(1))); // duplicate key
    QVERIFY(!bd.EmTransacao());
    QVERIFY(bd.UltimoErro());
    QVERIFY(bd.UltimoErro()->Mensagem().contains("PK_SVADBG02", Qt::CaseInsensitive) ||
            bd.UltimoErro()->Mensagem().contains("violation", Qt::CaseInsensitive));
    // A query that fails to open also leaves no transaction behind.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.AbrirConsulta("SELECT NADA FROM LUGAR_NENHUM"));
    QVERIFY(!bd.EmTransacao());
}

void TesteSessao::falhaDentroDaTransacaoMantemTransacao() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    bd.IniciarTransacao();
    bd.ExecutarSQL(InserirEmpresa(1));
    // The failed duplicate does not undo the first insert, so after Commit exactly one row
    // remains.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarSQL(InserirEmpresa(1)));
    QVERIFY(bd.EmTransacao()); // the caller decides
    bd.Commit();
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 1);
}

void TesteSessao::consultaVaziaDevolveDataSetVazio() {
    TAmbienteTeste amb;
    // A query with no rows still returns a dataset that knows its two columns.
    auto ds = amb.Sessao().AbrirConsulta("SELECT NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA");
    QVERIFY(ds);
    QVERIFY(ds->IsEmpty());
    QVERIFY(ds->Eof());
    QCOMPARE(ds->RecordCount(), 0);
    QCOMPARE(ds->FieldCount(), 2);
    QVERIFY(ds->FieldExists("NO_RAZAO_SOCIAL"));
}

void TesteSessao::tiposDeColuna() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    // One column per engine type, so each reader (AsInteger, AsInt64, AsFloat, AsString, AsDate)
    // is checked against its own type.
    bd.ExecutarSQL("CREATE TABLE TESTE_TIPOS (I INTEGER, B BIGINT, D DOUBLE PRECISION, N NUMERIC(15,2), "
                   "T VARCHAR(40), C CHAR(5), DT DATE, TS TIMESTAMP, S SMALLINT)");
    bd.ExecutarSQL("INSERT INTO TESTE_TIPOS VALUES (-7, 12345678901234, 1234.5678, 99.95, 'Ação', 'AB', "
                   "'1899-12-30', '2024-02-29 13:45:10', 3)");
    bd.ExecutarSQL("INSERT INTO TESTE_TIPOS (I) VALUES (NULL)");
    auto ds = bd.AbrirConsulta("SELECT I, B, D, N, T, C, DT, TS, S FROM TESTE_TIPOS ORDER BY I NULLS LAST");
    QCOMPARE(ds->RecordCount(), 2);
    QCOMPARE(ds->FieldByName("I").AsInteger(), -7);
    QCOMPARE(ds->FieldByName("B").AsInt64(), Q_INT64_C(12345678901234));
    QCOMPARE(ds->FieldByName("D").AsFloat(), 1234.5678);
    QCOMPARE(ds->FieldByName("N").AsFloat(), 99.95);
    QCOMPARE(ds->FieldByName("T").AsString(), QString::fromUtf8("Ação"));
    QCOMPARE(ds->FieldByName("C").AsString(), QString("AB"));
    QCOMPARE(ds->FieldByName("DT").AsDateTime(), 0.0);
    QCOMPARE(ds->FieldByName("DT").AsDate(), QDate(1899, 12, 30));
    QCOMPARE(ds->FieldByName("TS").Valor().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    QCOMPARE(ds->FieldByName("S").AsInteger(), 3);
    ds->Next();
    QVERIFY(!ds->Eof());
    for (const char* c : {"I", "B", "D", "T", "DT", "TS"}) QVERIFY2(ds->FieldByName(c).IsNull(), c);
    // NULL fields read as neutral values: 0 for numbers, DataVazia for dates and an empty QString
    // for text.
    QCOMPARE(ds->FieldByName("B").AsInt64(), Q_INT64_C(0));
    QCOMPARE(ds->FieldByName("DT").AsDateTime(), DataVazia);
    QCOMPARE(ds->FieldByName("T").AsString(), QString());
    ds->Next();
    QVERIFY(ds->Eof());
    QCOMPARE(ds->FieldByName("I").AsInteger(), 0); // stays on the last row
}

void TesteSessao::textoAcentuadoIdaEVolta() {
    TAmbienteTeste amb;
    // Accents, cedillas, ordinal signs and an apostrophe, so both the charset round trip and the
    // quote doubling in the INSERT and the WHERE are exercised.
    const QString nome = QString::fromUtf8("João D'Ávila AÇÃO ÇÉÍÕÜ ºª");
    amb.Sessao().ExecutarSQL(InserirEmpresa(5, nome));
    auto ds = amb.Sessao().AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = '" +
                                         QString(nome).replace("'", "''") + "'");
    QCOMPARE(ds->RecordCount(), 1);
    QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString(), nome);
}

void TesteSessao::logDesligadoNaoGrava() {
    TAmbienteTeste amb;
    // With the log off, neither success nor failure may create the log file in the environment's
    // folder.
    amb.Sessao().DefinirLog(false);
    amb.Sessao().ExecutarSQL(InserirEmpresa(1));
    amb.Sessao().AbrirConsulta("SELECT * FROM SVADBG02_EMPRESA");
    QVERIFY_THROWS_EXCEPTION(EBancoDados, amb.Sessao().ExecutarSQL("BOBAGEM"));
    QVERIFY(!QFile::exists(amb.Caminho("MIRZBD.log")));
}

void TesteSessao::logGravaSucessoEErro() {
    TAmbienteTeste amb;
    amb.Sessao().DefinirLog(true);
    // The callback supplies the caption line that heads each log entry.
    amb.Sessao().DefinirLegendaJanela([] { return QStringLiteral("Janela de Teste"); });
    const QString ins = InserirEmpresa(1);
    amb.Sessao().ExecutarSQL(ins);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, amb.Sessao().ExecutarSQL("BOBAGEM"));
    amb.Sessao().AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA");
    const QString log = amb.LerArquivo("MIRZBD.log");
    // The timestamp line: dd/dd/dddd dd:dd:dd followed by 22 dashes.
    const QString data = "\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} -{22}";
    // The ^ anchor requires the INSERT's entry to be the first thing in the file: CRLF, caption,
    // timestamp, the statement text, then SUCESSO, 13 spaces, 22 dashes and a blank line.
    QRegularExpression sucesso("^\\r\\nJanela de Teste\\r\\n" + data + "\\r\\n" + QRegularExpression::escape(ins) +
                               "\\r\\nSUCESSO {13}-{22}\\r\\n\\r\\n");
    QVERIFY2(sucesso.match(log).hasMatch(), qPrintable(log));
    // The error entry has ERRO followed by 14 spaces and 22 dashes. The engine's "Token unknown"
    // text comes later, so DotMatchesEverythingOption lets .* cross line breaks.
    QRegularExpression erro("\\r\\nJanela de Teste\\r\\n" + data + "\\r\\nBOBAGEM\\r\\nERRO {14}-{22}\\r\\n.*Token unknown");
    erro.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(erro.match(log).hasMatch(), qPrintable(log));
    // Query entries add a lone CR after the text and a line of start time, end time and difference
    // before SUCESSO.
    QRegularExpression consulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA\\rTempo \\d{2}:\\d{2}:\\d{2} a "
                                "\\d{2}:\\d{2}:\\d{2} Diferença \\d{2}:\\d{2}:\\d{2}\\r\\nSUCESSO");
    QVERIFY2(consulta.match(log).hasMatch(), qPrintable(log));
}

void TesteSessao::logQueNaoPodeSerGravadoFalhaSemDeixarNada() {
    TAmbienteTeste amb;
    // A folder where the log file should be: it cannot be opened for writing.
    QDir(amb.Pasta()).mkdir("MIRZBD.log");
    amb.Sessao().DefinirLog(true);
    // The INSERT fails because the log cannot be written, and no transaction may be left open.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, amb.Sessao().ExecutarSQL(InserirEmpresa(1)));
    QVERIFY(!amb.Sessao().EmTransacao());
    // Logging is switched off before counting, so Contar is not itself stopped by the unwritable
    // log. The count of 0 shows the row was not kept.
    amb.Sessao().DefinirLog(false);
    QCOMPARE(Contar(amb.Sessao(), "SVADBG02_EMPRESA"), 0);
}

void TesteSessao::comandoComTransacaoPropriaSobreviveAoRollback() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    // The true flag is taken by this test to mean a command with its own transaction, which the
    // caller's Rollback must not touch.
    auto proprio = bd.CriarComando(true);
    bd.IniciarTransacao();
    bd.ExecutarSQL(InserirEmpresa(1));
    // Passing the command to ExecutarSQL runs insert 2 through it. After the Rollback only
    // inscricao 2 is left.
    QCOMPARE(bd.ExecutarSQL(InserirEmpresa(2), proprio.get()), 1);
    bd.Rollback();
    auto ds = bd.AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA");
    QCOMPARE(ds->RecordCount(), 1);
    QCOMPARE(ds->FieldByName("NU_INSCRICAO").AsInt64(), Q_INT64_C(2));
}

void TesteSessao::rollbackDeOutraThreadEsperaOComando() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    // 60 rows. The worker deletes 30 of them first, so its triple cross join counts 30 × 30 × 30 =
    // 27,000 combinations, which keeps the UPDATE running long enough.
    for (int i = 1; i <= 60; ++i) bd.ExecutarSQL(InserirEmpresa(i));
    // Handshake: 0 means the worker has not started its statement, 1 means it holds the lock, and
    // 2 means the main thread's Rollback has returned.
    QAtomicInt fase = 0;
    qint64 fimComando = 0, fimRollback = 0;
    bool erroAposCancelar = false;
    QElapsedTimer relogio;
    relogio.start();
    // The worker's unit of work: a slow statement inside its own transaction. The
    // worker signals from inside the session's lock, so the rollback below is
    // surely asked while the statement runs.
    bool erroInesperado = false;
    // The lambda captures locals by reference, which holds up only because wait() is called before
    // the test returns.
    QThread* trabalhador = QThread::create([&] {
        try {
            bd.IniciarTransacao();
            // This DELETE runs inside the worker's transaction. The final count of 60 shows the
            // foreign Rollback undid it.
            bd.ExecutarSQL("DELETE FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO <= 30");
            {
                QMutexLocker trava(&bd.Trava());
                fase = 1;
                // The pause after fase = 1 gives the main thread time to reach Rollback and block
                // before the UPDATE begins.
                QThread::msleep(50);
                bd.ExecutarSQL("UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = (SELECT COUNT(*) FROM "
                               "SVADBG02_EMPRESA A, SVADBG02_EMPRESA B, SVADBG02_EMPRESA C)");
                fimComando = relogio.nsecsElapsed();
            }
        } catch (...) {
            erroInesperado = true;
        }
        while (fase.loadAcquire() != 2) QThread::usleep(100);
        // After the cancel the job's next statement must not run on its own:
        // it raises the cancel, which is no database failure.
        try {
            bd.ExecutarSQL(InserirEmpresa(500));
        } catch (const ECancelado&) {
            erroAposCancelar = true;
        } catch (const std::exception&) {
        }
        // The worker ends its own, already cancelled, unit of work.
        bd.Rollback();
    });
    trabalhador->start();
    while (fase.loadAcquire() == 0) QThread::usleep(100);
    bd.Rollback();
    fimRollback = relogio.nsecsElapsed();
    fase = 2;
    trabalhador->wait();
    delete trabalhador;
    QVERIFY(!erroInesperado);
    // Both times come from the same timer. A Rollback that ends before the UPDATE ends means it
    // did not wait.
    QVERIFY2(fimRollback >= fimComando, "the rollback returned before the running statement");
    QVERIFY(erroAposCancelar);
    QVERIFY(!bd.EmTransacao());
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 60);
    // No name differs from 'EMPRESA', so the UPDATE was undone as well as the DELETE.
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA", "NO_RAZAO_SOCIAL <> 'EMPRESA'"), 0);
    // The session works normally afterwards, from either thread.
    QCOMPARE(bd.ExecutarSQL(InserirEmpresa(501)), 1);
}

// Three cases: no file, a zero-byte file and 70000 bytes of 'x'. conteudo is ignored when existe
// is false.
void TesteSessao::bancoInexistenteOuCorrompido_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("existe");
    QTest::newRow("inexistente") << QByteArray() << false;
    QTest::newRow("vazio") << QByteArray() << true;
    QTest::newRow("lixo") << QByteArray(70000, 'x') << true;
}

void TesteSessao::bancoInexistenteOuCorrompido() {
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, existe);
    TAmbienteTeste amb(false);
    const QString caminho = amb.Caminho("BD/OUTRO.FDB");
    if (existe) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    amb.Sessao().DefinirCaminho(caminho);
    // Conectar must throw, the session must stay disconnected, and a later statement must throw
    // instead of reaching the engine.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, amb.Sessao().Conectar());
    QVERIFY(!amb.Sessao().Conectado());
    QVERIFY_THROWS_EXCEPTION(EBancoDados, amb.Sessao().ExecutarSQL("SELECT 1 FROM RDB$DATABASE"));
    // The file size is unchanged, so the failed connection left the file as it was.
    if (existe) QCOMPARE(QFileInfo(caminho).size(), static_cast<qint64>(conteudo.size())); // untouched
}

void TesteSessao::desconectarDesfazTransacao() {
    TAmbienteTeste amb;
    amb.Sessao().IniciarTransacao();
    amb.Sessao().ExecutarSQL(InserirEmpresa(1));
    // Disconnecting with an open transaction discards its uncommitted insert. The count after
    // reconnecting is 0.
    amb.Sessao().Desconectar();
    QVERIFY(!amb.Sessao().Conectado());
    QVERIFY(!amb.Sessao().EmTransacao());
    amb.Sessao().Conectar();
    QCOMPARE(Contar(amb.Sessao(), "SVADBG02_EMPRESA"), 0);
}

void TesteSessao::consultaDeReferenciaNaTransacao() {
    // Reference queries answered again inside one transaction give what the
    // engine would: the snapshot's rows, and this session's own writes.
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    TIbxUtils outra;
    outra.DefinirCaminho(amb.CaminhoBanco());
    outra.DefinirUsuario(USUARIO_BANCO);
    outra.DefinirSenha(SENHA_BANCO);
    outra.Conectar();
    const QString sql = "SELECT COUNT(*) AS N FROM SVADBT08_UNIDADE_FEDERACAO";
    // Taken under autocommit, before the transaction starts, as the base for the three later
    // counts.
    const int antes = bd.AbrirConsulta(sql)->FieldByName("N").AsInteger();
    bd.IniciarTransacao();
    QCOMPARE(bd.AbrirConsulta(sql)->FieldByName("N").AsInteger(), antes);
    // The other session commits XA under autocommit. bd's transaction must still report antes.
    outra.ExecutarSQL("INSERT INTO SVADBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('XA')");
    QCOMPARE(bd.AbrirConsulta(sql)->FieldByName("N").AsInteger(), antes); // snapshot
    bd.ExecutarSQL("INSERT INTO SVADBT08_UNIDADE_FEDERACAO (SG_UF) VALUES ('XB')");
    QCOMPARE(bd.AbrirConsulta(sql)->FieldByName("N").AsInteger(), antes + 1); // its own write
    // ds is moved one row forward. ds2, opened with the same text, must not share that position.
    auto ds = bd.AbrirConsulta("SELECT SG_UF FROM SVADBT08_UNIDADE_FEDERACAO ORDER BY SG_UF DESC");
    ds->Next();
    auto ds2 = bd.AbrirConsulta("SELECT SG_UF FROM SVADBT08_UNIDADE_FEDERACAO ORDER BY SG_UF DESC");
    QCOMPARE(ds2->RecNo(), 0); // a fresh copy, on its first row
    QCOMPARE(ds2->FieldByName("SG_UF").AsString(), QString("XB"));
    bd.Commit();
    // After Commit the transaction sees both XA and XB, hence antes + 2.
    QCOMPARE(bd.AbrirConsulta(sql)->FieldByName("N").AsInteger(), antes + 2);
}

void TesteSessao::preparadoTiposIdaEVolta() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    bd.ExecutarSQL("CREATE TABLE TESTE_TIPOS (I INTEGER, B BIGINT, D DOUBLE PRECISION, N NUMERIC(15,2), "
                   "T VARCHAR(40), C CHAR(5), DT DATE, TS TIMESTAMP, S SMALLINT)");
    const QString sql = "INSERT INTO TESTE_TIPOS (I, B, D, N, T, C, DT, TS, S) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Apostrophe, semicolon and "--" are passed as a parameter and must come back unchanged, with
    // no quoting.
    const QString nome = QString::fromUtf8("João D'Ávila; -- AÇÃO");
    // The values bind to the ? marks in order. The millisecond 250 in the timestamp must survive
    // the round trip.
    QCOMPARE(bd.ExecutarPreparado(sql, {-7, Q_INT64_C(12345678901234), 1234.5678, 99.95, nome, "AB",
                                        QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)),
                                        3}),
             1);
    // Text where a number or a date is stored is converted by the engine.
    QCOMPARE(bd.ExecutarPreparado(sql, {QVariant(), QVariant(), QVariant(), "10.50", QString(""), QVariant(),
                                        "2020-01-02", QVariant(), QVariant()}),
             1);
    QVERIFY(!bd.EmTransacao());
    // T = nome picks the first row and T = '' the second. NULLS LAST puts -7 first.
    auto ds = bd.AbrirConsultaPreparada("SELECT I, B, D, N, T, C, DT, TS, S FROM TESTE_TIPOS WHERE T = ? OR T = ? "
                                        "ORDER BY I NULLS LAST",
                                        {nome, QString("")});
    QCOMPARE(ds->RecordCount(), 2);
    QCOMPARE(ds->FieldByName("I").AsInteger(), -7);
    QCOMPARE(ds->FieldByName("B").AsInt64(), Q_INT64_C(12345678901234));
    QCOMPARE(ds->FieldByName("D").AsFloat(), 1234.5678);
    QCOMPARE(ds->FieldByName("N").AsFloat(), 99.95);
    QCOMPARE(ds->FieldByName("T").AsString(), nome);
    QCOMPARE(ds->FieldByName("C").AsString(), QString("AB"));
    QCOMPARE(ds->FieldByName("DT").AsDate(), QDate(2024, 2, 29));
    QCOMPARE(ds->FieldByName("TS").Valor().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)));
    QCOMPARE(ds->FieldByName("S").AsInteger(), 3);
    ds->Next();
    for (const char* c : {"I", "B", "D", "C", "TS", "S"}) QVERIFY2(ds->FieldByName(c).IsNull(), c);
    QCOMPARE(ds->FieldByName("N").AsFloat(), 10.5);
    QVERIFY(!ds->FieldByName("T").IsNull()); // an empty text is no NULL
    QCOMPARE(ds->FieldByName("DT").AsDate(), QDate(2020, 1, 2));
}

// The numbers include binary rounding traps (4000.1 + 60.05, -0.1 - 0.2), very large and very
// small values. The texts include spaces, an apostrophe and accents, and the dates include
// DataVazia and DataInvalida.
void TesteSessao::preparadoGravaOMesmoQueOLiteral_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("data");
    QTest::newRow("centavos") << 4060.15 << "Empresa" << D(2018, 5, 10);
    QTest::newRow("soma com resto binário") << (4000.1 + 60.05) << "D'Ávila" << D(2024, 2, 29);
    QTest::newRow("muitas casas") << 1234.567890123456 << " x " << D(1967, 1, 1);
    QTest::newRow("grande") << 123456789012.345 << "Ação" << D(9999, 12, 31);
    QTest::newRow("pequeno") << 0.000001234 << "a" << D(2000, 1, 1);
    QTest::newRow("negativo") << -0.1 - 0.2 << "b" << D(2000, 2, 1);
    QTest::newRow("nulos") << 0.0 << "   " << DataVazia;
    QTest::newRow("data inválida") << 1.0 << "" << DataInvalida;
}

void TesteSessao::preparadoGravaOMesmoQueOLiteral() {
    // The values written through parameters are the very values the literal
    // forms write (NULL included), bit for bit.
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QFETCH(double, data);
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    bd.ExecutarSQL("CREATE TABLE TESTE_IGUAIS (K INTEGER, D DOUBLE PRECISION, N NUMERIC(15,2), T VARCHAR(20), "
                   "DT DATE)");
    using U = TUtilitarios;
    // Row K = 1 goes through the literal helpers, and row K = 2 through the parameter helpers,
    // from the same three inputs.
    bd.ExecutarSQL("INSERT INTO TESTE_IGUAIS VALUES (1, " + U::SqlValor(valor) + ", " + U::SqlValor(valor) + ", " +
                   U::SqlTexto(texto) + ", " + U::SqlData(data) + ")");
    bd.ExecutarPreparado("INSERT INTO TESTE_IGUAIS VALUES (2, ?, ?, ?, ?)",
                         {U::ParametroValor(valor), U::ParametroValor(valor), U::ParametroTexto(texto),
                          U::ParametroData(data)});
    auto ds = bd.AbrirConsulta("SELECT D, N, T, DT FROM TESTE_IGUAIS ORDER BY K");
    QCOMPARE(ds->RecordCount(), 2);
    // For each of the four columns, nullness and QVariant equality must match. Because QCOMPARE on
    // doubles is fuzzy, memcmp also demands identical bits.
    for (int c = 0; c < 4; ++c) {
        const QVariant a = ds->Valor(0, c), b = ds->Valor(1, c);
        QCOMPARE(b.isNull(), a.isNull());
        QCOMPARE(b, a);
        if (a.typeId() == QMetaType::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            QVERIFY(std::memcmp(&x, &y, sizeof x) == 0);
        }
    }
}

void TesteSessao::preparadoUmaVezPorTexto() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    const QString ins = "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                        "IC_ESTADO_EMPRESA) VALUES (1, ?, ?, 'E')";
    // The cache may not start empty, so growth is measured from this value.
    const int antes = bd.QuantidadePreparados();
    bd.IniciarTransacao();
    // Fifty executions of one text within one transaction.
    for (int i = 1; i <= 50; ++i) QCOMPARE(bd.ExecutarPreparado(ins, {i, QString("EMPRESA %1").arg(i)}), 1);
    bd.Commit();
    // Kept across transactions.
    QCOMPARE(bd.ExecutarPreparado(ins, {51, QString("EMPRESA 51")}), 1);
    // Those 51 executions, across two transactions, add a single entry.
    QCOMPARE(bd.QuantidadePreparados(), antes + 1);
    const QString upd = "UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = ? WHERE NU_INSCRICAO <= ?";
    // Rows 1 to 10 match "<= 10", and "<= 0" matches none.
    QCOMPARE(bd.ExecutarPreparado(upd, {"X", 10}), 10);
    QCOMPARE(bd.ExecutarPreparado(upd, {"Y", 0}), 0);
    // Rows 49, 50 and 51 are above 48, so 3 are deleted.
    QCOMPARE(bd.ExecutarPreparado("DELETE FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO > ?", {48}), 3);
    // UPDATE OR INSERT counts its row either way.
    const QString ui = "UPDATE OR INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                       "IC_ESTADO_EMPRESA) VALUES (1, ?, ?, 'E') MATCHING (NU_TIPO_INSO_EMPRA, NU_INSCRICAO)";
    // Key 1 exists and is updated, and key 100 is new and inserted. Each counts 1.
    QCOMPARE(bd.ExecutarPreparado(ui, {1, "Z"}), 1);
    QCOMPARE(bd.ExecutarPreparado(ui, {100, "W"}), 1);
    // 51 inserted, minus 3 deleted, plus 100 gives 49. Rows 1 to 10 were 'X', but row 1 became
    // 'Z', leaving 9.
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 49);
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA", "NO_RAZAO_SOCIAL = 'X'"), 9);
    QCOMPARE(bd.AbrirConsultaPreparada("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = ?", {"Z"})
                 ->Fields(0)
                 .AsInteger(),
             1);
    // Five distinct texts were prepared: the insert, the update, the delete, the update-or-insert
    // and the count query.
    QCOMPARE(bd.QuantidadePreparados(), antes + 5);
    // A new connection starts with none.
    bd.Desconectar();
    bd.Conectar();
    // Zero, not antes: a fresh connection has nothing prepared, and the update below is prepared
    // again on demand (row 1 exists, so 1).
    QCOMPARE(bd.QuantidadePreparados(), 0);
    QCOMPARE(bd.ExecutarPreparado(upd, {"V", 1}), 1);
}

void TesteSessao::preparadoFalhaComoExecutarSQL() {
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    const QString ins = "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                        "IC_ESTADO_EMPRESA) VALUES (1, ?, 'EMPRESA', 'E')";
    bd.ExecutarPreparado(ins, {1});
    // The engine's message, as the literal statement gives it.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarSQL(InserirEmpresa(1)));
    // The literal statement's error text is saved and then cleared, so the equality below can only
    // hold if the prepared path set the same text itself.
    const QString esperado = bd.TextoUltimoErro();
    bd.LimparUltimoErro();
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarPreparado(ins, {1}));
    QCOMPARE(bd.TextoUltimoErro(), esperado);
    QVERIFY(!bd.EmTransacao());
    // Two values for one ? mark must fail like any engine error.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarPreparado(ins, {1, 2}));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarPreparado("INSERT INTO LUGAR_NENHUM VALUES (?)", {1}));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.AbrirConsultaPreparada("SELECT NADA FROM LUGAR_NENHUM WHERE X = ?", {1}));
    QVERIFY(!bd.EmTransacao());
    // Inside the caller's transaction the failure leaves the transaction to the caller.
    bd.IniciarTransacao();
    bd.ExecutarPreparado(ins, {2});
    // Within the caller's transaction the duplicate keeps the transaction open, and the same text
    // runs again on the next call.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarPreparado(ins, {2}));
    QVERIFY(bd.EmTransacao());
    QCOMPARE(bd.ExecutarPreparado(ins, {3}), 1); // the text works again after its failure
    bd.Rollback();
    // Rollback drops rows 2 and 3, leaving only row 1, which autocommitted at the start.
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 1);
}

void TesteSessao::preparadoDepoisDeCancelar() {
    // A unit of work rolled back by another thread: the owner's next prepared
    // statement or query raises the cancel instead of running on its own.
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    QAtomicInt fase = 0;
    bool cancelouComando = false, cancelouConsulta = false;
    // The worker opens its transaction, inserts, raises fase to 1, and waits until the main thread
    // has rolled that transaction back.
    QThread* trabalhador = QThread::create([&] {
        bd.IniciarTransacao();
        bd.ExecutarPreparado("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                             "IC_ESTADO_EMPRESA) VALUES (1, ?, 'EMPRESA', 'E')",
                             {1});
        fase = 1;
        while (fase.loadAcquire() != 2) QThread::usleep(100);
        try {
            // Only ECancelado counts. Any other exception leaves the flag false, which fails the
            // checks below.
            bd.ExecutarPreparado("UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = ?", {"X"});
        } catch (const ECancelado&) {
            cancelouComando = true;
        } catch (...) {
        }
        try {
            bd.AbrirConsultaPreparada("SELECT * FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = ?", {1});
        } catch (const ECancelado&) {
            cancelouConsulta = true;
        } catch (...) {
        }
        bd.Rollback();
    });
    trabalhador->start();
    while (fase.loadAcquire() == 0) QThread::usleep(100);
    bd.Rollback();
    fase = 2;
    trabalhador->wait();
    delete trabalhador;
    QVERIFY(cancelouComando);
    QVERIFY(cancelouConsulta);
    // Zero rows: the worker's insert was undone by the foreign Rollback.
    QCOMPARE(Contar(bd, "SVADBG02_EMPRESA"), 0);
}

void TesteSessao::preparadoNaoImpedeMudarEstrutura() {
    // Statements kept prepared hold their tables; a change of structure run
    // through the session lets them go first.
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    bd.ExecutarSQL("CREATE TABLE TESTE_ESTRUTURA (A INTEGER)");
    bd.ExecutarPreparado("INSERT INTO TESTE_ESTRUTURA (A) VALUES (?)", {1});
    QCOMPARE(bd.AbrirConsultaPreparada("SELECT A FROM TESTE_ESTRUTURA WHERE A = ?", {1})->RecordCount(), 1);
    // At least the INSERT and the SELECT are now held prepared.
    QVERIFY(bd.QuantidadePreparados() > 0);
    // The DROP goes through ExecutarSQL, which empties the cache. The count of 0 checks that.
    bd.ExecutarSQL("DROP TABLE TESTE_ESTRUTURA");
    QCOMPARE(bd.QuantidadePreparados(), 0);
    // Preparing the text again against the dropped table fails as an engine error.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, bd.ExecutarPreparado("INSERT INTO TESTE_ESTRUTURA (A) VALUES (?)", {1}));
}

void TesteSessao::preparadoNoLog() {
    TAmbienteTeste amb;
    amb.Sessao().DefinirLog(true);
    amb.Sessao().ExecutarPreparado("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                   "IC_ESTADO_EMPRESA) VALUES (1, ?, ?, 'E')",
                                   {7, QVariant()});
    const QString log = amb.LerArquivo("MIRZBD.log");
    // A prepared entry shows the text, a lone CR, the values in order with NULL for an empty
    // QVariant, and then CRLF SUCESSO.
    QVERIFY2(log.contains("VALUES (1, ?, ?, 'E')\rParâmetros: 7, NULL\r\nSUCESSO"), qPrintable(log));
}

// Provides main without a GUI application. The moc include is needed because Q_OBJECT is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TesteSessao)
#include "test_sessao.moc"
