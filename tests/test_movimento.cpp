// The movement: the payment date and its window, the bond checks (0142, 0223),
// participation over a small registry, the closing checks with a failing bond,
// the withdrawal of a closing and a simulation that stores nothing.
#include "common/TolvTeste.h"

#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "calc/unTMovimento.h"
#include "calc/unTSimulacao.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QTest>

namespace {

// Fixed registration numbers for companies A and B. Registro writes them as NU_INSCRICAO, and the
// tests compare against them.
constexpr qint64 EMPRESA_A = 11222333000181LL;
constexpr qint64 EMPRESA_B = 11444777000161LL;

// Builds a TDateTime from year, month and day through QDate. The tests add and subtract plain day
// counts to its result, as in pagamento + dias.
TDateTime D(int a, int m, int d) { return QDateParaData(QDate(a, m, d)); }
// The SQL literal for a date. Queries splice it in without quotes, so the literal must carry its
// own quoting.
QString L(TDateTime d) { return TUtilitarios::SqlData(d); }
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }
// Takes whatever follows FROM, either a table alone or a table with a WHERE clause, and returns
// the first column of the first row.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}
// Reads only the first matching row. This is enough because Registro gives every bond its own PIS.
int Estado(qint64 pis) {
    auto ds = DBUtils()->AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " +
                                       QString::number(pis));
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Inserts the employee, the bond and its termination row under one key: type 1, the registration,
// the PIS, category 1 and admission on 2010-03-01. The bond's movement is dated at rescisao, and
// its state starts at estado.
void Vinculo(qint64 inscricao, qint64 pis, const QString& nome, TDateTime rescisao, int estado = 0) {
    // The five key columns in table order. Both inserts reuse them so the rows join, and Chave
    // below must match them exactly.
    const QString chave = QString("1, %1, %2, 1, '2010-03-01'").arg(inscricao).arg(pis);
    Sql(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')").arg(pis).arg(nome));
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, "
        "IC_VALIDACAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", 'I1', " + L(rescisao) +
        ", '2010-03-01', 1, 'N', " + QString::number(estado) + ")");
    // The termination row holds 3000 as the earlier remuneration and 1000 at termination. The
    // deposit columns stay null until retiradaDoFechamento fills them and expects them cleared
    // again.
    Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, IC_ORIGEM_SALDO_RESCISORIO) "
        "VALUES (" + chave + ", 3000, 1000, 'N')");
}

// The responsible party, company A with three bonds and company B with one,
// every bond terminated at the given date; the tree loaded.
void Registro(TDateTime rescisao) {
    // The responsible party, state 'R'. Abrir writes its opening row under this same registration.
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 99888777000161, 'ESCRITORIO RESPONSAVEL', 'R')");
    // Both companies use state 'E'. Company A gets three bonds and company B one.
    Sql(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ALFA COMERCIO', 1, 507, 'E')").arg(EMPRESA_A));
    Sql(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'BETA SERVICOS', 1, 507, 'E')").arg(EMPRESA_B));
    // PIS numbers run 10000000001 to 10000000004 in name order, and simulacaoNaoGrava derives each
    // PIS from its row index.
    Vinculo(EMPRESA_A, 10000000001LL, "ANA", rescisao);
    Vinculo(EMPRESA_A, 10000000002LL, "BRUNO", rescisao);
    Vinculo(EMPRESA_A, 10000000003LL, "CARLA", rescisao);
    Vinculo(EMPRESA_B, 10000000004LL, "DANIEL", rescisao);
    // The tree is loaded only after every row exists. On failure QVERIFY returns from this helper
    // alone; the test is marked failed but the caller goes on.
    QVERIFY(Arvore()->CarregarArvore());
}

// The key Vinculo writes. Changing one without the other makes CarregarPorChave find nothing.
TChaveVinculo Chave(qint64 inscricao, qint64 pis) { return {1, inscricao, pis, 1, D(2010, 3, 1)}; }

// Linear search for the type "F" record with this PIS, or nullptr. Callers dereference the result
// with no check, so the PIS must be in the loaded tree.
TNoArvore* No(qint64 pis) {
    for (int i = 0; i < Arvore()->QuantidadeRegistros(); ++i)
        if (Arvore()->Registro(i).PIS == pis && Arvore()->Registro(i).Tipo == "F") return Arvore()->Registro(i).No;
    return nullptr;
}

