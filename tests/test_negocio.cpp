// The business-object base: owned dataset, row walking, loading of attributes
// and related objects, and the errors before the first query.
#include "common/TolvTeste.h"

#include "store/unTNegocio.h"

#include <QtTest>

namespace {

// A small business object over the schooling levels, with one related object
// (the same table, loaded by key) to watch the release of related objects.
class TGrau : public TNegocio {
public:
    TGrau() { DefinirSQL(); }

    void DefinirSQL() override {
        FSelect = QStringLiteral("SELECT NU_GRAU_INSTRUCAO, DE_GRAU_INSTRUCAO");
        FFrom = QStringLiteral("FROM SVADBT09_TIPO_GRAU_INSTRUCAO");
    }
    void Limpar() override {
        ++limpezas;
        // How many rows the dataset still held when related objects were released.
        linhasNaLimpeza = TemDataSet() ? DataSet().RecordCount() : -1;
        FRelacionado.reset();
    }
    void CarregarAtributos() override {
        TNegocio::CarregarAtributos();
        numero = Campo("NU_GRAU_INSTRUCAO").AsInteger();
        descricao = Campo("DE_GRAU_INSTRUCAO").AsString();
        ++cargas;
    }

    bool Listar() { return Consultar(QStringLiteral("ORDER BY NU_GRAU_INSTRUCAO")); }
    bool CarregarPorNumero(int n) {
        return Consultar(QStringLiteral("WHERE NU_GRAU_INSTRUCAO = ") + QString::number(n));
    }
    bool ConsultarCom(const QString& clausulas) { return Consultar(clausulas); }
    bool Validar() {
        LimparCodigoMensagem();
        if (numero <= 0) DefinirCodigoMensagem(QStringLiteral("0011"));
        return CodigoMensagem().isEmpty();
    }
    // Related object created on first access and loaded by key when asked.
    TGrau* Relacionado() {
        return TNegocio::Relacionado(FRelacionado, [this](TGrau& g) { g.CarregarPorNumero(numero); });
    }
    bool TemRelacionado() const { return static_cast<bool>(FRelacionado); }

    int numero = -99;
    QString descricao = QStringLiteral("inicial");
    int limpezas = 0;
    int cargas = 0;
    int linhasNaLimpeza = -2;

private:
    std::unique_ptr<TGrau> FRelacionado;
};

int QuantidadeGraus() {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBT09_TIPO_GRAU_INSTRUCAO");
    return ds->FieldByName("N").AsInteger();
}

} // namespace

