// The common services: truncation of amounts, conversions, SQL literals,
// identifier check digits, bar codes and the file services.
#include "common/TolvTeste.h"

#include "calc/unDatasProcesso.h"
#include "store/unTAmbiente.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

namespace {

// Turns a year, month and day into the program's TDateTime through QDateParaData.
TDateTime D(int a, int m, int d) { return QDateParaData(QDate(a, m, d)); }

// The tests that call instance members go through this single instance, so its last conversion
// error is shared between tests.
TUtilitarios* U() { return Utilitarios(); }

} // namespace

class TesteUtilitarios : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() { amb = std::make_unique<TAmbienteTeste>(); }
    void cleanupTestCase() { amb.reset(); }
    // Clearing before each test means any conversion error code seen in a test was set by that
    // test.
    void init() { U()->LimparErroConversao(); }

    // ------------------------------------------------------------ amounts
    void arredondar_data() {
        QTest::addColumn<int>("casas");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        // Arredondar truncates toward zero rather than rounding: 2.675 gives 2.67 and -3.456 gives
        // -3.45.
        QTest::newRow("2.675 cai para 2.67") << 2 << 2.675 << 2.67;
        // 1.15 times 100 is 114.99999999999999 in double, so plain truncation would give 1.14;
        // this row and the 0.29 and 4.35 rows require the representation error to be absorbed.
        QTest::newRow("1.15 fica 1.15 (114.99999999999999)") << 2 << 1.15 << 1.15;
        QTest::newRow("10.009 vira 10.00") << 2 << 10.009 << 10.00;
        QTest::newRow("-3.456 vira -3.45") << 2 << -3.456 << -3.45;
        // 100.99 * 0.08 is 8.0792, truncated to 8.07.
        QTest::newRow("100.99*0.08 vira 8.07") << 2 << 100.99 * 0.08 << 8.07;
        QTest::newRow("0.999 vira 0.99") << 2 << 0.999 << 0.99;
        // -0.005 truncates to zero, and the check below requires that zero to be positive.
        QTest::newRow("-0.005 vira 0") << 2 << -0.005 << 0.0;
        QTest::newRow("0.29 (28.999999999999996)") << 2 << 0.29 << 0.29;
        QTest::newRow("4.35 (434.99999999999994)") << 2 << 4.35 << 4.35;
        QTest::newRow("zero") << 2 << 0.0 << 0.0;
        QTest::newRow("inteiro") << 2 << 1234.0 << 1234.0;
        // The number of places may go up to nine: 1.0123456789 keeps 1.012345678, and zero places
        // turn 9.99 into 9.
        QTest::newRow("nove casas") << 9 << 1.0123456789 << 1.012345678;
        QTest::newRow("nenhuma casa") << 0 << 9.99 << 9.0;
        QTest::newRow("valor grande") << 2 << 123456789.999 << 123456789.99;
    }
    void arredondar() {
        QFETCH(int, casas);
        QFETCH(double, valor);
        QFETCH(double, esperado);
        const double r = TUtilitarios::Arredondar(casas, valor);
        QCOMPARE(r, esperado);
        // std::signbit is true for -0.0, so a result that is zero must be +0.0.
        QVERIFY(!std::signbit(r) || r < 0); // never a negative zero
    }

    // -------------------------------------------------------- identifiers
    void cnpj_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::newRow("11.222.333/0001-81") << "11222333000181" << true;
        QTest::newRow("banco 00.000.000/0001-91") << "00000000000191" << true;
        // A short number such as "191" is accepted as if padded with zeros on the left to fourteen
        // digits.
        QTest::newRow("sem zeros à esquerda") << "191" << true;
        QTest::newRow("33.000.167/0001-01") << "33000167000101" << true;
        QTest::newRow("60.701.190/0001-04") << "60701190000104" << true;
        QTest::newRow("com máscara") << "11.222.333/0001-81" << true;
        QTest::newRow("último dígito errado") << "11222333000182" << false;
        QTest::newRow("penúltimo dígito errado") << "11222333000171" << false;
        // All zeros and a single repeated digit are refused, as are fifteen digits, a letter and
        // empty text; the mask's dots, slash and dash are accepted.
        QTest::newRow("todos zeros") << "00000000000000" << false;
        QTest::newRow("repetido") << "11111111111111" << false;
        QTest::newRow("15 dígitos") << "111222333000181" << false;
        QTest::newRow("letras") << "1122233300018A" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void cnpj() {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(TUtilitarios::ValidarCNPJ(numero), valido);
    }
    void cnpjNumero() {
        // The integer overload follows the same rules: 191 passes, and 0 and a wrong last digit
        // fail.
        QVERIFY(TUtilitarios::ValidarCNPJ(Q_INT64_C(11222333000181)));
        QVERIFY(TUtilitarios::ValidarCNPJ(Q_INT64_C(191)));
        QVERIFY(!TUtilitarios::ValidarCNPJ(Q_INT64_C(0)));
        QVERIFY(!TUtilitarios::ValidarCNPJ(Q_INT64_C(11222333000182)));
    }

    void cei_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::newRow("21.048.76543/2-1") << "210487654321" << true;
        QTest::newRow("50.001.23456/7-9") << "500012345679" << true;
        // When the computed CEI check digit is 10, it is written as 0.
        QTest::newRow("12.345.67890/1-0 (dígito 10 vira 0)") << "123456789010" << true;
        // A number made mostly of one digit passes when its check digit fits; all zeros, a wrong
        // digit, thirteen digits and empty text fail.
        QTest::newRow("11.111.11111/1-8") << "111111111118" << true;
        QTest::newRow("com máscara") << "21.048.76543/2-1" << true;
        QTest::newRow("dígito errado") << "210487654322" << false;
        QTest::newRow("dígito errado 2") << "500012345670" << false;
        QTest::newRow("todos zeros") << "000000000000" << false;
        QTest::newRow("13 dígitos") << "2104876543210" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void cei() {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(TUtilitarios::ValidarCEI(numero), valido);
    }

    void pis_data() {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<bool>("valido");
        QTest::newRow("120.56412.54-5") << "12056412545" << true;
        QTest::newRow("170.12345.67-3") << "17012345673" << true;
        // 10000000016 is the lowest accepted PIS in these rows; 09999999990, below the range, and
        // 30000000000, above it, are refused.
        QTest::newRow("menor faixa 100.00000.00-1/6") << "10000000016" << true;
        QTest::newRow("200.00000.00-5") << "20000000005" << true;
        QTest::newRow("com máscara") << "120.56412.54-5" << true;
        QTest::newRow("dígito errado") << "12056412546" << false;
        QTest::newRow("onze zeros") << "00000000000" << false;
        QTest::newRow("onze uns") << "11111111111" << false;
        // These two numbers are refused outright; the second is refused although its check digit
        // is right.
        QTest::newRow("19999999991 recusado") << "19999999991" << false;
        QTest::newRow("12345678900 recusado (dígito certo)") << "12345678900" << false;
        QTest::newRow("abaixo da faixa") << "09999999990" << false;
        QTest::newRow("acima da faixa 3000000000") << "30000000000" << false;
        QTest::newRow("10 dígitos") << "1205641254" << false;
        QTest::newRow("12 dígitos") << "120564125450" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void pis() {
        QFETCH(QString, pis);
        QFETCH(bool, valido);
        QString codigo;
        QCOMPARE(TUtilitarios::ValidarPIS(pis, &codigo), valido);
        // On failure the code "0109" is written to the out-parameter; on success it stays empty.
        QCOMPARE(codigo, valido ? QString() : QStringLiteral("0109"));
    }

    void cpf_data() {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("valido");
        QTest::newRow("529.982.247-25") << "52998224725" << true;
        QTest::newRow("111.444.777-35") << "11144477735" << true;
        QTest::newRow("com máscara") << "529.982.247-25" << true;
        // Blank and empty CPF texts count as valid, and eleven equal digits pass when their check
        // digits fit; all zeros, ten digits and a letter fail.
        QTest::newRow("em branco") << "   " << true;
        QTest::newRow("vazio") << "" << true;
        QTest::newRow("onze iguais passam nos dígitos") << "11111111111" << true;
        QTest::newRow("dígito 11 errado") << "52998224726" << false;
        QTest::newRow("dígito 10 errado") << "52998224715" << false;
        QTest::newRow("zero") << "00000000000" << false;
        QTest::newRow("10 dígitos") << "5299822472" << false;
        QTest::newRow("letra") << "5299822472X" << false;
    }
    void cpf() {
        QFETCH(QString, cpf);
        QFETCH(bool, valido);
        QString codigo;
        QCOMPARE(TUtilitarios::ValidarCPF(cpf, &codigo), valido);
        // A refused CPF reports the code "0038"; an accepted one leaves it empty.
        QCOMPARE(codigo, valido ? QString() : QStringLiteral("0038"));
    }

    // ---------------------------------------------------------- bar codes
    void modulo11_data() {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("dv");
        // Weights 2 to 9 are applied from the rightmost digit, then 11 minus the remainder mod 11
        // is taken. For 85800000123: 3*2+2*3+1*4+8*2+5*3+8*4 = 79, 79 mod 11 = 2, 11-2 = 9. For
        // 12345678901 the sum is 254, remainder 1, and 11-1 = 10 is written as 0.
        QTest::newRow("85800000123: soma 79, resto 2") << "85800000123" << 9;
        QTest::newRow("12345678901: soma 254, resto 1") << "12345678901" << 0;
        // "11" gives 1*2 + 1*3 = 5, and 11-5 = 6; "5" gives 5*2 = 10, and 11-10 = 1.
        QTest::newRow("11: soma 5") << "11" << 6;
        QTest::newRow("5: soma 10") << "5" << 1;
        // The tenth digit from the right takes weight 3 again, after weights 2 to 9, so the sum is
        // 3 and 11-3 = 8.
        QTest::newRow("pesos voltam a 2 depois do 9: 1000000000") << "1000000000" << 8; // peso 3: soma 3
        // Remainder 0 gives 0, as remainder 1 does.
        QTest::newRow("resto 0: 0") << "0" << 0;
    }
    void modulo11() {
        QFETCH(QString, digitos);
        QFETCH(int, dv);
        QCOMPARE(TUtilitarios::DigitoModulo11(digitos), dv);
    }

    void linhaDigitavel() {
        const QString codigo = QStringLiteral("85890000123456702392018051003294372301222333200").left(44);
        QCOMPARE(codigo.size(), 44);
        const QString linha = TUtilitarios::LinhaDigitavel(codigo);
        // The typeable line is four blocks of eleven code digits, each followed by its check
        // digit: 4 * 12 = 48 characters.
        QCOMPARE(linha.size(), 48);
        const QString dvs = TUtilitarios::DigitosLinhaDigitavel(codigo);
        QCOMPARE(dvs.size(), 4);
        for (int b = 0; b < 4; ++b) {
            QCOMPARE(linha.mid(b * 12, 11), codigo.mid(b * 11, 11));
            QCOMPARE(linha.at(b * 12 + 11), dvs.at(b));
            // Each block's digit is DigitoModulo11 of that block's eleven code digits.
            QCOMPARE(dvs.at(b).digitValue(), TUtilitarios::DigitoModulo11(codigo.mid(b * 11, 11)));
        }
        QVERIFY(TUtilitarios::ValidarLinhaDigitavel(linha));
        QCOMPARE(TUtilitarios::CodigoBarrasDaLinha(linha), codigo);
        // Shown with blanks and dashes, it still validates.
        QString mostrada;
        // Each block is written as eleven digits, a dash, the digit and a blank, so validation and
        // conversion back must ignore these separators.
        for (int b = 0; b < 4; ++b) mostrada += linha.mid(b * 12, 11) + "-" + linha.at(b * 12 + 11) + " ";
        QVERIFY(TUtilitarios::ValidarLinhaDigitavel(mostrada));
        QCOMPARE(TUtilitarios::CodigoBarrasDaLinha(mostrada), codigo);
        // Any block with a wrong check digit fails.
        for (int b = 0; b < 4; ++b) {
            QString errada = linha;
            const int p = b * 12 + 11;
            // Adding 1 mod 10 always changes the digit, so each block is tested with a wrong
            // digit.
            errada[p] = QChar('0' + (errada.at(p).digitValue() + 1) % 10);
            QVERIFY2(!TUtilitarios::ValidarLinhaDigitavel(errada), qPrintable(QString::number(b)));
        }
        // A line one character short fails.
        QVERIFY(!TUtilitarios::ValidarLinhaDigitavel(linha.left(47)));
        // SemPosicoes drops the 12th and 24th characters, the two X's in this text.
        QCOMPARE(TUtilitarios::SemPosicoes(QStringLiteral("abcdefghijkXmnopqrstuvwXyz")),
                 QStringLiteral("abcdefghijkmnopqrstuvwyz"));
    }

    void comporCodigoBarras() {
        int esperas = 0;
        // DefinirRelogio swaps in a clock function and a callback run each time the composer moves
        // past an already used second; esperas counts these calls.
        U()->DefinirRelogio([] { return QDateTime(QDate(2019, 2, 1), QTime(10, 20, 30)); }, [&esperas] { ++esperas; });
        const QString c = U()->ComporCodigoBarras(Q_INT64_C(11222333000181), D(2018, 5, 10), 1234.56);
        // Empty functions hand the composer back to the real clock, which later tests rely on.
        U()->DefinirRelogio({}, {});
        QCOMPARE(esperas, 0); // the first code of this moment takes the clock's second
        QCOMPARE(c.size(), 44);
        QVERIFY(TUtilitarios::SoDigitos(c));
        // The 44 digits read: 858, a check digit, 11 digits of cents (1234.56 gives 123456), 0239,
        // the date as yyyymmdd, the day of the year, the last digit of the year, the seconds since
        // midnight, seven inscription digits and a final digit.
        QCOMPARE(c.left(3), QStringLiteral("858"));
        QCOMPARE(c.mid(4, 11), QStringLiteral("00000123456"));
        QCOMPARE(c.mid(15, 4), QStringLiteral("0239"));
        QCOMPARE(c.mid(19, 8), QStringLiteral("20180510"));
        QCOMPARE(c.mid(27, 3), QStringLiteral("032")); // 1 February
        QCOMPARE(c.mid(30, 1), QStringLiteral("9"));
        QCOMPARE(c.mid(31, 5), QStringLiteral("37230")); // 10*3600 + 20*60 + 30
        // The seven inscription digits are the 2nd to 8th of 11222333000181.
        QCOMPARE(c.mid(36, 7), QStringLiteral("1222333"));
        QCOMPARE(c.right(1), QStringLiteral("2"));
        // The check digit at index 3 is DigitoModulo11 of the other 43 digits.
        QCOMPARE(c.at(3).digitValue(), TUtilitarios::DigitoModulo11(c.left(3) + c.mid(4)));
        // Its typeable line comes back to the same 44 digits.
        QCOMPARE(TUtilitarios::CodigoBarrasDaLinha(TUtilitarios::LinhaDigitavel(c)), c);
    }

    void comporCodigoBarrasDiasDoAno_data() {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QString>("dia");
        QTest::addColumn<QString>("segundos");
        // 1 January is day 001 and second 00000; 31 December is day 366 in the leap year 2020 and
        // 365 in 2021, and 23:59:59 is second 86399.
        QTest::newRow("1 de janeiro") << QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0)) << "001" << "00000";
        QTest::newRow("31 de dezembro bissexto") << QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)) << "366"
                                                 << "86399";
        QTest::newRow("31 de dezembro") << QDateTime(QDate(2021, 12, 31), QTime(12, 0, 0)) << "365" << "43200";
    }
    void comporCodigoBarrasDiasDoAno() {
        QFETCH(QDateTime, agora);
        QFETCH(QString, dia);
        QFETCH(QString, segundos);
        U()->DefinirRelogio([agora] { return agora; }, [] {});
        // Inscription 191 pads to 00000000000191, so its 2nd to 8th digits are all zeros; 0.01 is
        // one cent.
        const QString c = U()->ComporCodigoBarras(191, D(2020, 1, 10), 0.01);
        U()->DefinirRelogio({}, {});
        QCOMPARE(c.mid(27, 3), dia);
        QCOMPARE(c.mid(30, 1), QString::number(agora.date().year() % 10));
        QCOMPARE(c.mid(31, 5), segundos);
        QCOMPARE(c.mid(4, 11), QStringLiteral("00000000001"));
        QCOMPARE(c.mid(36, 7), QStringLiteral("0000000"));
    }

    void comporCodigoBarrasSemRepetirIdentificador_data() {
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QStringList>("identificadores"); // digits 28-36 of three codes of one company
        // The nine digits are day of the year, year digit and second. A second code for the same
        // company in the same second takes the next second: 37230, 37231, 37232.
        QTest::newRow("mesmo segundo") << QDateTime(QDate(2019, 2, 1), QTime(10, 20, 30))
                                       << QStringList{"032937230", "032937231", "032937232"};
        // Past 23:59:59 on 31 December 2019, the next identifier rolls into day 001 of a year
        // ending in 0, second 00000.
        QTest::newRow("virada do ano") << QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59))
                                       << QStringList{"365986399", "001000000", "001000001"};
    }
    void comporCodigoBarrasSemRepetirIdentificador() {
        QFETCH(QDateTime, agora);
        QFETCH(QStringList, identificadores);
        int adiantados = 0;
        // Each time the composer moves past a used second it calls this callback: two times for
        // the repeated company and once for the branch, 3 in all.
        U()->DefinirRelogio([agora] { return agora; }, [&adiantados] { ++adiantados; });
        QStringList obtidos;
        for (int i = 0; i < 3; ++i)
            obtidos << U()->ComporCodigoBarras(Q_INT64_C(11222333000181), D(2018, 5, 10), 10.0).mid(27, 9);
        // Another branch of the same root shares digits 2-8: it goes on from there.
        const QString filial = U()->ComporCodigoBarras(Q_INT64_C(11222333000262), D(2018, 5, 10), 10.0);
        // Other inscription digits take the clock's own second.
        const QString outra = U()->ComporCodigoBarras(Q_INT64_C(99888777000155), D(2018, 5, 10), 10.0);
        const int adiantadosAntes = adiantados;
        // A new clock starts a new record.
        U()->DefinirRelogio([agora] { return agora; }, [] {});
        // After a new DefinirRelogio, the same company starts again at the clock's own second.
        const QString denovo = U()->ComporCodigoBarras(Q_INT64_C(11222333000181), D(2018, 5, 10), 10.0);
        U()->DefinirRelogio({}, {});
        QCOMPARE(obtidos, identificadores);
        QVERIFY(filial.mid(27, 9) != identificadores.last());
        QCOMPARE(outra.mid(27, 9), identificadores.first());
        QCOMPARE(adiantadosAntes, 3);
        QCOMPARE(denovo.mid(27, 9), identificadores.first());
        QCOMPARE(outra.at(3).digitValue(), TUtilitarios::DigitoModulo11(outra.left(3) + outra.mid(4)));
    }

    void comporCodigoBarrasRelogioReal() {
        // The real clock: a closing of many companies, several of one root,
        // gets as many distinct identifiers (and nothing sleeps in between).
        QSet<QString> vistos;
        for (int i = 0; i < 300; ++i) {
            // Every third inscription is the same (…000100), 100 codes in all; the others each
            // differ. All 300 code tails from index 27 must be distinct.
            const qint64 inscricao = Q_INT64_C(11222333000000) + (i % 3 == 0 ? 100 : i * 10000000LL);
            vistos.insert(U()->ComporCodigoBarras(inscricao, D(2018, 5, 10), 10.0).mid(27));
        }
        QCOMPARE(vistos.size(), 300);
    }

    void comporCodigoBarrasRecusa() {
        U()->DefinirRelogio([] { return QDateTime(QDate(2019, 2, 1), QTime(10, 20, 30)); }, [] {});
        // A negative amount, an amount beyond eleven digits of cents and an empty date each raise
        // ENegocio.
        QVERIFY_THROWS_EXCEPTION(ENegocio, U()->ComporCodigoBarras(191, D(2018, 5, 10), -1.0));
        QVERIFY_THROWS_EXCEPTION(ENegocio, U()->ComporCodigoBarras(191, D(2018, 5, 10), 1e10));
        QVERIFY_THROWS_EXCEPTION(ENegocio, U()->ComporCodigoBarras(191, DataVazia, 1.0));
        // The largest amount that fits.
        QCOMPARE(U()->ComporCodigoBarras(191, D(2018, 5, 10), 999999999.99).mid(4, 11), QStringLiteral("99999999999"));
        U()->DefinirRelogio({}, {});
    }

    void identificadorArquivo() {
        // 65 537 = 65 536 + 1: the sum is taken modulo 65 536.
        QString texto;
        qint64 soma = 0;
        // 257 characters of code 255 add up to 65535; one more character of code 2 brings the sum
        // to exactly 65537.
        while (soma + 255 <= 65537) {
            texto += QChar(255);
            soma += 255;
        }
        texto += QChar(static_cast<ushort>(65537 - soma));
        QCOMPARE(TUtilitarios::SomaCaracteres(texto), Q_INT64_C(65537));
        const QString id = TUtilitarios::ComporIdentificadorArquivo(
            QDateTime(QDate(2018, 5, 10), QTime(9, 8, 7, 6)), texto);
        // The identifier is the moment as yyyyMMddhhmmsszzz (17 digits) followed by the character
        // sum mod 65536, padded to 13 digits: 65537 mod 65536 = 1.
        QCOMPARE(id, QStringLiteral("20180510090807006") + QStringLiteral("0000000000001"));
        QCOMPARE(id.size(), 30);

        // The server variant stamps the server's time; "AB" sums to 65 + 66 = 131, hence the
        // ending.
        const QString doServidor = U()->IdentificadorArquivo(QStringLiteral("AB"));
        QCOMPARE(doServidor.size(), 30);
        QVERIFY(TUtilitarios::SoDigitos(doServidor));
        QVERIFY(doServidor.endsWith(QStringLiteral("0000000000131")));
        const QDateTime servidor = QDateTime::fromString(doServidor.left(14), QStringLiteral("yyyyMMddhhmmss"));
        QVERIFY(servidor.isValid());
        // The server's stamp must be within two minutes of the local clock.
        QVERIFY(qAbs(servidor.secsTo(QDateTime::currentDateTime())) < 120);
    }

    // ------------------------------------------------ numbers and texts
    void conversoesNumeros() {
        // TextoParaInteiro trims blanks, takes a sign and gives 0 for bad or empty text without
        // recording an error.
        QCOMPARE(U()->TextoParaInteiro(" 42 "), 42);
        QCOMPARE(U()->TextoParaInteiro("-7"), -7);
        QCOMPARE(U()->TextoParaInteiro("4a"), 0);
        QCOMPARE(U()->TextoParaInteiro(""), 0);
        QCOMPARE(U()->TextoParaInteiro64("12345678901234"), Q_INT64_C(12345678901234));
        QCOMPARE(U()->TextoParaInteiro64("x"), Q_INT64_C(0));
        QCOMPARE(U()->CodigoErroConversao(), QString()); // these never set the last error

        // TextoDigitosParaInteiro takes digits only, leading zeros included; a letter, a minus
        // sign or a value too large for int gives 0 and records code "0011" together with the
        // offending text.
        QCOMPARE(U()->TextoDigitosParaInteiro("0123"), 123);
        QCOMPARE(U()->CodigoErroConversao(), QString());
        QCOMPARE(U()->TextoDigitosParaInteiro("12a"), 0);
        QCOMPARE(U()->CodigoErroConversao(), QStringLiteral("0011"));
        QCOMPARE(U()->TextoErroConversao(), QStringLiteral("12a"));
        U()->LimparErroConversao();
        QCOMPARE(U()->TextoDigitosParaInteiro("-12"), 0);
        QCOMPARE(U()->CodigoErroConversao(), QStringLiteral("0011"));
        U()->LimparErroConversao();
        QCOMPARE(U()->TextoDigitosParaInteiro("99999999999"), 0); // too big for an integer
        QCOMPARE(U()->CodigoErroConversao(), QStringLiteral("0011"));
        U()->LimparErroConversao();
        QCOMPARE(U()->CodigoErroConversao(), QString());
        QCOMPARE(U()->TextoErroConversao(), QString());

        // TextoParaValor reads the Brazilian form: "." groups thousands and "," marks decimals, so
        // "12.5" is 125; two commas, letters, empty text and "nan" give 0.
        QCOMPARE(U()->TextoParaValor("1.234,56"), 1234.56);
        QCOMPARE(U()->TextoParaValor("-0,5"), -0.5);
        QCOMPARE(U()->TextoParaValor("12.5"), 125.0); // "." is the thousands separator
        QCOMPARE(U()->TextoParaValor("abc"), 0.0);
        QCOMPARE(U()->TextoParaValor("1,2,3"), 0.0);
        QCOMPARE(U()->TextoParaValor(""), 0.0);
        QCOMPARE(U()->TextoParaValor("nan"), 0.0);
        // TextoDigitosParaValor takes digits only; "1,50" gives 0 and records "0011".
        QCOMPARE(U()->TextoDigitosParaValor("0150"), 150.0);
        QCOMPARE(U()->CodigoErroConversao(), QString());
        QCOMPARE(U()->TextoDigitosParaValor("1,50"), 0.0);
        QCOMPARE(U()->CodigoErroConversao(), QStringLiteral("0011"));
        U()->LimparErroConversao();

        // The 15 digits end in two decimal places: 000000012345678 is 123456.78, and
        // 999999999999999 is 9999999999999.99.
        QCOMPARE(U()->TextoParaValor15("000000012345678"), 123456.78);
        QCOMPARE(U()->TextoParaValor15("000000000000000"), 0.0);
        QCOMPARE(U()->TextoParaValor15("000000000100000"), 1000.0);
        QCOMPARE(U()->TextoParaValor15("999999999999999"), 9999999999999.99);
        QCOMPARE(U()->CodigoErroConversao(), QString());
        QCOMPARE(U()->TextoParaValor15("0000000123A5678"), 0.0);
        QCOMPARE(U()->CodigoErroConversao(), QStringLiteral("0011"));
        QCOMPARE(U()->TextoErroConversao(), QStringLiteral("0000000123A5678"));
    }

    void formatos() {
        // ValorComPonto always writes two decimals with a point and no grouping.
        QCOMPARE(TUtilitarios::ValorComPonto(1234.56), QStringLiteral("1234.56"));
        QCOMPARE(TUtilitarios::ValorComPonto(0.1), QStringLiteral("0.10"));
        // FormatarValor groups thousands with dots and uses a comma with two decimals; -0.001
        // comes out as "0,00" with no minus sign.
        QCOMPARE(TUtilitarios::FormatarValor(1234.56), QStringLiteral("1.234,56"));
        QCOMPARE(TUtilitarios::FormatarValor(1234567.8), QStringLiteral("1.234.567,80"));
        QCOMPARE(TUtilitarios::FormatarValor(0), QStringLiteral("0,00"));
        QCOMPARE(TUtilitarios::FormatarValor(-999.5), QStringLiteral("-999,50"));
        QCOMPARE(TUtilitarios::FormatarValor(-0.001), QStringLiteral("0,00"));
        QCOMPARE(TUtilitarios::FormatarValor(100), QStringLiteral("100,00"));
        QCOMPARE(TUtilitarios::FormatarDoze(1234), QStringLiteral("000000001234"));
        // A short CNPJ is padded to fourteen digits before masking; an already masked one comes
        // back unchanged.
        QCOMPARE(TUtilitarios::FormatarCNPJ("191"), QStringLiteral("00.000.000/0001-91"));
        QCOMPARE(TUtilitarios::FormatarCNPJ("11.222.333/0001-81"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(TUtilitarios::FormatarPIS("12056412545"), QStringLiteral("120.56412.54-5"));
        // A short PIS is padded to eleven digits; a blank one gives empty text.
        QCOMPARE(TUtilitarios::FormatarPIS("545"), QStringLiteral("000.00000.54-5"));
        QCOMPARE(TUtilitarios::FormatarPIS("  "), QString());
        QCOMPARE(TUtilitarios::AplicarMascara("11222333000181", "CNPJ"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(TUtilitarios::AplicarMascara("12056412545", "PIS"), QStringLiteral("120.56412.54-5"));
        // A short input fills the mask from the left and leaves blanks in the unfilled positions.
        QCOMPARE(TUtilitarios::AplicarMascara("1205", "PIS"), QStringLiteral("120.5    .  - "));
        QCOMPARE(TUtilitarios::SomenteDigitos("a1.2-3 b"), QStringLiteral("123"));
        QCOMPARE(TUtilitarios::SemPontos("1.234.5"), QStringLiteral("12345"));
        // Completar pads on the left when its last argument is true and on the right when false;
        // longer text is cut to the length, keeping its start.
        QCOMPARE(TUtilitarios::Completar("abc", 5, '*', true), QStringLiteral("**abc"));
        QCOMPARE(TUtilitarios::Completar("abc", 5, '*', false), QStringLiteral("abc**"));
        QCOMPARE(TUtilitarios::Completar("abcdef", 4, '*', true), QStringLiteral("abcd"));
        QCOMPARE(TUtilitarios::CompletarBrancos("ab", 4, false), QStringLiteral("ab  "));
        QCOMPARE(TUtilitarios::ZerosEsquerda("12", 5), QStringLiteral("00012"));
        // With true, every listed text is replaced by the given one. With false, successive
        // occurrences of the marker take successive list items, extra markers stay, and an
        // inserted "#x" is not scanned again.
        QCOMPARE(TUtilitarios::SubstituirTodos("a-b_c-d", "#", {"-", "_"}, true), QStringLiteral("a#b#c#d"));
        QCOMPARE(TUtilitarios::SubstituirTodos("# e # e #", "#", {"1", "2"}, false), QStringLiteral("1 e 2 e #"));
        QCOMPARE(TUtilitarios::SubstituirTodos("# e #", "#", {"#x", "y"}, false), QStringLiteral("#x e y"));
        QCOMPARE(TUtilitarios::JuntarInteiros({1, 22, 333}), QStringLiteral("1,22,333"));
        QCOMPARE(TUtilitarios::JuntarInteiros({}), QString());
        // SomaCaracteres adds the character codes: 65 + 66 = 131.
        QCOMPARE(TUtilitarios::SomaCaracteres("AB"), Q_INT64_C(131));
        // Empty text gives a blank as its first character.
        QCOMPARE(TUtilitarios::PrimeiroCaractere(""), QChar(' '));
        QCOMPARE(TUtilitarios::PrimeiroCaractere("xy"), QChar('x'));
    }

    void verificacoesTexto_data() {
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("SoDigitos vazio") << "SoDigitos" << "" << true;
        QTest::newRow("SoDigitos 0123") << "SoDigitos" << "0123" << true;
        QTest::newRow("SoDigitos espaço") << "SoDigitos" << "01 3" << false;
        QTest::newRow("SoLetras nome") << "SoLetras" << "JOSE da Silva" << true;
        // SoLetras accepts unaccented letters and blanks; an accented letter or a digit fails.
        QTest::newRow("SoLetras acento") << "SoLetras" << "JOSÉ" << false;
        QTest::newRow("SoLetras dígito") << "SoLetras" << "A1" << false;
        QTest::newRow("SemBrancosDuplos sim") << "SemBrancosDuplos" << "A B C" << true;
        QTest::newRow("SemBrancosDuplos não") << "SemBrancosDuplos" << "A  B" << false;
        // NaoRepetido is false when all characters are the same after trimming blanks and ignoring
        // case, and for a single character.
        QTest::newRow("NaoRepetido AAA") << "NaoRepetido" << "AAA" << false;
        QTest::newRow("NaoRepetido AAB") << "NaoRepetido" << "AAB" << true;
        QTest::newRow("NaoRepetido aA caixa") << "NaoRepetido" << " aAa " << false;
        QTest::newRow("NaoRepetido um caractere") << "NaoRepetido" << "A" << false;
        // TextoValido needs non-empty text of unaccented letters, digits and single inner blanks,
        // with no leading blank, no hyphen and not all one character.
        QTest::newRow("TextoValido") << "TextoValido" << "RUA DAS FLORES 10" << true;
        QTest::newRow("TextoValido minúsculas") << "TextoValido" << "Rua das flores" << true;
        QTest::newRow("TextoValido vazio") << "TextoValido" << "" << false;
        QTest::newRow("TextoValido branco inicial") << "TextoValido" << " RUA" << false;
        QTest::newRow("TextoValido acento") << "TextoValido" << "JOÃO" << false;
        QTest::newRow("TextoValido repetido") << "TextoValido" << "XXXX" << false;
        QTest::newRow("TextoValido brancos duplos") << "TextoValido" << "RUA  A" << false;
        QTest::newRow("TextoValido hífen") << "TextoValido" << "RUA-A" << false;
        // NomeCompleto needs at least two words, the first and last longer than one letter; a
        // one-letter middle word is allowed.
        QTest::newRow("NomeCompleto") << "NomeCompleto" << "JOSE DA SILVA" << true;
        QTest::newRow("NomeCompleto uma palavra") << "NomeCompleto" << "JOSE" << false;
        QTest::newRow("NomeCompleto último curto") << "NomeCompleto" << "JOSE S" << false;
        QTest::newRow("NomeCompleto primeiro curto") << "NomeCompleto" << "J SILVA" << false;
        QTest::newRow("NomeCompleto meio curto") << "NomeCompleto" << "JOSE E SILVA" << true;
        QTest::newRow("EmBranco brancos") << "EmBranco" << "   " << true;
        QTest::newRow("EmBranco texto") << "EmBranco" << " a " << false;
        // Empty text counts as all-equal characters.
        QTest::newRow("CaracteresIguais vazio") << "CaracteresIguais" << "" << true;
        QTest::newRow("CaracteresIguais 111") << "CaracteresIguais" << "111" << true;
        QTest::newRow("CaracteresIguais 112") << "CaracteresIguais" << "112" << false;
    }
    void verificacoesTexto() {
        QFETCH(QString, funcao);
        QFETCH(QString, texto);
        QFETCH(bool, esperado);
        bool r = false;
        // The row's function name picks the check; an unknown name fails the row.
        if (funcao == "SoDigitos") r = TUtilitarios::SoDigitos(texto);
        else if (funcao == "SoLetras") r = TUtilitarios::SoLetras(texto);
        else if (funcao == "SemBrancosDuplos") r = TUtilitarios::SemBrancosDuplos(texto);
        else if (funcao == "NaoRepetido") r = TUtilitarios::NaoRepetido(texto);
        else if (funcao == "TextoValido") r = TUtilitarios::TextoValido(texto);
        else if (funcao == "NomeCompleto") r = TUtilitarios::NomeCompleto(texto);
        else if (funcao == "EmBranco") r = TUtilitarios::EmBranco(texto);
        else if (funcao == "CaracteresIguais") r = TUtilitarios::CaracteresIguais(texto);
        else QFAIL("função desconhecida");
        QCOMPARE(r, esperado);
    }

    void verificacoesTextoComArgumento() {
        // ApenasZeros and ApenasNoves also require the text to have exactly the given length:
        // "000" with 4 fails.
        QVERIFY(TUtilitarios::ApenasZeros("0000", 4));
        QVERIFY(!TUtilitarios::ApenasZeros("000", 4));
        QVERIFY(!TUtilitarios::ApenasZeros("0010", 4));
        QVERIFY(TUtilitarios::ApenasNoves("999", 3));
        QVERIFY(!TUtilitarios::ApenasNoves("9999", 3));
        // True only when the text is found after the first position; at the start, absent or
        // empty, it is false.
        QVERIFY(TUtilitarios::ContidoDepoisDoInicio("B", "ABC"));
        QVERIFY(!TUtilitarios::ContidoDepoisDoInicio("A", "ABC"));
        QVERIFY(!TUtilitarios::ContidoDepoisDoInicio("X", "ABC"));
        QVERIFY(!TUtilitarios::ContidoDepoisDoInicio("", "ABC"));
    }

    // ------------------------------------------------------ SQL literals
    void literais() {
        // SqlTexto doubles apostrophes and quotes the text; blank or empty text becomes Null, and
        // blanks around real text are kept.
        QCOMPARE(TUtilitarios::SqlTexto("D'ÁVILA"), QStringLiteral("'D''ÁVILA'"));
        QCOMPARE(TUtilitarios::SqlTexto("   "), QStringLiteral("Null"));
        QCOMPARE(TUtilitarios::SqlTexto(""), QStringLiteral("Null"));
        QCOMPARE(TUtilitarios::SqlTexto(" a "), QStringLiteral("' a '"));
        // The quoted literal never turns into NULL; the same quoting.
        QCOMPARE(TUtilitarios::SqlCitado(""), QStringLiteral("''"));
        QCOMPARE(TUtilitarios::SqlCitado("   "), QStringLiteral("'   '"));
        // The NUL character is dropped, while "%" is kept.
        QCOMPARE(TUtilitarios::SqlCitado(QStringLiteral("%D'A") + QChar(0) + "%"), QStringLiteral("'%D''A%'"));
        QCOMPARE(TUtilitarios::SqlIndicador(true), QStringLiteral("'S'"));
        QCOMPARE(TUtilitarios::SqlIndicador(false), QStringLiteral("'N'"));
        // Zero integers and zero amounts become Null.
        QCOMPARE(TUtilitarios::SqlInteiro(0), QStringLiteral("Null"));
        QCOMPARE(TUtilitarios::SqlInteiro(-5), QStringLiteral("-5"));
        QCOMPARE(TUtilitarios::SqlInteiro64(0), QStringLiteral("Null"));
        QCOMPARE(TUtilitarios::SqlInteiro64(Q_INT64_C(11222333000181)), QStringLiteral("11222333000181"));
        QCOMPARE(TUtilitarios::SqlValor(0.0), QStringLiteral("Null"));
        QCOMPARE(TUtilitarios::SqlValor(1234.56), QStringLiteral("1234.56"));
        QCOMPARE(TUtilitarios::SqlValor(-0.5), QStringLiteral("-0.5"));
        // SqlValor writes the full value with a point and no exponent: 8.0792 is not cut to two
        // places, and 1e16 is written out in digits; NaN becomes Null.
        QCOMPARE(TUtilitarios::SqlValor(100.99 * 0.08), QStringLiteral("8.0792"));
        QCOMPARE(TUtilitarios::SqlValor(0.000001234), QStringLiteral("0.000001234"));
        QCOMPARE(TUtilitarios::SqlValor(1e16), QStringLiteral("10000000000000000"));
        QCOMPARE(TUtilitarios::SqlValor(std::nan("")), QStringLiteral("Null"));
        // The empty date, anything below it and the invalid date all become NULL.
        QCOMPARE(TUtilitarios::SqlData(DataVazia), QStringLiteral("NULL"));
        QCOMPARE(TUtilitarios::SqlData(DataVazia - 1), QStringLiteral("NULL"));
        QCOMPARE(TUtilitarios::SqlData(DataInvalida), QStringLiteral("NULL"));
        QCOMPARE(TUtilitarios::SqlData(D(2018, 5, 10)), QStringLiteral("'2018-05-10'"));
        // The time 13:14:15.123 is added as a fraction of a day.
        const TDateTime comHora = D(2018, 5, 10) + (13 * 3600 + 14 * 60 + 15) / 86400.0 + 0.123 / 86400.0;
        QCOMPARE(TUtilitarios::SqlData(comHora), QStringLiteral("'2018-05-10'"));
        // false keeps the time to the second; a further true adds milliseconds.
        QCOMPARE(TUtilitarios::SqlData(comHora, false), QStringLiteral("'2018-05-10 13:14:15'"));
        QCOMPARE(TUtilitarios::SqlData(comHora, false, true), QStringLiteral("'2018-05-10 13:14:15.123'"));
        // The value 0 is a real date, 1899-12-30, not NULL.
        QCOMPARE(TUtilitarios::SqlData(0), QStringLiteral("'1899-12-30'"));
    }

    void literaisNoBanco_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("apóstrofo e acento") << "D'ÁVILA";
        // The row count taken before and after shows that the table keeps its rows whatever the
        // text holds.
        QTest::newRow("fuga do literal") << "x'; DELETE FROM SVADBT13_MENSAGEM_SISTEMA; --";
        QTest::newRow("aspas dobradas") << "a''b'";
        QTest::newRow("só apóstrofo") << "'";
        QTest::newRow("acentos") << "AÇÃO ÉÊÍÓÔÕÚÜ çãõ ñ";
        QTest::newRow("barra invertida e aspas") << "C:\\pasta\\\"arq\"";
        QTest::newRow("dois pontos e interrogação") << ":p ? &x";
    }
    void literaisNoBanco() {
        QFETCH(QString, texto);
        auto antes = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBT13_MENSAGEM_SISTEMA");
        // RDB$DATABASE is Firebird's one-row system table, so the literal comes back as a single
        // value to compare with the text.
        auto ds = DBUtils()->AbrirConsulta("SELECT CAST(" + TUtilitarios::SqlTexto(texto) +
                                           " AS VARCHAR(200)) AS T FROM RDB$DATABASE");
        QCOMPARE(ds->FieldByName("T").AsString(), texto);
        // Stored and read back through a table.
        DBUtils()->ExecutarSQL("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES "
                               "(9871, " + TUtilitarios::SqlTexto(texto) + ") MATCHING (NU_MENSAGEM)");
        // The WHERE uses the same literal, so exactly one row must match.
        ds = DBUtils()->AbrirConsulta("SELECT DE_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA WHERE DE_MENSAGEM = " +
                                      TUtilitarios::SqlTexto(texto));
        QCOMPARE(ds->RecordCount(), 1);
        QCOMPARE(ds->FieldByName("DE_MENSAGEM").AsString(), texto);
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9871");
        auto depois = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBT13_MENSAGEM_SISTEMA");
        QCOMPARE(depois->FieldByName("N").AsInteger(), antes->FieldByName("N").AsInteger());
    }

    void literaisNumerosEDatasNoBanco() {
        // Each literal is cast in one query, so the server itself reads the Null, date, timestamp,
        // integer and indicator forms.
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT CAST(" + TUtilitarios::SqlValor(1234.56) + " AS DOUBLE PRECISION) AS V, CAST(" +
            TUtilitarios::SqlValor(0.000001234) + " AS DOUBLE PRECISION) AS P, CAST(" +
            TUtilitarios::SqlValor(0) + " AS DOUBLE PRECISION) AS Z, CAST(" + TUtilitarios::SqlData(D(2018, 5, 10)) +
            " AS DATE) AS D, CAST(" + TUtilitarios::SqlData(DataVazia) + " AS DATE) AS N, CAST(" +
            TUtilitarios::SqlData(D(2018, 5, 10) + 0.5, false) + " AS TIMESTAMP) AS H, " +
            TUtilitarios::SqlInteiro64(Q_INT64_C(11222333000181)) + " AS I, " + TUtilitarios::SqlIndicador(true) +
            " AS S FROM RDB$DATABASE");
        QCOMPARE(ds->FieldByName("V").AsFloat(), 1234.56);
        QCOMPARE(ds->FieldByName("P").AsFloat(), 0.000001234);
        QVERIFY(ds->FieldByName("Z").IsNull());
        QCOMPARE(ds->FieldByName("D").AsDateTime(), D(2018, 5, 10));
        QVERIFY(ds->FieldByName("N").IsNull());
        // Adding 0.5 to a date is noon of that day.
        QCOMPARE(ds->FieldByName("H").AsDateTime(), D(2018, 5, 10) + 0.5);
        QCOMPARE(ds->FieldByName("I").AsInt64(), Q_INT64_C(11222333000181));
        QCOMPARE(ds->FieldByName("S").AsString(), QStringLiteral("S"));
    }

    // ------------------------------------------------------------- dates
    void textoParaData_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("armazenada");
        QTest::addColumn<double>("esperado");
        // Empty text, the mask's blanks and zeros give DataVazia; true reads yyyymmdd, false reads
        // dd/mm/yyyy or its eight digits; an impossible date gives DataInvalida.
        QTest::newRow("vazio") << "" << false << DataVazia;
        QTest::newRow("brancos da máscara") << "  /  /    " << false << DataVazia;
        QTest::newRow("zeros") << "00/00/0000" << false << DataVazia;
        QTest::newRow("zeros armazenada") << "00000000" << true << DataVazia;
        QTest::newRow("data") << "10/05/2018" << false << D(2018, 5, 10);
        QTest::newRow("só dígitos") << "10052018" << false << D(2018, 5, 10);
        QTest::newRow("armazenada") << "20180510" << true << D(2018, 5, 10);
        QTest::newRow("29 de fevereiro bissexto") << "29/02/2020" << false << D(2020, 2, 29);
        QTest::newRow("29 de fevereiro comum") << "29/02/2019" << false << DataInvalida;
        QTest::newRow("31 de abril") << "31/04/2018" << false << DataInvalida;
        QTest::newRow("mês 13") << "01/13/2018" << false << DataInvalida;
        // Seven digits with slashes do not form a date; dates before 1900 are read normally.
        QTest::newRow("sete dígitos") << "1/05/2018" << false << DataInvalida;
        QTest::newRow("letras") << "abc" << false << DataInvalida;
        QTest::newRow("dia zero") << "00/05/2018" << false << DataInvalida;
        QTest::newRow("antes de 1900") << "15/11/1889" << false << D(1889, 11, 15);
        QTest::newRow("armazenada curta") << "2018051" << true << DataInvalida;
    }
    void textoParaData() {
        QFETCH(QString, texto);
        QFETCH(bool, armazenada);
        QFETCH(double, esperado);
        QCOMPARE(TUtilitarios::TextoParaData(texto, armazenada), esperado);
    }

    void dataParaTexto_data() {
        QTest::addColumn<double>("data");
        QTest::addColumn<QString>("esperado");
        // DataVazia is written as zeros, while the invalid date and anything up to 01/01/1900 give
        // empty text; a time of day is dropped.
        QTest::newRow("vazia") << DataVazia << "00/00/0000";
        QTest::newRow("inválida") << DataInvalida << "";
        QTest::newRow("01/01/1900") << D(1900, 1, 1) << "";
        QTest::newRow("antes de 1900") << D(1889, 11, 15) << "";
        QTest::newRow("02/01/1900") << D(1900, 1, 2) << "02/01/1900";
        QTest::newRow("com hora") << D(2018, 5, 10) + 0.75 << "10/05/2018";
        QTest::newRow("comum") << D(2018, 5, 10) << "10/05/2018";
    }
    void dataParaTexto() {
        QFETCH(double, data);
        QFETCH(QString, esperado);
        QCOMPARE(TUtilitarios::DataParaTexto(data), esperado);
    }

    void dataInvalida_data() {
        QTest::addColumn<double>("data");
        QTest::addColumn<bool>("invalida");
        // DataVazia is not invalid; dates up to 01/01/1900 and in year 10000 are.
        QTest::newRow("vazia") << DataVazia << false;
        QTest::newRow("inválida") << DataInvalida << true;
        QTest::newRow("antes de 1900") << D(1899, 12, 31) << true;
        QTest::newRow("01/01/1900") << D(1900, 1, 1) << true;
        QTest::newRow("02/01/1900") << D(1900, 1, 2) << false;
        QTest::newRow("ano 10000") << D(10000, 1, 1) << true;
        QTest::newRow("comum") << D(2018, 5, 10) << false;
        QTest::newRow("com hora") << D(2018, 5, 10) + 0.3 << false;
    }
    void dataInvalida() {
        QFETCH(double, data);
        QFETCH(bool, invalida);
        QCOMPARE(TUtilitarios::DataInvalida(data), invalida);
    }

    void dataEmCampo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("armazenada");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("erro");
        // Seven digits and zeros give "00/00/0000" with no error; blanks and letters also give it
        // but record "0212" and the text.
        QTest::newRow("curta") << "1052018" << false << "00/00/0000" << "";
        QTest::newRow("zero") << "00000000" << false << "00/00/0000" << "";
        QTest::newRow("brancos") << "        " << false << "00/00/0000" << "0212";
        QTest::newRow("letras") << "10A52018" << false << "00/00/0000" << "0212";
        QTest::newRow("data") << "10052018" << false << "10/05/2018" << "";
        QTest::newRow("armazenada") << "20180510" << true << "10/05/2018" << "";
        QTest::newRow("inválida") << "31022018" << false << "1" << "";
        QTest::newRow("antes de 1900 é data") << "15111889" << false << "15/11/1889" << "";
    }
    void dataEmCampo() {
        QFETCH(QString, texto);
        QFETCH(bool, armazenada);
        QFETCH(QString, esperado);
        QFETCH(QString, erro);
        QCOMPARE(U()->DataEmCampo(texto, armazenada), esperado);
        QCOMPARE(U()->CodigoErroConversao(), erro);
        // The saved text is only checked when an error code was expected.
        if (!erro.isEmpty()) QCOMPARE(U()->TextoErroConversao(), texto);
    }

    void outrasDatas() {
        QCOMPARE(TUtilitarios::NormalizarTextoData("10/05/2018"), QStringLiteral("10/05/2018"));
        // Seven digits are padded on the left: "1052018" becomes 01052018, read as 01/05/2018.
        QCOMPARE(TUtilitarios::NormalizarTextoData("1052018"), QStringLiteral("01/05/2018"));
        QCOMPARE(TUtilitarios::NormalizarTextoData("20180510", true), QStringLiteral("10/05/2018"));
        QCOMPARE(TUtilitarios::NormalizarTextoData(""), QStringLiteral("00/00/0000"));
        // In these formats "mm" after "hh" means minutes, while "nn" also gives minutes; with the
        // second argument true, the empty date and 0 give empty text.
        QCOMPARE(TUtilitarios::DataNoFormato("yyyymmdd", false, D(2018, 5, 10)), QStringLiteral("20180510"));
        QCOMPARE(TUtilitarios::DataNoFormato("ddmmyyyy", false, D(2018, 5, 10)), QStringLiteral("10052018"));
        QCOMPARE(TUtilitarios::DataNoFormato("dd/mm/yyyy hh:nn", false, D(2018, 5, 10) + 0.5),
                 QStringLiteral("10/05/2018 12:00"));
        QCOMPARE(TUtilitarios::DataNoFormato("hh:mm", false, D(2018, 5, 10) + 0.75), QStringLiteral("18:00"));
        QCOMPARE(TUtilitarios::DataNoFormato("yyyymmdd", false, DataVazia), QStringLiteral("00000000"));
        QCOMPARE(TUtilitarios::DataNoFormato("yyyymmdd", true, DataVazia), QString());
        QCOMPARE(TUtilitarios::DataNoFormato("yyyymmdd", true, 0), QString());
        // MesesEntre counts whole calendar months from the second date to the first: December 2017
        // to May 2018 is 5, reversed -5, and the same month 0.
        QCOMPARE(TUtilitarios::MesesEntre(D(2018, 5, 31), D(2017, 12, 1)), 5);
        QCOMPARE(TUtilitarios::MesesEntre(D(2017, 12, 1), D(2018, 5, 31)), -5);
        QCOMPARE(TUtilitarios::MesesEntre(D(2018, 5, 1), D(2018, 5, 31)), 0);
    }

    void validarCampoData() {
        // Stands in for the interface: each Dialogo call is recorded as "kind:text" and answered
        // with mrOk.
        struct TRegistro : IInterfaceUsuario {
            QStringList textos;
            int Dialogo(TTipoMensagem tipo, const QString&, const QString& texto, int, int, int) override {
                textos << QString::number(tipo) + ":" + texto;
                return mrOk;
            }
            void CaixaMensagem(const QString&, const QString&, TTipoMensagem) override {}
        } iu;
        DBUtils()->ExecutarSQL("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                               "VALUES (9801, 'Data vazia') MATCHING (NU_MENSAGEM)");
        DBUtils()->ExecutarSQL("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                               "VALUES (9802, 'Data inválida') MATCHING (NU_MENSAGEM)");
        DefinirInterfaceUsuario(&iu);
        // Without an empty-date code, a blank field passes silently.
        QVERIFY(U()->ValidarCampoData("  /  /    ", "FE", "", "9802"));
        QVERIFY(iu.textos.isEmpty());
        QVERIFY(!U()->ValidarCampoData("  /  /    ", "FE", "9801", "9802"));
        QVERIFY(!U()->ValidarCampoData("31/02/2018", "FE", "9801", "9802"));
        QVERIFY(!U()->ValidarCampoData("1/5/2018", "FE", "9801", "9802"));
        QVERIFY(U()->ValidarCampoData("10/05/2018", "FE", "9801", "9802"));
        // Unsetting the interface keeps later code from calling iu after this scope ends.
        DefinirInterfaceUsuario(nullptr);
        // Each message is the prefix, its number, " - " and the stored text, shown as kind 1;
        // 31/02 and 1/5/2018 both give the invalid-date message.
        QCOMPARE(iu.textos, QStringList({"1:FE9801 - Data vazia", "1:FE9802 - Data inválida",
                                         "1:FE9802 - Data inválida"}));
    }

    void dataServidor() {
        const TDateTime comHora = U()->DataServidor(true);
        const TDateTime semHora = U()->DataServidor(false);
        // false gives the date with no time of day.
        QCOMPARE(semHora, std::floor(semHora));
        QVERIFY(comHora >= semHora && comHora < semHora + 1.0001);
        // 0.01 of a day is about 14 minutes of tolerance against the local clock.
        QVERIFY(qAbs(comHora - QDateTimeParaData(QDateTime::currentDateTime())) < 0.01);
    }

    void diaUtilEJanela() {
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT15_DIA_UTIL");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
        // Only dates stored in the table are working days; the empty date is not.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('2018-05-10')");
        QVERIFY(U()->EhDiaUtil(D(2018, 5, 10)));
        QVERIFY(!U()->EhDiaUtil(D(2018, 5, 12)));
        QVERIFY(!U()->EhDiaUtil(DataVazia));
        // No edition: no window.
        QVERIFY(!U()->DataNaJanelaPagamento(D(2018, 5, 15)));
        // With an edition dated 1 May 2018, the window runs from 10 May through 9 June.
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) "
                               "VALUES ('2018-05-01', '2018-05-15')");
        QVERIFY(!U()->DataNaJanelaPagamento(D(2018, 5, 9)));
        QVERIFY(U()->DataNaJanelaPagamento(D(2018, 5, 10)));
        QVERIFY(U()->DataNaJanelaPagamento(D(2018, 6, 9)));
        QVERIFY(!U()->DataNaJanelaPagamento(D(2018, 6, 10)));
        QVERIFY(!U()->DataNaJanelaPagamento(DataVazia));

        // DataEdital is global, so its value is saved and restored.
        const TDateTime antes = DataEdital;
        DataEdital = D(2018, 12, 1);
        // From an edition on 1 December the window runs 10 December through 9 January; false wraps
        // it in "(entre … e …)", and an empty edition gives empty text.
        QCOMPARE(U()->TextoJanelaPagamento(true), QStringLiteral("10/12/2018 à 09/01/2019"));
        QCOMPARE(U()->TextoJanelaPagamento(false), QStringLiteral("(entre 10/12/2018 e 09/01/2019)"));
        DataEdital = DataVazia;
        QCOMPARE(U()->TextoJanelaPagamento(true), QString());
        DataEdital = antes;
    }

    // ------------------------------------------------------------- files
    void versaoSistema() {
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT22_PARAMETRO_SISTEMA");
        // With no version rows the result is empty.
        QCOMPARE(U()->VersaoSistema(true), QString());
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                               "VALUES ('  3.3.14 ', '2024-03-04')");
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                               "VALUES ('3.3.15', '2025-03-10')");
        DBUtils()->ExecutarSQL("INSERT INTO SVADBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) "
                               "VALUES ('3.3.13', '2023-01-02')");
        // The row with the latest date is chosen, not the last inserted or the highest text; true
        // appends " - " and its date.
        QCOMPARE(U()->VersaoSistema(), QStringLiteral("3.3.15 "));
        QCOMPARE(U()->VersaoSistema(true), QStringLiteral("3.3.15  - 10/03/2025"));
    }

    void apagarArquivos() {
        QDir raiz(amb->Pasta());
        // ApagarArquivos deletes the files directly in the folder, hidden ones included, keeps the
        // folder and its subfolders, and returns false for a missing folder.
        raiz.mkpath("TEMP/sub");
        amb->GravarArquivo("TEMP/a.txt", {"a"});
        amb->GravarArquivo("TEMP/.oculto", {"b"});
        amb->GravarArquivo("TEMP/sub/c.txt", {"c"});
        QVERIFY(TUtilitarios::ApagarArquivos(amb->Caminho("TEMP")));
        QVERIFY(raiz.exists("TEMP"));
        QVERIFY(!QFile::exists(amb->Caminho("TEMP/a.txt")));
        QVERIFY(!QFile::exists(amb->Caminho("TEMP/.oculto")));
        QVERIFY(QFile::exists(amb->Caminho("TEMP/sub/c.txt")));
        QVERIFY(!TUtilitarios::ApagarArquivos(amb->Caminho("nao_existe")));
    }

    void pastasPadrao() {
        const QString exe = PastaAplicacao();
        QDir(amb->Pasta()).mkpath("minhas/pasta1");
        const QString p1 = amb->Caminho("minhas/pasta1");
        // Without the file: the executable's folder.
        QFile::remove(amb->Caminho("PastasPadrao.ini"));
        // Without the .ini file, every key falls back to the executable's folder.
        QCOMPARE(TUtilitarios::PastasPadrao("Ambiente\\", {"Caminho", "Outro"}), QStringList({exe, exe}));
        amb->GravarArquivo("PastasPadrao.ini", {"; pastas", "[Ambiente]", "Caminho = " + p1,
                                                "Inexistente=" + amb->Caminho("nao/ha"), "[Outra]",
                                                "Outro=" + p1});
        // A key whose folder does not exist, or which sits in another section, also gives the
        // executable's folder.
        QCOMPARE(TUtilitarios::PastasPadrao("Ambiente\\", {"Caminho", "Inexistente", "Outro"}),
                 QStringList({p1, exe, exe}));
        // Section and key names match regardless of case and of a trailing backslash.
        QCOMPARE(TUtilitarios::PastasPadrao("ambiente", {"CAMINHO"}), QStringList({p1}));
        QCOMPARE(TUtilitarios::PastasPadrao("Sem chave", {"Caminho"}), QStringList({exe}));
        QFile::remove(amb->Caminho("PastasPadrao.ini"));
    }

    void conferirDataArquivo() {
        // 10/05/18 14:37 -> D1=1 D2=0 M1=0 M2=5 Y1=1 Y2=8, H1=1 H2=4 T1=3 T2=7.
        // A = 5*1*0 + 2^0 * 3^1 * 5^8 = 1171875; B = 7 + 2^3 * 3^4 * 5^3 = 81007.
        const QDateTime momento(QDate(2018, 5, 10), QTime(14, 37, 21));
        // With the comment's figures, A + B = 1171875 + 81007 = 1252882.
        QCOMPARE(TUtilitarios::NumeroControleDataArquivo(momento), Q_INT64_C(1252882));
        amb->GravarArquivo("dados.txt", {"conteúdo"});
        // The control file's first line holds the number padded to 13 digits; further lines are
        // ignored.
        amb->GravarArquivo("controle.txt", {"0000001252882", "outra linha"});
        amb->GravarArquivo("controle_errado.txt", {"0000001252883"});
        amb->GravarArquivo("controle_texto.txt", {"abc"});
        {
            QFile f(amb->Caminho("dados.txt"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The data file's modification time is set to the moment, so its number is 1252882.
            QVERIFY(f.setFileTime(momento, QFileDevice::FileModificationTime));
        }
        QVERIFY(TUtilitarios::ConferirDataArquivo(amb->Caminho("dados.txt"), amb->Caminho("controle.txt")));
        // A wrong number, non-digit text or a missing file on either side gives false.
        QVERIFY(!TUtilitarios::ConferirDataArquivo(amb->Caminho("dados.txt"), amb->Caminho("controle_errado.txt")));
        QVERIFY(!TUtilitarios::ConferirDataArquivo(amb->Caminho("dados.txt"), amb->Caminho("controle_texto.txt")));
        QVERIFY(!TUtilitarios::ConferirDataArquivo(amb->Caminho("falta.txt"), amb->Caminho("controle.txt")));
        QVERIFY(!TUtilitarios::ConferirDataArquivo(amb->Caminho("dados.txt"), amb->Caminho("falta.txt")));
        // The largest number: 2^9 * 3^9 * 5^9 in A, still exact.
        QCOMPARE(TUtilitarios::NumeroControleDataArquivo(QDateTime(QDate(2099, 9, 29), QTime(0, 0))),
                 Q_INT64_C(9) * 2 * 0 + Q_INT64_C(512) * 19683 * 1953125 + 0 + 1);
    }

    void ajustarAposImportacao() {
        // Inserts a bond of company 11222333000181, category 1, admitted 2010-01-04, with the
        // given replacement and loan flags.
        auto vinculo = [](qint64 pis, const char* reposicao, const char* consignado) {
            DBUtils()->ExecutarSQL(
                QStringLiteral("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_REPOSICAO_VAGAS, IC_CONSIGNADO) VALUES "
                               "(1, 11222333000181, %1, 1, '2010-01-04', '%2', '%3')")
                    .arg(pis)
                    .arg(reposicao, consignado));
        };
        // The institution, contract and date are spliced in as SQL text, so each call passes a
        // quoted literal or NULL.
        auto emprestimo = [](qint64 pis, const QString& inst, const QString& contrato, const QString& data) {
            DBUtils()->ExecutarSQL(
                QStringLiteral("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, "
                               "DT_NU_CONTRATO) VALUES (1, 11222333000181, %1, 1, '2010-01-04', %2, %3, %4)")
                    .arg(pis)
                    .arg(inst, contrato, data));
        };
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG22_EMPREGADO_CNSGTRA");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO");
        // The bond without loan data comes first in key order: it must not take
        // the mark away from the bonds whose loans are complete.
        vinculo(10000000016, "S", "S");
        vinculo(12056412545, "N", "S");
        vinculo(17012345673, "S", "S");
        vinculo(20000000005, "N", "N");
        vinculo(20000000013, "N", "S");
        emprestimo(12056412545, "'001'", "'C-1'", "'2017-03-01'");
        emprestimo(17012345673, "'002'", "'C-2'", "NULL"); // no contract date
        emprestimo(17012345673, "'003'", "'C-3'", "'2016-01-01'");
        emprestimo(20000000013, "'004'", "' '", "'2016-01-01'"); // blank contract number

        U()->AjustarAposImportacao();

        auto ds = DBUtils()->AbrirConsulta("SELECT NU_PIS, IC_REPOSICAO_VAGAS, IC_CONSIGNADO FROM "
                                           "SVADBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS");
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName("NU_PIS").AsString() + ":" + ds->FieldByName("IC_REPOSICAO_VAGAS").AsString() +
                     ds->FieldByName("IC_CONSIGNADO").AsString();
        // Every replacement flag ends as N; the loan flag stays S only where at least one loan has
        // a non-blank contract number and a date: 17012345673 keeps it through C-3, and
        // 20000000013 loses it.
        QCOMPARE(r, QStringList({"10000000016:NN", "12056412545:NS", "17012345673:NS", "20000000005:NN",
                                 "20000000013:NN"}));
        // With both tables empty, the last call must finish without error.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG22_EMPREGADO_CNSGTRA");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO");
        // Nothing to adjust: nothing happens.
        U()->AjustarAposImportacao();
    }
};

// QTEST_GUILESS_MAIN builds an application without a GUI, which is enough for these checks.
QTEST_GUILESS_MAIN(TesteUtilitarios)
#include "test_utilitarios.moc"
