// Fixed-width records as tables of fields: the tables are checked when built,
// one writer composes every kind of field, one reader takes them back.
#include "files/out/unTLayout.h"
#include "files/out/unTLayoutRescisorio.h"
#include "store/unTENegocio.h"

#include <QTest>

// Each private slot is one QTest test function; a slot ending in _data supplies the rows for the
// slot of the same name.
class TesteLeiaute : public QObject {
    Q_OBJECT
private slots:
    void tabelasDoArquivoRescisorio();
    void tabelaMalContadaRecusada_data();
    void tabelaMalContadaRecusada();
    void escreverELer();
    void valoresForaDoCampo();
};

void TesteLeiaute::tabelasDoArquivoRescisorio() {
    using namespace leiaute_rescisorio;
    // For each listed record type a table must exist, its empty record must be 533 characters, and
    // its sequencia field must start at 528. Starts count from 1, as tabelaMalContadaRecusada
    // shows: a at 1 width 2 and b at 3 width 4 make length 6.
    for (const char* t : {"00", "10", "40", "42", "44", "45", "46", "80", "90"}) {
        const TLayout* l = PorTipo(t);
        QVERIFY(l);
        TRegistroLayout r(*l);
        QCOMPARE(r.Linha().size(), 533);
        QCOMPARE(l->Campo("sequencia").Inicio, 528);
    }
    // A type with no table gives a null pointer rather than an exception.
    QVERIFY(!PorTipo("41"));
    QCOMPARE(Empresa().Campo("codigoBarras").Inicio, 217);
    QCOMPARE(Empresa().Campo("digitosBloco").Inicio, 285);
    QCOMPARE(Trabalhador().Campo("baseMulta").Inicio, 339);
    QCOMPARE(Trabalhador().Campo("emailRecrutador").Inicio, 421);
    QCOMPARE(Valores().Campo("VR_MULTA_CNTRO_MULTA_RESCISORIA").Inicio, 54 + 19 * 13);
    QCOMPARE(TotalArquivo().Campo("qt46").Inicio, 171);
    // An empty record: fixed texts and fillers in place.
    const QString cab = TRegistroLayout(Cabecalho()).Linha();
    // QString::mid counts from 0, so mid(53, 7) reads table positions 54 to 60 of the empty
    // header.
    QCOMPARE(cab.mid(53, 7), QStringLiteral("102VADR"));
    QCOMPARE(cab.mid(302, 2), QStringLiteral("0T"));
    QCOMPARE(cab.mid(312, 6), QStringLiteral("MIRZ01"));
    QCOMPARE(cab.mid(370, 3), QStringLiteral("ICP"));
    // In TotalEmpresa's empty record, positions 18 to 53 are all '9'.
    QCOMPARE(TRegistroLayout(TotalEmpresa()).Linha().mid(17, 36), QString(36, u'9'));
}

void TesteLeiaute::tabelaMalContadaRecusada_data() {
    QTest::addColumn<int>("inicioSegundo");
    QTest::addColumn<int>("comprimento");
    // Field a always covers 1..2 and b is 4 wide. "lacuna" starts b at 4 and leaves 3 unused,
    // "sobreposicao" starts it at 2 over a, "curto" declares 7 for fields that end at 6, and
    // "longo" declares 4.
    QTest::newRow("lacuna") << 4 << 6;
    QTest::newRow("sobreposicao") << 2 << 6;
    QTest::newRow("curto") << 3 << 7;
    QTest::newRow("longo") << 3 << 4;
}

void TesteLeiaute::tabelaMalContadaRecusada() {
    QFETCH(int, inicioSegundo);
    QFETCH(int, comprimento);
    QVERIFY_THROWS_EXCEPTION(ENegocio, TLayout("x", comprimento,
                                               {{"a", 1, 2, TTipoCampo::Numero, {}, false},
                                                {"b", inicioSegundo, 4, TTipoCampo::Texto, {}, false}}));
    // The same two fields that tile 1..6 exactly are accepted, so the failures above come from the
    // counting alone.
    TLayout ok("x", 6, {{"a", 1, 2, TTipoCampo::Numero, {}, false}, {"b", 3, 4, TTipoCampo::Texto, {}, false}});
    QCOMPARE(ok.Comprimento(), 6);
}

void TesteLeiaute::escreverELer() {
    TLayout::Construtor c;
    c.Fix("tipo", 2, "XY").Num("n", 5).Txt("t", 6).Txt("livre", 4, false).Dat("d").Dat("vazia").Val("v", 8).Fix("z", 3, "0");
    // Dat takes no width here; the sum shows it is 8 wide, giving a 44-character record.
    const TLayout l("teste", 2 + 5 + 6 + 4 + 8 + 8 + 8 + 3, c.Campos());
    TRegistroLayout r(l);
    r.Numero("n", 42).Texto("t", "açaí ab").Texto("livre", "ab").Data("d", QDateParaData(QDate(2020, 5, 9)))
        .Data("vazia", DataVazia).Valor("v", 1234.569);
    const QString linha = r.Linha();
    // Traced: 42 becomes "00042"; "açaí ab" is cut to six with its ASCII letters raised, giving
    // "AçAí A"; livre, built with false, keeps "ab" as given and pads it with blanks; 9 May 2020
    // is "09052020"; DataVazia is eight zeros; 1234.569 becomes "00123456", with the third decimal
    // cut, not rounded; Fix z with "0" fills "000".
    QCOMPARE(linha, QStringLiteral("XY00042AçAí Aab  090520200000000000123456000"));
    const auto campos = l.LerTudo(linha);
    QCOMPARE(campos.value("n"), QStringLiteral("00042"));
    // Reading gives the stored text, but livre loses its padding blanks, so "ab  " reads back as
    // "ab".
    QCOMPARE(campos.value("t"), QStringLiteral("AçAí A"));
    QCOMPARE(campos.value("livre"), QStringLiteral("ab"));
    QCOMPARE(l.Ler(linha, "v"), QStringLiteral("00123456"));
    // A line cut at 10 characters holds only positions 8 to 10 of t, and that part is returned; a
    // null line gives an empty string.
    QCOMPARE(l.Ler(linha.left(10), "t"), QStringLiteral("AçA"));
    QCOMPARE(l.Ler(QString(), "t"), QString());
    QString outra = linha;
    // Substituir overwrites only the field's span in an existing line.
    TRegistroLayout::Substituir(outra, l.Campo("n"), QStringLiteral("99999"));
    QCOMPARE(outra.left(7), QStringLiteral("XY99999"));
}

void TesteLeiaute::valoresForaDoCampo() {
    TLayout::Construtor c;
    c.Num("n", 3).Val("v", 4).Dat("d");
    const TLayout l("teste", 15, c.Campos());
    TRegistroLayout r(l);
    // Each call breaks one rule: 1000 needs four digits, -1 is negative, 100.0 is 10000 in
    // hundredths and needs five places, text goes into the numeric field n, "x" is an unknown
    // name, and Digitos gets a non-digit.
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Numero("n", 1000));
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Numero("n", -1));
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Valor("v", 100.0));
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Texto("n", "1"));
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Numero("x", 1));
    QVERIFY_THROWS_EXCEPTION(ENegocio, r.Digitos("n", "1a"));
    r.Valor("v", 99.99);
    // The rejected calls left the line untouched: n is still "000", 99.99 is written "9999", and
    // the unset date is eight zeros.
    QCOMPARE(r.Linha(), QStringLiteral("000999900000000"));
}

QTEST_GUILESS_MAIN(TesteLeiaute)
#include "test_leiaute.moc"
