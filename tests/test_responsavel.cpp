// The responsible party: contact check, inclusion, the moves of its row
// between the states R, A and E when it is saved with another key, and the
// open movement row that follows its key.
#include "common/TolvTeste.h"
#include "registry/unTEmpresa.h"
#include "registry/unTResponsavel.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QtTest>
#include <memory>

namespace {

const qint64 CNPJ_A = 11222333000181LL;
const qint64 CNPJ_B = 12345678000195LL;
const qint64 CNPJ_C = 1000136LL;
const qint64 CEI_A = 123456789010LL;

// Returns the first column of the first row as an integer, so the query must return a row.
int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// "tipo/numero/estado" of every row of SVADBG02_EMPRESA, by key.
QStringList Linhas() {
    QStringList r;
    // Orders by number and then by type, so a list taken after one save is stable.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA "
        "ORDER BY NU_INSCRICAO, NU_TIPO_INSO_EMPRA");
    for (ds->First(); !ds->Eof(); ds->Next())
        r << QStringLiteral("%1/%2/%3")
                 .arg(ds->Fields(0).AsInteger())
                 .arg(ds->Fields(1).AsInt64())
                 .arg(ds->Fields(2).AsString());
    return r;
}

// Describes the first row of the open movement table as "tipo/numero/data", with "<vazia>" for no
// row and "NULL" for a null date. Only one row is read, so a test that needs exactly one row
// counts them separately.
QString Movimento() {
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    if (ds->IsEmpty()) return QStringLiteral("<vazia>");
    ds->First();
    return QStringLiteral("%1/%2/%3")
        .arg(ds->Fields(0).AsInteger())
        .arg(ds->Fields(1).AsInt64())
        .arg(ds->Fields(2).IsNull() ? QStringLiteral("NULL") : ds->Fields(2).AsDate().toString("yyyy-MM-dd"));
}

// Fills every field with values that each check in ordemDasVerificacoesDaTela accepts, with
// contact MARIA SILVA.
void Preencher(TResponsavel& r, int tipo, qint64 numero, const QString& nome) {
    r.DefinirTipoInscricao(tipo);
    r.DefinirInscricao(QString::number(numero));
    r.DefinirRazaoSocial(nome);
    r.DefinirContato(QStringLiteral("MARIA SILVA"));
    r.DefinirDDD(QStringLiteral("0061"));
    r.DefinirTelefone(QStringLiteral("32345678"));
    r.DefinirEmail(QStringLiteral("maria@escritorio.com.br"));
    r.Endereco()->DefinirLogradouro(QStringLiteral("SQS 308 BLOCO C"));
    r.Endereco()->DefinirBairro(QStringLiteral("ASA SUL"));
    r.Endereco()->DefinirCidade(QStringLiteral("BRASILIA"));
    r.Endereco()->DefinirCEP(QStringLiteral("70355030"));
    r.Endereco()->DefinirUF(QStringLiteral("DF"));
}

// Inserts a company row directly. State "R" gets NULL simples, IBGE and INSS. Any other state gets
// 1, 111301 and 507, which placeholder %4 receives as three values at once. The name goes through
// SqlTexto.
void InserirEmpresa(int tipo, qint64 numero, const QString& nome, const QString& estado) {
    const bool empresa = estado != QLatin1String("R");
    DBUtils()->ExecutarSQL(
        QStringLiteral("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, "
                       "NU_IBGE, NU_INSS, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, '%5')")
            .arg(tipo)
            .arg(numero)
            .arg(TUtilitarios::SqlTexto(nome))
            .arg(empresa ? QStringLiteral("1, 111301, 507") : QStringLiteral("NULL, NULL, NULL"))
            .arg(estado));
}

// Adds the open movement row with payment date 2024-05-10, which later checks use to see that the
// row follows the key.
void InserirMovimento(int tipo, qint64 numero) {
    DBUtils()->ExecutarSQL(QStringLiteral("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, "
                                          "NU_INSCRICAO, DT_PAGAMENTO) VALUES (%1, %2, '2024-05-10')")
                               .arg(tipo)
                               .arg(numero));
}

} // namespace

