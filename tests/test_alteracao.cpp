// Registration changes: the name check, creation and update during the balance
// load, deletion and the user's answer.
#include "common/TolvTeste.h"

#include "registry/unTAlteracaoCadastral.h"
#include "registry/unTTrabalhador.h"
#include "store/unTENegocio.h"

#include <QtTest>

namespace {
// The arguments are day, month, year — the reverse of registro_teste::D. For example, D(1, 2,
// 2010) is the 2010-02-01 admission that init inserts.
TDateTime D(int d, int m, int a) { return QDateParaData(QDate(a, m, d)); }
const char* const PIS = "12345678919";

// The where text is appended after the table name; the default empty text counts all rows.
int Contar(const QString& where = QString()) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBG05_ALTERACAO_CADASTRAL " + where);
    ds->First();
    return ds->FieldByName("N").AsInteger();
}

QString NomeGravado() {
    auto ds = DBUtils()->AbrirConsulta(QString("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = ") + PIS);
    ds->First();
    return ds->FieldByName("NO_EMPREGADO").AsString();
}

// The change the balance load makes for one operator account.
void Carregar(const QString& conta, const QString& nome) {
    // Mirrors the balance load: a name that matches the stored one creates no change, which is why
    // nomeConfere expects zero rows when confere is true.
    if (TAlteracaoCadastral::NomeConfere(nome, PIS)) return;
    TAlteracaoCadastral a;
    a.TipoInscricao = "1";
    a.Inscricao = "11222333000181";
    a.PIS = PIS;
    a.Categoria = "1";
    a.Admissao = D(1, 2, 2010);
    a.EmpresaNovra = "77";
    a.TipoAlteracao = "406";
    a.ConteudoAnterior = nome;
    a.Confirmacao = "N";
    a.EmpregadoNovra = conta;
    // If a name change already exists for the bond and account, it is updated; otherwise one is
    // inserted. Repeating a load with the same account therefore keeps one row.
    if (a.ExisteAlteracaoNome())
        QVERIFY(a.Alterar());
    else
        QVERIFY(a.Incluir());
}
} // namespace

