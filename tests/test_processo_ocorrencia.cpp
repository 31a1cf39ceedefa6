// tolv-cli carregar-ocorrencias and carregar-reenvios: output and exit codes.
#include "common/OcorrenciaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTProtocolo.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace OcorrenciaTeste;
using namespace ProcessoTeste;

namespace {

// Counts the rows of a table, with an optional WHERE clause written after its name.
int Contar(TAmbienteTeste& amb, const QString& tabela) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteProcessoOcorrencia : public QObject {
    Q_OBJECT
private slots:
    // Usage errors exit 2: carregar-ocorrencias with no file, and carregar-reenvios with two.
    void ajudaEUso() {
        const Resultado r = Cli({"--help"});
        QCOMPARE(r.codigo, 0);
        QVERIFY(r.saida.contains("carregar-ocorrencias ARQUIVO"));
        QVERIFY(r.saida.contains("carregar-reenvios ARQUIVO"));
        QCOMPARE(Cli({"carregar-ocorrencias"}).codigo, 2);
        QCOMPARE(Cli({"carregar-reenvios", "a", "b"}).codigo, 2);
    }

    void ocorrencias() {
        TAmbienteTeste amb;
        // One responsible line, one company and two workers. The summary row ARQ0001;1;2 counts
        // one company and two workers for that identification.
        amb.GravarArquivo("OC.QY", {Responsavel("ARQ0001"), Empresa(2), Trabalhador(3), Trabalhador(4, "1305641254")});
        Resultado r = Cli({"--pasta", amb.Pasta(), "carregar-ocorrencias", amb.Caminho("OC.QY")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("etapa: Validando arquivo"));
        QVERIFY(r.saida.contains("identificacao;empresas;trabalhadores\nARQ0001;1;2\n"));
        // Again: replaced, not doubled.
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "carregar-ocorrencias", amb.Caminho("OC.QY")}).codigo, 0);
        QCOMPARE(Contar(amb, "SVADBG21_EMPREGADO_HMLGO"), 2);

        // The worker line gets "00X3" at position 153. Validation reports it as the row 3;40;0011
        // and refuses the whole file.
        QString ruim = Trabalhador(3);
        Por(ruim, 153, "00X3");
        amb.GravarArquivo("RUIM.QY", {Responsavel("ARQ0002"), Empresa(2), ruim});
        r = Cli({"--pasta", amb.Pasta(), "carregar-ocorrencias", amb.Caminho("RUIM.QY")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.saida.contains("3;40;0011;Código da Mensagem: 00X3;"), qPrintable(r.saida));
        QVERIFY(r.erro.contains("Arquivo recusado: 1 inconsistência(s)"));
        // The refused file stores nothing: SVADBG19_RESPONSAVEL_HMLGO still holds only the first
        // file's responsible.
        QCOMPARE(Contar(amb, "SVADBG19_RESPONSAVEL_HMLGO"), 1);
    }

    void reenvios() {
        TAmbienteTeste amb;
        // A 30-character identifier, 29 zeros then 5, is registered first as file type 6, so the
        // reply file has a register entry to match.
        const QString id = QString(29, '0') + "5";
        TProtocolo p;
        p.Identificador = id;
        p.TipoArquivo = 6;
        p.NomeArquivo = "GuiaTOLV.QYX";
        QVERIFY(p.Incluir());
        // The reply carries two guides, coded 00 and 10. The summary shows 2 guides, 1 refused and
        // S for registered, and the entry ends attended but not valid.
        amb.GravarArquivo("RR.QY", Reenvio({"00", "10"}, id));
        Resultado r = Cli({"--pasta", amb.Pasta(), "carregar-reenvios", amb.Caminho("RR.QY")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.contains("identificador;guias;recusadas;registrado\n" + id + ";2;1;S\n"));
        QVERIFY(r.saida.contains("3;1;0296;"));
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE IC_ARQUIVO_ATENDIDO = 'S' AND IC_ARQUIVO_VALIDO = 'N'"), 1);

        // A reply built with the extra argument 5 is refused with exit 1 and reported as row
        // 4;9;0385.
        amb.GravarArquivo("RR2.QY", Reenvio({"00", "00"}, id, 5));
        r = Cli({"--pasta", amb.Pasta(), "carregar-reenvios", amb.Caminho("RR2.QY")});
        QCOMPARE(r.codigo, 1);
        QVERIFY(r.saida.contains("4;9;0385;"));
    }
};

QTEST_GUILESS_MAIN(TesteProcessoOcorrencia)
#include "test_processo_ocorrencia.moc"
