// tolv-cli movimento on the example payroll: opening on a date of the loaded
// edition, marking every bond, simulating, the closing checks, unmarking,
// withdrawing and ending; exit codes and refusals.
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Resultado {
    int codigo = -1;
    QString saida, erro;
};

Resultado Cli(const QStringList& args) {
    QProcess p;
    p.start(QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli"), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    Resultado r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erro = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// The example payroll dated at the first day of the loaded edition's window.
QString Exemplo(TAmbienteTeste& amb) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(PrimeiroPagamento(amb)));
    amb.GravarArquivo("TOLV.RE", linhas);
    return amb.Caminho("TOLV.RE");
}

int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteProcessoMovimento : public QObject {
    Q_OBJECT
private slots:
    void ajuda() {
        const Resultado r = Cli({"movimento", "--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("abrir dd/mm/aaaa"));
        QVERIFY(r.saida.contains("participar [--todos | --empresa TIPO:INSCRICAO | --vinculo CHAVE]"));
        QVERIFY(Cli({"--help"}).saida.contains("movimento SUBCOMANDO"));
    }

    void movimentoDoExemplo() {
        TAmbienteTeste amb;
        const QString pasta = amb.Pasta();
        QCOMPARE(Cli({"--pasta", pasta, "importar-folha", Exemplo(amb)}).codigo, 0);
        const QString data = PrimeiroPagamento(amb).toString("dd/MM/yyyy");

        // The payroll's header opened the movement on its date; it is ended first.
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "encerrar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);

        // Usage and refusals.
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "abrir"}).codigo, 2);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "participar", "--empresa", "x"}).codigo, 2);
        Resultado r = Cli({"--pasta", pasta, "movimento", "participar"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0062"), qPrintable(r.erro));
        r = Cli({"--pasta", pasta, "movimento", "abrir", "01/01/2001"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0201"), qPrintable(r.erro));
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);

        r = Cli({"--pasta", pasta, "movimento", "abrir", data});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains(data));
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);

        r = Cli({"--pasta", pasta, "movimento", "conferir"});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("FE0108"), qPrintable(r.erro));

        r = Cli({"--pasta", pasta, "movimento", "participar", "--todos"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("MARCADOS;7"));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 7);

        r = Cli({"--pasta", pasta, "movimento", "simular"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.filter(QRegularExpression("^VINCULO;\\d")).size(), 7);
        QVERIFY(linhas.filter(QRegularExpression("^EMPRESA;\\d")).size() >= 1);
        QVERIFY(r.saida.contains(";" + data + ";"));
        QCOMPARE(Contar(amb, "SVADBG06_INFORMACAO_RESCISAO WHERE DT_DEVIDA_RESCISAO IS NOT NULL"), 0);

        r = Cli({"--pasta", pasta, "movimento", "conferir"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("7 vínculo(s)"));

        // One company unmarked, then everything.
        auto ds = amb.Sessao().AbrirConsulta("SELECT FIRST 1 NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM "
                                             "SVADBG04_VINCULO_EMPREGATICIO ORDER BY NU_INSCRICAO");
        ds->First();
        const QString empresa = QString("%1:%2").arg(ds->Fields(0).AsInteger()).arg(ds->Fields(1).AsInt64());
        r = Cli({"--pasta", pasta, "movimento", "desmarcar", "--empresa", empresa});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1") < 7);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "desmarcar", "--empresa", "1:1"}).codigo, 1);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "desmarcar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);

        // A closed bond comes back with its stored lines cleared.
        amb.Sessao().ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
        amb.Sessao().ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 10");
        r = Cli({"--pasta", pasta, "movimento", "retirar"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("RETIRADOS;7"));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), 7);
        QCOMPARE(Contar(amb, "SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL"), 0);

        QCOMPARE(Cli({"--pasta", pasta, "movimento", "encerrar"}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 0);
    }
};

QTEST_GUILESS_MAIN(TesteProcessoMovimento)
#include "test_processo_movimento.moc"