class TesteNegocio : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        QVERIFY(QuantidadeGraus() >= 3);
    }
    void cleanupTestCase() { amb.reset(); }

    void criacao() {
        TGrau g;
        QCOMPARE(g.Sessao(), DBUtils());
        QVERIFY(g.CarregarRelacionados());
        QVERIFY(g.CodigoMensagem().isEmpty());
        QCOMPARE(g.TextoSelect(), QStringLiteral("SELECT NU_GRAU_INSTRUCAO, DE_GRAU_INSTRUCAO"));
        QCOMPARE(g.TextoFrom(), QStringLiteral("FROM SVADBT09_TIPO_GRAU_INSTRUCAO"));
        QVERIFY(!g.TemDataSet());
    }

    void semDataSet_data() {
        QTest::addColumn<int>("operacao");
        QTest::newRow("DataSet") << 0;
        QTest::newRow("Campo") << 1;
        QTest::newRow("CampoExiste") << 2;
        QTest::newRow("Localizar") << 3;
        QTest::newRow("Primeiro") << 4;
        QTest::newRow("Proximo") << 5;
        QTest::newRow("Fim") << 6;
        QTest::newRow("Quantidade") << 7;
    }
    void semDataSet() {
        QFETCH(int, operacao);
        TGrau g;
        try {
            switch (operacao) {
            case 0: g.DataSet(); break;
            case 1: g.Campo("NU_GRAU_INSTRUCAO"); break;
            case 2: g.CampoExiste("NU_GRAU_INSTRUCAO"); break;
            case 3: g.Localizar("NU_GRAU_INSTRUCAO", "1"); break;
            case 4: g.Primeiro(); break;
            case 5: g.Proximo(); break;
            case 6: g.Fim(); break;
            case 7: g.Quantidade(); break;
            }
            QFAIL("deveria ter levantado ENegocio");
        } catch (const ENegocio& e) {
            QCOMPARE(e.Texto(), QStringLiteral("DataSet não inicializado"));
        }
        QCOMPARE(g.limpezas, 0);
        QCOMPARE(g.numero, -99);
    }

    void percorrer() {
        TGrau g;
        QVERIFY(g.Listar());
        QCOMPARE(g.Quantidade(), QuantidadeGraus());
        QList<int> numeros;
        for (g.Primeiro(); !g.Fim(); g.Proximo()) numeros << g.numero;
        QCOMPARE(numeros.size(), g.Quantidade());
        for (int i = 1; i < numeros.size(); ++i) QVERIFY(numeros.at(i - 1) < numeros.at(i));
        // Past the last row the attributes hold the last row again.
        QCOMPARE(g.numero, numeros.last());
        QVERIFY(g.Fim());
        g.Proximo();
        QVERIFY(g.Fim());
        QCOMPARE(g.numero, numeros.last());
        // Primeiro goes back.
        g.Primeiro();
        QVERIFY(!g.Fim());
        QCOMPARE(g.numero, numeros.first());
        QVERIFY(g.CampoExiste("DE_GRAU_INSTRUCAO"));
        QVERIFY(g.CampoExiste("de_grau_instrucao"));
        QVERIFY(!g.CampoExiste("NU_PIS"));
        QCOMPARE(g.Campo("NU_GRAU_INSTRUCAO").AsInteger(), numeros.first());
        QCOMPARE(&g.DataSet(), &g.DataSet());
    }

    void primeiroSemLinhas() {
        TGrau g;
        QVERIFY(g.CarregarPorNumero(1));
        QCOMPARE(g.numero, 1);
        const QString descricao = g.descricao;
        g.Relacionado();
        QVERIFY(g.TemRelacionado());
        const int limpezasAntes = g.limpezas;
        const int cargasAntes = g.cargas;
        QVERIFY(!g.CarregarPorNumero(-1));
        // Nothing loaded, attributes kept, related objects released, Fim.
        QCOMPARE(g.numero, 1);
        QCOMPARE(g.descricao, descricao);
        QCOMPARE(g.cargas, cargasAntes);
        QVERIFY(g.limpezas > limpezasAntes);
        QVERIFY(!g.TemRelacionado());
        QVERIFY(g.Fim());
        QCOMPARE(g.Quantidade(), 0);
        g.Proximo();
        QVERIFY(g.Fim());
        QCOMPARE(g.numero, 1);
    }

    void localizar() {
        TGrau g;
        QVERIFY(g.Listar());
        QVERIFY(g.Localizar("NU_GRAU_INSTRUCAO", "3"));
        QCOMPARE(g.numero, 3);
        QVERIFY(!g.Fim());
        g.Proximo();
        QCOMPARE(g.numero, 4);
        // A value no row holds: false, attributes unchanged, past the last row.
        const int cargas = g.cargas;
        QVERIFY(!g.Localizar("NU_GRAU_INSTRUCAO", "999"));
        QCOMPARE(g.numero, 4);
        QCOMPARE(g.cargas, cargas);
        QVERIFY(g.Fim());
        // A column the dataset does not have is an error of the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, g.Localizar("NAO_EXISTE", "1"));
    }

    void novoDataSetLiberaRelacionadosAntes() {
        TGrau g;
        QVERIFY(g.Listar());
        const int linhas = g.Quantidade();
        g.Relacionado();
        QVERIFY(g.TemRelacionado());
        g.limpezas = 0;
        TDataSetPtr novo = std::make_unique<TDataSet>(QStringList({"NU_GRAU_INSTRUCAO", "DE_GRAU_INSTRUCAO"}));
        novo->AdicionarLinha({77, QStringLiteral("Feito à mão")});
        g.AtribuirDataSet(std::move(novo));
        // Limpar ran while the old rows were still there.
        QCOMPARE(g.limpezas, 1);
        QCOMPARE(g.linhasNaLimpeza, linhas);
        QVERIFY(!g.TemRelacionado());
        // The new dataset is taken as it is; Primeiro loads it.
        QCOMPARE(g.Quantidade(), 1);
        g.Primeiro();
        QCOMPARE(g.numero, 77);
        QCOMPARE(g.descricao, QStringLiteral("Feito à mão"));
    }

    void relacionados() {
        TGrau g;
        QVERIFY(g.Listar());
        TGrau* r = g.Relacionado();
        QCOMPARE(r, g.Relacionado()); // created once
        QCOMPARE(r->numero, g.numero); // loaded by key
        QCOMPARE(r->descricao, g.descricao);
        g.Proximo();
        QVERIFY(!g.TemRelacionado()); // released by the move
        QCOMPARE(g.Relacionado()->numero, g.numero);

        // Bulk imports switch loading off: the related object is created empty.
        g.DefinirCarregarRelacionados(false);
        g.Proximo();
        TGrau* vazio = g.Relacionado();
        QVERIFY(!vazio->TemDataSet());
        QCOMPARE(vazio->numero, -99);
    }

    void codigoMensagem() {
        TGrau g;
        QVERIFY(!g.Validar());
        QCOMPARE(g.CodigoMensagem(), QStringLiteral("0011"));
        QVERIFY(g.CarregarPorNumero(2));
        QVERIFY(g.Validar());
        QVERIFY(g.CodigoMensagem().isEmpty());
    }

    void errosDaSessaoPassam() {
        TGrau g;
        QVERIFY(g.Listar());
        const int n = g.numero;
        QVERIFY_THROWS_EXCEPTION(EBancoDados, g.ConsultarCom(QStringLiteral("WHERE COLUNA_QUE_NAO_EXISTE = 1")));
        // The object keeps its rows.
        QCOMPARE(g.numero, n);
        QCOMPARE(g.Quantidade(), QuantidadeGraus());
    }
};

QTEST_GUILESS_MAIN(TesteNegocio)
#include "test_negocio.moc"
