// tolv-cli importar-folha on the example files: output and exit codes.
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

// The example with its payment date moved to the first day of the loaded
// edition's window, written into the scratch folder.
QString Exemplo(TAmbienteTeste& amb, const QString& relativo) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/" + relativo);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(ds->Fields(0).AsDate()));
    const QString nome = QString(relativo).replace('/', '_');
    amb.GravarArquivo(nome, linhas);
    return amb.Caminho(nome);
}

int Contar(TAmbienteTeste& amb, const QString& tabela) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteProcessoFolha : public QObject {
    Q_OBJECT
private slots:
    void ajudaCitaOComando() {
        const Resultado r = Cli({"--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("importar-folha ARQUIVO"));
        QCOMPARE(Cli({"importar-folha"}).codigo, 2);
    }

    void exemploLimpo() {
        TAmbienteTeste amb;
        const QString arquivo = Exemplo(amb, "TOLV.RE");
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", arquivo});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("etapa: Validando arquivo"));
        QVERIFY(r.saida.contains("concluído: Incluindo informações na base"));
        QVERIFY(r.saida.contains("990074"));
        QVERIFY(r.saida.contains("7 trabalhador(es) importado(s)."));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 7);
        // The step after the import cleared the replacement mark.
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);
        // Again: the same registry, updated.
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "importar-folha", arquivo}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO"), 7);
    }

    void exemploComErros() {
        TAmbienteTeste amb;
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", Exemplo(amb, "com-erros/TOLV.RE")});
        QCOMPARE(r.codigo, 1);
        QVERIFY(r.saida.contains("1;00;0131;1;Tipo de remessa inválido."));
        QVERIFY(r.saida.contains(";40;0122;3;"));
        QVERIFY(r.saida.contains(";43;0292;202602;"));
        QVERIFY(r.erro.contains("Arquivo recusado: 5 inconsistência(s)"));
        QCOMPARE(Contar(amb, "SVADBG02_EMPRESA"), 0);
    }

    void arquivoInexistente() {
        TAmbienteTeste amb;
        const Resultado r = Cli({"--pasta", amb.Pasta(), "importar-folha", amb.Caminho("nao-existe.RE")});
        QCOMPARE(r.codigo, 1);
        QVERIFY(r.saida.contains("0;;0151;"));
    }
};

QTEST_GUILESS_MAIN(TesteProcessoFolha)
#include "test_processo_folha.moc"