// Opens the movement on the date (its row, as the opening writes it).
void Abrir(TDateTime data) {
    // Writes the opening row straight to the table, skipping AbrirMovimento's date checks. It then
    // sets the global DataPagamento that the movement code reads.
    Sql("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES "
        "(1, 99888777000161, " + L(data) + ")");
    DataPagamento = data;
}

// The first pro-rata date of the loaded edition: a valid payment date.
TDateTime PrimeiroPagamento() {
    // The earliest pro-rata date of the loaded edition. simulacaoNaoGrava checks that the result
    // is greater than zero before using it.
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return QDateParaData(ds->Fields(0).AsDate());
}

} // namespace

// Every slot builds its own TAmbienteTeste. init and cleanup reset the global payment date and the
// tree so that no state carries over between tests.
class TesteMovimento : public QObject {
    Q_OBJECT
private slots:
    // Clears any payment date left over, then installs the hook that resyncs the tree whenever
    // marks change.
    void init() {
        DataPagamento = DataVazia;
        // The window's tree follows the database as the main window has it.
        DefinirAvisoMarcas([] { Arvore()->SeguirMarcas(); });
    }
    // Removes the hook before clearing the tree, then clears the tree and resets the date.
    void cleanup() {
        DefinirAvisoMarcas({});
        Arvore()->Limpar();
        DataPagamento = DataVazia;
    }

