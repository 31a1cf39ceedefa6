// One responsible party per database on a Firebird server: the payroll of
// another party is refused (0250) whether it comes after the first one or at the
// same time from another seat; the registry stays the first party's. On one desk
// the file of another party replaces the responsible party, as the payroll
// import always did. The server tests skip when the test command started none.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

using ProcessoTeste::Resultado;

constexpr int LIMITE_MS = 300000;

// The example's responsible party and another one.
const char* const RESPONSAVEL_EXEMPLO = "12345678030";
const char* const OUTRO_RESPONSAVEL = "11222333000181";

int Contar(TIbxUtils& bd, const QString& sql) {
    auto ds = bd.AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

QString Responsaveis(TIbxUtils& bd) {
    auto ds = bd.AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') "
                               "ORDER BY 1");
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->Fields(0).AsString();
    return r.join(',');
}

// The example payroll dated in the loaded edition, written as `nome`; with
// `outro` its header names another responsible party (the companies stay).
QString Folha(TAmbienteTeste& amb, const QString& nome, bool outro) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(ds->Fields(0).AsDate()));
    if (outro) {
        FolhaTeste::Por(linhas.first(), 55, "1");
        FolhaTeste::Por(linhas.first(), 56, QString::fromLatin1(OUTRO_RESPONSAVEL).rightJustified(14, '0'));
    }
    amb.GravarArquivo(nome, linhas);
    return amb.Caminho(nome);
}

QProcess* Importar(TAmbienteTeste& amb, const QString& arquivo, QObject* dono) {
    auto* p = new QProcess(dono);
    p->start(ProcessoTeste::CaminhoCli(), {"--pasta", amb.Pasta(), "importar-folha", arquivo});
    return p;
}

#define EXIGIR_SERVIDOR()                                                                                  \
    if (TAmbienteTeste::ServidorConfigurado().isEmpty())                                                   \
        QSKIP("nenhum servidor Firebird de teste (TOLV_TESTE_SERVIDOR); scripts/testar.sh inicia um")

} // namespace

class TesteProcessoResponsavelServidor : public QObject {
    Q_OBJECT
private slots:
    // One after the other: the second party's payroll is refused, nothing of it
    // stored; the first party's payroll still imports again.
    void outroResponsavelDepois() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        QVERIFY(amb.Sessao().EmServidor());
        const QString primeiro = Folha(amb, "A.RE", false);
        const QString segundo = Folha(amb, "B.RE", true);
        Resultado r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", primeiro}, LIMITE_MS);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        const int vinculos = Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO");
        const int empresas = Contar(amb.Sessao(), "SVADBG02_EMPRESA");

        r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", segundo}, LIMITE_MS);
        QVERIFY2(r.codigo == 1, qPrintable(r.saida + r.erro));
        QVERIFY2(r.saida.contains(";00;0250;"), qPrintable(r.saida + r.erro));
        QVERIFY2(r.erro.contains("nada foi gravado"), qPrintable(r.erro));
        QCOMPARE(Responsaveis(amb.Sessao()), QString::fromLatin1(RESPONSAVEL_EXEMPLO));
        QCOMPARE(Contar(amb.Sessao(), "SVADBG02_EMPRESA"), empresas);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG04_VINCULO_EMPREGATICIO"), vinculos);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = " +
                                          QString::fromLatin1(RESPONSAVEL_EXEMPLO)),
                 1);

        r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", primeiro}, LIMITE_MS);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    }

    // At the same time from two seats on an empty database: one party's payroll
    // is imported, the other is refused (after its conflict it runs again and
    // finds the first party there); never two parties, never a mixed registry.
    void outroResponsavelAoMesmoTempo() {
        EXIGIR_SERVIDOR();
        TAmbienteTeste amb(true, true);
        const QString arquivos[2] = {Folha(amb, "A.RE", false), Folha(amb, "B.RE", true)};
        QProcess* p[2];
        for (int i = 0; i < 2; ++i) p[i] = Importar(amb, arquivos[i], this);
        Resultado r[2];
        for (int i = 0; i < 2; ++i) r[i] = ProcessoTeste::Esperar(*p[i], LIMITE_MS);
        const QString ambas = r[0].saida + r[0].erro + "\n----\n" + r[1].saida + r[1].erro;
        QVERIFY2((r[0].codigo == 0) != (r[1].codigo == 0), qPrintable(ambas));
        const int ganhou = r[0].codigo == 0 ? 0 : 1;
        QCOMPARE(r[1 - ganhou].codigo, 1);
        QVERIFY2(r[1 - ganhou].saida.contains(";00;0250;"), qPrintable(ambas));
        const QString esperado = QString::fromLatin1(ganhou == 0 ? RESPONSAVEL_EXEMPLO : OUTRO_RESPONSAVEL);
        QCOMPARE(Responsaveis(amb.Sessao()), esperado);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG01_ABERTURA_RECOLHIMENTO WHERE NU_INSCRICAO = " + esperado), 1);
        QCOMPARE(Contar(amb.Sessao(), "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);
    }

    // On one desk the responsible party is the desk's own: a file of another
    // party replaces it (its companies stay as plain companies).
    void outroResponsavelNumaEstacao() {
        TAmbienteTeste amb;
        const QString primeiro = Folha(amb, "A.RE", false);
        const QString segundo = Folha(amb, "B.RE", true);
        Resultado r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", primeiro}, LIMITE_MS);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        r = ProcessoTeste::Cli({"--pasta", amb.Pasta(), "importar-folha", segundo}, LIMITE_MS);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QCOMPARE(Responsaveis(amb.Sessao()), QString::fromLatin1(OUTRO_RESPONSAVEL));
    }
};

QTEST_GUILESS_MAIN(TesteProcessoResponsavelServidor)
#include "test_processo_responsavel_servidor.moc"
