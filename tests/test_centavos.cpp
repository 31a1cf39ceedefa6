// Money adds in whole cents: the running sums of the termination file (records
// 80 and 90, the company guide's amount and its bar code) equal the integer
// sum of the amounts of their records, also for amounts whose sum drifts in
// doubles, and each amount keeps the cut it is written with.
#include "common/TolvTeste.h"
#include "calc/unTCalculo.h"
#include "calc/unTContaSaldoTrabalhador.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTEmpresa.h"
#include "files/out/unTArquivo.h"
#include "files/out/unTBlocoRescisorio.h"
#include "files/out/unTLayoutRescisorio.h"
#include "store/unTCentavos.h"
#include "store/unTUtilitarios.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// "1234.56" -> 123456, read from the text, never through a double.
qint64 CentavosDoTexto(const QString& t) {
    const int ponto = t.indexOf(u'.');
    if (ponto < 0) return t.toLongLong() * 100;
    const QString dec = t.mid(ponto + 1).leftJustified(2, u'0').left(2);
    return t.left(ponto).toLongLong() * 100 + dec.toLongLong();
}

QString TextoDosCentavos(qint64 c) {
    return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QChar(u'0'));
}

// The amount a record writes, as its digits.
qint64 Escrito(double valor) { return TArquivo::CampoValor(valor, 15, 2).toLongLong(); }

// The amount of a bar code (digits 5 to 15, in cents).
qint64 ValorDoCodigo(const QString& codigo) { return codigo.mid(4, 11).toLongLong(); }

} // namespace

