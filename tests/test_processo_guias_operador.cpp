// A rich payroll closed and returned as the operator writes it.
//
// Four companies of 150 workers each plus workers with a bond in two
// companies, with balance complements of the three kinds, alimony by
// percentage and by value, collective agreements and large amounts, closed by
// tolv-cli. Read back with the positions of the termination file (not through
// the program's own record tables): every record 80 and 90 equals the integer
// sum of its records, every company guide's amount, bar code and register
// entry equal its company's total. The operator's processed-guides file of that
// closing (records of 500 characters, the company record of 533 with the bank,
// branch and dates filled and columns 285 on blank) loads: every bond
// processed, every guide completed. Each record rule the operator's file must
// pass refuses the whole file when broken, and nothing is stored.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace ProcessoTeste;
using namespace FolhaTeste;

namespace {

constexpr int EMPRESAS = 4;
constexpr int POR_EMPRESA = 150;
constexpr int SEGUNDO_VINCULO_A_CADA = 25; // a worker of every 25 also works in the next company

QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

qint64 Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInt64();
}

QString ValorCentavos(qint64 c) { return Num(c, 15); }

// The field at a 1-based position, as a number.
qint64 N(const QString& linha, int pos, int largura) { return linha.mid(pos - 1, largura).toLongLong(); }

void Trocar(QString& linha, int pos, const QString& texto) { linha.replace(pos - 1, texto.size(), texto); }

// A name made of letters only: the number's digits as words.
QString NomeDoNumero(int n) {
    static const char* palavras[] = {"ZERO", "UM", "DOIS", "TRES", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
    QString r;
    for (QChar c : QString::number(n)) r += u' ' + QLatin1String(palavras[c.digitValue()]);
    return r;
}

// The payroll: amounts in cents chosen to spread over every digit.
QStringList FolhaRica(const QDate& pagamento, int& vinculos) {
    // The workers of each company; a worker of every 25 also has a bond in
    // the next company.
    QList<TTrabalhadorTeste> trabalhadores[EMPRESAS];
    for (int e = 0; e < EMPRESAS; ++e)
        for (int w = 0; w < POR_EMPRESA; ++w) {
            const int g = e * POR_EMPRESA + w;
            TTrabalhadorTeste t;
            t.pis = Pis(1400000000LL + g * 3);
            t.nome = QStringLiteral("TRABALHADOR RICO") + NomeDoNumero(g);
            // The first company's workers earn alike: the same amounts added
            // again and again, which is where a sum of doubles drifts most.
            const int v = e == 0 ? 17 : g;
            t.anterior = (1234567 + (v * 7919LL) % 9000000) / 100.0;
            t.doMes = (987601 + (v * 6007LL) % 8000000) / 100.0;
            t.valorAviso = (455507 + (v * 4421LL) % 7000000) / 100.0;
            if (g % 5 == 1) {
                t.pensao = "P";
                t.percentual = 1550 + (g % 7) * 100;
            } else if (g % 5 == 2) {
                t.pensao = "V";
                t.valorPensao = (35075 + g % 13) / 100.0;
            }
            // A collective agreement: no balance and no pay of the months.
            const bool acordo = g % 10 == 3;
            // Balances alike in the first company; in the others they put the
            // company's deposits near ten million reais, where a sum of doubles
            // cut to the cent has the least room. (With these amounts a sum of
            // doubles gave the first company's record 80 and guide one cent
            // short.)
            t.saldo = acordo ? 0 : (12300007 + (e == 0 ? 0 : (v * 102953LL) % 3000000)) / 100.0;
            if (acordo) t.anterior = t.doMes = 0;
            trabalhadores[e] << t;
            if (g % SEGUNDO_VINCULO_A_CADA == 0) trabalhadores[(e + 1) % EMPRESAS] << t;
        }
    QStringList linhas;
    vinculos = 0;
    linhas << Cabecalho(Cnpj(111222333), pagamento);
    for (int e = 0; e < EMPRESAS; ++e) {
        const QString cnpj = Cnpj(500000000 + e * 11);
        linhas << Empresa(cnpj, QStringLiteral("EMPRESA RICA %1 LTDA").arg(QChar(u'A' + e)));
        for (const TTrabalhadorTeste& t : trabalhadores[e]) {
            const int g = static_cast<int>((t.pis.left(10).toLongLong() - 1400000000LL) / 3);
            QString lt = Trabalhador(cnpj, t);
            const bool acordo = g % 10 == 3;
            if (acordo) {
                Trocar(lt, 186, Data(qMin(t.dataMovimento.addDays(5), pagamento)));
                Trocar(lt, 194, ValorCentavos(35025 + g * 7));
            }
            linhas << lt;
            ++vinculos;
            if (acordo) continue;
            const qint64 r = 345678 + (g < POR_EMPRESA ? 0 : (g % 100) * 7);
            if (g % 3 == 0)
                linhas << Complemento(43, lt, {{202601, r / 100.0}, {202602, (r + 29) / 100.0}, {202603, (r + 115) / 100.0}});
            if (g % 6 == 0) linhas << Complemento(44, lt, {{202604, (r + 1) / 100.0}, {202605, (r + 10) / 100.0}});
            if (g % 12 == 0) linhas << Complemento(45, lt, {{202606, (r + 7) / 100.0}});
        }
    }
    linhas << Totalizador();
    return linhas;
}

} // namespace

