// Two tolv-cli processes importing payroll files at the same time into one
// database: the one-row tables (responsible party, open movement) keep one row
// whatever the timing, and the import that loses stores nothing.
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace FolhaTeste;

namespace {

// A valid file of its own: responsible party, companies and workers that the
// other file does not share.
QStringList ArquivoProprio(const QDate& pagamento, qint64 baseCnpj, qint64 basePis, int nEmpresas, int nTrabalhadores) {
    QStringList linhas;
    linhas << Cabecalho(Cnpj(baseCnpj), pagamento);
    for (int e = 0; e < nEmpresas; ++e) {
        const QString cnpj = Cnpj(baseCnpj + 1000 + e * 7);
        linhas << Empresa(cnpj, QStringLiteral("EMPRESA MODELO %1 LTDA").arg(QChar(u'A' + e % 26)));
        for (int w = 0; w < nTrabalhadores; ++w) {
            TTrabalhadorTeste t;
            t.pis = Pis(basePis + static_cast<qint64>(e) * 10000 + w * 3);
            t.nome = QStringLiteral("TRABALHADOR MODELO %1").arg(QChar(u'A' + w % 26));
            t.reposicao = QStringLiteral("S");
            linhas << Trabalhador(cnpj, t);
        }
    }
    linhas << Totalizador();
    return linhas;
}

int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta(sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteProcessoConcorrencia : public QObject {
    Q_OBJECT
private slots:
    void duasImportacoesAoMesmoTempo();
};

void TesteProcessoConcorrencia::duasImportacoesAoMesmoTempo() {
    TAmbienteTeste amb;
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    const QDate pagamento = ds->Fields(0).AsDate();
    const int empresas = 4, trabalhadores = 60;
    const qint64 cnpjs[2] = {111222333, 444555666};
    const qint64 pis[2] = {1200000000, 1500000000};
    QString arquivos[2];
    for (int i = 0; i < 2; ++i) {
        const QString nome = QStringLiteral("F%1/TOLV.RE").arg(i);
        QDir(amb.Pasta()).mkpath(QStringLiteral("F%1").arg(i));
        amb.GravarArquivo(nome, ArquivoProprio(pagamento, cnpjs[i], pis[i], empresas, trabalhadores));
        arquivos[i] = amb.Caminho(nome);
    }

    QProcess p[2];
    for (int i = 0; i < 2; ++i)
        p[i].start(QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli"),
                   {"--pasta", amb.Pasta(), "importar-folha", arquivos[i]});
    int codigos[2];
    QString saidas[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(p[i].waitForFinished(180000));
        codigos[i] = p[i].exitStatus() == QProcess::NormalExit ? p[i].exitCode() : -1;
        saidas[i] = QString::fromUtf8(p[i].readAllStandardOutput() + p[i].readAllStandardError());
    }
    const QString ambas = saidas[0] + "\n----\n" + saidas[1];

    // One responsible party, one open movement, and they agree.
    QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"), 1);
    QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
    QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO A JOIN SVADBG02_EMPRESA E "
                         "ON E.NU_TIPO_INSO_EMPRA = A.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = A.NU_INSCRICAO "
                         "AND E.IC_ESTADO_EMPRESA IN ('R', 'A')"),
             1);
    QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);

    // At least one of them got through. One that failed did so cleanly: exit 1,
    // a refused file, and nothing of its own stored.
    QVERIFY2(codigos[0] == 0 || codigos[1] == 0, qPrintable(ambas));
    for (int i = 0; i < 2; ++i) {
        const qint64 inscricao = Cnpj(cnpjs[i]).toLongLong();
        const QString dele = QStringLiteral(" WHERE NU_PIS BETWEEN %1 AND %2").arg(pis[i] * 10).arg((pis[i] + 100000) * 10);
        if (codigos[i] == 0) {
            QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO" + dele), empresas * trabalhadores);
        } else {
            QVERIFY2(codigos[i] == 1, qPrintable(ambas));
            QVERIFY2(saidas[i].contains(";0250"), qPrintable(ambas));
            QCOMPARE(Contar(amb, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO" + dele), 0);
            QCOMPARE(Contar(amb, QStringLiteral("SELECT COUNT(*) FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                                     .arg(inscricao)),
                     0);
        }
    }
}

QTEST_GUILESS_MAIN(TesteProcessoConcorrencia)
#include "test_processo_concorrencia.moc"
