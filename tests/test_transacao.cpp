// The own-transaction guard: what it confirms stays, what it leaves (a return,
// a failure unwinding, an explicit undo) is rolled back, and inside a
// transaction the caller opened it neither commits nor rolls back.
#include "common/TolvTeste.h"

#include "store/unTTransacaoPropria.h"

#include <QTest>
#include <stdexcept>

namespace {

// Each guard row gets PIS 10000000000 + n, so rows from one test do not collide. The name 'GUARDA'
// is what Linhas counts and what init deletes.
void Inserir(int n) {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'GUARDA')")
                               .arg(10000000000LL + n));
}

// COUNT(*) always returns one row, so the value is read right after First without checking Eof.
int Linhas() {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NO_EMPREGADO = 'GUARDA'");
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteTransacao : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() { amb = std::make_unique<TAmbienteTeste>(); }
    // The environment is built once for the whole case in initTestCase, not per test. Each test
    // therefore deletes the previous guard rows itself, and it must start outside a transaction:
    // otherwise the guard would find one open and take it for the caller's.
    void init() {
        QVERIFY(!DBUtils()->EmTransacao());
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG03_EMPREGADO WHERE NO_EMPREGADO = 'GUARDA'");
    }
    void cleanupTestCase() { amb.reset(); }

    void confirmadaFica() {
        {
            TTransacaoPropria t(DBUtils());
            QVERIFY(t.Propria());
            t.Iniciar();
            QVERIFY(DBUtils()->EmTransacao());
            Inserir(1);
            t.Confirmar();
        }
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 1);
    }

    void saidaSemConfirmarDesfaz() {
        {
            // The guard leaves scope without Confirmar, so its destructor rolls back the insert.
            TTransacaoPropria t(DBUtils());
            t.Iniciar();
            Inserir(1);
        }
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 0);
    }

    void falhaDesfaz() {
        try {
            // The exception unwinds through the guard's destructor before reaching the catch. That
            // rollback is what leaves zero rows.
            TTransacaoPropria t(DBUtils());
            t.Iniciar();
            Inserir(1);
            throw std::runtime_error("falha no meio do trabalho");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 0);
    }

    void desfazerExplicito() {
        TTransacaoPropria t(DBUtils());
        t.Iniciar();
        Inserir(1);
        // An explicit Desfazer ends the transaction at once, before the guard goes out of scope.
        t.Desfazer();
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 0);
        t.Desfazer(); // twice is harmless
    }

    // Inside the caller's transaction the guard leaves it to the caller.
    void transacaoDoChamador() {
        // The transaction opened here makes Propria() false. Confirmar then does not commit, and
        // leaving scope unconfirmed does not roll back. Both inserts stay pending until this
        // test's own Rollback removes them.
        DBUtils()->IniciarTransacao();
        {
            TTransacaoPropria t(DBUtils());
            QVERIFY(!t.Propria());
            t.Iniciar();
            Inserir(1);
            t.Confirmar();
        }
        QVERIFY(DBUtils()->EmTransacao());
        {
            TTransacaoPropria t(DBUtils());
            t.Iniciar();
            Inserir(2);
        }
        QVERIFY(DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 2);
        DBUtils()->Rollback();
        QCOMPARE(Linhas(), 0);
    }

    void desfazerAbertaNuncaFalha() {
        // The first call runs with no transaction open and must not fail. The second call rolls
        // back the open transaction and its insert.
        TTransacaoPropria::DesfazerAberta(*DBUtils());
        DBUtils()->IniciarTransacao();
        Inserir(1);
        TTransacaoPropria::DesfazerAberta(*DBUtils());
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Linhas(), 0);
    }
};

QTEST_GUILESS_MAIN(TesteTransacao)
#include "test_transacao.moc"