class TesteAlteracao : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // One fixture serves the whole class; init resets the rows before each test.
    void initTestCase() { amb = std::make_unique<TAmbienteTeste>(); }
    void cleanupTestCase() { amb.reset(); }

    // Change rows and account rows are deleted before the bond and worker rows. init then inserts
    // one bond, the worker's stored name, and two operator accounts whose names are spelled
    // differently from it.
    void init() {
        auto& bd = *DBUtils();
        bd.ExecutarSQL("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL");
        bd.ExecutarSQL("DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR");
        bd.ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO");
        bd.ExecutarSQL("DELETE FROM SVADBG03_EMPREGADO");
        bd.ExecutarSQL(QString("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (1, 11222333000181, %1, 1, '2010-02-01')").arg(PIS));
        bd.ExecutarSQL(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'MARIA DA SILVA')").arg(PIS));
        for (const auto& [conta, nome] : {std::pair{"0001", "MARIA SILVA"}, std::pair{"0002", "MARIA D SILVA"}})
            bd.ExecutarSQL(QString("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                   "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA) VALUES (1, "
                                   "11222333000181, %1, 1, '2010-02-01', '%2', '%3')")
                               .arg(PIS, nome, conta));
    }

    void nomeConfere_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("confere");
        // An exact match, a difference only in letter case (which counts as matching), and another
        // spelling.
        QTest::newRow("igual") << "MARIA DA SILVA" << true;
        QTest::newRow("so caixa") << "Maria da Silva" << true;
        QTest::newRow("diferente") << "MARIA SILVA" << false;
    }
    void nomeConfere() {
        QFETCH(QString, nome);
        QFETCH(bool, confere);
        QCOMPARE(TAlteracaoCadastral::NomeConfere(nome, PIS), confere);
        Carregar("0001", nome);
        QCOMPARE(Contar(), confere ? 0 : 1);
    }

    void segundaCargaAtualiza() {
        Carregar("0001", "MARIA SILVA");
        Carregar("0001", "MARIA SYLVA");
        QCOMPARE(Contar(), 1);
        TAlteracaoCadastral a;
        a.TipoInscricao = "1"; a.Inscricao = "11222333000181"; a.PIS = PIS; a.Categoria = "1"; a.Admissao = D(1, 2, 2010);
        QVERIFY(a.ListarPorVinculo());
        QCOMPARE(a.ConteudoAnterior, QString("MARIA SYLVA"));
        // The account is kept as text, so "0001" comes back with its leading zeros.
        QCOMPARE(a.EmpregadoNovra, QString("0001")); // leading zeros kept
        QCOMPARE(a.EmpresaNovra, QString("77"));
        QCOMPARE(a.Confirmacao, QString("N"));
        QCOMPARE(a.TipoAlteracao, QString("406"));
        QCOMPARE(a.Trabalhador()->Nome, QString("MARIA DA SILVA"));
        // Another account of the same bond adds a row.
        Carregar("0002", "MARIA D SILVA");
        QCOMPARE(Contar(), 2);
        // With an account set, the lookup finds only that account's change, so an unknown account
        // finds nothing. With the account cleared, the bond's changes are found.
        a.EmpregadoNovra = "0003";
        QVERIFY(!a.ExisteAlteracaoNome());
        a.EmpregadoNovra.clear();
        QVERIFY(a.ExisteAlteracaoNome());
    }

    void nomeComAspas() {
        // A name with an apostrophe is stored verbatim, as the query with the doubled quote shows.
        // The stored worker name is unchanged and still matches regardless of case.
        Carregar("0001", "MARIA D'AVILA");
        QVERIFY(TAlteracaoCadastral::NomeConfere("maria da silva", PIS));
        QCOMPARE(Contar("WHERE DE_CONTEUDO_ANTERIOR = 'MARIA D''AVILA'"), 1);
    }

    void respostaNao() {
        Carregar("0001", "MARIA SILVA");
        Carregar("0002", "MARIA D SILVA");
        // With answer 'N', the test expects the stored name to become the given text and every
        // pending change of the bond to be removed.
        TAlteracaoCadastral::Confirmar(1, 1, 'N', "MARIA SILVA", D(1, 2, 2010), QString(PIS).toLongLong(), 11222333000181);
        QCOMPARE(NomeGravado(), QString("MARIA SILVA"));
        QCOMPARE(Contar(), 0);
    }

    void respostaSim() {
        Carregar("0001", "MARIA SILVA");
        Carregar("0002", "MARIA D SILVA");
        // With answer 'S', the stored name stays. Only the change of the account holding the given
        // name remains, marked IC_CONFIRMACAO 'S'.
        TAlteracaoCadastral::Confirmar(1, 1, 'S', "MARIA D SILVA", D(1, 2, 2010), QString(PIS).toLongLong(), 11222333000181);
        QCOMPARE(NomeGravado(), QString("MARIA DA SILVA"));
        QCOMPARE(Contar(), 1);
        QCOMPARE(Contar("WHERE IC_CONFIRMACAO = 'S' AND NU_EMPREGADO_NOVRA_ALT_CDSTL = '0002'"), 1);
    }

    void respostaSimSemConta() {
        // No account holds the name: nothing is confirmed and nothing lost.
        Carregar("0001", "MARIA SILVA");
        // A name that no account holds makes Confirmar throw ENegocio, and the pending change
        // stays unconfirmed.
        QVERIFY_THROWS_EXCEPTION(ENegocio, TAlteracaoCadastral::Confirmar(1, 1, 'S', "OUTRO NOME", D(1, 2, 2010),
                                                                          QString(PIS).toLongLong(), 11222333000181));
        QCOMPARE(Contar("WHERE IC_CONFIRMACAO = 'N'"), 1);
    }

    void excluir() {
        Carregar("0001", "MARIA SILVA");
        // This adds a change for a different employer (type 2), so there are two rows before
        // Excluir runs.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                               "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (2, 123456789012, 111, 1, '2011-01-01', 406, 'N', '9')");
        TAlteracaoCadastral a;
        a.TipoInscricao = "1";
        a.Inscricao = "11222333000181";
        // Of the two rows, Excluir(false) leaves one, and Excluir(true) then leaves none.
        QVERIFY(a.Excluir(false));
        QCOMPARE(Contar(), 1);
        QVERIFY(a.Excluir(true));
        QCOMPARE(Contar(), 0);
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TesteAlteracao)
#include "test_alteracao.moc"