class TesteResponsavel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteTeste> FAmb;

private slots:
    // init and cleanup run around every test function and data row, so each one starts with a new
    // environment and inserted rows never carry over.
    void init() { FAmb = std::make_unique<TAmbienteTeste>(); }
    void cleanup() { FAmb.reset(); }

    // Accepted contacts are letters with single inner spaces, and trailing blanks are allowed. A
    // leading blank, a digit, an accent, an apostrophe, a double space or one letter repeated
    // gives 0097. Three equal consecutive letters, with case ignored, give 0177. "AAAA" gets 0097,
    // not 0177.
    void contato_data() {
        QTest::addColumn<QString>("contato");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("nome e sobrenome") << "MARIA SILVA" << "";
        QTest::newRow("minusculas") << "maria silva" << "";
        QTest::newRow("uma palavra") << "MARIA" << "";
        QTest::newRow("duas letras iguais") << "ANNA" << "";
        QTest::newRow("brancos ao fim") << "MARIA  " << "";
        QTest::newRow("vazio") << "" << "0097";
        QTest::newRow("branco no inicio") << " MARIA" << "0097";
        QTest::newRow("digito") << "MARIA 2" << "0097";
        QTest::newRow("acento") << "JOSÉ" << "0097";
        QTest::newRow("apostrofo") << "JOANA D'ARC" << "0097";
        QTest::newRow("dois brancos") << "MARIA  SILVA" << "0097";
        QTest::newRow("um caractere so") << "AAAA" << "0097";
        QTest::newRow("tres letras iguais") << "MARIAAA" << "0177";
        QTest::newRow("tres iguais ignorando caixa") << "MARIaAa" << "0177";
    }
    void contato() {
        QFETCH(QString, contato);
        QFETCH(QString, codigo);
        TResponsavel r;
        r.DefinirContato(contato);
        QCOMPARE(r.ValidarContato(), codigo.isEmpty());
        QCOMPARE(r.CodigoMensagem(), codigo);
        // The stored contact is the trimmed value, whether or not it passed.
        QCOMPARE(r.Contato(), contato.trimmed());
    }

    void ordemDasVerificacoesDaTela() {
        // The responsible party runs the establishment and address checks too.
        TResponsavel r;
        Preencher(r, 1, CNPJ_A, QStringLiteral("ESCRITORIO CONTABIL"));
        QVERIFY(r.ValidarTipoInscricao());
        QVERIFY(r.ValidarInscricao());
        QVERIFY(r.ValidarRazaoSocial(true));
        QVERIFY(r.ValidarContato());
        QVERIFY(r.ValidarDDD());
        QVERIFY(r.ValidarTelefone());
        QVERIFY(r.ValidarEmail());
        QVERIFY(r.ValidarLogradouro());
        QVERIFY(r.ValidarBairro());
        QVERIFY(r.ValidarCEP());
        QVERIFY(r.ValidarCidade());
        QVERIFY(r.ValidarUF());
        // UF "ZZ" fails with 0133. The bairro "ASA  SUL", with two spaces, then fails with 0095,
        // which replaces the earlier code.
        r.Endereco()->DefinirUF(QStringLiteral("ZZ"));
        QVERIFY(!r.ValidarUF());
        QCOMPARE(r.CodigoMensagem(), QStringLiteral("0133"));
        r.Endereco()->DefinirBairro(QStringLiteral("ASA  SUL"));
        QVERIFY(!r.ValidarBairro());
        QCOMPARE(r.CodigoMensagem(), QStringLiteral("0095"));
    }

    void incluirECarregar() {
        TResponsavel r;
        // With an empty table, loading returns false.
        QVERIFY(!r.CarregarResponsavel());
        Preencher(r, 1, CNPJ_A, QStringLiteral("CONTABILIDADE SÃO JOÃO D'OESTE"));
        QVERIFY(r.IncluirResponsavel());
        QCOMPARE(r.CodigoMensagem(), QString());
        // Inclusion creates one row in state R, and its company columns are NULL.
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("1/%1/R").arg(CNPJ_A)}));

        TResponsavel lido;
        QVERIFY(lido.CarregarResponsavel());
        // Accents and the apostrophe in the name are read back unchanged.
        QCOMPARE(lido.RazaoSocial(), QStringLiteral("CONTABILIDADE SÃO JOÃO D'OESTE"));
        QCOMPARE(lido.Contato(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(lido.Email(), QStringLiteral("maria@escritorio.com.br"));
        QCOMPARE(lido.Estado(), QStringLiteral("R"));
        QCOMPARE(lido.Inscricao(), QStringLiteral("11222333000181"));
        QCOMPARE(lido.Endereco()->CEP(), QStringLiteral("70355030"));
        QCOMPARE(lido.DDD(), QStringLiteral("0061"));
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_SIMPLES, NU_IBGE, NU_INSS FROM SVADBG02_EMPRESA");
        ds->First();
        QVERIFY(ds->Fields(0).IsNull() && ds->Fields(1).IsNull() && ds->Fields(2).IsNull());

        // A second inclusion of the same key is refused by the database.
        TResponsavel outro;
        Preencher(outro, 1, CNPJ_A, QStringLiteral("OUTRO"));
        // Including the same key again throws std::exception from the database, and the code 0144
        // is set all the same.
        QVERIFY_THROWS_EXCEPTION(std::exception, outro.IncluirResponsavel());
        QCOMPARE(outro.CodigoMensagem(), QStringLiteral("0144"));
    }

    // With one row in E and one in A, the A row is loaded and the E row is not.
    void carregarPrefereR() {
        InserirEmpresa(1, CNPJ_A, "EMPRESA A", "E");
        InserirEmpresa(1, CNPJ_B, "RESPONSAVEL TAMBEM EMPRESA", "A");
        TResponsavel r;
        QVERIFY(r.CarregarResponsavel());
        QCOMPARE(r.Estado(), QStringLiteral("A"));
        QCOMPARE(r.RazaoSocial(), QStringLiteral("RESPONSAVEL TAMBEM EMPRESA"));
    }

    // Saving the responsible party with the same key only updates its row.
    void gravarMesmaChave() {
        InserirEmpresa(1, CNPJ_A, "ANTIGO", "A");
        InserirMovimento(1, CNPJ_A);
        TResponsavel r;
        QVERIFY(r.CarregarResponsavel());
        r.DefinirRazaoSocial(QStringLiteral("NOVO NOME D'ÁGUA"));
        r.DefinirContato(QStringLiteral("JOAO"));
        QVERIFY(r.GravarResponsavel());
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("1/%1/A").arg(CNPJ_A)}));
        TResponsavel lido;
        QVERIFY(lido.CarregarResponsavel());
        QCOMPARE(lido.RazaoSocial(), QStringLiteral("NOVO NOME D'ÁGUA"));
        QCOMPARE(lido.Contato(), QStringLiteral("JOAO"));
        // The company columns of an 'A' row stay.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSS = 507"), 1);
        QCOMPARE(Movimento(), QStringLiteral("1/%1/2024-05-10").arg(CNPJ_A));
    }

    // The transitions of the responsible party's row when it is saved with another key.
    void transicoes_data() {
        // Each row gives the old state, the new key, the expected rows after saving and the state
        // of the new responsible row. An entry ending in "/X" stands for a row that must no longer
        // exist.
        QTest::addColumn<QString>("estadoAntigo");   // state of the old responsible row
        QTest::addColumn<int>("tipoNovo");
        QTest::addColumn<qint64>("numeroNovo");
        QTest::addColumn<QStringList>("esperado");   // rows after saving
        QTest::addColumn<QString>("estadoFinal");
        const QString a = QString::number(CNPJ_A), b = QString::number(CNPJ_B), c = QString::number(CNPJ_C);
        // Company B (state E) always exists besides the old responsible row A.
        QTest::newRow("R para chave nova") << "R" << 1 << CNPJ_C
                                           << QStringList{"1/" + c + "/R", "1/" + a + "/" + "X", "1/" + b + "/E"}
                                           << "R";
        QTest::newRow("A para chave nova") << "A" << 1 << CNPJ_C
                                           << QStringList{"1/" + c + "/R", "1/" + a + "/E", "1/" + b + "/E"}
                                           << "R";
        QTest::newRow("R para empresa existente") << "R" << 1 << CNPJ_B
                                                  << QStringList{"1/" + b + "/A"} << "A";
        // Onto existing company B, B becomes A. The old row becomes E if it was A; if it was R, it
        // disappears.
        QTest::newRow("A para empresa existente") << "A" << 1 << CNPJ_B
                                                  << QStringList{"1/" + a + "/E", "1/" + b + "/A"} << "A";
    }
    void transicoes() {
        QFETCH(QString, estadoAntigo);
        QFETCH(int, tipoNovo);
        QFETCH(qint64, numeroNovo);
        QFETCH(QStringList, esperado);
        QFETCH(QString, estadoFinal);
        InserirEmpresa(1, CNPJ_A, "RESPONSAVEL ANTIGO", estadoAntigo);
        InserirEmpresa(1, CNPJ_B, "EMPRESA B", "E");
        InserirMovimento(1, CNPJ_A);
        // Removes the "/X" entries, so an old R row must be gone rather than kept.
        esperado.removeIf([](const QString& s) { return s.endsWith("/X"); });

        TResponsavel r;
        QVERIFY(r.CarregarResponsavel());
        r.DefinirTipoInscricao(tipoNovo);
        r.DefinirInscricao(QString::number(numeroNovo));
        r.DefinirRazaoSocial(QStringLiteral("RESPONSAVEL NOVO"));
        r.DefinirContato(QStringLiteral("ANA"));
        // The save runs inside an explicit transaction that is committed afterwards.
        DBUtils()->IniciarTransacao();
        QVERIFY(r.GravarResponsavel());
        DBUtils()->Commit();
        QCOMPARE(r.Estado(), estadoFinal);

        QStringList linhas = Linhas();
        // Both lists are sorted as strings, so the comparison does not depend on the order rows
        // are listed in.
        std::sort(linhas.begin(), linhas.end());
        std::sort(esperado.begin(), esperado.end());
        QCOMPARE(linhas, esperado);
        // Exactly one responsible row, with the new key and data.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
        TResponsavel lido;
        QVERIFY(lido.CarregarResponsavel());
        QCOMPARE(lido.InscricaoNumero(), numeroNovo);
        QCOMPARE(lido.RazaoSocial(), QStringLiteral("RESPONSAVEL NOVO"));
        QCOMPARE(lido.Contato(), QStringLiteral("ANA"));
        QCOMPARE(lido.Estado(), estadoFinal);
        // The open movement follows the key.
        QCOMPARE(Movimento(), QStringLiteral("%1/%2/2024-05-10").arg(tipoNovo).arg(numeroNovo));
    }

    // Only the type changes: the key is another one, and the responsible party moves to it.
    void gravarSoOTipoMuda() {
        // Same number under two types: the type-1 row is R and the type-2 row is E. Changing only
        // the type makes the E row A and removes the R row.
        InserirEmpresa(1, CEI_A, "RESPONSAVEL", "R");
        InserirEmpresa(2, CEI_A, "EMPRESA CEI", "E");
        TResponsavel r;
        QVERIFY(r.CarregarResponsavel());
        r.DefinirTipoInscricao(2);
        QVERIFY(r.GravarResponsavel());
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("2/%1/A").arg(CEI_A)}));
    }

    // No responsible party yet (first payroll import): saving creates it, or
    // makes the registered company of that key the responsible party.
    void gravarSemResponsavel_data() {
        QTest::addColumn<bool>("empresaExiste");
        QTest::addColumn<QString>("estado");
        QTest::newRow("chave nova") << false << "R";
        QTest::newRow("empresa existente") << true << "A";
    }
    // With nothing loaded, saving inserts an R row for a new key. For an existing E company it
    // turns that row into A, and the contact is stored either way.
    void gravarSemResponsavel() {
        QFETCH(bool, empresaExiste);
        QFETCH(QString, estado);
        if (empresaExiste) InserirEmpresa(1, CNPJ_A, "EMPRESA", "E");
        TResponsavel r;
        Preencher(r, 1, CNPJ_A, QStringLiteral("RESPONSAVEL"));
        QVERIFY(r.GravarResponsavel());
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("1/%1/%2").arg(CNPJ_A).arg(estado)}));
        TResponsavel lido;
        QVERIFY(lido.CarregarResponsavel());
        QCOMPARE(lido.RazaoSocial(), QStringLiteral("RESPONSAVEL"));
        QCOMPARE(lido.Contato(), QStringLiteral("MARIA SILVA"));
    }

    // A 300-character name makes the save fail. It returns false with an empty message code
    // instead of throwing, unlike the duplicate inclusion above.
    void gravarComFalhaDevolveFalso() {
        InserirEmpresa(1, CNPJ_A, "RESPONSAVEL", "R");
        TResponsavel r;
        QVERIFY(r.CarregarResponsavel());
        r.DefinirRazaoSocial(QString(300, QLatin1Char('X')));
        QVERIFY(!r.GravarResponsavel());
        QCOMPARE(r.CodigoMensagem(), QString());
    }

    // The first call creates the movement row with the key and date.
    void dataPagamento() {
        TResponsavel r;
        Preencher(r, 1, CNPJ_A, QStringLiteral("RESP"));
        r.DefinirDataPagamento(QDateParaData(QDate(2024, 6, 14)));
        QVERIFY(r.GravarDataPagamento());
        QCOMPARE(Movimento(), QStringLiteral("1/%1/2024-06-14").arg(CNPJ_A));
        // A second call updates the one row, with the key too.
        r.DefinirTipoInscricao(2);
        r.DefinirInscricao(QString::number(CEI_A));
        r.DefinirDataPagamento(DataVazia);
        QVERIFY(r.GravarDataPagamento());
        // The second call changes the key to type 2 with CEI_A and clears the date. It still
        // leaves one row, and DataVazia is stored as NULL.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        QCOMPARE(Movimento(), QStringLiteral("2/%1/NULL").arg(CEI_A));
    }

    // Including a company under the responsible party's key and deleting it
    // again: R -> A -> R, with the company columns emptied.
    void empresaDoResponsavel() {
        // Including a company under the responsible party's key turns its R row into A. Deleting
        // the company turns it back into R, reports "R" through the callback and empties the
        // company columns, while the contact is kept.
        TResponsavel r;
        Preencher(r, 1, CNPJ_A, QStringLiteral("ESCRITORIO"));
        QVERIFY(r.IncluirResponsavel());
        TEmpresa e;
        e.DefinirTipoInscricao(1);
        e.DefinirInscricao(QString::number(CNPJ_A));
        e.DefinirRazaoSocial(QStringLiteral("ESCRITORIO"));
        e.DefinirSimples(2);
        e.DefinirCNAE(QStringLiteral("0111301"));
        e.DefinirFPAS(QStringLiteral("515"));
        QVERIFY(e.Incluir());
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("1/%1/A").arg(CNPJ_A)}));
        QString avisado;
        TEmpresa::DefinirAvisoEstadoResponsavel([&](const QString& estado) { avisado = estado; });
        QVERIFY(e.Excluir());
        // The callback is removed right away, so it cannot fire in later tests.
        TEmpresa::DefinirAvisoEstadoResponsavel({});
        QCOMPARE(avisado, QStringLiteral("R"));
        QCOMPARE(Linhas(), (QStringList{QStringLiteral("1/%1/R").arg(CNPJ_A)}));
        TResponsavel lido;
        QVERIFY(lido.CarregarResponsavel());
        QCOMPARE(lido.Contato(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_SIMPLES IS NULL AND NU_IBGE IS NULL "
                        "AND NU_INSS IS NULL"),
                 1);
    }
};

QTEST_GUILESS_MAIN(TesteResponsavel)
#include "test_responsavel.moc"
