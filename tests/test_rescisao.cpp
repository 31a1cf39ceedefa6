// Termination data: checks with their codes, the rate in force and the
// clearing of computed results of closed bonds.
#include "common/RegistroTeste.h"
#include "common/TolvTeste.h"

#include <QtTest>
#include <memory>

using namespace registro_teste;

namespace {

// Turns a test string into a date. An empty string gives DataVazia and "inv" gives DataInvalida.
// Anything else is parsed as yyyy-MM-dd, so "2020-05-10" becomes that QDate and is then converted
// by QDateParaData.
TDateTime Data(const QString& t) {
    if (t.isEmpty()) return DataVazia;
    if (t == "inv") return DataInvalida;
    return QDateParaData(QDate::fromString(t, "yyyy-MM-dd"));
}

// Applies "campo=valor" pairs separated by ';' to the worker's bond and to its termination record,
// on top of what PreencherValido set. Empty parts are skipped, so "" changes nothing. An unknown
// field name stops the run through qFatal, so a mistyped name in a data row cannot silently leave
// the worker unchanged.
void Ajustar(TTrabalhador& t, const QString& ajustes) {
    TVinculo* v = t.Vinculo();
    TRescisao* r = v->Rescisao();
    for (const QString& par : ajustes.split(';', Qt::SkipEmptyParts)) {
        // The name is the text before the first '='. The value is everything after it, so
        // "Pensao=" gives an empty value and "DtDiss=2020-06-01" gives c "DtDiss" and x
        // "2020-06-01".
        const QString c = par.section('=', 0, 0);
        const QString x = par.section('=', 1);
        if (c == "Categoria") v->Categoria = x.toInt();
        else if (c == "Mov") v->Movimentacao = x;
        else if (c == "Adm") v->Admissao = Data(x);
        else if (c == "DtMov") v->DataMovimentacao = Data(x);
        else if (c == "Aviso") v->TipoAviso = x.toInt();
        else if (c == "DtDiss") r->DataDissidio = Data(x);
        else if (c == "Diss") r->Dissidio = x.toDouble();
        else if (c == "Origem") r->OrigemSaldo = x;
        else if (c == "Pensao") r->TipoPensao = x;
        else if (c == "VrPensao") r->Pensao = x.toDouble();
        else if (c == "VrAviso") r->AvisoPrevio = x.toDouble();
        else if (c == "Ant") r->RemuneracaoAnterior = x.toDouble();
        else if (c == "Resc") r->RemuneracaoRescisao = x.toDouble();
        else if (c == "Saldo") r->SaldoRescisorio = x.toDouble();
        else qFatal("campo desconhecido %s", qPrintable(c));
    }
}

// Maps the rule name of a data row to one validation call and returns its result.
// "PensaoPercentualTeto" runs the percentage check with true, and "I3Arquivo" runs
// ValidarValoresI3 with true instead of false. Any other name stops the run through qFatal.
bool Rodar(TRescisao* r, const QString& regra) {
    if (regra == "DataDissidio") return r->ValidarDataDissidio();
    if (regra == "Dissidio") return r->ValidarDissidio();
    if (regra == "TipoPensao") return r->ValidarTipoPensao();
    if (regra == "PensaoPercentual") return r->ValidarPensaoPercentual();
    if (regra == "PensaoPercentualTeto") return r->ValidarPensaoPercentual(true);
    if (regra == "PensaoValor") return r->ValidarPensaoValor();
    if (regra == "ValorAviso") return r->ValidarValorAviso();
    if (regra == "RemAnterior") return r->ValidarRemuneracaoAnterior();
    if (regra == "RemRescisao") return r->ValidarRemuneracaoRescisao();
    if (regra == "Informados") return r->ValidarValoresInformados();
    if (regra == "I3") return r->ValidarValoresI3(false);
    if (regra == "I3Arquivo") return r->ValidarValoresI3(true);
    qFatal("regra desconhecida");
}

}  // namespace