class TesteProcessoGuiasOperador : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    QStringList enviado; // the termination file as the register keeps it
    QStringList retorno; // the operator's processed-guides file of it
    QStringList proprio; // the same answer in the layout we send (every record at 533)
    QString identificador;
    int vinculos = 0;
    QDate pagamento;

    Resultado Carregar(const QStringList& linhas) {
        amb->GravarArquivo("RETORNO.QY", linhas);
        return Cli({"--pasta", amb->Pasta(), "carregar-guias", amb->Caminho("RETORNO.QY")}, 600000);
    }
    void NadaGravado() {
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL OR DT_QUITACAO IS NOT NULL"), 0);
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 0);
    }

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        const QString pasta = amb->Pasta();
        pagamento = PrimeiroPagamento(*amb);
        amb->GravarArquivo("TOLV.RE", FolhaRica(pagamento, vinculos));
        QVERIFY(vinculos >= 600);
        Resultado r = Cli({"--pasta", pasta, "importar-folha", amb->Caminho("TOLV.RE")}, 600000);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida.left(3000) + r.erro));
        r = Cli({"--pasta", pasta, "movimento", "participar", "--todos"}, 600000);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida.left(3000) + r.erro));
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), qint64(vinculos));
        QVERIFY(QDir().mkpath(amb->Caminho("envio")));
        r = Cli({"--pasta", pasta, "fechar", "--destino", amb->Caminho("envio"), "--declaro-anotacao-ctps"}, 600000);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida.left(3000) + r.erro));
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), qint64(vinculos));

        auto ds = amb->Sessao().AbrirConsulta("SELECT NU_IDENTIFICADOR_ARQUIVO, DE_LINHA_ARQUIVO FROM "
                                              "SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
        for (ds->First(); !ds->Eof(); ds->Next()) {
            identificador = ds->Fields(0).AsString();
            enviado << ds->Fields(1).AsString();
        }
        QVERIFY(enviado.size() > vinculos * 2);

        // The operator's answer: records of 500 characters (the first 494 and
        // the sequence), the company record of 533 with bank, branch, payment
        // and processing dates and blank from column 285 to the sequence.
        for (QString l : enviado) {
            QCOMPARE(l.size(), 533);
            if (l.startsWith("10")) {
                Trocar(l, 261, "104");
                Trocar(l, 264, "01234");
                Trocar(l, 269, "15122026");
                Trocar(l, 277, "16122026");
                l.replace(284, 527 - 284, QString(527 - 284, u' '));
                QCOMPARE(l.size(), 533);
            } else {
                l = l.left(494) + l.right(6);
            }
            retorno << l;
        }
        proprio = enviado;
        for (QString& l : proprio)
            if (l.startsWith("10")) {
                Trocar(l, 261, "104");
                Trocar(l, 264, "01234");
                Trocar(l, 269, "15122026");
                Trocar(l, 277, "16122026");
            }
    }
    void cleanupTestCase() { amb.reset(); }

    // Every total of the file is the integer sum of its parts: record 80
    // against its records 40 and 42, record 90 against the records 80, and the
    // company guide (amount, bar code in the file and in the guide store, the
    // register's company row) against the company's records 42.
    void totaisSaoSomasInteiras() {
        qint64 empresa[7] = {}, arquivo[6] = {};
        int qt[5] = {}, qtArquivo[5] = {};
        QString codigoDoRegistro10;
        int empresas = 0;
        for (const QString& l : enviado) {
            const QString t = l.left(2);
            if (t == "10") {
                codigoDoRegistro10 = l.mid(216, 44);
                std::fill(std::begin(empresa), std::end(empresa), 0);
                std::fill(std::begin(qt), std::end(qt), 0);
            } else if (t == "40") {
                ++qt[0];
                empresa[5] += N(l, 270, 15) + N(l, 293, 15) + N(l, 316, 15);
                empresa[6] += N(l, 339, 15);
            } else if (t == "42") {
                ++qt[1];
                for (int k = 0; k < 20; ++k) empresa[k % 5] += N(l, 54 + 13 * k, 13);
            } else if (t == "44" || t == "45" || t == "46") {
                ++qt[2 + t.at(1).digitValue() - 4];
            } else if (t == "80") {
                ++empresas;
                const qint64 inscricao = N(l, 4, 14);
                for (int k = 0; k < 7; ++k) QCOMPARE(N(l, 54 + 15 * k, 15), empresa[k]);
                for (int k = 0; k < 5; ++k) QCOMPARE(N(l, 159 + 6 * k, 6), qint64(qt[k]));
                const qint64 total = empresa[0] + empresa[1] + empresa[2] + empresa[3] + empresa[4];
                // The bar code of the company record, its stored digit line and
                // amount, and the register's company row.
                QCOMPARE(codigoDoRegistro10.mid(4, 11).toLongLong(), total);
                auto g = amb->Sessao().AbrirConsulta(
                    "SELECT CO_BARRAS, VR_TOTAL_RECOLHIDO FROM SVADBG08_GUIA_TOTALIZADORA WHERE "
                    "NU_IDENTIFICADOR_ARQUIVO = '" + identificador + "' AND NU_INSCRICAO_GUIA = " +
                    QString::number(inscricao));
                QCOMPARE(g->RecordCount(), 1);
                QCOMPARE(TUtilitarios::CodigoBarrasDaLinha(g->Fields(0).AsString()), codigoDoRegistro10);
                QCOMPARE(std::llround(g->Fields(1).AsFloat() * 100), total);
                auto p = amb->Sessao().AbrirConsulta(
                    "SELECT VR_TOTAL_RECOLHIDO FROM SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" +
                    identificador + "' AND NU_INSCRICAO_ENVIO = " + QString::number(inscricao));
                QCOMPARE(p->RecordCount(), 1);
                QCOMPARE(std::llround(p->Fields(0).AsFloat() * 100), total);
                arquivo[0] += empresa[5];
                for (int k = 0; k < 5; ++k) arquivo[1 + k] += empresa[k];
                for (int k = 0; k < 5; ++k) qtArquivo[k] += qt[k];
            } else if (t == "90") {
                QCOMPARE(N(l, 54, 17), arquivo[0]);
                QCOMPARE(N(l, 71, 16), arquivo[1]);
                for (int k = 0; k < 4; ++k) QCOMPARE(N(l, 87 + 15 * k, 15), arquivo[2 + k]);
                for (int k = 0; k < 5; ++k) QCOMPARE(N(l, 147 + 6 * k, 6), qint64(qtArquivo[k]));
            }
        }
        QCOMPARE(empresas, EMPRESAS);
        QCOMPARE(qtArquivo[1], vinculos);
        QVERIFY(qtArquivo[2] > 0 && qtArquivo[3] > 0 && qtArquivo[4] > 0);
    }

    // Each rule of the operator's file, broken once on the good file: the
    // whole file is refused with that inconsistency and nothing is stored.
    void registroRuimRecusaTudo_data() {
        QTest::addColumn<QString>("tipo"); // the first record of the type is spoiled
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("operador"); // the operator's layout, else ours
        QTest::newRow("registro de 533 fora da empresa") << "40" << 0 << "533" << "0410" << true;
        QTest::newRow("registro de 501") << "42" << 0 << "501" << "0410" << true;
        QTest::newRow("10 cnae fora da tabela") << "10" << 210 << "9999999" << "0140" << false;
        QTest::newRow("40 cbo fora da tabela") << "40" << 172 << "999999" << "0337" << false;
        QTest::newRow("00 pagamento num sabado") << "00" << 305 << "sabado" << "0397" << false;
        QTest::newRow("44 mes 13") << "44" << 54 << "202613" << "0034" << false;
        QTest::newRow("44 ano 1966") << "44" << 54 << "196605" << "0102" << false;
        QTest::newRow("44 antes da opcao") << "44" << 54 << "201401" << "0395" << false;
        QTest::newRow("44 depois da movimentacao") << "44" << 54 << "202612" << "0411" << false;
        QTest::newRow("44 no futuro") << "44" << 54 << "202703" << "0411" << false;
        QTest::newRow("44 valor zero") << "44" << 60 << QString(15, u'0') << "0356" << false;
        QTest::newRow("44 valor sem competencia") << "44" << 54 << "000000" << "0355" << false;
        QTest::newRow("44 competencia repetida") << "44" << 75 << "202601" << "0292" << false;
        QTest::newRow("45 mes 00 no leiaute do operador") << "45" << 54 << "202600" << "0034" << true;
        QTest::newRow("10 bloco com letras no leiaute do operador") << "10" << 285 << "12X4" << "0011" << true;
    }
    void registroRuimRecusaTudo() {
        QFETCH(QString, tipo);
        QFETCH(int, posicao);
        QFETCH(QString, valor);
        QFETCH(QString, codigo);
        QFETCH(bool, operador);
        QStringList linhas = operador ? retorno : proprio;
        int i = 0;
        while (!linhas.at(i).startsWith(tipo)) ++i;
        QString& l = linhas[i];
        if (valor == "533") {
            l = enviado.at(i);
        } else if (valor == "501") {
            l = l.left(494) + "X" + l.right(6);
        } else if (valor == "sabado") {
            QDate d = pagamento;
            while (d.dayOfWeek() != Qt::Saturday) d = d.addDays(1);
            Trocar(l, posicao, Data(d));
        } else {
            Trocar(l, posicao, valor);
        }
        const Resultado r = Carregar(linhas);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.saida.contains(";" + codigo + ";"), qPrintable(r.saida.left(3000) + r.erro));
        NadaGravado();
    }

    // A refusal of the whole file names line 0, and the row stores line 0.
    void inconsistenciaDaLinhaZero() {
        QStringList linhas = proprio;
        linhas.removeLast();
        const Resultado r = Carregar(linhas);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.saida.contains("0;;0385;"), qPrintable(r.saida.left(3000) + r.erro));
        QCOMPARE(Contar(*amb, "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 AND NU_MENSAGEM = 385 AND "
                              "NU_LINHA_ERRO = 0"),
                 1);
        QCOMPARE(Contar(*amb, "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 AND NU_LINHA_ERRO IS NULL"), 0);
        NadaGravado();
    }

    // The operator's file loads: every bond processed, every company guide
    // with the bank, branch and dates. Loaded again in our own layout (every
    // record at 533), with the block digits blank or in place, it changes
    // nothing.
    void retornoDoOperadorCarrega() {
        const Resultado r = Carregar(retorno);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida.left(3000) + r.erro));
        QVERIFY2(r.saida.contains(identificador + ";"), qPrintable(r.saida));
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), qint64(vinculos));
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO <> 3"), 0);
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA"), qint64(EMPRESAS));
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = '104' AND NU_AGENCIA = '01234' AND "
                              "DT_QUITACAO = '2026-12-15' AND DT_PROCESSAMENTO = '2026-12-16'"),
                 qint64(EMPRESAS));
        QCOMPARE(Contar(*amb, "SVADBG09_GUIA_INDIVIDUAL"), qint64(vinculos));

        QStringList semBloco = proprio;
        for (QString& l : semBloco)
            if (l.startsWith("10")) Trocar(l, 285, "    ");
        for (const QStringList& linhas : {semBloco, proprio}) {
            const Resultado denovo = Carregar(linhas);
            QVERIFY2(denovo.codigo == 0, qPrintable(denovo.saida.left(3000) + denovo.erro));
            QVERIFY2(denovo.saida.contains(";" + QString::number(vinculos) + ";0\n"), qPrintable(denovo.saida));
            QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), qint64(vinculos));
            QCOMPARE(Contar(*amb, "SVADBG09_GUIA_INDIVIDUAL"), qint64(vinculos));
            QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA"), qint64(EMPRESAS));
        }
    }
};

QTEST_GUILESS_MAIN(TesteProcessoGuiasOperador)
#include "test_processo_guias_operador.moc"