    // Each row gives a date, whether it is registered as a working day, whether it is accepted,
    // and the expected code and parameter. The window comes from the three pro-rata rows inserted
    // below.
    void janelaDePagamento_data() {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("diaUtil");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("parametro");
        // 08/05 is a working day inside the window but has no pro-rata row. It is refused with an
        // empty code and no parameter.
        QTest::newRow("útil sem linha pró-rata: recusa sem mensagem")
            << QDate(2018, 5, 8) << true << false << "" << "";
        QTest::newRow("não útil dentro da janela") << QDate(2018, 5, 8) << false << false << "0397" << "";
        // 10/05 is one day after the window ends and 09/04 is one day before it starts. Both give
        // 0201, with the window text as the parameter.
        QTest::newRow("depois da janela") << QDate(2018, 5, 10) << true << false << "0201"
                                          << QString::fromUtf8("10/04/2018 à 09/05/2018");
        QTest::newRow("antes da janela") << QDate(2018, 4, 9) << true << false << "0201"
                                         << QString::fromUtf8("10/04/2018 à 09/05/2018");
        // 09/05 is the last day of the window and has a pro-rata row, so it is accepted.
        QTest::newRow("com linha pró-rata") << QDate(2018, 5, 9) << true << true << "" << "";
    }
    void janelaDePagamento() {
        QFETCH(QDate, data);
        QFETCH(bool, diaUtil);
        QFETCH(bool, aceita);
        QFETCH(QString, codigo);
        QFETCH(QString, parametro);
        TAmbienteTeste amb;
        Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
            "VALUES (1, 99888777000161, 'ESCRITORIO RESPONSAVEL', 'R')");
        // Edition 04/2018: window 10/04/2018 to 09/05/2018.
        Sql("DELETE FROM SVADBT18_INDICE_PRORATA");
        // All three rows belong to edition 2018-04-01. 11/04 is an extra date inside the window.
        for (const char* d : {"2018-04-10", "2018-04-11", "2018-05-09"})
            Sql(QString("INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                        "IN_ATRASO_MES) VALUES ('2018-04-01', '%1', 1)").arg(d));
        // Loads the edition date into the global DataEdital, which the next line checks.
        CarregarDataEdital();
        QCOMPARE(DataEdital, D(2018, 4, 1));
        // Deleting first and then inserting only when the row asks for it leaves the working-day
        // state of that date exactly as the row wants, whatever the table held before.
        Sql("DELETE FROM SVADBT15_DIA_UTIL WHERE DT_UTIL = " + L(QDateParaData(data)));
        if (diaUtil) Sql("INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES (" + L(QDateParaData(data)) + ")");

        TMovimento m;
        // On acceptance, exactly one opening row exists and DataPagamento holds the date. On
        // refusal there is no row and the date stays empty.
        QCOMPARE(m.AbrirMovimento(QDateParaData(data)), aceita);
        QCOMPARE(m.CodigoMensagem(), codigo);
        QCOMPARE(m.Parametro(), parametro);
        QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), aceita ? 1 : 0);
        QCOMPARE(DataPagamento, aceita ? QDateParaData(data) : DataVazia);
        if (aceita) {
            // Changing the date updates the one row in place.
            QVERIFY(m.AbrirMovimento(D(2018, 4, 10)));
            QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO = '2018-04-10' "
                            "AND NU_INSCRICAO = 99888777000161"),
                     1);
            QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
            // A static call. It deletes the opening row and resets DataPagamento to empty.
            TMovimento::EncerrarMovimento();
            QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
            QCOMPARE(DataPagamento, DataVazia);
        }
    }

    // An invalid date and an empty date give different codes. FE0062 is also what Participar
    // returns when no movement is open.
    void dataInvalidaOuVazia() {
        TAmbienteTeste amb;
        TMovimento m;
        QVERIFY(!m.AbrirMovimento(DataInvalida));
        QCOMPARE(m.CodigoMensagem(), QString("0063"));
        QVERIFY(!m.AbrirMovimento(DataVazia));
        QCOMPARE(m.CodigoMensagem(), QString("FE0062"));
    }

    // The recording date is offset from the payment date by dias. Fifteen days either way passes
    // and sixteen fails with 0142, so the limit includes day 15 on both sides.
    void gravacaoDoSaldo_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("15 dias antes") << -15 << "";
        QTest::newRow("16 dias antes") << -16 << "0142";
        QTest::newRow("15 dias depois") << 15 << "";
        QTest::newRow("16 dias depois") << 16 << "0142";
    }
    void gravacaoDoSaldo() {
        QFETCH(int, dias);
        QFETCH(QString, codigo);
        TAmbienteTeste amb;
        const TDateTime pagamento = D(2020, 6, 10);
        Registro(D(2020, 6, 1));
        // ANA's account row, recorded on pagamento + dias.
        Sql(QString("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                    "DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, DT_GRAVACAO_ARQUIVO) "
                    "VALUES (1, %1, 10000000001, 1, '2010-03-01', '77', 0, %2)")
                .arg(EMPRESA_A)
                .arg(L(pagamento + dias)));
        // Set directly, with no opening row. The validation only reads the global date.
        DataPagamento = pagamento;
        TVinculo v;
        QVERIFY(v.CarregarPorChave(Chave(EMPRESA_A, 10000000001LL)));
        TMovimento m;
        // In inconsistency mode the call returns true only when no code is set. On failure it
        // writes one row for file 3, with message 142 stored as a number without the leading zero.
        QCOMPARE(m.ValidarVinculoMovimento(mvInconsistencia, v, CHAMADOR_FECHAMENTO), codigo.isEmpty());
        QCOMPARE(m.CodigoMensagem(), codigo);
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 142"),
                 codigo.isEmpty() ? 0 : 1);
    }

    // Termination 30 days after payment passes; 31 days gives 0223.
    void rescisaoDepoisDoPagamento_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("30 dias depois") << 30 << "";
        QTest::newRow("31 dias depois") << 31 << "0223";
    }
    void rescisaoDepoisDoPagamento() {
        QFETCH(int, dias);
        QFETCH(QString, codigo);
        TAmbienteTeste amb;
        const TDateTime pagamento = D(2020, 6, 10);
        // Every bond is terminated at pagamento + dias. BRUNO's bond is the one checked.
        Registro(pagamento + dias);
        DataPagamento = pagamento;
        TVinculo v;
        QVERIFY(v.CarregarPorChave(Chave(EMPRESA_A, 10000000002LL)));
        TMovimento m;
        // Mode 1 records nothing.
        QCOMPARE(m.ValidarVinculoMovimento(mvMensagem, v, CHAMADOR_PARTICIPAR), codigo.isEmpty());
        QCOMPARE(m.CodigoMensagem(), codigo);
        // Message mode leaves the inconsistency table empty even when the check fails.
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 0);
    }

    void participacao() {
        TAmbienteTeste amb;
        Registro(D(2020, 6, 1));
        TMovimento m;
        // No open movement: nothing changes.
        QCOMPARE(m.Participar(TEscopoMovimento()).codigo, QString("FE0062"));
        // The failed call marks nothing.
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);

        // The payment date is 10/06, and every termination is on 01/06.
        Abrir(D(2020, 6, 10));
        // BRUNO terminates 40 days after the payment: he cannot take part.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2020-07-20' WHERE NU_PIS = 10000000002");
        // One bond alone: mode 1, the message and nothing marked.
        TResultadoParticipacao r = m.Participar(EscopoDoNo(No(10000000002LL)));
        // With a single-bond scope the code comes back with the FE prefix, no bond is marked and
        // BRUNO stays in state 0.
        QCOMPARE(r.codigo, QString("FE0223"));
        QCOMPARE(r.marcados, 0);
        QCOMPARE(Estado(10000000002LL), 0);

        // Company A: two marked, one inconsistency recorded.
        TNoArvore* empresaA = No(10000000001LL)->Pai();
        // ANA and CARLA are marked, BRUNO fails and is recorded with message 223 and his PIS as
        // text. The result code stays empty even though a bond failed.
        r = m.Participar(EscopoDoNo(empresaA));
        QVERIFY(r.codigo.isEmpty());
        QCOMPARE(r.marcados, 2);
        QCOMPARE(r.falhas, 1);
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 223 "
                        "AND CO_PIS_INCONSISTENCIA = '10000000002'"),
                 1);
        // Marked bonds are in state 1, and only company A's bonds change.
        QCOMPARE(Estado(10000000001LL), 1);
        QCOMPARE(Estado(10000000002LL), 0);
        QCOMPARE(Estado(10000000004LL), 0);
        // Node images follow the marks: a participating bond, a plain bond, company A shown as
        // participating, and company B still plain.
        QCOMPARE(No(10000000001LL)->Imagem, int(imgVinculoParticipante));
        QCOMPARE(No(10000000002LL)->Imagem, int(imgVinculo));
        QCOMPARE(empresaA->Imagem, int(imgEmpresaParticipante));
        QCOMPARE(No(10000000004LL)->Pai()->Imagem, int(imgEmpresa));

        // Everything: the inconsistencies of the run before are gone, one again.
        r = m.Participar(TEscopoMovimento());
        // Only DANIEL changes to marked, so the count holds bonds newly marked in this call. There
        // is a single inconsistency row, so the rows of the earlier run were deleted before BRUNO
        // was recorded again. Three bonds now carry mark 1.
        QCOMPARE(r.marcados, 1);
        QCOMPARE(r.falhas, 1);
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
        QCOMPARE(Arvore()->ContarMarcas(1, 1), 3);

        // A closed bond is never marked.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = 10000000004");
        // The SQL update bypasses the hook, so the tree node is given mark 2 by hand to match the
        // database.
        Arvore()->AlterarMarca(No(10000000004LL), 2);
        // A bond in state 2 is neither unmarked nor counted. Company B then shows the closed
        // image.
        QCOMPARE(m.Desmarcar(EscopoDoNo(No(10000000004LL)->Pai())), 0);
        QCOMPARE(Estado(10000000004LL), 2);
        QCOMPARE(No(10000000004LL)->Pai()->Imagem, int(imgEmpresaFechada));

        // Unmarking company A.
        QCOMPARE(m.Desmarcar(EscopoDoNo(empresaA)), 2);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);
        QCOMPARE(empresaA->Imagem, int(imgEmpresa));
        QCOMPARE(No(10000000001LL)->Imagem, int(imgVinculo));
    }

    void fechamentoComUmDeTresFalhando() {
        TAmbienteTeste amb;
        Registro(D(2020, 6, 1));
        TMovimento m;
        // With no opening row and nothing marked, the check fails with FE0108.
        QVERIFY(!m.ConferirFechamento());
        QCOMPARE(m.CodigoMensagem(), QString("FE0108"));

        Abrir(D(2020, 6, 10));
        // All three of A's bonds pass at this point, since every termination is on 01/06.
        QCOMPARE(m.Participar(EscopoDoNo(No(10000000001LL)->Pai())).marcados, 3);
        // After marking, CARLA's termination moves 31 days past the payment.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2020-07-11' WHERE NU_PIS = 10000000003");
        // 11/07 is 31 days after 10/06. The check fails with FE0368 and withdraws CARLA: she is
        // listed in Retirados, her state goes back to 0 and her node turns plain. One 223 row is
        // recorded, and ANA and BRUNO stay marked.
        QVERIFY(!m.ConferirFechamento());
        QCOMPARE(m.CodigoMensagem(), QString("FE0368"));
        QCOMPARE(m.Retirados().size(), size_t(1));
        QCOMPARE(Estado(10000000003LL), 0);
        QCOMPARE(No(10000000003LL)->Imagem, int(imgVinculo));
        QCOMPARE(Estado(10000000001LL), 1);
        QCOMPARE(Estado(10000000002LL), 1);
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 223"), 1);
        QCOMPARE(Contar("SVADBG01_ABERTURA_RECOLHIMENTO"), 1); // nothing else written
        // The two left pass.
        QVERIFY(m.ConferirFechamento());
        // The second check passes with the two bonds left and deletes the file 3 inconsistencies
        // written by the first.
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"), 0);
        // Without a generation installed the closing stops before it.
        QVERIFY(GeracaoRescisorio() == nullptr);
        // After a generation the tree shows the bonds closed.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE IC_ESTADO_MOVIMENTO = 1");
        // The SQL update bypasses the hook, so SeguirMarcas resyncs the tree. The bonds then show
        // as closed and none carries mark 1.
        Arvore()->SeguirMarcas();
        QCOMPARE(No(10000000001LL)->Imagem, int(imgVinculoFechado));
        QCOMPARE(Arvore()->ContarMarcas(1, 1), 0);
    }

    void retiradaDoFechamento() {
        TAmbienteTeste amb;
        Registro(D(2020, 6, 1));
        // Every bond is set to closed (2), then BRUNO's to 3. All four termination rows get
        // deposit values.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 WHERE NU_PIS = 10000000002");
        Sql("UPDATE SVADBG06_INFORMACAO_RESCISAO SET DT_DEVIDA_RESCISAO = '2020-06-10', VR_DEPOSITO_RESCISAO = 80, "
            "VR_JAM_SALDO_RESCISORIO = 5, VR_DEPOSITO_MULTA_RESCISORIA = 100");
        // Reloads the tree so the images reflect the new states. Company A shows closed with bonds
        // in states 2 and 3.
        QVERIFY(Arvore()->CarregarArvore());
        TNoArvore* empresaA = No(10000000001LL)->Pai();
        QCOMPARE(empresaA->Imagem, int(imgEmpresaFechada));
        TMovimento m;
        // Returns 3, so the bond in state 3 is withdrawn along with those in state 2. Their states
        // go to 0 and the four deposit columns go to NULL.
        QCOMPARE(m.RetirarFechamento(EscopoDoNo(empresaA)), 3);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 AND NU_INSCRICAO = " +
                        QString::number(EMPRESA_A)),
                 3);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE DT_DEVIDA_RESCISAO IS NULL AND VR_DEPOSITO_RESCISAO IS NULL "
                        "AND VR_JAM_SALDO_RESCISORIO IS NULL AND VR_DEPOSITO_MULTA_RESCISORIA IS NULL AND NU_INSCRICAO = " +
                        QString::number(EMPRESA_A)),
                 3);
        // The termination data themselves stay.
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE VR_REMUNERACAO_RESCISAO = 1000"), 4);
        // The images go back to plain for the company and for the bond that was in state 3.
        QCOMPARE(empresaA->Imagem, int(imgEmpresa));
        QCOMPARE(No(10000000002LL)->Imagem, int(imgVinculo));
        // Company B untouched.
        QCOMPARE(Estado(10000000004LL), 2);
        // B's termination row still holds its deposit of 80.
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO = 80"), 1);
        // One bond.
        QCOMPARE(m.RetirarFechamento(EscopoDoNo(No(10000000004LL))), 1);
        // DANIEL's bond is back in state 0.
        QCOMPARE(Estado(10000000004LL), 0);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);
    }

    void simulacaoNaoGrava() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The first pro-rata date is used so the calculation finds an index. Terminations fall 10
        // days before it, inside the 30-day limit.
        const TDateTime pagamento = PrimeiroPagamento();
        QVERIFY(pagamento > 0);
        Registro(pagamento - 10);
        Abrir(pagamento);
        TSimulacao s;
        // Before any bond is marked the simulation fails with the same FE0108 as the closing
        // check.
        QVERIFY(!s.Simular(TEscopoMovimento()));
        QCOMPARE(s.CodigoMensagem(), QString("FE0108"));
        TMovimento m;
        // All four bonds pass and are marked.
        QCOMPARE(m.Participar(TEscopoMovimento()).marcados, 4);
        // Takes every column of every termination row as text, ordered by PIS, so that any write
        // the simulation makes shows up as a difference.
        auto foto = [] {
            QStringList linhas;
            auto ds = DBUtils()->AbrirConsulta("SELECT * FROM SVADBG06_INFORMACAO_RESCISAO ORDER BY NU_PIS");
            for (ds->First(); !ds->Eof(); ds->Next()) {
                QStringList c;
                for (int i = 0; i < ds->FieldCount(); ++i) c << ds->Fields(i).AsString();
                linhas << c.join('|');
            }
            return linhas;
        };
        const QStringList antes = foto();
        // The termination rows are unchanged and all four marks stay.
        QVERIFY2(s.Simular(TEscopoMovimento()), qPrintable(s.CodigoMensagem()));
        QCOMPARE(foto(), antes);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 4);
        // One entry per company and per bond, in PIS order, so index i maps to the name list.
        QCOMPARE(s.Empresas().size(), size_t(2));
        QCOMPARE(s.Trabalhadores().size(), size_t(4));
        // Each row shows its bond's registered remunerations and the total the
        // calculation gives for that bond on the movement's payment date.
        const QStringList nomes = {"ANA", "BRUNO", "CARLA", "DANIEL"};
        for (size_t i = 0; i < s.Trabalhadores().size(); ++i) {
            const TTrabalhadorSimulado& t = s.Trabalhadores()[i];
            QCOMPARE(t.NomeTrabalhador, nomes.at(int(i)));
            // The PIS is derived from the index because Registro numbers the bonds consecutively.
            QCOMPARE(t.Nu_pis, QString::number(10000000001LL + qint64(i)));
            QCOMPARE(t.Nu_Inscricao, i < 3 ? EMPRESA_A : EMPRESA_B);
            QCOMPARE(t.Dt_admissao, D(2010, 3, 1));
            QCOMPARE(t.Dt_movimentacao, pagamento - 10);
            // Remu406 and Remu407 carry the 3000 and 1000 that Vinculo wrote; Remu408 is zero.
            QCOMPARE(t.Remu406, 3000.0);
            QCOMPARE(t.Remu407, 1000.0);
            QCOMPARE(t.Remu408, 0.0);
            // A separate calculation on the same key must give exactly the simulated total. The
            // doubles are compared as they are, with no tolerance.
            TCalculo calculo;
            QVERIFY(calculo.CalcularVinculo(t.Tipo_Inscricao, t.Nu_Inscricao, t.Nu_pis.toLongLong(), t.Nu_Categoria,
                                            t.Dt_admissao));
            QVERIFY(calculo.TotalRecolhimento() > 0);
            QCOMPARE(t.Val_Tot_Rec, calculo.TotalRecolhimento());
        }
        for (const TEmpresaSimulada& e : s.Empresas()) {
            double soma = 0;
            // Each company's subtotal is the sum of its own workers' totals.
            for (const auto& t : s.TrabalhadoresDaEmpresa(e.tipoInscricao, e.inscricao)) soma += t.Val_Tot_Rec;
            QCOMPARE(e.subtotal, soma);
            QVERIFY(e.subtotal > 0);
        }
        // The scope of one company.
        QVERIFY(s.Simular(EscopoDoNo(No(10000000004LL)->Pai())));
        QCOMPARE(s.Empresas().size(), size_t(1));
        QCOMPARE(s.Trabalhadores().size(), size_t(1));
        QCOMPARE(s.Trabalhadores()[0].NomeTrabalhador, QString("DANIEL"));
        // A failing bond leaves the movement and no window is shown.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = " + L(pagamento + 40) +
            " WHERE NU_PIS = 10000000002");
        // BRUNO is now 40 days past payment. The simulation withdraws him with FE0368, leaves
        // three bonds marked and still writes nothing to the termination rows.
        QVERIFY(!s.Simular(TEscopoMovimento()));
        QCOMPARE(s.CodigoMensagem(), QString("FE0368"));
        QCOMPARE(Estado(10000000002LL), 0);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 3);
        QCOMPARE(foto(), antes);
        // A company whose bonds are all out of the movement.
        m.Desmarcar(EscopoDoNo(No(10000000004LL)->Pai()));
        // After DANIEL is unmarked, B's scope has no marked bond and fails with FE0108.
        QVERIFY(!s.Simular(EscopoDoNo(No(10000000004LL)->Pai())));
        QCOMPARE(s.CodigoMensagem(), QString("FE0108"));
    }
};

// Runs the tests under a QCoreApplication with no widgets.
QTEST_GUILESS_MAIN(TesteMovimento)
#include "test_movimento.moc"