// The test environment is created once in initTestCase and shared by every test function and data
// row, then released in cleanupTestCase.
class TesteRescisao : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        // The default companies are inserted only after the environment exists, because they are
        // written into its database.
        InserirEmpresasPadrao();
    }
    void cleanupTestCase() { amb.reset(); }

    // Each row gives a rule, the field adjustments and the expected message code; an empty code
    // means the check must pass.
    void regras_data() {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("codigo");
        auto r = [](const char* nome, const char* regra, const char* ajustes, const char* codigo) {
            QTest::newRow(nome) << regra << ajustes << codigo;
        };
        // Adds one "valido" row with no adjustments for each of ten rules, so the worker built by
        // PreencherValido must pass all of them as it is.
        for (const char* regra : {"DataDissidio", "Dissidio", "TipoPensao", "PensaoPercentual", "PensaoValor",
                                  "ValorAviso", "RemAnterior", "RemRescisao", "Informados", "I3"})
            QTest::newRow(qPrintable(QString("valido ") + regra)) << regra << "" << "";
        r("dissidio 1900", "DataDissidio", "DtDiss=1900-01-01", "0472");
        r("dissidio invalido", "DataDissidio", "DtDiss=inv", "0048");
        r("dissidio antes admissao", "DataDissidio", "DtDiss=2010-02-28", "0047");
        // These two rows are one day apart: 2020-05-10 expects 0409 and 2020-05-11 expects no
        // code.
        r("dissidio no dia da mov", "DataDissidio", "DtDiss=2020-05-10", "0409");
        r("dissidio depois da mov", "DataDissidio", "DtDiss=2020-05-11", "");
        r("valor sem data", "Dissidio", "Diss=10", "0191");
        r("dissidio I3", "Dissidio", "Diss=10;DtDiss=2020-06-01;Mov=I3", "0444");
        r("dissidio com saldo carregado", "Dissidio", "Diss=10;DtDiss=2020-06-01;Origem=C", "0482");
        r("dissidio ok", "Dissidio", "Diss=10;DtDiss=2020-06-01", "");
        r("data sem valor", "Dissidio", "DtDiss=2020-06-01", "0136");
        r("pensao vazia", "TipoPensao", "Pensao=", "0081");
        r("pensao X", "TipoPensao", "Pensao=X", "82");
        r("pensao v", "TipoPensao", "Pensao=v", "");
        r("percentual zero", "PensaoPercentual", "Pensao=P", "0183");
        // The same 150 passes without the ceiling flag and fails with 0378 when Rodar passes true.
        // At 100, the flagged check passes.
        r("percentual 150", "PensaoPercentual", "Pensao=P;VrPensao=150", "");
        r("percentual 150 teto", "PensaoPercentualTeto", "Pensao=P;VrPensao=150", "0378");
        r("percentual 100 teto", "PensaoPercentualTeto", "Pensao=P;VrPensao=100", "");
        r("valor zero", "PensaoValor", "Pensao=V", "0210");
        r("valor ok", "PensaoValor", "Pensao=V;VrPensao=100", "");
        r("aviso cat 5", "ValorAviso", "Categoria=5;VrAviso=100", "0513");
        r("indenizado sem valor", "ValorAviso", "Aviso=2", "0391");
        r("trabalhado com valor", "ValorAviso", "VrAviso=100", "0392");
        r("I3 com valor", "ValorAviso", "Aviso=2;Mov=I3;VrAviso=100", "0428");
        // 4.70 fails with 0448 and 4.75 passes. Category 7 with value 1 reports a different code,
        // 0447.
        r("aviso abaixo minimo 8", "ValorAviso", "Aviso=2;VrAviso=4.70", "0448");
        r("aviso no minimo", "ValorAviso", "Aviso=2;VrAviso=4.75", "");
        r("aviso abaixo minimo 2", "ValorAviso", "Categoria=7;Aviso=2;VrAviso=1", "0447");
        r("anterior com dissidio", "RemAnterior", "DtDiss=2020-06-01", "0186");
        r("anterior mes admissao", "RemAnterior", "Adm=2020-05-01;DtMov=2020-05-20", "0425");
        r("anterior abaixo minimo", "RemAnterior", "Ant=4.74", "0448");
        // With the same DtMov, the value 4.72 passes the previous-remuneration check here, but the
        // termination-remuneration check in the next row rejects it with 0448.
        r("anterior minimo do mes anterior", "RemAnterior", "DtMov=2020-02-10;Ant=4.72", "");
        r("rescisao minimo do proprio mes", "RemRescisao", "DtMov=2020-02-10;Resc=4.72", "0448");
        r("rescisao com dissidio", "RemRescisao", "DtDiss=2020-06-01", "0187");
        r("rescisao abaixo minimo", "RemRescisao", "Resc=4.74", "0448");
        // A movement date in 1960 accepts 0.01. Compare aliquotaVigente below, where a 1966 date
        // already yields 0.0.
        r("rescisao sem tabela", "RemRescisao", "Resc=0.01;DtMov=1960-01-01", "");
        // Both remunerations at zero fail with 0225, unless a balance is given or the movement is
        // I3.
        r("nada informado", "Informados", "Ant=0;Resc=0", "0225");
        r("so saldo", "Informados", "Ant=0;Resc=0;Saldo=1", "");
        r("nada informado I3", "Informados", "Ant=0;Resc=0;Mov=I3", "");
        // The same I3 worker is refused in both modes, with 0225 when the flag is false and 0455
        // when it is true.
        r("I3 sem valores", "I3", "Ant=0;Resc=0;Mov=I3", "0225");
        r("I3 sem valores arquivo", "I3Arquivo", "Ant=0;Resc=0;Mov=I3", "0455");
    }
    // Each row starts from a new worker filled as valid with one fixed PIS, then adjusted. The
    // result must be true exactly when the expected code is empty, and the message code must match
    // exactly, including empty on success.
    void regras() {
        QFETCH(QString, regra);
        QFETCH(QString, ajustes);
        QFETCH(QString, codigo);
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        Ajustar(t, ajustes);
        TRescisao* r = t.Vinculo()->Rescisao();
        QCOMPARE(Rodar(r, regra), codigo.isEmpty());
        QCOMPARE(r->CodigoMensagem(), codigo);
    }

    // With type "N", both pension checks pass and set the amount to 0. The amount is put back to
    // 12 before the second call, so each check is shown to zero it on its own.
    void pensaoNenhumaZeraValor() {
        TRescisao r;
        r.TipoPensao = "N";
        r.Pensao = 12;
        QVERIFY(r.ValidarPensaoPercentual());
        QCOMPARE(r.Pensao, 0.0);
        r.Pensao = 12;
        QVERIFY(r.ValidarPensaoValor());
        QCOMPARE(r.Pensao, 0.0);
    }

    // AliquotaVigente returns a value for a kind, category and date, and can also write a rate.
    // The rate starts at -1 to show that it is written. For category 1 the value is 4.72 on
    // 2020-01-31 and 4.53 on 2019-12-31. For category 4 the value stays 0.90 from 2003-01-15 to
    // 2003-02-01 while the rate goes from 2 to 8.
    void aliquotaVigente() {
        double aliquota = -1;
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 1, D(2020, 1, 31), &aliquota), 4.72);
        QCOMPARE(aliquota, 8.0);
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 1, D(2019, 12, 31)), 4.53);
        QCOMPARE(TRescisao::AliquotaVigente(maSaldoRescisorio, 1, D(2020, 1, 1)), 1.0);
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 4, D(2003, 1, 15), &aliquota), 0.90);
        QCOMPARE(aliquota, 2.0);
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 4, D(2003, 2, 1), &aliquota), 0.90);
        QCOMPARE(aliquota, 8.0);
        // Before any row is in force: nothing.
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 1, D(1966, 12, 1), &aliquota), 0.0);
        // With no row in force, the rate output is set to 0 as well, not left at its earlier 8.
        QCOMPARE(aliquota, 0.0);
        // Category 9 yields 0.0 even on a date where category 1 has a value.
        QCOMPARE(TRescisao::AliquotaVigente(maRemuneracao, 9, D(2020, 1, 1), &aliquota), 0.0);
    }

    // Three workers with different PIS are stored; c gets inscription type 2 with the domestic
    // CEI.
    void carregarELimparCalculo() {
        TTrabalhador a, b, c;
        PreencherValido(a, Pis("1204567890"));
        PreencherValido(b, Pis("1304567890"));
        PreencherValido(c, Pis("1404567890"));
        c.Vinculo()->TipoInscricao = 2;
        c.Vinculo()->Inscricao = CEI_DOMESTICO;
        QVERIFY(a.Incluir() && b.Incluir() && c.Incluir());
        // This update has no WHERE clause, so all three termination rows get the same computed
        // results.
        DBUtils()->ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET DT_DEVIDA_RESCISAO = '2020-06-07', "
                               "VR_DEPOSITO_RESCISAO = 80, VR_MULTA_CNTRO_MULTA_RESCISORIA = 1, "
                               "VR_JAM_SALDO_RESCISORIO = 2, VR_DEPOSITO_CMPLO_SALDO = 5");
        // Sets the movement state of one bond, matched by PIS. The bonds end with a = 2, b = 1 and
        // c = 3.
        auto estado = [](const TTrabalhador& t, int e) {
            DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = " + QString::number(e) +
                                   " WHERE NU_PIS = " + t.PIS);
        };
        TTrabalhador& ca = a;
        estado(ca, 2);
        estado(b, 1);
        estado(c, 3);

        TRescisao r;
        // Loading by a's key reads back the values written by SQL and also loads the bond, whose
        // state is the 2 set above.
        QVERIFY(r.CarregarPorChave(a.Vinculo()->Chave()));
        QCOMPARE(r.Rescisao.deposito, 80.0);
        QCOMPARE(r.Rescisao.dataDevida, D(2020, 6, 7));
        QCOMPARE(r.JamSaldo, 2.0);
        QCOMPARE(r.Vinculo()->EstadoMovimento, 2);  // the bond, loaded by key

        // One company only.
        QVERIFY(r.LimparCalculo(1, CNPJ_EMPRESA, -1, -1, DataVazia));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NULL "
                        "AND DT_DEVIDA_RESCISAO IS NULL AND VR_JAM_SALDO_RESCISORIO IS NULL "
                        "AND VR_MULTA_CNTRO_MULTA_RESCISORIA IS NULL"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO = 80"), 2);
        // VR_DEPOSITO_CMPLO_SALDO stays at 5 in all three rows, so the clearing does not touch
        // that column.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_CMPLO_SALDO = 5"), 3);
        // Everything closed: the marked bond (state 1) keeps its results.
        QVERIFY(r.LimparCalculo(-1, -1, -1, -1, DataVazia));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO = 80 AND NU_PIS = " +
                        b.PIS), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NULL"), 2);
        // A key with no row makes the load return false and leaves the message code empty.
        QVERIFY(!r.CarregarPorChave(TChaveVinculo{1, 1, 1, 1, D(2000, 1, 1)}));
        QVERIFY(r.CodigoMensagem().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TesteRescisao)
#include "test_rescisao.moc"