class TesteCentavos : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() { amb = std::make_unique<TAmbienteTeste>(); }
    void cleanupTestCase() { amb.reset(); }

    // The cut of one amount: toward zero, two decimals, and a value already cut
    // gives its own cents back.
    void corteDeUmValor_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("0,07") << 0.07 << qint64(7);
        QTest::newRow("0,29") << 0.29 << qint64(29);
        QTest::newRow("1,15") << 1.15 << qint64(115);
        QTest::newRow("4,35") << 4.35 << qint64(435);
        QTest::newRow("1,239 cortado") << 1.239 << qint64(123);
        QTest::newRow("cauda de 115") << 114.99999999999999 << qint64(11500);
        QTest::newRow("zero") << 0.0 << qint64(0);
        QTest::newRow("grande") << 98765432.1 << qint64(9876543210);
    }
    void corteDeUmValor() {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        QCOMPARE(Dinheiro::ParaCentavos(valor), centavos);
        QCOMPARE(Escrito(valor), centavos);
        QCOMPARE(Dinheiro::ParaCentavos(Dinheiro::ParaReais(centavos)), centavos);
    }

    // Amounts whose sum drifts in doubles: the block's sums, the record 80
    // written from them and the guide's bar code hold the integer sum.
    void valoresQueDerivam_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("vezes");
        QTest::newRow("0,1 x 10") << "0.1" << 10;
        QTest::newRow("0,07 x 100") << "0.07" << 100;
        QTest::newRow("1,15 x 1000") << "1.15" << 1000;
        QTest::newRow("0,29 x 333") << "0.29" << 333;
        QTest::newRow("4,35 x 777") << "4.35" << 777;
        QTest::newRow("0,01 x 100000") << "0.01" << 100000;
        QTest::newRow("123456,78 x 700") << "123456.78" << 700;
        QTest::newRow("98765,43 x 600") << "98765.43" << 600;
    }
    void valoresQueDerivam() {
        QFETCH(QString, valor);
        QFETCH(int, vezes);
        const double v = valor.toDouble();
        const qint64 c = CentavosDoTexto(valor);
        TBlocoRescisorio empresa;
        for (int i = 0; i < vezes; ++i) {
            empresa.SomarLinha(v, v, v, v, v);
            empresa.SomarRemuneracao(v, v, v);
            empresa.SomarBaseMulta(v);
        }
        const qint64 esperado = c * vezes;
        QCOMPARE(empresa.deposito, esperado);
        QCOMPARE(empresa.jam, esperado);
        QCOMPARE(empresa.multa, esperado);
        QCOMPARE(empresa.contribuicao, esperado);
        QCOMPARE(empresa.multaContribuicao, esperado);
        QCOMPARE(empresa.remuneracao, 3 * esperado);
        QCOMPARE(empresa.baseMulta, esperado);
        QCOMPARE(empresa.Total(), 5 * esperado);

        // Record 80 as the writer composes it.
        TRegistroLayout r80(leiaute_rescisorio::TotalEmpresa());
        r80.Numero("tipoInscricao", 1).Numero("inscricao", 11222333000181)
            .ValorCentavos("deposito", empresa.deposito).ValorCentavos("remuneracao", empresa.remuneracao);
        const QString linha = r80.Linha();
        QCOMPARE(leiaute_rescisorio::TotalEmpresa().Ler(linha, "deposito").toLongLong(), esperado);
        QCOMPARE(leiaute_rescisorio::TotalEmpresa().Ler(linha, "remuneracao").toLongLong(), 3 * esperado);

        // The guide's amount and its bar code.
        const QString codigo = Utilitarios()->ComporCodigoBarras(11222333000181, QDateParaData(QDate(2025, 5, 30)),
                                                                 Dinheiro::ParaReais(empresa.Total()));
        QCOMPARE(ValorDoCodigo(codigo), 5 * esperado);
    }

    // At least 10,000 random two-decimal amounts through the writer's own
    // summing code, grouped in companies as a closing does: every company sum
    // and the file sum equal the integer sums of the amounts, and each amount
    // is added with the cents its own record writes.
    void propriedadeDezMilValores() {
        QRandomGenerator gerador(20250530);
        const int quantidade = 12000;
        const int porEmpresa = 150;
        TBlocoRescisorio arquivo, empresa;
        qint64 somaArquivo = 0, somaEmpresa = 0;
        double ingenuo = 0;
        int derivas = 0;
        for (int i = 0; i < quantidade; ++i) {
            // Up to ten million reais, many of them small.
            const qint64 limite = (i % 3 == 0) ? 1000000000LL : (i % 3 == 1 ? 10000000LL : 10000LL);
            const qint64 c = static_cast<qint64>(gerador.bounded(static_cast<quint64>(limite)));
            const double v = TextoDosCentavos(c).toDouble();
            QCOMPARE(Escrito(v), c);
            empresa.SomarLinha(v, 0, 0, 0, 0);
            somaEmpresa += c;
            ingenuo += v;
            if ((i + 1) % porEmpresa == 0 || i + 1 == quantidade) {
                QCOMPARE(empresa.deposito, somaEmpresa);
                QCOMPARE(empresa.Total(), somaEmpresa);
                arquivo.Somar(empresa);
                somaArquivo += somaEmpresa;
                QCOMPARE(arquivo.deposito, somaArquivo);
                empresa = TBlocoRescisorio();
                somaEmpresa = 0;
            }
            if (Escrito(ingenuo) != somaArquivo + somaEmpresa) ++derivas;
        }
        QCOMPARE(arquivo.deposito, somaArquivo);
        // The amounts are drift-prone: the sum of their doubles, cut, misses
        // the integer sum somewhere along the way.
        QVERIFY2(derivas > 0, "the amounts chosen no longer show a drift of doubles");
    }

    // Sums the database makes of stored amounts (fund-account balances,
    // complement deposits) add whole cents: 0.1 + 0.2 is 0.3 exactly, and
    // hundreds of drift-prone amounts give the integer sum.
    void somasDoBanco_data() {
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("0,1 + 0,2") << QStringList{"0.1", "0.2"};
        QTest::newRow("0,07 x 3") << QStringList{"0.07", "0.07", "0.07"};
        QStringList muitos;
        for (int i = 0; i < 300; ++i) muitos << TextoDosCentavos(123456789 + i * 7);
        QTest::newRow("300 valores") << muitos;
    }
    void somasDoBanco() {
        QFETCH(QStringList, valores);
        TIbxUtils& bd = amb->Sessao();
        bd.ExecutarSQL("DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR");
        bd.ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
        bd.ExecutarSQL("DELETE FROM SVADBG06_INFORMACAO_RESCISAO");
        const QString chave = "1, 11222333000181, 12345678901, 1, '2015-03-02'";
        bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (" + chave + ")");
        qint64 esperado = 0;
        for (int i = 0; i < valores.size(); ++i) {
            esperado += CentavosDoTexto(valores.at(i));
            bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_PIS, "
                           "NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO) VALUES (" + chave + ", '" +
                           QString::number(i) + "', 1, 1, " +
                           valores.at(i) + ")");
            bd.ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                           "VR_DEPOSITO) VALUES (" + chave + ", 1, " + QString::number(1970 + i) + ", 1, " +
                           valores.at(i) + ")");
        }
        const TChaveVinculo vinculo{1, 11222333000181LL, 12345678901LL, 1, QDateParaData(QDate(2015, 3, 2))};
        const double soma = TContaSaldoTrabalhador::SomaSaldos(vinculo);
        QVERIFY2(soma == Dinheiro::ParaReais(esperado), qPrintable(QString::number(soma, 'g', 17)));

        // The company's balance in the balance listing.
        bd.ExecutarSQL("DELETE FROM SVADBG02_EMPRESA");
        bd.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                       "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'EMPRESA', 'E')");
        TEmpresa empresa;
        QVERIFY(empresa.ListarEmpresasComSaldo(0, true, QString(), 0, 0));
        QVERIFY2(empresa.SaldoEmpresa() == Dinheiro::ParaReais(esperado),
                 qPrintable(QString::number(empresa.SaldoEmpresa(), 'g', 17)));

        TComplementoSaldo c;
        c.DefinirChave(vinculo);
        QVERIFY(c.AtualizarTotal());
        auto ds = bd.AbrirConsulta("SELECT VR_DEPOSITO_CMPLO_SALDO FROM SVADBG06_INFORMACAO_RESCISAO");
        ds->First();
        QVERIFY2(ds->Fields(0).AsFloat() == Dinheiro::ParaReais(esperado),
                 qPrintable(QString::number(ds->Fields(0).AsFloat(), 'g', 17)));
    }

    // A calculation's total is the integer sum of its twenty amounts.
    void totalDoCalculo() {
        TLinhaCalculo l;
        l.deposito = 0.1;
        l.jam = 0.2;
        l.multa = 0.07;
        l.contribuicao = 1.15;
        l.multaContribuicao = 0.29;
        QCOMPARE(Dinheiro::ParaCentavos(l.Total()), qint64(10 + 20 + 7 + 115 + 29));
    }
};

QTEST_GUILESS_MAIN(TesteCentavos)
#include "test_centavos.moc"
